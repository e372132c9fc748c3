// The calculator's display: the value panel and, in formula mode, the formula line
// above it. Both only draw what the engine holds; mouse selections in the formula
// line go back to the engine.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "DentakuDisplay.h"

class QMouseEvent;

class QPainter;

namespace kobarin {

class TDentakuDisplay;

// Starts moving the window when the left button is dragged over a display part.
// A press of the left button on the display lets the next moves drag the window, once: after
// the window manager's move the toolkit may never see the button come up.
void ArmWindowDrag(QWidget* w, QMouseEvent* e);
void DragWindowByDisplay(QWidget* w, QMouseEvent* e);

// The marks beside a value, small in the upper left of `area`: `indicator` ("A" of the add
// mode) first, then `note` (the tape's reviewed step or re-check), in faces made from `base`.
// The plain display and a skin's draw them alike.
void DrawValueMarks(QPainter& p, const QRect& area, const QFont& base, const QString& indicator,
                    const QString& note);

class TValuePanel : public QWidget {
  Q_OBJECT
 public:
  explicit TValuePanel(QWidget* parent);
  void setText(const QString& text);
  const QString& text() const { return text_; }
  // A short note beside the value, small at the left: the tape's reviewed step or re-check.
  void setNote(const QString& note);
  const QString& note() const { return note_; }
  void setBackground(const QColor& c);
  void setTextColor(const QColor& c);
  // A small mark in the upper left corner ("A" while the add mode is on); empty for none.
  void setIndicator(const QString& mark);
  const QString& indicator() const { return indicator_; }

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QString text_, indicator_, note_;
  QColor background_, color_;
};

struct FormulaStyle {
  QColor value, function, calc, background;
  int valueStyle = 0, functionStyle = 0, calcStyle = 1;  // bit 1 bold, bit 2 italic
};

class TFormulaEdit : public QWidget {
  Q_OBJECT
 public:
  TFormulaEdit(QWidget* parent, TDentakuDisplay* engine);
  void setFormulaStyle(const FormulaStyle& s);
  // Character index under an x position of the widget.
  int charAt(int x) const;

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;

 private:
  // The characters [first, last) in one font and colour, starting `x` pixels into the line.
  struct Run {
    int first, last;
    int kind;  // kValueRun, kCalcRun or kFunctionRun
    int x;
  };
  enum { kValueRun, kCalcRun, kFunctionRun, kRunKinds };
  // Brings the cached runs and character edges up to the engine's line. Only what
  // follows the first changed character is measured again: a key at the end of a long
  // formula costs what its own token costs.
  void updateLayout() const;
  void ensureCaretVisible();

  TDentakuDisplay* engine_;
  FormulaStyle style_;
  int scroll_ = 0;
  int anchor_ = -1;
  bool dragging_ = false;

  mutable bool stale_ = true;  // fonts or colours changed: measure everything again
  mutable std::string text_;
  mutable std::vector<FormulaSpan> spans_;
  mutable QString all_;
  mutable std::vector<int> codePoints_;  // UTF-16 offset of each character boundary
  mutable std::vector<Run> runs_;
  mutable std::vector<int> edges_;  // x of each character boundary, scroll excluded
  mutable std::array<QFont, kRunKinds> fonts_;
  std::array<QColor, kRunKinds> colors_;
};

class TDentakuDisplayWidget : public QWidget {
  Q_OBJECT
 public:
  TDentakuDisplayWidget(QWidget* parent, TDentakuDisplay* engine);
  TValuePanel* ValuePanel() const { return valuePanel_; }
  TFormulaEdit* FormulaEdit() const { return formulaEdit_; }
  // Formula mode shows the formula line above a value panel of `valueHeight`.
  void setFormulaVisible(bool visible, int valueHeight);
  // Redraws from the engine.
  void refresh();

 signals:
  void doubleClicked();

 protected:
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void arrange();
  TDentakuDisplay* engine_;
  TValuePanel* valuePanel_;
  TFormulaEdit* formulaEdit_ = nullptr;
  bool formulaVisible_ = false;
  int valueHeight_ = 0;
};

}  // namespace kobarin
