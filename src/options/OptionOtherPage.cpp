// The "その他" page: NumLock, a single instance, the memory at exit, snapping, the
// start-up entry, the global hot keys, the copy format and the key customization.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "DentakuDisplay.h"
#include "DesktopServices.h"
#include "IniStore.h"
#include "NumberPicture.h"
#include "Option.h"
#include "OptionPageKit.h"
#include "PortalShortcuts.h"

namespace kobarin {

QWidget* TOptionForm::BuildOtherPage() {
  auto* page = new QWidget;
  NumLockOnCheckBox = MakeCheckBox(tr("NumLockをOnにする(&N)"), "NumLockOnCheckBox",
                                   tr("アクティブ時にNumLockをOnにします"));
  DeterrenceDoubleAPCheckBox =
      MakeCheckBox(tr("二重起動を禁止する(&D)"), "DeterrenceDoubleAPCheckBox",
                   tr("Kobarin電卓を複数起動させません"));
  SavingMemoryCheckBox = MakeCheckBox(tr("終了時のメモリを保存(&M)"), "SavingMemoryCheckBox");
  SnapCheckBox = MakeCheckBox(tr("画面端にくっつく(&S)"), "SnapCheckBox",
                              tr("メインと計算履歴ウインドウ同士もくっつきやすくなります"));
  StartUpCheckBox = MakeCheckBox(tr("スタートアップに登録(&U)"), "StartUpCheckBox");
  StartUpCheckBox->setEnabled(host_.autostartExists && host_.writeAutostart &&
                              host_.removeAutostart);

  const QString bringHint =
      tr("他のソフトを使用中にもこのショートカットで呼び出すことができます。"
         "すでにアクティブなときは最小化します。");
  TaskTrayLabel = new QLabel(tr("アクティブ化 ホットキー(&H)"));
  TaskTrayLabel->setObjectName(QStringLiteral("TaskTrayLabel"));
  TaskTrayLabel->setToolTip(bringHint);
  ActivateHotKey = new TGlobalHotKeyEdit;
  ActivateHotKey->setObjectName(QStringLiteral("ActivateHotKey"));
  ActivateHotKey->setToolTip(bringHint);
  TaskTrayLabel->setBuddy(ActivateHotKey);

  SendKeyGroupBox = new QGroupBox(tr("他アプリへ直接入力"));
  SendKeyGroupBox->setObjectName(QStringLiteral("SendKeyGroupBox"));
  SendKeyGroupBox->setToolTip(tr("このショートカット一発でコピペします"));
  SendKeyHotKey = new TGlobalHotKeyEdit;
  SendKeyHotKey->setObjectName(QStringLiteral("SendKeyHotKey"));
  ViaClipoardCheckBox = MakeCheckBox(tr("クリップボード経由(&B)"), "ViaClipoardCheckBox");
  ViaClipoardCheckBox->setChecked(true);
  {
    auto* l = new QVBoxLayout(SendKeyGroupBox);
    l->addWidget(SendKeyHotKey);
    l->addWidget(ViaClipoardCheckBox);
  }

  CopyFormatGroupBox = new QGroupBox(tr("コピー時の書式"));
  CopyFormatGroupBox->setObjectName(QStringLiteral("CopyFormatGroupBox"));
  CopyFormatGroupBox->setToolTip(tr("クリップボードへコピーする際の書式を設定します"));
  CopyFormatVisibleRadioButton = new QRadioButton(tr("表示の通り(&V)"));
  CopyFormatVisibleRadioButton->setObjectName(QStringLiteral("CopyFormatVisibleRadioButton"));
  CopyFormatRadioCustomizeButton = new QRadioButton(tr("指定の書式(&A)"));
  CopyFormatRadioCustomizeButton->setObjectName(QStringLiteral("CopyFormatRadioCustomizeButton"));
  CopyFormatComboBox = new QComboBox;
  CopyFormatComboBox->setObjectName(QStringLiteral("CopyFormatComboBox"));
  CopyFormatComboBox->setEditable(true);
  CopyFormatComboBox->setInsertPolicy(QComboBox::NoInsert);
  CopyFormatComboBox->addItems(
      {QStringLiteral("0.###############"), QStringLiteral("0,.###############"),
       QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("#.##"),
       QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00;(#,##0.00)"),
       QStringLiteral("#,##0.00;;Zero"), QStringLiteral("0.000E+00"), QStringLiteral("#.###E-0")});
  SumplePanel = new QLabel;
  SumplePanel->setObjectName(QStringLiteral("SumplePanel"));
  SumplePanel->setFrameShape(QFrame::StyledPanel);
  SumplePanel->setFrameShadow(QFrame::Sunken);
  SumplePanel->setTextFormat(Qt::PlainText);
  SumplePanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SumplePanel->setMinimumWidth(120);
  {
    auto* g = new QGridLayout(CopyFormatGroupBox);
    g->addWidget(CopyFormatVisibleRadioButton, 0, 0, 1, 2);
    g->addWidget(CopyFormatRadioCustomizeButton, 1, 0, 1, 2);
    g->addWidget(CopyFormatComboBox, 2, 0, 1, 2);
    g->addWidget(new QLabel(tr("サンプル:")), 3, 0);
    g->addWidget(SumplePanel, 3, 1);
    g->setColumnStretch(1, 1);
  }

  KeyCustomBitButton = new QPushButton(tr("キー カスタマイズ(&C)..."));
  KeyCustomBitButton->setObjectName(QStringLiteral("KeyCustomBitButton"));
  KeyCustomBitButton->setEnabled(static_cast<bool>(host_.openKeyCustom));

  auto* left = new QVBoxLayout;
  for (QCheckBox* c : {NumLockOnCheckBox, DeterrenceDoubleAPCheckBox, SavingMemoryCheckBox,
                       SnapCheckBox, StartUpCheckBox})
    left->addWidget(c);
  left->addSpacing(8);
  left->addWidget(TaskTrayLabel);
  left->addWidget(ActivateHotKey);
  left->addWidget(SendKeyGroupBox);
  if (WaylandSession() && !PortalShortcuts::Available()) {
    // Global keys are the desktop's own there: it runs the commands that do the same.
    auto* note = new QLabel(
        tr("Wayland のデスクトップでは、ほかのプログラムの使用中にこのホットキーは働きません。"
           "デスクトップのキーボード設定で、次のコマンドをキーに割り当ててください:\n"
           "kobarin --toggle (呼び出し・最小化)\n"
           "kobarin --type-value (値の入力。入力できないときはクリップボードへコピー)\n"
           "kobarin --show=history|loan|datetime|hex|conversion|triangle"));
    note->setObjectName(QStringLiteral("WaylandHotKeyNote"));
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left->addWidget(note);
  }
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(CopyFormatGroupBox);
  right->addStretch();
  auto* keyRow = new QHBoxLayout;
  keyRow->addStretch();
  keyRow->addWidget(KeyCustomBitButton);
  right->addLayout(keyRow);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  for (TGlobalHotKeyEdit* h : {ActivateHotKey, SendKeyHotKey}) {
    connect(h, &TGlobalHotKeyEdit::entered, this, &TOptionForm::HotKeyEnter);
    connect(h, &TGlobalHotKeyEdit::exited, this, &TOptionForm::HotKeyExit);
  }
  connect(CopyFormatVisibleRadioButton, &QRadioButton::toggled, this,
          &TOptionForm::CopyFormatChange);
  connect(CopyFormatComboBox, &QComboBox::currentTextChanged, this, &TOptionForm::CopyFormatChange);
  connect(KeyCustomBitButton, &QPushButton::clicked, this, &TOptionForm::KeyCustomBitButtonClick);
  return page;
}

void TOptionForm::LoadOtherPage(IniStore& s) {
  SavingMemoryCheckBox->setChecked(settings::Read(s, settings::kSaveMemory));
  NumLockOnCheckBox->setChecked(settings::Read(s, settings::kNumLockOn));
  if (settings::Read(s, settings::kCopyFormatVisibleForCopy))
    CopyFormatVisibleRadioButton->setChecked(true);
  else
    CopyFormatRadioCustomizeButton->setChecked(true);
  CopyFormatComboBox->setEditText(ToQString(settings::Read(s, settings::kCopyFormatForCopy)));
  CopyFormatChange();
  ActivateHotKey->SetHotKey(
      static_cast<ShortCut>(settings::Read(s, settings::kBringShortCut) & 0xFFFF));
  SendKeyHotKey->SetHotKey(
      static_cast<ShortCut>(settings::Read(s, settings::kSendKeyShortCut) & 0xFFFF));
  ViaClipoardCheckBox->setChecked(settings::Read(s, settings::kViaClipboard));
  StartUpCheckBox->setChecked(StartUpCheckBox->isEnabled() && host_.autostartExists());
  DeterrenceDoubleAPCheckBox->setChecked(settings::Read(s, settings::kDeterrenceDoubleAP));
  SnapCheckBox->setChecked(settings::Read(s, settings::kScreenSnap));
}

void TOptionForm::StoreOtherPage() {
  settings::Write(*store_, settings::kSaveMemory, SavingMemoryCheckBox->isChecked());
  const bool numLock = NumLockOnCheckBox->isChecked();
  settings::Write(*store_, settings::kNumLockOn, numLock);
  if (host_.numLockOn && host_.pressNumLock) {
    // Switching the option off gives back the state NumLock had before the program
    // turned it on; switching it on turns NumLock on at once.
    const int atActivation = host_.numLockState ? host_.numLockState() : -1;
    if (atActivation == 0 && !numLock && host_.numLockOn()) host_.pressNumLock();
    if (numLock && !host_.numLockOn()) host_.pressNumLock();
  }

  settings::Write(*store_, settings::kCopyFormatVisibleForCopy,
                  CopyFormatVisibleRadioButton->isChecked());
  settings::Write(*store_, settings::kCopyFormatForCopy,
                  ToStdString(CopyFormatComboBox->currentText()));
  settings::Write(*store_, settings::kBringShortCut, ActivateHotKey->HotKey());
  settings::Write(*store_, settings::kSendKeyShortCut, SendKeyHotKey->HotKey());
  settings::Write(*store_, settings::kViaClipboard, ViaClipoardCheckBox->isChecked());

  if (StartUpCheckBox->isEnabled()) {
    // A failure shows next time, when the box reflects the real entry.
    if (StartUpCheckBox->isChecked())
      host_.writeAutostart();
    else
      host_.removeAutostart();
  }

  settings::Write(*store_, settings::kDeterrenceDoubleAP, DeterrenceDoubleAPCheckBox->isChecked());
  if (settings::Read(*store_, settings::kCopyFormatVisibleForSend))
    CopyFormatVisibleRadioButton->setChecked(true);
  else
    CopyFormatRadioCustomizeButton->setChecked(true);

  settings::Write(*store_, settings::kScreenSnap, SnapCheckBox->isChecked());
  if (host_.setSnap) host_.setSnap(SnapCheckBox->isChecked());
}

void TOptionForm::CopyFormatChange() {
  const bool custom = CopyFormatRadioCustomizeButton->isChecked();
  CopyFormatComboBox->setEnabled(custom);
  if (!host_.ctx || !host_.ctx->calc) return;
  const TDentakuDisplay& calc = *host_.ctx->calc;
  QString sample;
  if (custom) {
    try {
      sample = ToQString(FormatFloatPicture(ToStdString(CopyFormatComboBox->currentText()),
                                            calc.ValueExt(), calc.Locale()));
    } catch (const std::exception&) {
      sample.clear();
    }
  } else {
    sample = ToQString(calc.Caption());
  }
  SumplePanel->setText(sample);
}

void TOptionForm::HotKeyEnter() {
  if (host_.destroyHotKey) host_.destroyHotKey();
}

void TOptionForm::HotKeyExit() {
  if (host_.createHotKey) host_.createHotKey();
}

void TOptionForm::KeyCustomBitButtonClick() {
  if (!host_.openKeyCustom) return;
  host_.openKeyCustom(this);
  if (host_.newBtnHints) host_.newBtnHints();
}

}  // namespace kobarin
