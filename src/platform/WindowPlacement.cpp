#include "WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "DesktopServices.h"
#include "Settings.h"

namespace kobarin {

namespace {

bool HasFrame(const QWidget& w) {
  return !(w.windowFlags() & Qt::FramelessWindowHint);
}

// Known once the window manager has framed the window (a hidden window keeps them).
bool FrameKnown(const QWidget& w) {
  return !HasFrame(w) || w.frameGeometry() != w.geometry();
}

QMargins MarginsOf(const QWidget& w) {
  const QRect f = w.frameGeometry(), g = w.geometry();
  return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The frame the window manager gives this window: its own once framed; before that, what the
// window manager says it will be, or that of another framed window of the program, since one
// window manager frames them alike.
QMargins ExpectedMargins(const QWidget& form) {
  if (!HasFrame(form)) return {};
  if (FrameKnown(form)) return MarginsOf(form);
  int left = 0, top = 0, right = 0, bottom = 0;
  if (form.testAttribute(Qt::WA_WState_Created) &&
      QGuiApplication::platformName() == QLatin1String("xcb") &&
      WindowManagerFrame(form.winId(), left, top, right, bottom))
    return {left, top, right, bottom};
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &form && w->isVisible() && HasFrame(*w) && w->frameGeometry() != w->geometry())
      return MarginsOf(*w);
  return {};
}

QScreen* ScreenFor(const QRect& frame) {
  if (QScreen* s = QGuiApplication::screenAt(frame.center())) return s;
  QScreen* best = nullptr;
  long long bestArea = -1;
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect i = s->geometry().intersected(frame);
    const long long area = i.isEmpty() ? 0 : 1LL * i.width() * i.height();
    if (area > bestArea) {
      best = s;
      bestArea = area;
    }
  }
  // Nowhere near a screen (a monitor that is gone): the primary one.
  return bestArea > 0 ? best : QGuiApplication::primaryScreen();
}

}  // namespace

QRect FitFrame(QRect frame, const QRect& available) {
  if (available.isEmpty()) return frame;
  if (frame.right() > available.right()) frame.moveRight(available.right());
  if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
  if (frame.left() < available.left()) frame.moveLeft(available.left());
  if (frame.top() < available.top()) frame.moveTop(available.top());
  return frame;
}

QRect ExpectedFrameGeometry(const QWidget& form) {
  if (FrameKnown(form)) return form.frameGeometry();
  const QMargins m = ExpectedMargins(form);
  // Not yet made, the window's place is its frame's; made, its client area's.
  if (!form.testAttribute(Qt::WA_WState_Created)) return {form.pos(), form.size().grownBy(m)};
  return form.geometry().marginsAdded(m);
}

QPoint FramePosition(const QWidget& form) {
  return form.pos();  // a window's pos() is its frame's, once the frame is known
}

void PlaceWindowFrame(QWidget& form, QPoint frameTopLeft, bool makeWindow) {
  // Made now, so that the window manager can tell the frame it will get: the window is kept
  // whole on the screen, frame included.
  if (makeWindow && !form.testAttribute(Qt::WA_WState_Created) && HasFrame(form)) form.winId();
  const QMargins m = ExpectedMargins(form);
  QRect frame(frameTopLeft, form.size().grownBy(m));
  if (QScreen* screen = ScreenFor(frame)) frame = FitFrame(frame, screen->availableGeometry());
  if (!form.testAttribute(Qt::WA_WState_Created) || FrameKnown(form)) {
    // Not yet made, Qt hands the window manager the frame's place; framed, it moves the frame.
    form.move(frame.topLeft());
    return;
  }
  // Made but not yet framed: the window manager puts the client area where it is asked to.
  form.move(frame.topLeft() + QPoint(m.left(), m.top()));
}

void RestoreWindowPlace(const IniStore& store, QWidget& form, std::string_view ident,
                        PlaceParts parts) {
  int width = form.width(), height = form.height();
  if (parts != PlaceParts::PositionOnly) {
    width = settings::ReadPlacePart(store, ident, "Width", width);
    if (parts == PlaceParts::Everything)
      height = settings::ReadPlacePart(store, ident, "Height", height);
    form.resize(width, height);  // the window's own size limits may change it
  }
  const bool left = settings::PlacePartExists(store, ident, "Left");
  const bool top = settings::PlacePartExists(store, ident, "Top");
  if (!left && !top) {
    // Never stored: the window manager chooses, unless the window was placed before.
    if (form.testAttribute(Qt::WA_Moved)) PlaceWindowFrame(form, FramePosition(form));
    return;
  }
  const QPoint now = FramePosition(form);
  PlaceWindowFrame(form, {settings::ReadPlacePart(store, ident, "Left", now.x()),
                          settings::ReadPlacePart(store, ident, "Top", now.y())});
}

void SaveWindowPlace(IniStore& store, const QWidget& form, std::string_view ident) {
  const QPoint p = FramePosition(form);
  settings::WritePlace(store, ident, {p.x(), p.y(), form.width(), form.height()});
}

}  // namespace kobarin
