// Where every window of the program goes when it opens and what is kept when it closes:
// "Position"/ident + "Left", "Top", "Width", "Height" in the settings store.
#pragma once

#include <string_view>

class QWidget;

namespace kobarin {

class IniStore;

// Sizes the window as stored, then moves it to its stored place, kept on the desktop.
void RestoreWindowPlace(const IniStore& store, QWidget& form, std::string_view ident);
void SaveWindowPlace(IniStore& store, const QWidget& form, std::string_view ident);

// Moves a rectangle back onto a desktop of the given size: right and bottom edges first,
// then left and top, so a window larger than the desktop shows its top left corner.
void ClampToDesktop(int& left, int& top, int width, int height, int desktopWidth,
                    int desktopHeight);

}  // namespace kobarin
