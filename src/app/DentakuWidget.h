// The calculator's display: the value panel and, in formula mode, the formula line
// above it. Both only draw what the engine holds; mouse selections in the formula
// line go back to the engine.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

class QMouseEvent;

namespace kobarin {

class TDentakuDisplay;

// Starts moving the window when the left button is dragged over a display part.
void DragWindowByDisplay(QWidget* w, QMouseEvent* e);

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

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QString text_, note_;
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
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;

 private:
  struct Run {
    QString text;
    int firstChar;
    QFont font;
    QColor color;
  };
  std::vector<Run> runs() const;
  std::vector<int> charEdges() const;  // x of each character boundary, scroll excluded
  void ensureCaretVisible(const std::vector<int>& edges);

  TDentakuDisplay* engine_;
  FormulaStyle style_;
  int scroll_ = 0;
  int anchor_ = -1;
  bool dragging_ = false;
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
