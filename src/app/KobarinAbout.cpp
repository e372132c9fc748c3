#include "KobarinAbout.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "IconPixels.h"
#include "KobarinMain.h"

namespace kobarin {

// Every size built in (KobarinAbout.cmake) goes to the X server with each window, so sizes
// above what a title bar, task bar or tray uses are left out.
QIcon ProgramIcon() {
  QIcon icon;
  for (int i = 0; i < kIconPixelsCount; ++i) {
    const IconPixels& p = kIconPixels[i];
    const QImage image(reinterpret_cast<const uchar*>(p.argb), p.size, p.size, p.size * 4,
                       QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(tr("バージョン情報"));
  if (parent) setFont(parent->font());

  iconImage_ = new QLabel;
  const int iconSize = 64;
  iconImage_->setPixmap(ProgramIcon().pixmap(QSize(iconSize, iconSize), devicePixelRatioF()));
  iconImage_->setFixedSize(iconSize, iconSize);
  iconImage_->setAlignment(Qt::AlignCenter);

  productLabel_ = new QLabel(tr("Kobarin電卓") + QStringLiteral(" Version ") +
                             QString::fromStdString(GetVersionInfo("ProductVersion")));
  QFont bold = productLabel_->font();
  bold.setBold(true);
  productLabel_->setFont(bold);
  productLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  copyrightLabel_ = new QLabel(tr("Copyright (c) 2026 The Kobarin電卓 developers. MIT License."));

  // The address is a constant of ours, so the link can only ever open the home page.
  const QString home = QString::fromLatin1(kHomePageUrl);
  linkLabel_ = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(home.toHtmlEscaped()));
  linkLabel_->setTextFormat(Qt::RichText);
  linkLabel_->setTextInteractionFlags(Qt::TextBrowserInteraction);
  linkLabel_->setOpenExternalLinks(false);
  linkLabel_->setToolTip(tr("ホームページをブラウザで開きます"));
  connect(linkLabel_, &QLabel::linkActivated, this,
          [home] { QDesktopServices::openUrl(QUrl(home)); });

  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  texts->addWidget(productLabel_);
  texts->addWidget(copyrightLabel_);
  texts->addWidget(linkLabel_);
  texts->addStretch();

  auto* top = new QHBoxLayout;
  top->setContentsMargins(16, 16, 16, 12);
  top->setSpacing(16);
  top->addWidget(iconImage_, 0, Qt::AlignTop);
  top->addLayout(texts, 1);

  auto* rule = new QFrame;
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);

  okButton_ = new QPushButton(tr("OK"));
  okButton_->setDefault(true);
  okButton_->setAutoDefault(true);
  okButton_->setMinimumWidth(okButton_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 7);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(12, 8, 12, 12);
  bottom->addStretch(1);
  bottom->addWidget(okButton_);
  bottom->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(top);
  layout->addWidget(rule);
  layout->addLayout(bottom);
  okButton_->setFocus();

  // Centred on the screen (of the opening window), not over its owner.
  adjustSize();
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

}  // namespace kobarin
