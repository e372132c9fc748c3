// Marks a text of a widget-free file that a window shows in the interface language.
// The translation tools collect texts by this name; here it stands for the text
// itself, and the window looks the text up under the same scope.
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
