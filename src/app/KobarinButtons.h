// The main window's button panels: the calculator buttons and the grids that place them.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QPushButton>
#include <vector>

#include "Types.h"

namespace kobarin {

// A calculator button: its key code now (`tag`) and the one it was designed with.
class TDKButton : public QPushButton {
 public:
  TDKButton(const QString& caption, DKCode code, QWidget* parent)
      : QPushButton(caption, parent), tag(code), design(code) {
    setFocusPolicy(Qt::NoFocus);
  }
  DKCode tag;
  DKCode design;
  // The caption's colour while the button is enabled (an invalid colour: the style's);
  // a disabled button keeps the style's grey.
  void SetCaptionColor(const QColor& c);
  QColor CaptionColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor captionColor_;
};

// Inv and Hyp fill their cells, and the whole cell takes the click.
class TCellCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Lays out cells by column fractions and equal rows, as the designer's grid panels do.
class TGridPanel : public QWidget {
 public:
  TGridPanel(QWidget* parent, std::vector<double> columns, int rows)
      : QWidget(parent), columns_(std::move(columns)), rows_(rows) {}
  void add(QWidget* w, int row, int col, int rowSpan = 1) {
    cells_.push_back({w, row, col, rowSpan});
  }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  struct Cell {
    QWidget* w;
    int row, col, rowSpan;
  };
  std::vector<double> columns_;
  int rows_;
  std::vector<Cell> cells_;
};

// The three button panels side by side: the basic one takes what the others leave.
class TButtonArea : public QWidget {
 public:
  using QWidget::QWidget;
  void setPanels(QWidget* basic, QWidget* tax, QWidget* function) {
    basic_ = basic;
    tax_ = tax;
    function_ = function;
  }
  void setColumns(int tax, int function) {
    taxWidth_ = tax;
    functionWidth_ = function;
    arrange();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { arrange(); }

 private:
  void arrange();
  QWidget *basic_ = nullptr, *tax_ = nullptr, *function_ = nullptr;
  int taxWidth_ = 0, functionWidth_ = 0;
};

}  // namespace kobarin
