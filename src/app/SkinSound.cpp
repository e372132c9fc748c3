#include "SkinSound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "Modules.h"
#include "SkinSoundModule.h"

namespace kobarin {
namespace {

// Loaded once and kept: the effects it made live as long as the program.
PlaySkinSoundFn Player() {
  static const auto player =
      reinterpret_cast<PlaySkinSoundFn>(ModuleFunction(kSoundModuleName, kPlaySkinSoundSymbol));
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
