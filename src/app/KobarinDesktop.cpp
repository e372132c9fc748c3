// The main window's part in the desktop: global hot keys, keys sent to another program,
// the tray, NumLock, opacity while inactive, the pointer hidden while typing, and the
// program started anew.
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

#include "CalculationsRecordForm.h"
#include "Colors.h"
#include "ConversionForm.h"
#include "DentakuWidget.h"
#include "DesktopServices.h"
#include "KobarinMain.h"
#include "KobarinMainInternal.h"
#include "LoanForm.h"
#include "NumberPicture.h"
#include "Paths.h"
#include "PortalShortcuts.h"
#include "SendKeys.h"
#include "ShowOnce.h"
#include "Skin.h"
#include "StartupOptions.h"
#include "TrigonometricForm.h"

namespace kobarin {

namespace {

// The ids of the global hot keys.
enum HotKeyId : int {
  kBringHotKey = 456,    // brings the calculator to the front, or puts it away
  kSendKeyHotKey = 457,  // types the value into the program in front
};

}  // namespace

namespace {
bool CanTypeIntoOtherPrograms() {
  return QGuiApplication::platformName() == QLatin1String("xcb") && !WaylandSession() &&
         CanSynthesizeKeys();
}
}  // namespace

bool TKobarinMainForm::RegisterHotKeys() {
  hotKeys_->UnregisterAll();
  bool all = true;
  if (auto sc = static_cast<ShortCut>(settings::Read(*RI_, settings::kBringShortCut)))
    all = hotKeys_->Register(kBringHotKey, sc) && all;
  if (auto sc = static_cast<ShortCut>(settings::Read(*RI_, settings::kSendKeyShortCut)))
    all = hotKeys_->Register(kSendKeyHotKey, sc) && all;
  return all;
}

void TKobarinMainForm::CreateHotKey() {
  const auto bring = static_cast<ShortCut>(settings::Read(*RI_, settings::kBringShortCut));
  const auto send = static_cast<ShortCut>(settings::Read(*RI_, settings::kSendKeyShortCut));
  if (WaylandSession()) {
    hotKeys_->UnregisterAll();
    // Keys of the whole desktop are the desktop's to give: asked of its portal, if any.
    if ((!bring && !send) || !PortalShortcuts::Available()) return;
    if (!portal_) {
      portal_ = new PortalShortcuts(this);
      connect(portal_, &PortalShortcuts::activated, this, [this](const QString& id) {
        HotKeyActivated(id == QLatin1String("toggle") ? kBringHotKey : kSendKeyHotKey);
      });
    }
    PortalShortcutList list;
    if (bring)
      list.append({QStringLiteral("toggle"),
                   {{QStringLiteral("description"), tr("電卓を呼び出す・最小化する")},
                    {QStringLiteral("preferred_trigger"), PortalTrigger(bring)}}});
    if (send)
      list.append({QStringLiteral("type-value"),
                   {{QStringLiteral("description"), tr("電卓の値をほかのプログラムに入力する")},
                    {QStringLiteral("preferred_trigger"), PortalTrigger(send)}}});
    portal_->Bind(list);
    return;
  }
  if (RegisterHotKeys()) {
    if (hotKeyRetry_) hotKeyRetry_->stop();
    return;
  }
  if (!hotKeyRetry_) {
    hotKeyRetry_ = new QTimer(this);
    hotKeyRetry_->setInterval(500);
    connect(hotKeyRetry_, &QTimer::timeout, this, [this] {
      if (RegisterHotKeys() || --hotKeyTriesLeft_ <= 0) hotKeyRetry_->stop();
    });
  }
  hotKeyTriesLeft_ = 60;  // half a minute: a key another program holds stays refused
  hotKeyRetry_->start();
}

void TKobarinMainForm::DestroyHotKey() {
  if (hotKeyRetry_) hotKeyRetry_->stop();
  if (hotKeys_) hotKeys_->UnregisterAll();
}

void TKobarinMainForm::HotKeyActivated(int id) {
  if (id == kBringHotKey) {
    if (QApplication::applicationState() == Qt::ApplicationActive && isVisible() &&
        !isMinimized()) {
      if (tray_ && tray_->isVisible())
        hide();
      else
        showMinimized();
    } else {
      RaiseFromOutside();
    }
  } else if (id == kSendKeyHotKey) {
    if (!CanTypeIntoOtherPrograms()) {
      SendKeyToForeground();  // the clipboard is all there is
      return;
    }
    if (isActiveWindow()) return;  // typing into ourselves would only echo the value
    QTimer::singleShot(500, this, &TKobarinMainForm::SendKeyToForeground);
  }
}

void TKobarinMainForm::InstanceRequest(const QString& request) {
  if (request == QLatin1String("toggle")) {
    HotKeyActivated(kBringHotKey);
  } else if (request == QLatin1String("type-value")) {
    HotKeyActivated(kSendKeyHotKey);
  } else if (request.startsWith(QLatin1String("show "))) {
    const QString name = request.mid(5);
    if (!toolAlone_) RaiseFromOutside();
    if (name == QLatin1String("history")) {
      BringToFront(History());
    } else if (name == QLatin1String("loan")) {
      TLoanForm::Open(ctx_);
    } else if (name == QLatin1String("datetime")) {
      OpenDateTime();
    } else if (name == QLatin1String("hex")) {
      OpenHex();
    } else if (name == QLatin1String("conversion")) {
      TConversionForm::ShowWindow(ctx_);
    } else if (name == QLatin1String("triangle")) {
      TTrigonometricForm::ShowWindow(ctx_);
    }
  }
}

void TKobarinMainForm::SendKeyToForeground() {
  if (!CanTypeIntoOtherPrograms()) {
    // Nothing can type into another program here: the value waits on the clipboard.
    Copy();
    if (!toldClipboardOnly_) {
      toldClipboardOnly_ = true;
      auto* box = new QMessageBox(QMessageBox::Information, AppTitle(),
                                  tr("この画面ではほかのプログラムに入力できないため、値をクリップ"
                                     "ボードにコピーしました。貼り付けてお使いください。"),
                                  QMessageBox::Ok, this);
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->show();
    }
    return;
  }
  if (settings::Read(*RI_, settings::kViaClipboard)) {
    Copy();
    TapVirtualKey('V', scCtrl);
    return;
  }
  std::string text;
  if (settings::Read(*RI_, settings::kCopyFormatVisibleForSend)) {
    text = dentaku_->Caption();
  } else {
    std::string format = settings::Read(*RI_, settings::kCopyFormatForSend);
    text = format.empty() ? FloatToStr(dentaku_->ValueExt(), dentaku_->Locale())
                          : FormatFloatPicture(format, dentaku_->ValueExt(), dentaku_->Locale());
  }
  for (const KeyStroke& k : SendKeyStrokes(text, jpLayout_)) TapVirtualKey(k.vk, 0, k.keypad);
}

void TKobarinMainForm::ApplicationActivated() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isWindow()) w->setWindowOpacity(1.0);
  display_->ValuePanel()->setBackground(DisplayBackground(settings::kDentakuDisplayColor));
  if (SkinInUse()) skinView_->SetActive(true);
  if (NumLockState != 2) {
    NumLockState = NumLockIsOn() ? 1 : 0;
    if (settings::Read(*RI_, settings::kNumLockOn) && NumLockState == 0) PressNumLock();
  }
  if (isVisible() && !toolAlone_) {
    const bool top = settings::Read(*RI_, settings::kAlwaysOnTop);
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != top) WindowSizeSet();
  }
  InvHypClick();
}

void TKobarinMainForm::ApplicationDeactivated() {
  const bool alpha = settings::Read(*RI_, settings::kAlphaBlend);
  const double opacity = alpha ? settings::Read(*RI_, settings::kAlphaBlendValue) / 255.0 : 1.0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isWindow() && w->isVisible()) w->setWindowOpacity(opacity);
  if (settings::Read(*RI_, settings::kNoTitleBar) && !alpha)
    display_->ValuePanel()->setBackground(palette().color(QPalette::Button));
  if (SkinInUse()) skinView_->SetActive(false);
  RestoreNumLock();
  TrimWorkingSet();
}

void TKobarinMainForm::RestoreNumLock() {
  if (settings::Read(*RI_, settings::kNumLockOn) && NumLockState == 0 && NumLockIsOn())
    PressNumLock();
}

void TKobarinMainForm::HidePointerAfterKey() {
  if (pointerHidden_ || !settings::Read(*RI_, settings::kNoMouseCursor)) return;
  const QPoint p = mapFromGlobal(QCursor::pos());
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  bool over = false;
  if (SkinInUse()) {
    const QRect r = skinView_->ValueLabelRect();
    over = p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom();
  } else {
    over = p.x() > 0 && p.x() < display_->width() && p.y() > -caption && p.y() < display_->height();
  }
  if (over) {
    mPoint_ = QCursor::pos();
    QApplication::setOverrideCursor(Qt::BlankCursor);
    pointerHidden_ = true;
  }
}

void TKobarinMainForm::ShowPointer() {
  if (!pointerHidden_) return;
  pointerHidden_ = false;
  QApplication::restoreOverrideCursor();
}

void TKobarinMainForm::SetupTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  setWindowFlag(Qt::Tool, true);  // no taskbar button of its own
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  if (tray_->icon().isNull()) tray_->setIcon(QApplication::windowIcon());
  tray_->setToolTip(AppTitle());
  tray_->setContextMenu(ContextMenu());
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger) RaiseFromOutside();
  });
  tray_->show();
}

void TKobarinMainForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Resident: a minimised calculator lives in the tray only.
  if (e->type() == QEvent::WindowStateChange && tray_ && tray_->isVisible() && isMinimized())
    QTimer::singleShot(0, this, [this] { hide(); });
}

bool TKobarinMainForm::StartsHiddenInTray() {
  if (trayChecked_) return false;
  const bool entry = AutostartExists(kEntryTitle);
  if (entry) trayChecked_ = true;
  return entry && tray_ && tray_->isVisible();
}

void TKobarinMainForm::StartInTray() {
  PlaceAsStored();
  AfterShowOrHide();
}

void TKobarinMainForm::RestartApplication() {
  // Should this not reach the file, a new instance that refuses doubles says so by not
  // starting, and this one carries on below.
  settings::Write(*RI_, settings::kNotDeterrenceDoubleAP, true);
  RI_->UpdateFile();
  quitting_ = true;
  if (tray_) tray_->hide();
  DestroyHotKey();  // the new instance grabs them
  SaveOnClose();
  std::vector<std::string> args;
  // The new instance shows itself: the user is at the calculator.
  for (const QString& a : args_)
    if (!StartsMinimized({a.toStdString()})) args.push_back(a.toStdString());
  if (StartAndWaitReady(ExecutablePath(), args, 10000)) {
    QApplication::quit();
    return;
  }
  // This instance has saved and hidden itself; it carries on rather than vanish.
  settings::Write(*RI_, settings::kNotDeterrenceDoubleAP, false);
  RI_->UpdateFile();
  quitting_ = false;
  if (tray_) tray_->show();
  CreateHotKey();
  QMessageBox::critical(nullptr, AppTitle(), QStringLiteral("Failed to restart"));
  show();
}

}  // namespace kobarin
