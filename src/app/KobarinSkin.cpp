// The skin style of the main window: a picture of a calculator instead of the buttons.
#include <QApplication>
#include <QSystemTrayIcon>

#include "DentakuWidget.h"
#include "IniStore.h"
#include "KobarinButtons.h"
#include "KobarinMain.h"
#include "Paths.h"
#include "Skin.h"
#include "SkinSound.h"

namespace kobarin {

bool TKobarinMainForm::SkinInUse() const {
  return style_ == kSkinStyle && skinView_ && skinView_->HasSkin() &&
         settings::Read(*RI_, settings::kDentakuStyle, -1) == 4;
}

bool TKobarinMainForm::LoadSkinStyle() {
  if (!skinView_) {
    skinView_ = new TSkinView(this);
    skinView_->setObjectName(QStringLiteral("SkinImage"));
    skinView_->hide();
    connect(skinView_, &TSkinView::keyClicked, this, [this](DKCode code) {
      FeedKey(code);
      if (code != dk::Close) PlaySound(code, true);
    });
    connect(skinView_, &TSkinView::pointerMoved, this, &TKobarinMainForm::ShowPointer);
  }
  const QString folder = QString::fromStdString(settings::Read(*RI_, settings::kSkinDirectory));
  // Sounds may also lie in "Skins/<SkinImage>" beside the program, a folder older skins used.
  const QString soundFolder = QString::fromStdString(ExecutableDir()) + QStringLiteral("/Skins/") +
                              QString::fromStdString(settings::Read(*RI_, settings::kSkinImage));
  TSkinData data;
  if (folder.isEmpty() || !skinView_->BeginLoad(folder) ||
      !LoadSkin(folder, data, nullptr, nullptr, soundFolder)) {
    skinView_->Clear();
    return false;
  }
  if (settings::Read(*RI_, settings::kDentakuStyle, -1) == 4) PlaySkinSound(data, dk::Start, true);
  skinView_->SetSkin(std::move(data));
  return true;
}

void TKobarinMainForm::LayoutSkin() {
  display_->hide();
  if (BaseBtnGridPanel) BaseBtnGridPanel->hide();
  dentaku_->SetPrecision(skinView_->Precision());
  skinView_->move(0, 0);
  skinView_->show();
  const QIcon icon = skinView_->Icon().isNull() ? QApplication::windowIcon() : skinView_->Icon();
  setWindowIcon(icon);
  if (tray_) tray_->setIcon(icon);
  const bool noTitle = settings::Read(*RI_, settings::kNoTitleBar);
  Qt::WindowFlags flags = windowFlags();
  Qt::WindowFlags wanted =
      noTitle ? (flags | Qt::FramelessWindowHint) : (flags & ~Qt::FramelessWindowHint);
  wanted.setFlag(Qt::WindowStaysOnTopHint, settings::Read(*RI_, settings::kAlwaysOnTop));
  if (wanted != flags) {
    bool wasVisible = isVisible();
    QPoint pos = this->pos();
    setWindowFlags(wanted);
    move(pos);
    if (wasVisible) show();
  }
  setFixedSize(skinView_->size());
  setMask(skinView_->Mask());
  // The program, not this window, is what is active: after the options dialog closes the
  // window is not yet active again, though the program never stopped being so.
  skinView_->SetActive(!isVisible() || QApplication::applicationState() == Qt::ApplicationActive);
  RefreshDisplay();
  UpdateCaptionIndicator();
}

void TKobarinMainForm::PlaySound(DKCode code, bool async) {
  if (SkinInUse()) PlaySkinSound(skinView_->Skin(), code, async);
}

}  // namespace kobarin
