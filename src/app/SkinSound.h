// SkinSound: the wave files a skin binds to its keys.
#pragma once

#include "SkinCore.h"

namespace kobarin {

// Plays the sound bound to `code` in `skin`; nothing when there is none or its file has
// gone. With `async` false it returns once the sound has played, so that a sound on
// closing is heard before the program ends. Nothing of the sound system is loaded
// before the first skin sound plays: it lives in a module of its own (SkinSoundModule.h),
// and without that module or an audio output the skin is silent.
void PlaySkinSound(const TSkinData& skin, DKCode code, bool async);

}  // namespace kobarin
