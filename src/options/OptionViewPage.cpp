// The "表示" page: the window's behaviour, its opacity, the other windows' scale,
// the calculator style and the digit grouping.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "Option.h"
#include "OptionCore.h"
#include "OptionPageKit.h"

namespace kobarin {

QWidget* TOptionForm::BuildViewPage() {
  auto* page = new QWidget;
  NoTitleBarCheckBox = MakeCheckBox(tr("タイトルバーの非表示(&T)"), "NoTitleBarCheckBox",
                                    tr("数値部分のダブルクリックでも切り替えられます。"));
  TaskTrayCheckBox = MakeCheckBox(tr("常駐する[再起動後に有効](&I)"), "TaskTrayCheckBox",
                                  tr("タスクトレイにアイコンが入ります。(要再起動)"));
  AlwaysOnTopCheckBox = MakeCheckBox(tr("常に手前に表示(&A)"), "AlwaysOnTopCheckBox");
  ShowTaxButtonCheckBox = MakeCheckBox(tr("税ボタン等の表示(&B)"), "ShowTaxButtonCheckBox");
  NoMouseCursorCheckBox = MakeCheckBox(tr("キー入力でマウス非表示(&M)"), "NoMouseCursorCheckBox",
                                       tr("キー入力したとき一時的にマウスカーソルを消します。"));
  AlphaBlendCheckBox = MakeCheckBox(tr("非アクティブ時に透過(&A)"), "AlphaBlendCheckBox",
                                    tr("使用しないとき半透明になります。"));

  AlphaBlendValueLabeledEdit = AlphaBlendValueUpDown = MakeSpinBox(10, 100, 64);
  AlphaBlendValueLabeledEdit->setObjectName(QStringLiteral("AlphaBlendValueLabeledEdit"));
  AlphaBlendValueLabeledEdit->setSuffix(QStringLiteral(" %"));
  AlphaBlendValueLabeledEdit->setToolTip(tr("半透明の割合を指定します。"));
  auto* alphaLabel = new QLabel(tr("可視率(&T)："));
  alphaLabel->setObjectName(QStringLiteral("AlphaBlendValueLabel"));
  alphaLabel->setBuddy(AlphaBlendValueLabeledEdit);
  alphaLabel->setToolTip(AlphaBlendValueLabeledEdit->toolTip());

  // Below 10 percent the other windows would be too small to use.
  ScaleByLabeledEdit = ScaleByUpDown = MakeSpinBox(10, 1000, 72);
  ScaleByLabeledEdit->setObjectName(QStringLiteral("ScaleByLabeledEdit"));
  auto* scaleLabel = new QLabel(tr("メイン以外のウインドウのサイズ(%):"));
  scaleLabel->setBuddy(ScaleByLabeledEdit);

  CalculatorStyleRadioGroup = new TRadioGroup(
      tr("電卓スタイル"), {tr("ボタンなし 9桁(&9)"), tr("ボタンなし 15桁(&5)"),
                           tr("普通ボタン付(&U)"), tr("関数ボタン付(&F)"), tr("スキンを使用(&S)")});
  CalculatorStyleRadioGroup->setObjectName(QStringLiteral("CalculatorStyleRadioGroup"));
  SeparatorRadioGroup = new TRadioGroup(
      tr("桁区切り"), {tr("区切りなし(&N)"), tr("3桁区切り(&3)"), tr("万億兆で4桁区切り(&4)")});
  SeparatorRadioGroup->setObjectName(QStringLiteral("SeparatorRadioGroup"));

  auto* left = new QVBoxLayout;
  for (QCheckBox* c : {NoTitleBarCheckBox, TaskTrayCheckBox, AlwaysOnTopCheckBox,
                       ShowTaxButtonCheckBox, NoMouseCursorCheckBox, AlphaBlendCheckBox})
    left->addWidget(c);
  auto* alphaRow = new QHBoxLayout;
  alphaRow->addSpacing(20);
  alphaRow->addWidget(alphaLabel);
  alphaRow->addWidget(AlphaBlendValueLabeledEdit);
  alphaRow->addStretch();
  left->addLayout(alphaRow);
  left->addSpacing(8);
  left->addWidget(scaleLabel);
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addSpacing(20);
  scaleRow->addWidget(ScaleByLabeledEdit);
  scaleRow->addStretch();
  left->addLayout(scaleRow);
  left->addStretch();

  auto* right = new QVBoxLayout;
  right->addWidget(CalculatorStyleRadioGroup);
  right->addWidget(SeparatorRadioGroup);
  right->addStretch();

  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  connect(AlphaBlendCheckBox, &QCheckBox::toggled, this, &TOptionForm::AlphaBlendCheckBoxClick);
  connect(CalculatorStyleRadioGroup, &TRadioGroup::Click, this,
          &TOptionForm::CalculatorStyleRadioGroupClick);
  return page;
}

void TOptionForm::LoadViewPage(IniStore& s) {
  NoMouseCursorCheckBox->setEnabled(true);
  // The opacity the main window turns to when inactive; 1.0 while it is opaque, so
  // the window itself cannot tell it.
  AlphaBlendValueLabeledEdit->setValue(
      OpacityToPercent(settings::Read(s, settings::kAlphaBlendValue)));
  TaskTrayCheckBox->setChecked(settings::Read(s, settings::kTaskTray));
  NoTitleBarCheckBox->setChecked(settings::Read(s, settings::kNoTitleBar));
  AlwaysOnTopCheckBox->setChecked(settings::Read(s, settings::kAlwaysOnTop));
  AlphaBlendCheckBox->setChecked(settings::Read(s, settings::kAlphaBlend));
  AlphaBlendCheckBoxClick();
  SeparatorRadioGroup->SetItemIndex(settings::Read(s, settings::kSeparator));

  bool derived = false;
  const int style = settings::DentakuStyle(s, &derived);
  if (derived) settings::Write(s, settings::kDentakuStyle, style);
  CalculatorStyleRadioGroup->SetItemIndex(style);

  ShowTaxButtonCheckBox->setChecked(settings::Read(s, settings::kShowTaxButton));
  NoMouseCursorCheckBox->setChecked(settings::Read(s, settings::kNoMouseCursor));
  ScaleByLabeledEdit->setValue(settings::Read(s, settings::kScaleByUpDown));
}

void TOptionForm::StoreViewPage() {
  TDentakuDisplay* calc = host_.ctx->calc;

  const int alpha = PercentToOpacity(AlphaBlendValueLabeledEdit->value());
  if (QWidget* owner = host_.ctx->owner; owner && owner->windowOpacity() < 1.0)
    owner->setWindowOpacity(AlphaBlendCheckBox->isChecked() ? alpha / 255.0 : 1.0);
  settings::Write(*store_, settings::kAlphaBlendValue, alpha);

  const int style = CalculatorStyleRadioGroup->ItemIndex();
  // The skin style decides its own border; the box is off only for show there.
  if (style != kSkinStyle)
    settings::Write(*store_, settings::kNoTitleBar, NoTitleBarCheckBox->isChecked());
  settings::Write(*store_, settings::kAlphaBlend, AlphaBlendCheckBox->isChecked());

  if (const int sep = SeparatorRadioGroup->ItemIndex(); sep >= 0) {
    settings::Write(*store_, settings::kSeparator, sep);
    calc->SetSeparator(static_cast<TSeparator>(sep));
  }
  if (style >= 0) {
    settings::WriteDentakuStyle(*store_, style);
  }

  settings::Write(*store_, settings::kAlwaysOnTop, AlwaysOnTopCheckBox->isChecked());
  settings::Write(*store_, settings::kShowTaxButton, ShowTaxButtonCheckBox->isChecked());
  settings::Write(*store_, settings::kNoMouseCursor, NoMouseCursorCheckBox->isChecked());
  settings::Write(*store_, settings::kScaleByUpDown, ScaleByLabeledEdit->value());
}

void TOptionForm::AlphaBlendCheckBoxClick() {
  AlphaBlendValueLabeledEdit->setEnabled(AlphaBlendCheckBox->isChecked());
}

}  // namespace kobarin
