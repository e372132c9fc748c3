// The "計算方法" page: rounding, small values, the tax rates, the angle unit, the input
// method and the calculation tape.
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "NumberFormat.h"
#include "Option.h"
#include "OptionCore.h"
#include "OptionPageKit.h"

namespace kobarin {

QWidget* TOptionForm::BuildCalcPage() {
  auto* page = new QWidget;
  RoundToRangeGroupBox = new QGroupBox(tr("端数処理"));
  RoundToRangeGroupBox->setObjectName(QStringLiteral("RoundToRangeGroupBox"));
  RoundToRangeGroupBox->setToolTip(tr("ラウンドセレクタ・小数点セレクタに相当します。"));
  RoundFCheckBox = MakeCheckBox(tr("&F (表示できる桁いっぱい)"), "RoundFCheckBox");
  RoundFCheckBox->setChecked(true);
  RoundToRangeLabel1 = new QLabel(tr("小数第"));
  RoundToRangeLabel1->setObjectName(QStringLiteral("RoundToRangeLabel1"));
  RoundToRangeEdit = RoundToRangeUpDown = MakeSpinBox(-14, 14, 56);
  RoundToRangeEdit->setObjectName(QStringLiteral("RoundToRangeEdit"));
  RoundToRangeLabel2 = new QLabel(tr("位に丸める"));
  RoundToRangeLabel2->setObjectName(QStringLiteral("RoundToRangeLabel2"));
  RoundModeLabel = new QLabel(tr("丸め方法："));
  RoundModeLabel->setObjectName(QStringLiteral("RoundModeLabel"));
  RoundModeComboBox = new QComboBox;
  RoundModeComboBox->setObjectName(QStringLiteral("RoundModeComboBox"));
  RoundModeComboBox->addItems({tr("切り捨て(Cut)"), tr("切り上げ(Up)"), tr("四捨五入(5/4)"),
                               tr("偶数丸め(JIS Z8401-1999)")});
  RoundModeLabel->setBuddy(RoundModeComboBox);
  AddModeCheckBox =
      MakeCheckBox(tr("加算モード(&A)"), "AddModeCheckBox",
                   tr("普通電卓で、小数点なしで入力して加算・減算する数値を 1/100 として扱います"
                      "（12345 は 123.45）。結果は小数2桁に丸めて表示します。"));
  {
    auto* g = new QGridLayout(RoundToRangeGroupBox);
    g->addWidget(RoundFCheckBox, 0, 0, 1, 4);
    auto* range = new QHBoxLayout;
    range->addWidget(RoundToRangeLabel1);
    range->addWidget(RoundToRangeEdit);
    range->addWidget(RoundToRangeLabel2);
    range->addStretch();
    g->addLayout(range, 1, 0, 1, 4);
    g->addWidget(RoundModeLabel, 2, 0);
    g->addWidget(RoundModeComboBox, 2, 1, 1, 3);
    g->setColumnStretch(3, 1);
  }

  SmallValueCheckBox = MakeCheckBox(tr("小さな値を扱う(&S)"), "SmallValueCheckBox",
                                    tr("表示桁より小さな値を指数形式で扱えるようになります。"));

  TaxRatesLabel = new QLabel(tr("消費税率(&T)："));
  TaxRatesLabel->setObjectName(QStringLiteral("TaxRatesLabel"));
  TaxRatesLabeledEdit = new QLineEdit;
  TaxRatesLabeledEdit->setObjectName(QStringLiteral("TaxRatesLabeledEdit"));
  TaxRatesLabel->setBuddy(TaxRatesLabeledEdit);
  TaxRates2Label = new QLabel(tr("消費税率2(&U)："));
  TaxRates2Label->setObjectName(QStringLiteral("TaxRates2Label"));
  TaxRates2LabeledEdit = new QLineEdit;
  TaxRates2LabeledEdit->setObjectName(QStringLiteral("TaxRates2LabeledEdit"));
  TaxRates2Label->setBuddy(TaxRates2LabeledEdit);
  auto* taxes = new QGridLayout;
  taxes->addWidget(TaxRatesLabel, 0, 0);
  taxes->addWidget(TaxRatesLabeledEdit, 0, 1);
  taxes->addWidget(TaxRates2Label, 1, 0);
  taxes->addWidget(TaxRates2LabeledEdit, 1, 1);

  AngleUnitRadioGroup = new TRadioGroup(
      tr("三角関数の角度単位"),
      {tr("C&ycle(サイクル)"), tr("&Deg(度)"), tr("&Grad（グラード)"), tr("&Rad(ラジアン)")});
  AngleUnitRadioGroup->setObjectName(QStringLiteral("AngleUnitRadioGroup"));
  CalcOrderRadioGroup = new TRadioGroup(
      tr("入力方式"), {tr("普通電卓(&C)"), tr("標準関数電卓(&I)"), tr("数式表示(&F)")});
  CalcOrderRadioGroup->setObjectName(QStringLiteral("CalcOrderRadioGroup"));
  CalcOrderRadioGroup->setToolTip(tr("スキン使用時、[数式表示]は無効です。"));

  TapeGroupBox = new QGroupBox(tr("計算テープ"));
  TapeGroupBox->setObjectName(QStringLiteral("TapeGroupBox"));
  TapeGroupBox->setToolTip(
      tr("オールクリアからの計算の手順を記録し、見直し・訂正・検算に使います。"));
  TapeKeptStepsEdit = MakeSpinBox(settings::kTapeKeptSteps.lo, settings::kTapeKeptSteps.hi, 80);
  TapeKeptStepsEdit->setObjectName(QStringLiteral("TapeKeptStepsEdit"));
  auto* keptLabel = new QLabel(tr("記録する手順数(&K)："));
  keptLabel->setBuddy(TapeKeptStepsEdit);
  TapeClearOnNewCheckBox =
      MakeCheckBox(tr("新しい計算でテープを消去(&N)"), "TapeClearOnNewCheckBox",
                   tr("[=]の後に数値を入力すると、テープを新しく始めます。"));
  TapePrintFontComboBox = new QFontComboBox;
  TapePrintFontComboBox->setObjectName(QStringLiteral("TapePrintFontComboBox"));
  TapePrintFontSizeEdit = MakeSpinBox(settings::kTapePrintFontSize.lo,
                                      std::min(settings::kTapePrintFontSize.hi, 72), 48);
  TapePrintFontSizeEdit->setObjectName(QStringLiteral("TapePrintFontSizeEdit"));
  auto* fontLabel = new QLabel(tr("印刷のフォント(&P)："));
  fontLabel->setBuddy(TapePrintFontComboBox);
  {
    auto* g = new QGridLayout(TapeGroupBox);
    g->addWidget(keptLabel, 0, 0);
    g->addWidget(TapeKeptStepsEdit, 0, 1, 1, 2);
    g->addWidget(TapeClearOnNewCheckBox, 1, 0, 1, 3);
    g->addWidget(fontLabel, 2, 0);
    g->addWidget(TapePrintFontComboBox, 2, 1);
    g->addWidget(TapePrintFontSizeEdit, 2, 2);
    g->setColumnStretch(1, 1);
  }

  auto* left = new QVBoxLayout;
  left->addWidget(RoundToRangeGroupBox);
  left->addWidget(SmallValueCheckBox);
  left->addWidget(AddModeCheckBox);
  left->addSpacing(8);
  left->addLayout(taxes);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(AngleUnitRadioGroup);
  right->addWidget(CalcOrderRadioGroup);
  right->addWidget(TapeGroupBox);
  right->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  connect(RoundFCheckBox, &QCheckBox::toggled, this, &TOptionForm::RoundFCheckBoxClick);
  connect(SmallValueCheckBox, &QCheckBox::toggled, this, &TOptionForm::SmallValueCheckBoxClick);
  connect(AddModeCheckBox, &QCheckBox::toggled, this, [this] {
    if (RoundToRangeGroupBox->isEnabled()) RoundFCheckBoxClick();
  });
  return page;
}

void TOptionForm::LoadCalcPage(IniStore& s) {
  TDentakuDisplay* calc = host_.ctx->calc;
  const NumberLocale& loc = calc->Locale();

  TaxRatesLabeledEdit->setText(ToQString(FloatToStr(calc->TaxRates, loc)));
  TaxRates2LabeledEdit->setText(ToQString(FloatToStr(calc->TaxRates2, loc)));
  AngleUnitRadioGroup->SetItemIndex(static_cast<int>(calc->AngleUnit));
  // Without a stored mode the calculator rounds by its own; showing another one
  // here would change it at OK behind the user's back.
  RoundModeComboBox->setCurrentIndex(
      settings::Read(s, settings::kRoundMode, static_cast<int>(calc->RoundMode)));
  RoundToRangeEdit->setValue(settings::Read(s, settings::kRoundToRange));

  RoundFCheckBoxClick();
  RoundFCheckBox->setChecked(settings::Read(s, settings::kRoundF));
  RoundFCheckBoxClick();
  calc->RoundF = RoundFCheckBox->isChecked();

  CalcOrderRadioGroup->SetItemIndex(static_cast<int>(calc->CalcOrder));
  SmallValueCheckBox->setChecked(calc->SmallValue);
  SmallValueCheckBoxClick();
  AddModeCheckBox->setChecked(calc->AddMode);

  TapeKeptStepsEdit->setValue(settings::Read(s, settings::kTapeKeptSteps));
  TapeClearOnNewCheckBox->setChecked(settings::Read(s, settings::kTapeClearOnNew));
  TapePrintFontComboBox->setCurrentFont(
      QFont(ToQString(settings::Read(s, settings::kTapePrintFontName))));
  TapePrintFontSizeEdit->setValue(settings::Read(s, settings::kTapePrintFontSize));
}

void TOptionForm::StoreCalcPage() {
  TDentakuDisplay* calc = host_.ctx->calc;
  const NumberLocale& loc = calc->Locale();

  long double rate = 0;
  if (ParseTaxRate(TaxRatesLabeledEdit, TaxRatesLabel, rate)) calc->TaxRates = rate;
  settings::Write(*store_, settings::kTaxRates, FloatToStr(calc->TaxRates, loc));
  if (ParseTaxRate(TaxRates2LabeledEdit, TaxRates2Label, rate)) calc->TaxRates2 = rate;
  settings::Write(*store_, settings::kTaxRates2, FloatToStr(calc->TaxRates2, loc));

  if (const int unit = AngleUnitRadioGroup->ItemIndex(); unit >= 0) {
    calc->AngleUnit = static_cast<TAngleUnit>(unit);
    settings::Write(*store_, settings::kAngleUnit, unit);
  }

  const int roundMode = std::max(0, RoundModeComboBox->currentIndex());
  settings::Write(*store_, settings::kRoundMode, roundMode);
  settings::Write(*store_, settings::kRoundToRange, RoundToRangeEdit->value());
  calc->RoundToRange = RoundToRangeEdit->value();
  settings::Write(*store_, settings::kRoundF, RoundFCheckBox->isChecked());
  calc->RoundMode = static_cast<TRoundMode>(roundMode);
  calc->RoundF = RoundFCheckBox->isChecked();

  if (const int order = CalcOrderRadioGroup->ItemIndex(); order >= 0) {
    settings::Write(*store_, settings::kCalcOrder, order);
    if (order != static_cast<int>(calc->CalcOrder)) {
      calc->CalcOrder = static_cast<TCalcOrder>(order);
      calc->VariableClear();
    }
  }
  if (host_.historyShowStep) host_.historyShowStep();

  settings::Write(*store_, settings::kSmallValue, SmallValueCheckBox->isChecked());
  calc->SmallValue = SmallValueCheckBox->isChecked();
  settings::Write(*store_, settings::kAddMode, AddModeCheckBox->isChecked());
  if (calc->AddMode != AddModeCheckBox->isChecked()) {
    calc->AddMode = AddModeCheckBox->isChecked();
    // A shown result takes or drops its two decimals now; an entry stays as keyed.
    if (calc->TisuClear)
      RunCalculatorAction(*calc, [calc] { calc->SetValueExt(calc->ValueExt()); });
  }

  settings::Write(*store_, settings::kTapeKeptSteps, TapeKeptStepsEdit->value());
  calc->SetTapeKeep(TapeKeptStepsEdit->value());
  settings::Write(*store_, settings::kTapeClearOnNew, TapeClearOnNewCheckBox->isChecked());
  calc->TapeClearsOnNew = TapeClearOnNewCheckBox->isChecked();
  settings::Write(*store_, settings::kTapePrintFontName,
                  ToStdString(TapePrintFontComboBox->currentFont().family()));
  settings::Write(*store_, settings::kTapePrintFontSize, TapePrintFontSizeEdit->value());
}

void TOptionForm::RoundFCheckBoxClick() {
  const bool enable = !RoundFCheckBox->isChecked();
  for (QWidget* w :
       std::initializer_list<QWidget*>{RoundToRangeLabel1, RoundToRangeEdit, RoundToRangeLabel2})
    w->setEnabled(enable);
  // The add mode rounds its cents by the rule chosen here, F or not.
  const bool rule = enable || (AddModeCheckBox && AddModeCheckBox->isChecked());
  RoundModeLabel->setEnabled(rule);
  RoundModeComboBox->setEnabled(rule);
}

void TOptionForm::SmallValueCheckBoxClick() {
  const bool enable = !SmallValueCheckBox->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{
           RoundToRangeGroupBox, RoundFCheckBox, RoundToRangeLabel1, RoundToRangeEdit,
           RoundToRangeLabel2, RoundModeLabel, RoundModeComboBox})
    w->setEnabled(enable);
  if (enable) RoundFCheckBoxClick();
}

bool TOptionForm::ParseTaxRate(QLineEdit* edit, QLabel* label, long double& rate) {
  Value v = 0;
  if (TryStrToFloat(ToStdString(edit->text()), v, host_.ctx->calc->Locale())) {
    rate = v;
    return true;
  }
  ShowError(tr("\"%1\"が数値に変換できません。")
                .arg(ToQString(StripAccelerator(ToStdString(label->text())))));
  return false;
}

}  // namespace kobarin
