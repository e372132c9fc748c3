#include "CalcLogOptionForm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "CalcLogTemplate.h"
#include "IniStore.h"
#include "QtText.h"
#include "Settings.h"

namespace kobarin {

namespace {

// Tabs would be invisible in a one-line sample; show them as wide gaps.
QString SampleText(const std::string& text) {
  return ToQString(text).replace(QLatin1Char('\t'), QStringLiteral("    "));
}

QComboBox* TemplateBox(const auto& presets) {
  auto* box = new QComboBox;
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  int widest = 0;
  for (std::string_view p : presets) {
    box->addItem(CalcLogText(p));
    widest =
        std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(box->count() - 1)));
  }
  box->setMinimumContentsLength(24);
  // The drop-down shows each preset whole, even where the box itself is narrower.
  QAbstractItemView* list = box->view();
  list->setTextElideMode(Qt::ElideNone);
  list->setMinimumWidth(widest + 4 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
  return box;
}

}  // namespace

QString CalcLogText(std::string_view text) {
  return QCoreApplication::translate("CalcLogTemplate", std::string(text).c_str());
}

TCalcLogOptionForm::TCalcLogOptionForm(const TToolContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setWindowTitle(tr("計算履歴オプション (普通電卓)"));
  setAttribute(Qt::WA_DeleteOnClose, false);

  AddEqPerOnlyCheckBox = new QCheckBox(tr("[=][%]で計算時のみ追加(&P)"));
  EqPerCheckBox = new QCheckBox(tr("[=][%]計算(&E)"));
  HienzaCheckBox = new QCheckBox(tr("被演算値(&H)"));
  SignCheckBox = new QCheckBox(tr("命令(&C)"));
  EnzaCheckBox = new QCheckBox(tr("演算値(&E)"));
  KeepHistoryCheckBox = new QCheckBox(tr("終了後も計算履歴を残す(&K)"));
  KeepHistoryCheckBox->setObjectName(QStringLiteral("KeepHistoryCheckBox"));
  KeepHistoryCheckBox->setToolTip(
      tr("計算履歴 (すべての入力方式) を終了時に保存し、次の起動時に読み込みます。"));
  KeepHistoryRowsSpinBox = new QSpinBox;
  KeepHistoryRowsSpinBox->setObjectName(QStringLiteral("KeepHistoryRowsSpinBox"));
  KeepHistoryRowsSpinBox->setRange(settings::kKeepHistoryRows.lo, settings::kKeepHistoryRows.hi);
  KeepHistoryRowsSpinBox->setGroupSeparatorShown(true);
  KeepHistoryRowsSpinBox->setValue(settings::kKeepHistoryRows.def);
  auto* keepRowsLabel = new QLabel(tr("残す行数 (新しい順)(&R)："));
  keepRowsLabel->setBuddy(KeepHistoryRowsSpinBox);
  connect(KeepHistoryCheckBox, &QCheckBox::toggled, KeepHistoryRowsSpinBox, &QWidget::setEnabled);

  auto* columns = new QGroupBox(tr("リストの表示項目"));
  auto* columnsLayout = new QVBoxLayout(columns);
  for (QCheckBox* c : {EqPerCheckBox, HienzaCheckBox, SignCheckBox, EnzaCheckBox})
    columnsLayout->addWidget(c);
  columnsLayout->addStretch();

  FormatComboBox = TemplateBox(kCalcLogCopyFormatPresets);
  FormatFComboBox = TemplateBox(kCalcLogFCopyFormatPresets);
  SumplePanel = new QLabel;
  SumpleFPanel = new QLabel;
  for (QLabel* panel : {SumplePanel, SumpleFPanel}) {
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setTextFormat(Qt::PlainText);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  auto* formats = new QGroupBox(tr("コピー時の書式設定"));
  auto* formatsLayout = new QGridLayout(formats);
  auto* normalLabel = new QLabel(tr("通常(&N)："));
  normalLabel->setBuddy(FormatComboBox);
  auto* functionLabel = new QLabel(tr("関数演算(&F)："));
  functionLabel->setBuddy(FormatFComboBox);
  formatsLayout->addWidget(normalLabel, 0, 0);
  formatsLayout->addWidget(FormatComboBox, 0, 1);
  formatsLayout->addWidget(functionLabel, 1, 0);
  formatsLayout->addWidget(FormatFComboBox, 1, 1);
  formatsLayout->addWidget(new QLabel(tr("サンプル：")), 2, 0, Qt::AlignTop);
  auto* samples = new QVBoxLayout;
  samples->addWidget(SumplePanel);
  samples->addWidget(SumpleFPanel);
  formatsLayout->addLayout(samples, 2, 1);
  formatsLayout->setColumnStretch(1, 1);
  formatsLayout->setRowStretch(3, 1);

  FormatHelpMemo = new QPlainTextEdit;
  FormatHelpMemo->setReadOnly(true);
  FormatHelpMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FormatHelpMemo->setBackgroundRole(QPalette::Button);
  QPalette memoPalette = FormatHelpMemo->palette();
  memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
  FormatHelpMemo->setPalette(memoPalette);
  // Tall enough for every help line.
  FormatHelpMemo->setFixedHeight(FormatHelpMemo->fontMetrics().lineSpacing() *
                                     static_cast<int>(kCalcLogHelpLines.size()) +
                                 12);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &TCalcLogOptionForm::OKButtonClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* middle = new QHBoxLayout;
  middle->addWidget(columns);
  middle->addWidget(formats, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(AddEqPerOnlyCheckBox);
  auto* keep = new QHBoxLayout;
  keep->addWidget(KeepHistoryCheckBox);
  keep->addSpacing(12);
  keep->addWidget(keepRowsLabel);
  keep->addWidget(KeepHistoryRowsSpinBox);
  keep->addStretch();
  layout->addLayout(keep);
  layout->addLayout(middle);
  layout->addWidget(FormatHelpMemo);
  layout->addWidget(buttons);

  connect(FormatComboBox, &QComboBox::currentTextChanged, this,
          &TCalcLogOptionForm::FormatComboBoxChange);
  connect(FormatFComboBox, &QComboBox::currentTextChanged, this,
          &TCalcLogOptionForm::FormatFComboBoxChange);
  FormCreate();
}

void TCalcLogOptionForm::FormCreate() {
  if (const int scale = ScalePercent(context_); scale != 100) {
    QFont f = font();
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * scale / 100.0);
    setFont(f);
  }
  if (IniStore* ri = context_.store) {
    AddEqPerOnlyCheckBox->setChecked(settings::Read(*ri, settings::kAddEqPerOnly));
    KeepHistoryCheckBox->setChecked(settings::Read(*ri, settings::kKeepHistory));
    KeepHistoryRowsSpinBox->setValue(settings::Read(*ri, settings::kKeepHistoryRows));
    EqPerCheckBox->setChecked(settings::Read(*ri, settings::kViewEqPer));
    HienzaCheckBox->setChecked(settings::Read(*ri, settings::kViewHienza));
    SignCheckBox->setChecked(settings::Read(*ri, settings::kViewSign));
    EnzaCheckBox->setChecked(settings::Read(*ri, settings::kViewEnza));
    // The dialog offers the default in the interface language.
    FormatComboBox->setEditText(ToQString(settings::Read(
        *ri, settings::kCalcLogCopyFormat, ToStdString(CalcLogText(kDefaultCalcLogCopyFormat)))));
    FormatFComboBox->setEditText(ToQString(settings::Read(
        *ri, settings::kCalcLogFCopyFormat, ToStdString(CalcLogText(kDefaultCalcLogFCopyFormat)))));
  } else {
    for (QCheckBox* c : {EqPerCheckBox, HienzaCheckBox, SignCheckBox, EnzaCheckBox})
      c->setChecked(true);
  }
  KeepHistoryRowsSpinBox->setEnabled(KeepHistoryCheckBox->isChecked());
  FormatComboBoxChange();
  FormatFComboBoxChange();
  QStringList help;
  for (std::string_view line : kCalcLogHelpLines) help << CalcLogText(line);
  FormatHelpMemo->setPlainText(help.join(QLatin1Char('\n')));
}

void TCalcLogOptionForm::FormatComboBoxChange() {
  SumplePanel->setText(SampleText(CalcLogSample(ToStdString(FormatComboBox->currentText()))));
}

void TCalcLogOptionForm::FormatFComboBoxChange() {
  SumpleFPanel->setText(SampleText(CalcLogFSample(ToStdString(FormatFComboBox->currentText()))));
}

void TCalcLogOptionForm::OKButtonClick() {
  if (IniStore* ri = context_.store) {
    settings::Write(*ri, settings::kAddEqPerOnly, AddEqPerOnlyCheckBox->isChecked());
    settings::Write(*ri, settings::kKeepHistory, KeepHistoryCheckBox->isChecked());
    settings::Write(*ri, settings::kKeepHistoryRows, KeepHistoryRowsSpinBox->value());
    settings::Write(*ri, settings::kViewEqPer, EqPerCheckBox->isChecked());
    settings::Write(*ri, settings::kViewHienza, HienzaCheckBox->isChecked());
    settings::Write(*ri, settings::kViewSign, SignCheckBox->isChecked());
    settings::Write(*ri, settings::kViewEnza, EnzaCheckBox->isChecked());
    settings::Write(*ri, settings::kCalcLogCopyFormat, ToStdString(FormatComboBox->currentText()));
    settings::Write(*ri, settings::kCalcLogFCopyFormat,
                    ToStdString(FormatFComboBox->currentText()));
    if (!ri->UpdateFile()) {
      // The values are in force for this run; only the file could not be written.
      QMessageBox::warning(this, tr("Kobarin電卓"),
                           tr("設定をファイルに保存できませんでした。\n%1")
                               .arg(QString::fromStdString(ri->FileName())));
    }
  }
  accept();
}

}  // namespace kobarin
