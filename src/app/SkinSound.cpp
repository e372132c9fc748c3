#include "SkinSound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "Paths.h"
#include "SkinSoundModule.h"

namespace kobarin {
namespace {

// The module of an installed program (<prefix>/bin beside <prefix>/lib/kobarin), or of
// the build tree the program was run from. A module is code: it is looked for in no
// other folder, none that someone else might write to.
QStringList SoundModuleCandidates() {
  const std::string exe = ExecutablePath();
  const QString name = QLatin1String(kSoundModuleName);
  QStringList paths;
  if (IsInstalledPath(exe))
    paths << QDir::cleanPath(QString::fromStdString(ExecutableDir()) +
                             QStringLiteral("/../lib/kobarin/") + name);
#ifdef KOBARIN_BUILD_DIR
  const QString build = QFileInfo(QStringLiteral(KOBARIN_BUILD_DIR)).canonicalFilePath();
  if (!build.isEmpty() && QString::fromStdString(exe).startsWith(build + QLatin1Char('/')))
    paths << build + QStringLiteral("/lib/kobarin/") + name;
#endif
  return paths;
}

// Loaded once and kept: the effects it made live as long as the program.
PlaySkinSoundFn Player() {
  static const PlaySkinSoundFn player = []() -> PlaySkinSoundFn {
    for (const QString& path : SoundModuleCandidates()) {
      if (!QFileInfo::exists(path)) continue;
      QLibrary module(path);
      if (auto fn = reinterpret_cast<PlaySkinSoundFn>(module.resolve(kPlaySkinSoundSymbol)))
        return fn;
    }
    return nullptr;
  }();
  return player;
}

}  // namespace

void PlaySkinSound(const TSkinData& skin, DKCode code, bool async) {
  auto it = skin.Sounds.find(code);
  if (it == skin.Sounds.end() || !QCoreApplication::instance() || !QFileInfo::exists(it->second))
    return;
  const PlaySkinSoundFn play = Player();
  if (!play) return;
  QStringList files;
  for (const auto& [key, file] : skin.Sounds) files << file;
  play(skin.Folder, files, it->second, async);
}

}  // namespace kobarin
