// Where every window of the program goes when it opens and what is kept when it closes:
// "Position"/ident + "Left", "Top", "Width", "Height" in the settings store. Left and Top
// are those of the window's frame (title bar and border included), both when stored and
// when restored, so that a window comes back exactly where it was.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <string_view>

class QWidget;

namespace kobarin {

class IniStore;

enum class PlaceParts { Everything, NoHeight, PositionOnly };

// Sizes the window as stored, then puts its frame at the stored place, on a screen. A
// window with no stored place is left where the window manager puts it.
void RestoreWindowPlace(const IniStore& store, QWidget& form, std::string_view ident,
                        PlaceParts parts = PlaceParts::Everything);
void SaveWindowPlace(IniStore& store, const QWidget& form, std::string_view ident);

// Puts the window's frame at `frameTopLeft`, moved onto the available area of the screen it
// lands on so that its title bar can be reached. Works before the window is first shown,
// when the window system has not yet told the size of the frame. Unless `makeWindow` is
// false, a window not yet made is made first, for the window manager to tell its frame: a
// window to be shown minimised is not, since once made, a move would show it normal.
void PlaceWindowFrame(QWidget& form, QPoint frameTopLeft, bool makeWindow = true);

// The window's frame, also before the window manager has framed it.
QRect ExpectedFrameGeometry(const QWidget& form);

// The top left corner of the window's frame: what is stored, and what PlaceWindowFrame takes.
QPoint FramePosition(const QWidget& form);

// The frame moved onto `available`: right and bottom edges first, then left and top, so
// that a frame larger than the area shows its top left corner (the title bar).
QRect FitFrame(QRect frame, const QRect& available);

}  // namespace kobarin
