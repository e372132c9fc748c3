#include "LoanForm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "ShowOnce.h"
#include "WindowPlacement.h"

namespace kobarin {
namespace {

QPointer<TLoanForm> gInstance;

constexpr int kInputLength = 15;
constexpr int kPeriodMax = 32767;

struct OutputDef {
  const char* name;
  const char* caption;
};
// By tag 1..5; the first two belong to equal total payments, the rest to equal
// principal payments.
constexpr OutputDef kOutputs[kLoanOutputCount] = {
    {"GankinPaymentValueEdit", QT_TRANSLATE_NOOP("kobarin::TLoanForm", "毎月返済額：")},
    {"GanriSumInterestEdit", QT_TRANSLATE_NOOP("kobarin::TLoanForm", "利息合計：")},
    {"FirstPaymentValueEdit", QT_TRANSLATE_NOOP("kobarin::TLoanForm", "初回返済額：")},
    {"LastPaymentValueEdit", QT_TRANSLATE_NOOP("kobarin::TLoanForm", "最終回返済額：")},
    {"GankinSumInterestEdit", QT_TRANSLATE_NOOP("kobarin::TLoanForm", "利息合計：")},
};

// Two overlapping sheets, the usual picture of "copy", in the text colour.
QIcon CopyIcon(const QPalette& pal) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(pal.color(QPalette::ButtonText));
  p.setBrush(pal.color(QPalette::Base));
  p.drawRect(1, 1, 9, 10);
  p.drawRect(5, 4, 9, 10);
  return QIcon(pm);
}

QLineEdit* NumberEdit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return e;
}

QSpinBox* PeriodSpin(const char* name, const char* editName, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(0, kPeriodMax);
  s->setValue(0);
  s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (auto* e = s->findChild<QLineEdit*>()) e->setObjectName(QString::fromLatin1(editName));
  return s;
}

}  // namespace

TLoanForm* TLoanForm::Instance() {
  return gInstance;
}

TLoanForm* TLoanForm::Open(const TToolContext& ctx) {
  return ShowOnce(gInstance, [&] { return new TLoanForm(ctx); });
}

TLoanForm::TLoanForm(const TToolContext& ctx)
    : QWidget(ctx.owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ctx_(ctx) {
  gInstance = this;
  setObjectName(QStringLiteral("LoanForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("ローン返済額計算"));

  setFont(ScaledFont(ctx_, font()));

  // Inputs: amount, rate, years and months.
  auto* inputs = new QWidget(this);
  inputs->setObjectName(QStringLiteral("InputGridPanel"));
  auto* in = new QGridLayout(inputs);
  in->setContentsMargins(0, 0, 0, 0);
  AllPresentValueEdit = NumberEdit("AllPresentValueEdit", inputs);
  RateEdit = NumberEdit("RateEdit", inputs);
  for (QLineEdit* e : {AllPresentValueEdit, RateEdit}) {
    e->setMaxLength(kInputLength);
    e->installEventFilter(this);
  }
  NPeriodsYearUpDown = PeriodSpin("NPeriodsYearUpDown", "NPeriodsYearLabeledEdit", inputs);
  NPeriodsMonthUpDown = PeriodSpin("NPeriodsMonthUpDown", "NPeriodsMonthLabeledEdit", inputs);
  auto label = [&](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, inputs);
    if (buddy) l->setBuddy(buddy);
    return l;
  };
  in->addWidget(label(tr("借入金額："), AllPresentValueEdit), 0, 0);
  in->addWidget(AllPresentValueEdit, 0, 1, 1, 3);
  in->addWidget(label(tr("円"), nullptr), 0, 4);
  in->addWidget(label(tr("年利："), RateEdit), 1, 0);
  in->addWidget(RateEdit, 1, 1, 1, 3);
  in->addWidget(label(QStringLiteral(" %"), nullptr), 1, 4);
  in->addWidget(label(tr("借入期間："), NPeriodsYearUpDown), 2, 0);
  in->addWidget(NPeriodsYearUpDown, 2, 1);
  in->addWidget(label(tr("年"), nullptr), 2, 2);
  in->addWidget(NPeriodsMonthUpDown, 2, 3);
  in->addWidget(label(tr("ヶ月"), nullptr), 2, 4);
  in->setColumnStretch(1, 1);
  in->setColumnStretch(3, 1);

  // Outputs in their two groups, each with its copy button.
  auto group = [&](const char* name, const QString& title, int firstTag, int lastTag) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(box);
    for (int tag = firstTag; tag <= lastTag; ++tag) {
      const auto i = static_cast<std::size_t>(tag - 1);
      const int row = tag - firstTag;
      captions_[i] = new QLabel(tr(kOutputs[i].caption), box);
      auto* out = NumberEdit(kOutputs[i].name, box);
      out->setReadOnly(true);
      out->setText(QString::fromLatin1(kLoanNaN));
      outputs_[i] = out;
      auto* copy = new QToolButton(box);
      copy->setObjectName(QStringLiteral("CopySpeedButton%1").arg(tag));
      copy->setToolTip(tr("コピー"));
      copy->setIcon(CopyIcon(palette()));
      copy->setAutoRaise(true);
      copy->setFocusPolicy(Qt::NoFocus);
      copy->setProperty("tag", tag);
      connect(copy, &QToolButton::clicked, this, [this, tag] { CopySpeedButtonClick(tag); });
      copyButtons_[i] = copy;
      grid->addWidget(captions_[i], row, 0);
      grid->addWidget(out, row, 1);
      grid->addWidget(copy, row, 2);
    }
    grid->setColumnStretch(1, 1);
    return box;
  };
  QGroupBox* ganri = group("GanriGroupBox", tr("元利均等返済"), 1, 2);
  QGroupBox* gankin = group("GankinGroupBox", tr("元金均等返済"), 3, 5);

  auto* note = new QLabel(tr("※結果は概算です。"), this);
  note->setObjectName(QStringLiteral("NoteLabel"));

  auto* top = new QVBoxLayout(this);
  top->addWidget(inputs);
  top->addWidget(ganri);
  top->addWidget(gankin);
  top->addWidget(note);

  // The fields are wide enough for the largest amount they can show.
  const NumberLocale loc = Locale();
  const QString widest =
      QStringLiteral("-888") +
      QString::fromStdString(loc.thousandSep + "888" + loc.thousandSep + "888" + loc.thousandSep +
                             "888" + loc.thousandSep + "888" + loc.decimalSep) +
      QStringLiteral(" ");
  const int fieldWidth = AllPresentValueEdit->fontMetrics().horizontalAdvance(widest) +
                         2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
  for (QLineEdit* e : outputs_) e->setMinimumWidth(fieldWidth);
  AllPresentValueEdit->setMinimumWidth(fieldWidth);
  // The captions of both groups take the same width, so their fields line up.
  int captionWidth = 0;
  for (QLabel* c : captions_) captionWidth = std::max(captionWidth, c->sizeHint().width());
  for (QLabel* c : captions_) c->setMinimumWidth(captionWidth);

  // The height stays fitted to the contents, with the note as the last line; only
  // the width may change.
  top->setSizeConstraint(QLayout::SetMinimumSize);
  adjustSize();
  setFixedHeight(sizeHint().height());

  for (QLineEdit* e : {AllPresentValueEdit, RateEdit})
    connect(e, &QLineEdit::textChanged, this, &TLoanForm::ValueChange);
  for (QSpinBox* s : {NPeriodsYearUpDown, NPeriodsMonthUpDown}) {
    connect(s, &QSpinBox::textChanged, this, &TLoanForm::ValueChange);
    // The spin box says nothing while its text is empty; its own line does, and an empty
    // period counts as none.
    if (auto* edit = s->findChild<QLineEdit*>())
      connect(edit, &QLineEdit::textChanged, this, &TLoanForm::ValueChange);
    s->installEventFilter(this);
  }
}

TLoanForm::~TLoanForm() {
  if (gInstance == this) gInstance = nullptr;
}

NumberLocale TLoanForm::Locale() const {
  return ctx_.calc ? ctx_.calc->Locale() : NumberLocale{};
}

void TLoanForm::Beep() {
  if (ctx_.beep)
    ctx_.beep();
  else
    QApplication::beep();
}

void TLoanForm::ValueChange() {
  const TLoanInput input{AllPresentValueEdit->text().toStdString(), RateEdit->text().toStdString(),
                         NPeriodsYearUpDown->text().toStdString(),
                         NPeriodsMonthUpDown->text().toStdString()};
  const TLoanResult result = LoanCalculate(input, Locale());
  if (result.beeped) Beep();
  for (std::size_t i = 0; i < outputs_.size(); ++i)
    outputs_[i]->setText(QString::fromStdString(result.fields[i]));
}

QString TLoanForm::OutputText(int tag) const {
  if (tag < 1 || tag > kLoanOutputCount) return {};
  return outputs_[static_cast<std::size_t>(tag - 1)]->text();
}

void TLoanForm::CopySpeedButtonClick(int tag) {
  if (tag < 1 || tag > kLoanOutputCount) return;
  QGuiApplication::clipboard()->setText(OutputText(tag));
}

bool TLoanForm::eventFilter(QObject* watched, QEvent* e) {
  // A character typed into a full amount or rate field is refused with the beep.
  if (e->type() == QEvent::KeyPress && (watched == AllPresentValueEdit || watched == RateEdit)) {
    auto* edit = static_cast<QLineEdit*>(watched);
    auto* ke = static_cast<QKeyEvent*>(e);
    const QString text = ke->text();
    const bool typing = !text.isEmpty() && text.front().isPrint() &&
                        !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typing && !edit->hasSelectedText() && edit->text().size() >= edit->maxLength()) Beep();
  }
  // Left empty, a period stays 0 as counted, instead of the number it held before.
  if (e->type() == QEvent::FocusOut &&
      (watched == NPeriodsYearUpDown || watched == NPeriodsMonthUpDown)) {
    auto* spin = static_cast<QSpinBox*>(watched);
    if (spin->text().trimmed().isEmpty()) {
      spin->setValue(spin->value() == 0 ? 1 : 0);  // a change, so the text is written again
      spin->setValue(0);
    }
  }
  return QWidget::eventFilter(watched, e);
}

void TLoanForm::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    if (ctx_.store) RestoreWindowPlace(*ctx_.store, *this, "LoanForm");
    // The width fits the fields, captions and copy buttons again at every showing.
    resize(minimumSizeHint().width(), height());
  }
  QWidget::showEvent(e);
}

void TLoanForm::closeEvent(QCloseEvent* e) {
  if (ctx_.store) SaveWindowPlace(*ctx_.store, *this, "LoanForm");
  e->accept();
  // Started alone, the main window has no size: the program ends with this window.
  QPointer<QWidget> main = ctx_.owner;
  if (main && main->width() == 0 && main->height() == 0) main->close();
}

}  // namespace kobarin
