// Parts of the program that are loaded when first needed (sound, printing), so that the
// calculator starts without the libraries they pull in.
#pragma once

#include <QFunctionPointer>

namespace kobarin {

// The function `symbol` of the module file `fileName` (libkobarin_sound.so, say), or
// nullptr when the module is missing or lacks it. A module is code: it is looked for in the
// program's own tree (<prefix>/bin beside <prefix>/lib/kobarin, wherever the prefix) or in
// the build tree the program was run from, in no other folder, none that someone else might
// write to.
// A loaded module stays loaded.
QFunctionPointer ModuleFunction(const char* fileName, const char* symbol);

}  // namespace kobarin
