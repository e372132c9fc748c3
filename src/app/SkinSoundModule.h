// The entry point of the sound module (libkobarin_sound.so), shared by the module and
// SkinSound.cpp, which loads it on the first skin sound.
#pragma once

#include <QStringList>

namespace kobarin {

// Plays `path`, one of `files`, the sound files of the skin in `folder` (all of them are
// made ready together); with `async` false it returns once the sound has played.
using PlaySkinSoundFn = void (*)(const QString& folder, const QStringList& files,
                                 const QString& path, bool async);
inline constexpr char kPlaySkinSoundSymbol[] = "kobarin_play_skin_sound";
inline constexpr char kSoundModuleName[] = "libkobarin_sound.so";

}  // namespace kobarin
