// TLoanForm: the loan window. Amount, annual rate and period in; the monthly
// payments and interest of both repayment schemes out, recomputed on every change
// (LoanCalculate does the arithmetic). Destroyed when closed; opened from the menu
// or alone at start-up, in which case closing it ends the program.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "LoanCalc.h"
#include "ToolContext.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace kobarin {

class TLoanForm : public QWidget {
  Q_OBJECT
 public:
  explicit TLoanForm(const TToolContext& ctx);
  ~TLoanForm() override;

  // The one window of the program: nullptr while it is not open.
  static TLoanForm* Instance();
  // Opens the window (the menu command and the start-up switch): created when it
  // does not exist, then shown.
  static TLoanForm* Open(const TToolContext& ctx);

  // Recomputes the five outputs from the four inputs.
  void ValueChange();
  // Puts the output of `tag` (1..5) on the clipboard, as shown.
  void CopySpeedButtonClick(int tag);
  // The text of the output of `tag` (1..5).
  QString OutputText(int tag) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Beep();
  NumberLocale Locale() const;

  TToolContext ctx_;
  QLineEdit* AllPresentValueEdit = nullptr;
  QLineEdit* RateEdit = nullptr;
  QSpinBox* NPeriodsYearUpDown = nullptr;
  QSpinBox* NPeriodsMonthUpDown = nullptr;
  std::array<QLineEdit*, kLoanOutputCount> outputs_{};
  std::array<QToolButton*, kLoanOutputCount> copyButtons_{};
  std::array<QLabel*, kLoanOutputCount> captions_{};
};

}  // namespace kobarin
