// TKeyListForm: a palette of every calculator key in seven categories. Clicking a key
// feeds it to the calculator; pointing at one shows its shortcuts and description.
// There is at most one, freed when it closes.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <array>
#include <vector>

#include "KeyListCore.h"
#include "KeyWindowHost.h"

class QLabel;
class QScrollArea;

namespace kobarin {

// A key of the palette: a white button with the key's label.
class TKeyButton : public QAbstractButton {
  Q_OBJECT
 public:
  TKeyButton(DKCode code, const QString& caption, QWidget* parent);
  DKCode Code() const { return code_; }
  void SetSelected(bool selected);
  bool IsSelected() const { return selected_; }
  QSize sizeHint() const override;

 signals:
  void hovered(int code);  // -1 when the pointer left

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  DKCode code_;
  bool selected_ = false;
};

class TKeyListForm : public QWidget {
  Q_OBJECT
 public:
  ~TKeyListForm() override;

  // The menu command: creates the window or brings the open one to the front.
  static TKeyListForm* Open(const TKeyWindowHost& host);
  static TKeyListForm* Instance();

  // The status text for a key (-1: none) and the one shown.
  QString StatusTextFor(int code) const;
  QString StatusText() const;
  // A key was pointed at (-1: the pointer left the keys) or selected.
  void SetHotButton(int code);
  void KeyButtonClick(DKCode code);

  int ButtonWidth() const { return buttonWidth_; }
  int ButtonHeight() const { return buttonHeight_; }
  TKeyButton* KeyButton(DKCode code) const;
  // The codes of a category in button order.
  const std::vector<DKCode>& CategoryCodes(int category) const;
  QAbstractButton* CategoryButton(int category) const;
  static QColor CategoryColor(int category);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  explicit TKeyListForm(const TKeyWindowHost& host);
  void BuildPanel();

  TKeyWindowHost host_;
  std::array<std::vector<DKCode>, kKeyCategoryCount> groups_;
  std::array<QAbstractButton*, kKeyCategoryCount> headers_{};
  std::vector<TKeyButton*> buttons_;
  QScrollArea* panel_ = nullptr;
  QLabel* status_ = nullptr;
  int buttonWidth_ = 0;
  int buttonHeight_ = 38;
  bool shown_ = false;
  bool placing_ = false;
  bool snapping_ = false;
};

}  // namespace kobarin
