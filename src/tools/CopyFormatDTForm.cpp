#include "CopyFormatDTForm.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "DateTimeCalcForm.h"
#include "IniStore.h"
#include "Settings.h"

namespace kobarin {

TDateTime CurrentDateTime() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  return MakeDateTime(std::chrono::year{d.year()} /
                          std::chrono::month{static_cast<unsigned>(d.month())} /
                          std::chrono::day{static_cast<unsigned>(d.day())},
                      std::chrono::milliseconds{now.time().msecsSinceStartOfDay()});
}

TCopyFormatDTForm::TCopyFormatDTForm(const TToolContext& ctx, Formatter format, QWidget* parent)
    : QDialog(parent), ctx_(ctx), format_(std::move(format)) {
  setObjectName(QStringLiteral("CopyFormatDTForm"));
  setWindowTitle(tr("書式設定"));
  setFont(ScaledFont(ctx_, font()));

  formatEdit_ = new QLineEdit;
  formatEdit_->setObjectName(QStringLiteral("FormatLabeledEdit"));
  formatEdit_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("M")) * 28);
  auto* formatLabel = new QLabel(tr("書式"));
  formatLabel->setBuddy(formatEdit_);
  sample_ = new QLabel;
  sample_->setObjectName(QStringLiteral("SumplePanel"));
  sample_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  sample_->setMinimumHeight(sample_->fontMetrics().height() + 8);
  sample_->setTextFormat(Qt::PlainText);
  auto* sampleLabel = new QLabel(tr("サンプル"));
  sampleLabel->setObjectName(QStringLiteral("Label1"));

  auto* ok = new QPushButton(tr("OK"));
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("キャンセル"));
  cancel->setObjectName(QStringLiteral("CancelButton"));
  auto* reset = new QPushButton(tr("初期値へ"));
  reset->setObjectName(QStringLiteral("DefaultButton"));
  reset->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(reset, &QPushButton::clicked, this, [this] {
    formatEdit_->setText(QString::fromStdString(DateTimeText(kDefaultDateTimeFormat)));
  });
  connect(formatEdit_, &QLineEdit::textChanged, this, [this] { RefreshSample(); });

  auto* g = new QGridLayout(this);
  g->addWidget(formatLabel, 0, 0);
  g->addWidget(formatEdit_, 1, 0);
  g->addWidget(sampleLabel, 2, 0);
  g->addWidget(sample_, 3, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(reset);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  g->addLayout(buttons, 4, 0);
  g->setSizeConstraint(QLayout::SetFixedSize);

  const std::string def = DateTimeText(kDefaultDateTimeFormat);
  const std::string stored =
      ctx_.store ? settings::Read(*ctx_.store, settings::kDateTimeFormat, def) : def;
  formatEdit_->setText(QString::fromStdString(stored));
  RefreshSample();
}

void TCopyFormatDTForm::RefreshSample() {
  sample_->setText(
      QString::fromStdString(format_(formatEdit_->text().toStdString(), CurrentDateTime())));
}

void TCopyFormatDTForm::accept() {
  if (ctx_.store) {
    settings::Write(*ctx_.store, settings::kDateTimeFormat, formatEdit_->text().toStdString());
    if (!ctx_.store->UpdateFile())
      // The format stays in memory and applies now; only the file is behind.
      QMessageBox::warning(this, tr("Kobarin電卓"), QString::fromStdString(ctx_.store->Failure()));
  }
  QDialog::accept();
}

}  // namespace kobarin
