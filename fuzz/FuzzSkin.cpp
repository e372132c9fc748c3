// Skin folders: any "skin.ini" beside a small picture is read as the program reads a skin,
// button lines and all, and the buttons are hit-tested where their corners lie.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "FuzzInput.h"
#include "SkinCore.h"

using namespace kobarin;
using namespace kobarin::fuzz;

namespace {

QString SkinFolder() {
  static const QString folder = [] {
    const std::string dir = ScratchDir() + "/skin";
    std::filesystem::create_directories(dir);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 2, qRgb(255, 0, 255));
    const QString path = QString::fromStdString(dir);
    if (!picture.save(path + QStringLiteral("/default.bmp"), "BMP")) Fail("no picture");
    WriteScratchFile(dir + "/click.wav", "RIFF");
    return path;
  }();
  return folder;
}

void HitTest(const TSkinButtonList& buttons) {
  for (const TSkinButton& b : buttons) {
    const QRect& r = b.Rect;
    for (const QPoint p : {r.topLeft(), r.bottomRight()}) HitSkinButton(buttons, p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const KeyNameList japanese(JapaneseKeyTexts());
  static const KeyNameList english(EnglishKeyTexts());
  ByteReader in(data, size);
  const KeyNameList& names = in.Bool() ? english : japanese;
  const std::string bytes = in.Rest();

  const TSkinIni ini(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  TSkinButtonList buttons;
  for (const TSkinIni::Entry& e : ini.Section(QStringLiteral("Buttons"))) {
    SplitCommaText(e.Value);
    TSkinButton b;
    const TButtonLine line = ParseButtonLine(e.Key, e.Value, names, b);
    if (line == TButtonLine::Made && b.Key == 0) Fail("a button line made a button of no key");
    if (line != TButtonLine::Made && b.Key != 0) Fail("a button line that made none left a key");
    buttons.push_back(b);
  }
  HitTest(buttons);

  const QString folder = SkinFolder();
  WriteScratchFile(folder.toStdString() + "/skin.ini", bytes);
  TSkinData skin;
  QString error;
  if (LoadSkin(folder, skin, &error, &names, folder)) {
    if (skin.Precision < 2 || skin.Precision > 18) Fail("a skin's precision is out of range");
    if (skin.Buttons.size() != ini.Section(QStringLiteral("Buttons")).size())
      Fail("a skin lost button lines");
    for (const auto& [code, path] : skin.Sounds)
      if (!path.startsWith(folder + u'/')) Fail("a skin sound outside the skin folder");
    HitTest(skin.Buttons);
    SkinMaskRegion(skin);
  } else if (error.isEmpty()) {
    Fail("a skin failed without a reason");
  }
  return 0;
}
