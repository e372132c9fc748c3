// The "スキン" page: the skin folder and a preview of its picture.
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Colors.h"
#include "IniStore.h"
#include "Option.h"
#include "OptionCore.h"
#include "OptionPageKit.h"
#include "Paths.h"

namespace kobarin {

namespace {

const QColor kSkinPanelColor(196, 203, 222);

}  // namespace

QWidget* TOptionForm::BuildSkinPage() {
  auto* page = new QWidget;
  SkinDirButton = new QPushButton(tr("スキンの選択(&S)..."));
  SkinDirButton->setObjectName(QStringLiteral("SkinDirButton"));
  connect(SkinDirButton, &QPushButton::clicked, this, &TOptionForm::SkinDirButtonClick);

  auto* panel = new QFrame;
  SkinPreViewPanel = panel;
  panel->setObjectName(QStringLiteral("SkinPreViewPanel"));
  panel->setFrameShape(QFrame::Box);
  panel->setLineWidth(1);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, kSkinPanelColor);
  pal.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(pal);
  SkinPreImage = new TSkinPreviewImage;
  SkinPreImage->setObjectName(QStringLiteral("SkinPreImage"));
  SkinCopyrightPanel = new QLabel(QStringLiteral("Copyright:"));
  SkinCopyrightPanel->setObjectName(QStringLiteral("SkinCopyrightPanel"));
  SkinCopyrightPanel->setTextFormat(Qt::PlainText);
  SkinCopyrightPanel->setWordWrap(true);
  SkinCopyrightPanel->setAlignment(Qt::AlignCenter);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(SkinPreImage, 1);
  panelLayout->addWidget(SkinCopyrightPanel);

  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(SkinDirButton);
  top->addStretch();
  layout->addLayout(top);
  layout->addWidget(panel, 1);
  return page;
}

void TOptionForm::LoadSkinPage(IniStore& s) {
  SkinDir = ToQString(settings::Read(s, settings::kSkinDirectory));
  if (!LoadSkinPreview(SkinDir)) SkinDir.clear();
}

void TOptionForm::StoreSkinPage() {
  const int style = CalculatorStyleRadioGroup->ItemIndex();
  if (style == kSkinStyle) settings::Write(*store_, settings::kSkinDirectory, ToStdString(SkinDir));
}

void TOptionForm::SkinDirButtonClick() {
  const QString old = SkinDir;
  // Among the other skins beside the one in use; with none, among the shipped samples.
  QString start;
  if (!SkinDir.isEmpty() && QFileInfo(SkinDir).isDir())
    start = QFileInfo(SkinDir).absolutePath();
  else
    start = ToQString(ResourceDir("skins"));
  const QString dir = ChooseFolder(tr("スキンのあるフォルダを選択します"), start);
  if (dir.isEmpty()) return;
  SkinDir = dir;
  if (!LoadSkinPreview(dir)) SkinDir = old;
}

bool TOptionForm::LoadSkinPreview(const QString& folder) {
  SkinPreImage->SetMessage({});
  SkinCopyrightPanel->clear();
  auto fail = [this] {
    SkinPreImage->SetImage({});
    SkinPreImage->SetMessage(tr("有効なスキンフォルダではありません"));
    return false;
  };
  const std::string dir = ToStdString(folder);
  // A folder without skin.ini would not load as a skin either.
  if (dir.empty() || !QFileInfo(folder + QStringLiteral("/skin.ini")).isFile()) return fail();
  const IniStore ini(dir + "/skin.ini");
  const auto picture = SkinFileInFolder(dir, ini.ReadString("Graphics", "default", "default.bmp"));
  if (!picture || !QFileInfo(ToQString(*picture)).isFile()) return fail();
  QImage image;
  if (!image.load(ToQString(*picture))) return fail();

  SkinCopyrightPanel->setText(ToQString(ini.ReadString("General", "Copyright", "")));
  const std::string keyText = ini.ReadString("Graphics", "TransparentColor", "clNone");
  QColor key;
  if (!SameText(keyText, "clNone")) key = ColorFromText(keyText, palette());
  if (!key.isValid()) key = image.pixelColor(0, image.height() - 1);
  image = image.convertToFormat(QImage::Format_RGB32);
  const QRgb transparent = key.rgb() & 0xFFFFFF;
  const QRgb panel = kSkinPanelColor.rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == transparent) line[x] = panel;
  }
  SkinPreImage->SetImage(image);
  return true;
}

}  // namespace kobarin
