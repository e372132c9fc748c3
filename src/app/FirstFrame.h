// Work that must not hold up the first picture of a window.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

#include "DesktopServices.h"

namespace kobarin {

// Runs `work` once, after `w` has drawn its first frame and the exposes that came with the
// map have been answered; at once (from the event loop) when the window is not shown, and
// after `latest` ms whatever happens.
inline void AfterFirstFrame(QWidget& w, std::function<void()> work, int latest = 2000) {
  constexpr int kSettleMs = 30;
  class Watch : public QObject {
   public:
    Watch(QObject* parent, std::function<void()> work) : QObject(parent), work_(std::move(work)) {
      settle_.setSingleShot(true);
      settle_.setInterval(kSettleMs);
      connect(&settle_, &QTimer::timeout, this, [this] { Run(); });
    }
    void Run() {
      if (!work_) return;
      const std::function<void()> work = std::move(work_);
      work_ = nullptr;
      deleteLater();
      // The frame may still wait in the output buffer for the event loop: it goes first.
      FlushToDisplay();
      work();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
      // A map brings more than one expose (Qt's own at the map notice, the server's, a
      // window manager's): each one shows the frame again, and work run between them (the
      // store's sync to disk, the icon) would hold the next one up. So the work waits until
      // the exposes have stopped for a moment.
      if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) settle_.start();
      return false;
    }

   private:
    std::function<void()> work_;
    QTimer settle_;
  };
  auto* watch = new Watch(&w, std::move(work));
  QWindow* handle = w.isVisible() ? w.windowHandle() : nullptr;
  if (handle) {
    handle->installEventFilter(watch);
    QTimer::singleShot(latest, watch, [watch] { watch->Run(); });
  } else {
    QTimer::singleShot(0, watch, [watch] { watch->Run(); });
  }
}

}  // namespace kobarin
