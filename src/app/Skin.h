// TSkinView: the skin picture that fills the main window in the skin style, with its
// value and memory labels and its picture buttons.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

#include "SkinCore.h"
#include "SkinGuard.h"

namespace kobarin {

class TSkinView : public QWidget {
  Q_OBJECT
 public:
  enum class TFace { Normal, Hover, Pressed };

  explicit TSkinView(QWidget* parent = nullptr);

  // To be called before the skin of `folder` is read: false when an earlier run of the
  // program died while it put up that skin (then it should not be tried again). Until the
  // window has shown the skin, a crash is remembered the same way.
  bool BeginLoad(const QString& folder);
  // Shows a loaded skin; the view takes the picture's size as its fixed size.
  void SetSkin(TSkinData skin);
  // Leaves the skin style: no picture, no buttons.
  void Clear();
  bool HasSkin() const { return skin_.IsLoaded(); }
  const TSkinData& Skin() const { return skin_; }

  // The part of the view that shows; the rest is the skin's transparent colour.
  QRegion Mask() const { return mask_; }
  QSize PictureSize() const { return skin_.Normal.size(); }
  int Precision() const { return skin_.Precision; }
  QIcon Icon() const { return skin_.Icon; }

  void SetValueText(const QString& text);
  QString ValueText() const { return valueText_; }
  void SetMemoryText(const QString& text);
  QString MemoryText() const { return memoryText_; }
  // Small at the value's left, as the plain display shows them: the add mode's "A" and the
  // tape's note (the reviewed step, the re-check).
  void SetValueMarks(const QString& indicator, const QString& note);
  QString ValueIndicator() const { return indicator_; }
  QString ValueNote() const { return note_; }
  QRect ValueLabelRect() const { return skin_.ValueRect; }
  QRect MemoryLabelRect() const { return skin_.MemoryRect; }
  QFont ValueLabelFont() const { return valueFont_; }
  QFont MemoryLabelFont() const { return memoryFont_; }

  // The program became active (normal picture) or inactive (the inactive picture).
  void SetActive(bool active);
  bool IsActive() const { return active_; }

  // The button pressed with the left mouse button, -1 when none.
  int DownBtn() const { return downBtn_; }
  // The face button `index` shows now.
  TFace Face(int index) const;

  QSize sizeHint() const override;

 signals:
  // A skin button was pressed and released over itself. Close and Minimize come
  // here as well.
  void keyClicked(kobarin::DKCode code);
  // The pointer moved over the picture with no skin button held: a hidden pointer
  // should come back.
  void pointerMoved();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetFace(int index, TFace face);
  void ResetFaces();
  QRect FaceRect(int index) const;

  TSkinData skin_;
  TSkinLoadGuard guard_;
  QString guardedFolder_;  // loaded, not yet shown: the next show is guarded again
  QPixmap normal_, inactive_, hover_, pressed_;
  QRegion mask_;
  QFont valueFont_, memoryFont_;
  QString valueText_, memoryText_, indicator_, note_;
  std::vector<TFace> faces_;
  int downBtn_ = -1;
  bool active_ = true;
  bool dragArmed_ = false;   // the left button went down on the picture outside any button
  bool manualDrag_ = false;  // moving the window without the window manager's help
  QPoint dragOffset_;        // where the press was, then the pointer's place on the window
};

}  // namespace kobarin
