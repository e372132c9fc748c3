// Loan repayments for the two Japanese schemes: equal total payments (元利均等返済)
// and equal principal payments (元金均等返済). No widgets: the window hands in the
// texts of its four input fields and shows the five texts that come back.
#pragma once

#include <array>
#include <string>

#include "NumberFormat.h"
#include "Types.h"

namespace kobarin {

// The texts of the loan window's input fields, as typed.
struct TLoanInput {
  std::string amount;  // AllPresentValueEdit
  std::string rate;    // RateEdit, annual percent
  std::string years;   // NPeriodsYearLabeledEdit
  std::string months;  // NPeriodsMonthLabeledEdit
};

// The five output texts in tag order (index 0 is tag 1):
// 1 monthly payment, 2 total interest (equal total payments),
// 3 first payment, 4 last payment, 5 total interest (equal principal payments).
// Each is a grouped integer or "NAN".
struct TLoanResult {
  std::array<std::string, 5> fields;
  // A typed digit beyond the 15-digit limit was dropped: the window sounds the beep.
  bool beeped = false;
};

inline constexpr int kLoanOutputCount = 5;
inline constexpr const char* kLoanNaN = "NAN";

// What the output fields show before any input changes.
TLoanResult LoanInitialResult();

// ValueChange: cleans the inputs and computes all five outputs.
TLoanResult LoanCalculate(const TLoanInput& input, const NumberLocale& loc = {});

// The level monthly payment for amount p, monthly rate r and n payments at the end of
// each month. NaN when it cannot be computed (n <= 0, r <= -1).
Value LoanPayment(Value p, Value r, int n);

}  // namespace kobarin
