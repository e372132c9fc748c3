#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "Settings.h"

namespace kobarin {

void ClampToDesktop(int& left, int& top, int width, int height, int desktopWidth,
                    int desktopHeight) {
  if (left + width > desktopWidth) left = desktopWidth - width;
  if (top + height > desktopHeight) top = desktopHeight - height;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
}

void RestoreWindowPlace(const IniStore& store, QWidget& form, std::string_view ident) {
  const settings::StoredPlace place =
      settings::ReadPlace(store, ident, {form.x(), form.y(), form.width(), form.height()});
  form.resize(place.width, place.height);
  // The window's own size limits may have changed the size.
  int left = place.left, top = place.top;
  QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1920, 1080);
  ClampToDesktop(left, top, form.width(), form.height(), desktop.right() + 1, desktop.bottom() + 1);
  form.move(left, top);
}

void SaveWindowPlace(IniStore& store, const QWidget& form, std::string_view ident) {
  settings::WritePlace(store, ident, {form.x(), form.y(), form.width(), form.height()});
}

}  // namespace kobarin
