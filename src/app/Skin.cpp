#include "Skin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "DentakuWidget.h"

namespace kobarin {

TSkinView::TSkinView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TSkinView::BeginLoad(const QString& folder) {
  guardedFolder_.clear();
  if (!guard_.Begin(folder)) return false;
  guardedFolder_ = folder;
  return true;
}

void TSkinView::SetSkin(TSkinData skin) {
  skin_ = std::move(skin);
  if (!HasSkin()) {
    guard_.End();
    guardedFolder_.clear();
  } else if (guard_.Active()) {
    // A window that starts hidden (in the tray) sends nothing to the display until it
    // shows; a crash while it waits says nothing about the skin.
    QTimer::singleShot(0, this, [this] {
      if (!isVisible()) guard_.End();
    });
  }
  normal_ = QPixmap::fromImage(skin_.Normal);
  inactive_ = QPixmap::fromImage(skin_.Inactive);
  hover_ = QPixmap::fromImage(skin_.Hover);
  pressed_ = QPixmap::fromImage(skin_.Pressed);
  mask_ = skin_.Mask;
  valueFont_ = SkinQFont(skin_.ValueFont);
  memoryFont_ = SkinQFont(skin_.MemoryFont);
  faces_.assign(skin_.Buttons.size(), TFace::Normal);
  downBtn_ = -1;
  dragArmed_ = false;
  manualDrag_ = false;
  setFixedSize(skin_.Normal.size());
  update();
}

void TSkinView::Clear() {
  SetSkin(TSkinData());
  valueText_.clear();
  memoryText_.clear();
  indicator_.clear();
  note_.clear();
}

void TSkinView::SetValueText(const QString& text) {
  if (text == valueText_) return;
  valueText_ = text;
  update(skin_.ValueRect.normalized());
}

void TSkinView::SetValueMarks(const QString& indicator, const QString& note) {
  if (indicator == indicator_ && note == note_) return;
  indicator_ = indicator;
  note_ = note;
  update(skin_.ValueRect.normalized());
}

void TSkinView::SetMemoryText(const QString& text) {
  if (text == memoryText_) return;
  memoryText_ = text;
  update(skin_.MemoryRect.normalized());
}

void TSkinView::SetActive(bool active) {
  active_ = active;
  ResetFaces();
  update();
}

TSkinView::TFace TSkinView::Face(int index) const {
  return index >= 0 && index < static_cast<int>(faces_.size()) ? faces_[index] : TFace::Normal;
}

QSize TSkinView::sizeHint() const {
  return HasSkin() ? skin_.Normal.size() : QSize(0, 0);
}

QRect TSkinView::FaceRect(int index) const {
  return skin_.Buttons[index].Rect.normalized() & QRect(QPoint(0, 0), skin_.Normal.size());
}

void TSkinView::SetFace(int index, TFace face) {
  if (faces_[index] == face) return;
  faces_[index] = face;
  update(FaceRect(index));
}

void TSkinView::ResetFaces() {
  for (int i = 0; i < static_cast<int>(faces_.size()); ++i) SetFace(i, TFace::Normal);
}

void TSkinView::showEvent(QShowEvent* event) {
  if (HasSkin() && !guardedFolder_.isEmpty() && !guard_.Active()) guard_.Begin(guardedFolder_);
  QWidget::showEvent(event);
}

void TSkinView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (!HasSkin()) {
    p.fillRect(event->rect(), palette().window());
    return;
  }
  const QWindow* w = window()->windowHandle();
  if (!guardedFolder_.isEmpty() && w && w->isExposed()) {
    // The display has answered since the window and its shape went out: the skin is up.
    guard_.End();
    guardedFolder_.clear();
  }
  p.drawPixmap(event->rect(), active_ ? normal_ : inactive_, event->rect());
  for (int i = 0; i < static_cast<int>(faces_.size()); ++i) {
    if (faces_[i] == TFace::Normal || skin_.Buttons[i].Key == 0) continue;
    const QRect r = FaceRect(i);
    p.drawPixmap(r.topLeft(), faces_[i] == TFace::Hover ? hover_ : pressed_, r);
  }
  auto label = [&](const QRect& rect, const QFont& font, const QColor& color, const QString& text) {
    if (text.isEmpty() || !rect.intersects(event->rect())) return;
    p.save();
    p.setClipRect(rect);
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.restore();
  };
  label(skin_.MemoryRect, memoryFont_, skin_.MemoryFont.Color, memoryText_);
  label(skin_.ValueRect, valueFont_, skin_.ValueFont.Color, valueText_);
  const QRect value = skin_.ValueRect.normalized();
  if ((indicator_.isEmpty() && note_.isEmpty()) || !value.intersects(event->rect())) return;
  p.save();
  p.setClipRect(value);
  p.setPen(skin_.ValueFont.Color);
  DrawValueMarks(p, value, valueFont_, indicator_, note_);
  p.restore();
}

void TSkinView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !HasSkin()) {
    event->ignore();
    return;
  }
  downBtn_ = HitSkinButton(skin_.Buttons, event->position().toPoint());
  dragArmed_ = downBtn_ < 0;
  manualDrag_ = false;
  dragOffset_ = event->globalPosition().toPoint();
  if (downBtn_ >= 0) SetFace(downBtn_, TFace::Pressed);
}

void TSkinView::mouseMoveEvent(QMouseEvent* event) {
  if (manualDrag_ && !(event->buttons() & Qt::LeftButton)) manualDrag_ = false;
  if (manualDrag_) {
    window()->move(event->globalPosition().toPoint() - dragOffset_);
    return;
  }
  if (!HasSkin() || !active_) return;
  const QPoint pos = event->position().toPoint();
  if (downBtn_ >= 0) {
    SetFace(downBtn_,
            SkinButtonContains(skin_.Buttons[downBtn_], pos) ? TFace::Pressed : TFace::Normal);
    return;
  }
  for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
    SetFace(i, SkinButtonContains(skin_.Buttons[i], pos) ? TFace::Hover : TFace::Normal);
  if (dragArmed_ && (event->buttons() & Qt::LeftButton) && pos.x() >= 0 && pos.y() >= 0) {
    // Held down on the picture itself: the window follows the pointer.
    dragArmed_ = false;
    ResetFaces();
    QWindow* w = window()->windowHandle();
    if (!w || !w->startSystemMove()) {
      // No window manager to move it: the window follows the pointer itself.
      manualDrag_ = true;
      const QPoint global = event->globalPosition().toPoint();
      const QPoint moved = window()->pos() + global - dragOffset_;
      window()->move(moved);
      dragOffset_ = global - moved;
    }
  }
  emit pointerMoved();
}

void TSkinView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  dragArmed_ = false;
  manualDrag_ = false;
  const int index = downBtn_;
  downBtn_ = -1;
  if (index < 0 || index >= static_cast<int>(skin_.Buttons.size())) return;
  if (!SkinButtonContains(skin_.Buttons[index], event->position().toPoint())) {
    // Already drawn normal when the pointer left it, unless the window was inactive.
    SetFace(index, TFace::Normal);
    return;
  }
  QPointer<TSkinView> alive(this);
  emit keyClicked(skin_.Buttons[index].Key);
  if (alive) SetFace(index, TFace::Normal);
}

void TSkinView::leaveEvent(QEvent* event) {
  ResetFaces();
  QWidget::leaveEvent(event);
}

}  // namespace kobarin
