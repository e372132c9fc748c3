// The small controls of the options dialog: a titled group of radio buttons, a
// colour drop-down, a global hot-key box and the skin picture.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "VirtualKey.h"

class QButtonGroup;
class QRadioButton;

namespace kobarin {

// A group of radio buttons with one index, -1 when none is chosen.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);
  int ItemIndex() const;
  void SetItemIndex(int index);  // does not emit Click
  QRadioButton* Button(int index) const;
  int Count() const;

 signals:
  // The user chose item `index`.
  void Click(int index);

 private:
  QButtonGroup* group_;
};

// A drop-down of colours as the settings store them: named standard, extended and
// system colours, the colour in use when it has no name, and "カスタム..." which
// opens the colour dialog.
class TColorBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TColorBox(QWidget* parent = nullptr);
  std::int32_t Selected() const;
  void SetSelected(std::int32_t value);

 private:
  void Activated(int index);
  int CustomIndex() const;
  void RefreshSwatches();

  std::int32_t last_ = 0;

 protected:
  void changeEvent(QEvent* e) override;
};

// A global hot key, taken as it is pressed. A key without a modifier becomes
// Ctrl+Alt and the key; Backspace or Delete alone clears it.
class TGlobalHotKeyEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TGlobalHotKeyEdit(QWidget* parent = nullptr);
  ShortCut HotKey() const { return hotKey_; }
  void SetHotKey(ShortCut sc);

 signals:
  void entered();
  void exited();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void ShowModifiers(Qt::KeyboardModifiers mods);

  ShortCut hotKey_ = 0;
};

// The skin picture, centred and scaled down to fit without distortion; a text in its
// place when there is none.
class TSkinPreviewImage : public QWidget {
  Q_OBJECT
 public:
  explicit TSkinPreviewImage(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  void SetMessage(const QString& text);
  const QImage& Image() const { return image_; }
  const QString& Message() const { return message_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage image_;
  QString message_;
};

}  // namespace kobarin
