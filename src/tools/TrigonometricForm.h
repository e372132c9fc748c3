// TTrigonometricForm: the triangle calculator window. A right triangle from two given
// values and any triangle from three, each page with a picture that turns by a
// quarter per click. The solving lives in TrigonometricCalc.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "ToolContext.h"
#include "TrigonometricCalc.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kobarin {

// The square picture of a page: four pictures, one per quarter turn; a click or a
// double click turns it by one more.
class TTrianglePaintBox : public QWidget {
  Q_OBJECT
 public:
  TTrianglePaintBox(bool right, int side, QWidget* parent);
  int Clicks() const { return clicks_; }
  const QImage& Picture(int k) const { return pictures_[k]; }
  // Picture 0 is drawn, the others turned from it pixel by pixel.
  void BuildPictures();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;

 private:
  void Turn();
  bool right_;
  int clicks_ = 0;
  std::array<QImage, 4> pictures_;
};

class TTrigonometricForm : public QWidget {
  Q_OBJECT
 public:
  // The menu entry and the start-up switch: create the window when there is none,
  // then show and raise it.
  static TTrigonometricForm* ShowWindow(const TToolContext& ctx);
  // The one window, or nullptr while none exists.
  static TTrigonometricForm* Instance();

  explicit TTrigonometricForm(const TToolContext& ctx);
  ~TTrigonometricForm() override;

 signals:
  // Emitted once when the user closes the window, just before it is destroyed. A
  // program started for this tool alone ends here.
  void windowClosed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct TResultRow {
    QLabel* label = nullptr;
    QLineEdit* panel = nullptr;
    QToolButton* copy = nullptr;
    QToolButton* input = nullptr;
  };

  QWidget* BuildRightPage();
  QWidget* BuildGeneralPage();
  QToolButton* MakeFetchButton(const QString& name, QLineEdit* field);
  void MakeResultRow(TResultRow& row, const QString& suffix, const QString& labelText);
  void PlaceAngleUnit(int page);
  void RestoreSettings();
  void SaveSettings();

  void RightAngleValueChange();
  void AngleValueChange();
  void ShowPage(const TTrianglePage& page, std::array<TResultRow, 4>& rows);
  void Copy(const QLineEdit* panel);
  void Input(const QLineEdit* panel);

  TToolContext ctx_;
  QTabWidget* pages_ = nullptr;
  QComboBox* angleUnit_ = nullptr;
  std::array<QVBoxLayout*, 2> unitPlace_{};

  std::array<QComboBox*, 2> rightCombos_{};
  std::array<QLineEdit*, 2> rightEdits_{};
  std::array<TResultRow, 4> rightRows_;  // three rows and the area
  TTrianglePaintBox* rightPicture_ = nullptr;

  std::array<QComboBox*, 3> generalCombos_{};
  std::array<QLineEdit*, 3> generalEdits_{};
  std::array<TResultRow, 4> generalRows_;
  TTrianglePaintBox* generalPicture_ = nullptr;
  TTrianglePage generalPage_;  // rows the general solving keeps between changes

  bool closing_ = false;
};

}  // namespace kobarin
