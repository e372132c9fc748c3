// TConversionForm: the unit conversion window. One page converts between the units
// of a family, the other between two numbers linked by a coefficient of the user's.
// The units, factors and the coefficient arithmetic live in ConversionCalc.
#pragma once

#include <QWidget>
#include <array>

#include "ConversionCalc.h"
#include "ToolContext.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;

namespace kobarin {

class TConversionForm : public QWidget {
  Q_OBJECT
 public:
  // The menu entry and the start-up switch: create the window when there is none,
  // then show and raise it.
  static TConversionForm* ShowWindow(const TToolContext& ctx);
  // The one window, or nullptr while none exists.
  static TConversionForm* Instance();

  explicit TConversionForm(const TToolContext& ctx);
  ~TConversionForm() override;

 signals:
  // Emitted once when the user closes the window, just before it is destroyed. A
  // program started for this tool alone ends here.
  void windowClosed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildUnitsPage();
  QWidget* BuildCoefficientPage();
  QToolButton* MakeButton(const QString& name, const QString& text, const QString& hint);
  void RestoreSettings();
  void SaveSettings();

  void ConvFamiliesComboBoxSelect();
  void ConvValueChange();
  void ReversalSpeedButtonClick();
  void CopySpeedButtonClick();
  void InputSpeedButtonClick();

  void CoefficientMemoChange();
  void ConvertMemo1Change();
  void ConvertMemo2Change();
  void PullTexts();
  // Shows the converter's texts without running the change handlers again.
  void ShowCoefficientPage();
  void ShowCoefficientLabel();
  void SpeedButtonCopyClick(int tag);
  void SpeedButtonInputClick(int tag);

  void SendValue(Value v);
  NumberLocale Locale() const;

  TToolContext ctx_;
  QTabWidget* pages_ = nullptr;
  QComboBox* families_ = nullptr;
  QListWidget* fromList_ = nullptr;
  QListWidget* toList_ = nullptr;
  QLineEdit* value_ = nullptr;
  QLineEdit* result_ = nullptr;
  double val_ = 0;  // the last result, in the target unit

  std::array<QLineEdit*, 4> boxes_{};  // tags 1..4: coefficient 1, 2, convert 1, 2
  QLabel* coefficientLabel_ = nullptr;
  TCoefficientConverter converter_;
  bool updating_ = false;

  bool closing_ = false;
};

}  // namespace kobarin
