#include "ConversionForm.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "DentakuDisplay.h"
#include "Faults.h"
#include "IniStore.h"
#include "QtText.h"
#include "Settings.h"
#include "WindowPlacement.h"
#include "ShowOnce.h"

namespace kobarin {
namespace {

QPointer<TConversionForm> gInstance;

constexpr std::string_view kPlaceName = "ConversionForm";

// Limits what the user types, as a maximum length would, while texts the window
// writes itself (a fetched value, a result) arrive whole.
class TTypedLengthValidator : public QValidator {
 public:
  TTypedLengthValidator(int length, QObject* parent) : QValidator(parent), length_(length) {}
  State validate(QString& input, int&) const override {
    return input.size() > length_ ? Invalid : Acceptable;
  }

 private:
  int length_;
};

// The arithmetic names families and units in Japanese; the window shows them in the
// interface language and keeps the Japanese name as the item's data.
QString Shown(const std::string& name) {
  return QCoreApplication::translate("ConversionCalc", name.c_str());
}

int RowOf(const QListWidget* list, const std::string& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toString() == ToQString(name)) return i;
  return -1;
}

std::string CurrentName(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

// The unit names as the lists show them, in the lists' order.
std::vector<std::pair<QString, std::string>> ShownUnits(const TConvFamily& family) {
  std::vector<std::pair<QString, std::string>> units;
  for (const std::string& name : ConvUnitNames(family)) units.emplace_back(Shown(name), name);
  std::stable_sort(units.begin(), units.end(), [](const auto& a, const auto& b) {
    return ConvUnitNameLess(a.first.toStdString(), b.first.toStdString());
  });
  return units;
}

}  // namespace

TConversionForm* TConversionForm::ShowWindow(const TToolContext& ctx) {
  return ShowOnce(gInstance, [&] { return new TConversionForm(ctx); });
}

TConversionForm* TConversionForm::Instance() {
  return gInstance;
}

TConversionForm::TConversionForm(const TToolContext& ctx)
    : QWidget(ctx.owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      converter_(ctx.calc ? ctx.calc->Locale() : NumberLocale{}) {
  gInstance = this;
  setObjectName(QStringLiteral("ConversionForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("単位変換"));

  setFont(ScaledFont(ctx_, font()));

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  pages_->addTab(BuildUnitsPage(), tr("度量衡"));
  pages_->addTab(BuildCoefficientPage(), tr("汎用"));
  auto* top = new QVBoxLayout(this);
  top->addWidget(pages_);

  for (const std::string& name : ConvFamilyNames())
    families_->addItem(Shown(name), ToQString(name));

  RestoreSettings();

  connect(families_, &QComboBox::currentIndexChanged, this,
          &TConversionForm::ConvFamiliesComboBoxSelect);
  connect(fromList_, &QListWidget::currentRowChanged, this, &TConversionForm::ConvValueChange);
  connect(toList_, &QListWidget::currentRowChanged, this, &TConversionForm::ConvValueChange);
  connect(value_, &QLineEdit::textChanged, this, &TConversionForm::ConvValueChange);
  connect(boxes_[0], &QLineEdit::textChanged, this, &TConversionForm::CoefficientMemoChange);
  connect(boxes_[1], &QLineEdit::textChanged, this, &TConversionForm::CoefficientMemoChange);
  connect(boxes_[2], &QLineEdit::textChanged, this, &TConversionForm::ConvertMemo1Change);
  connect(boxes_[3], &QLineEdit::textChanged, this, &TConversionForm::ConvertMemo2Change);

  // A first showing wide enough for two lists of typical unit names and a dozen rows;
  // a stored size wins.
  const QFontMetrics fm(font());
  const int nameWidth = std::max(fm.horizontalAdvance(QStringLiteral("ミリミクロン")) * 2,
                                 fm.horizontalAdvance(Shown("平方キロメートル")));
  resize(QSize(nameWidth * 2 + fm.height() * 6, fm.height() * 24).expandedTo(sizeHint()));
  if (ctx_.store) RestoreWindowPlace(*ctx_.store, *this, kPlaceName);
}

TConversionForm::~TConversionForm() {
  if (gInstance == this) gInstance = nullptr;
}

QToolButton* TConversionForm::MakeButton(const QString& name, const QString& text,
                                         const QString& hint) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(hint);
  return button;
}

QWidget* TConversionForm::BuildUnitsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("UnitsTabSheet"));
  auto* v = new QVBoxLayout(page);

  families_ = new QComboBox(page);
  families_->setObjectName(QStringLiteral("ConvFamiliesComboBox"));
  families_->setMaxVisibleItems(12);
  auto* familyLabel = new QLabel(tr("単位の種類(&M):"), page);
  familyLabel->setBuddy(families_);
  auto* familyRow = new QHBoxLayout;
  familyRow->addWidget(familyLabel);
  familyRow->addWidget(families_, 1);
  v->addLayout(familyRow);

  fromList_ = new QListWidget(page);
  fromList_->setObjectName(QStringLiteral("FromListBox"));
  toList_ = new QListWidget(page);
  toList_->setObjectName(QStringLiteral("ToListBox"));
  auto* fromLabel = new QLabel(tr("&From:"), page);
  fromLabel->setBuddy(fromList_);
  auto* toLabel = new QLabel(tr("&To:"), page);
  toLabel->setBuddy(toList_);
  QToolButton* reversal = MakeButton(QStringLiteral("ReversalSpeedButton"), QStringLiteral("⇄"),
                                     tr("FromとToを反転する"));
  connect(reversal, &QToolButton::clicked, this, &TConversionForm::ReversalSpeedButtonClick);
  auto* lists = new QGridLayout;
  auto* fromHead = new QHBoxLayout;
  fromHead->addWidget(fromLabel);
  fromHead->addStretch();
  fromHead->addWidget(reversal);
  lists->addLayout(fromHead, 0, 0);
  lists->addWidget(toLabel, 0, 1);
  lists->addWidget(fromList_, 1, 0);
  lists->addWidget(toList_, 1, 1);
  v->addLayout(lists, 1);

  value_ = new QLineEdit(page);
  value_->setObjectName(QStringLiteral("ConvValueMemoEdit"));
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* valueLabel = new QLabel(tr("変換する値(&C):"), page);
  valueLabel->setBuddy(value_);
  auto* valueRow = new QHBoxLayout;
  valueRow->addWidget(valueLabel);
  valueRow->addWidget(value_, 1);
  v->addLayout(valueRow);

  result_ = new QLineEdit(page);
  result_->setObjectName(QStringLiteral("ResultPanel"));
  result_->setReadOnly(true);
  result_->setFocusPolicy(Qt::NoFocus);
  result_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette pal = result_->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  result_->setPalette(pal);
  QToolButton* copy = MakeButton(QStringLiteral("CopySpeedButton"), tr("コピー"), tr("コピー"));
  QToolButton* input = MakeButton(QStringLiteral("InputSpeedButton"), tr("入力"), tr("電卓へ入力"));
  connect(copy, &QToolButton::clicked, this, &TConversionForm::CopySpeedButtonClick);
  connect(input, &QToolButton::clicked, this, &TConversionForm::InputSpeedButtonClick);
  auto* resultRow = new QHBoxLayout;
  resultRow->addWidget(result_, 1);
  resultRow->addWidget(copy);
  resultRow->addWidget(input);
  v->addLayout(resultRow);
  return page;
}

QWidget* TConversionForm::BuildCoefficientPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("CoefficientTabSheet"));
  auto* v = new QVBoxLayout(page);
  static const char* const kBoxNames[4] = {"CoefficientMemo1", "CoefficientMemo2", "ConvertMemo1",
                                           "ConvertMemo2"};
  static const char* const kButtonStems[4] = {"CoefficientSpeedButton", "CoefficientSpeedButton",
                                              "ConvertSpeedButton", "ConvertSpeedButton"};
  QGridLayout* grids[2] = {};
  for (int g = 0; g < 2; ++g) {
    auto* group = new QGroupBox(g == 0 ? tr("係数の設定") : tr("変換"), page);
    grids[g] = new QGridLayout(group);
    v->addWidget(group);
  }
  for (int tag = 1; tag <= 4; ++tag) {
    const int g = (tag - 1) / 2, first = (tag - 1) % 2 == 0;
    QGridLayout* grid = grids[g];
    const int row = first ? 0 : 2;
    auto* box = new QLineEdit(page);
    box->setObjectName(QString::fromLatin1(kBoxNames[tag - 1]));
    box->setValidator(new TTypedLengthValidator(16, box));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxes_[tag - 1] = box;
    const QString n = first ? QStringLiteral("1") : QStringLiteral("2");
    const QString stem = QString::fromLatin1(kButtonStems[tag - 1]);
    QToolButton* copy = MakeButton(stem + "Copy" + n, tr("コピー"), tr("コピー"));
    QToolButton* input = MakeButton(stem + "Input" + n, tr("入力"), tr("電卓へ入力"));
    connect(copy, &QToolButton::clicked, this, [this, tag] { SpeedButtonCopyClick(tag); });
    connect(input, &QToolButton::clicked, this, [this, tag] { SpeedButtonInputClick(tag); });
    grid->addWidget(new QLabel(first ? tr("数値1:") : tr("数値2:"), page), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(copy, row, 2);
    grid->addWidget(input, row, 3);
    if (first) {
      auto* arrows = new QLabel(QStringLiteral("↑↓"), page);
      arrows->setAlignment(Qt::AlignCenter);
      grid->addWidget(arrows, 1, 1);
    }
  }
  coefficientLabel_ = new QLabel(page);
  coefficientLabel_->setObjectName(QStringLiteral("CoefficientLabel"));
  coefficientLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ShowCoefficientLabel();
  grids[0]->addWidget(coefficientLabel_, 3, 0, 1, 4);
  v->addStretch();
  return page;
}

NumberLocale TConversionForm::Locale() const {
  return ctx_.calc ? ctx_.calc->Locale() : NumberLocale{};
}

void TConversionForm::RestoreSettings() {
  auto readInt = [this](const settings::IntSetting& setting, int def) {
    return ctx_.store ? settings::Read(*ctx_.store, setting, def) : def;
  };
  int family = readInt(settings::kConvFamily, settings::kConvFamily.def);
  if (family < 0 || family >= families_->count()) family = 0;
  {
    const QSignalBlocker block(families_);
    families_->setCurrentIndex(family);
  }
  ConvFamiliesComboBoxSelect();
  {
    const QSignalBlocker blockFrom(fromList_), blockTo(toList_);
    const int from = readInt(settings::kConvFrom, fromList_->currentRow());
    const int to = readInt(settings::kConvTo, toList_->currentRow());
    if (from >= 0 && from < fromList_->count()) fromList_->setCurrentRow(from);
    if (to >= 0 && to < toList_->count()) toList_->setCurrentRow(to);
  }
  // Otherwise the result line would name the default unit, not the restored target.
  ConvValueChange();
  if (ctx_.store) {
    const std::string t1 = settings::Read(*ctx_.store, settings::kConvCoefficient1);
    const std::string t2 = settings::Read(*ctx_.store, settings::kConvCoefficient2);
    boxes_[0]->setText(ToQString(t1));
    boxes_[1]->setText(ToQString(t2));
    if (!t1.empty() || !t2.empty()) CoefficientMemoChange();
  }
  const int page = readInt(settings::kConvPage, settings::kConvPage.def);
  pages_->setCurrentIndex(page == 1 ? 1 : 0);
}

void TConversionForm::SaveSettings() {
  if (!ctx_.store) return;
  IniStore& s = *ctx_.store;
  settings::Write(s, settings::kConvFamily, families_->currentIndex());
  settings::Write(s, settings::kConvFrom, fromList_->currentRow());
  settings::Write(s, settings::kConvTo, toList_->currentRow());
  settings::Write(s, settings::kConvCoefficient1, boxes_[0]->text().toStdString());
  settings::Write(s, settings::kConvCoefficient2, boxes_[1]->text().toStdString());
  settings::Write(s, settings::kConvPage, pages_->currentIndex());
}

void TConversionForm::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    closing_ = true;
    if (ctx_.store) SaveWindowPlace(*ctx_.store, *this, kPlaceName);
    SaveSettings();
    emit windowClosed();
  }
  event->accept();
}

// ---------------------------------------------------------------------------
// Units page

void TConversionForm::ConvFamiliesComboBoxSelect() {
  {
    const QSignalBlocker blockFrom(fromList_), blockTo(toList_);
    fromList_->clear();
    toList_->clear();
    const TConvFamily* family = FindConvFamily(families_->currentData().toString().toStdString());
    if (!family) return;
    for (const auto& [shown, name] : ShownUnits(*family)) {
      for (QListWidget* list : {fromList_, toList_}) {
        auto* item = new QListWidgetItem(shown, list);
        item->setData(Qt::UserRole, ToQString(name));
      }
    }
    const std::string unit = ConvDefaultUnit(*family);
    fromList_->setCurrentRow(RowOf(fromList_, unit));
    toList_->setCurrentRow(RowOf(toList_, unit));
  }
  ConvValueChange();
}

void TConversionForm::ConvValueChange() {
  const auto r = kobarin::ConvValueChange(families_->currentData().toString().toStdString(),
                                          CurrentName(fromList_), CurrentName(toList_),
                                          value_->text().toStdString(), Locale());
  if (!r) return;
  val_ = r->value;
  result_->setText(ToQString(r->number) + QLatin1Char(' ') + toList_->currentItem()->text());
  if (r->beeped && ctx_.beep) ctx_.beep();
}

void TConversionForm::ReversalSpeedButtonClick() {
  {
    const QSignalBlocker blockFrom(fromList_), blockTo(toList_);
    const int from = fromList_->currentRow();
    fromList_->setCurrentRow(toList_->currentRow());
    toList_->setCurrentRow(from);
  }
  ConvValueChange();
}

void TConversionForm::CopySpeedButtonClick() {
  QGuiApplication::clipboard()->setText(result_->text());
}

void TConversionForm::InputSpeedButtonClick() {
  SendValue(val_);
}

void TConversionForm::SendValue(Value v) {
  if (!ctx_.calc) return;
  ctx_.calc->InpValue(v);
  if (ctx_.afterValueSent) ctx_.afterValueSent();
}

// ---------------------------------------------------------------------------
// Coefficient page

void TConversionForm::CoefficientMemoChange() {
  if (updating_) return;
  PullTexts();
  converter_.CoefficientMemoChange();
  ShowCoefficientPage();
}

void TConversionForm::ConvertMemo1Change() {
  if (updating_) return;
  PullTexts();
  converter_.ConvertMemo1Change();
  ShowCoefficientPage();
}

void TConversionForm::ConvertMemo2Change() {
  if (updating_) return;
  PullTexts();
  try {
    converter_.ConvertMemo2Change();
  } catch (const MathFault&) {
    // The product overflows: the other box keeps its number.
    if (ctx_.beep) ctx_.beep();
  }
  ShowCoefficientPage();
}

void TConversionForm::PullTexts() {
  converter_.coefficientText1 = boxes_[0]->text().toStdString();
  converter_.coefficientText2 = boxes_[1]->text().toStdString();
  converter_.convertText1 = boxes_[2]->text().toStdString();
  converter_.convertText2 = boxes_[3]->text().toStdString();
}

void TConversionForm::ShowCoefficientPage() {
  updating_ = true;
  const std::string* texts[4] = {&converter_.coefficientText1, &converter_.coefficientText2,
                                 &converter_.convertText1, &converter_.convertText2};
  for (int i = 0; i < 4; ++i) {
    const QString t = ToQString(*texts[i]);
    // Rewriting an unchanged box would move the caret of the box being typed in.
    if (boxes_[i]->text() != t) boxes_[i]->setText(t);
  }
  ShowCoefficientLabel();
  updating_ = false;
}

void TConversionForm::ShowCoefficientLabel() {
  coefficientLabel_->setText(Shown(kCoefficientLabelPrefix) +
                             ToQString(converter_.CoefficientText()));
}

void TConversionForm::SpeedButtonCopyClick(int tag) {
  if (tag < 1 || tag > 4) return;
  QGuiApplication::clipboard()->setText(boxes_[tag - 1]->text());
}

void TConversionForm::SpeedButtonInputClick(int tag) {
  if (tag < 1 || tag > 4) return;
  PullTexts();
  SendValue(converter_.InputValue(tag));
}

}  // namespace kobarin
