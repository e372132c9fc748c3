#include <gtest/gtest.h>

#include <cmath>

#include "LoanCalc.h"

namespace kobarin {
namespace {

struct LoanCase {
  TLoanInput input;
  std::array<std::string, 5> expected;
};

// Expected values: the exact annuity formula in rational arithmetic (Python
// fractions), cut toward zero.
const LoanCase kCases[] = {
    {{"10000000", "0", "35", "0"}, {"23,809", "0", "23,809", "23,809", "0"}},
    {{"30000000", "1.5", "35", "0"}, {"91,855", "8,579,239", "108,928", "71,517", "7,893,750"}},
    {{"1000000", "12", "1", "0"}, {"88,848", "66,185", "93,333", "84,166", "65,000"}},
    {{"1,000,000", "12", "1", "0"}, {"88,848", "66,185", "93,333", "84,166", "65,000"}},
    {{"5000000", "3.2", "20", "6"}, {"27,741", "1,824,463", "33,658", "20,379", "1,646,666"}},
    {{"1000000", "18", "0", "7"}, {"151,556", "60,893", "157,857", "145,000", "60,000"}},
    {{"25000000", "0.6", "35", "0"}, {"66,007", "2,723,034", "72,023", "59,553", "2,631,250"}},
    // Monthly rates below 0.000061 take the near-zero branch of the payment.
    {{"30000000", "0.07", "35", "0"}, {"72,309", "369,875", "73,178", "71,432", "368,375"}},
    {{"100000000", "0.05", "35", "0"}, {"240,189", "879,635", "242,261", "238,105", "877,083"}},
    {{"123456789", "-0.3", "10", "0"},
     {"1,013,323", "-1,858,024", "997,942", "1,028,549", "-1,867,283"}},
    {{"-2000000", "2", "5", "0"}, {"-35,055", "-103,331", "-36,666", "-33,388", "-101,666"}},
    {{"999999999999999", "1.5", "35", "0"},
     {"3,061,844,397,044", "285,974,646,758,870", "3,630,952,380,952", "2,383,928,571,428",
      "263,124,999,999,999"}},
    // No period, a rate of −100 % a month, a period field that is no number.
    {{"1000000", "12", "0", "0"}, {"NAN", "NAN", "NAN", "NAN", "NAN"}},
    {{"1000000", "-1200", "1", "0"}, {"NAN", "NAN", "NAN", "NAN", "NAN"}},
    {{"1000000", "12", "", "x"}, {"NAN", "NAN", "NAN", "NAN", "NAN"}},
};

TEST(LoanCalc, ResultsAgainstExactAnnuity) {
  for (const LoanCase& c : kCases) {
    SCOPED_TRACE(c.input.amount + " " + c.input.rate + " " + c.input.years + "+" + c.input.months);
    EXPECT_EQ(LoanCalculate(c.input).fields, c.expected);
  }
}

TEST(LoanCalc, SixteenthDigitIsDroppedWithBeep) {
  const TLoanResult r = LoanCalculate({"12345678901234567", "0", "1", "0"});
  EXPECT_TRUE(r.beeped);
  // 123456789012345 / 12, cut.
  EXPECT_EQ(r.fields[0], "10,288,065,751,028");
  EXPECT_FALSE(LoanCalculate({"1000000", "1", "1", "0"}).beeped);
}

TEST(LoanCalc, LocaleSeparatorsAndInitialState) {
  const NumberLocale de{",", "."};
  EXPECT_EQ(LoanCalculate({"1.000.000", "12", "1", "0"}, de).fields[0], "88.848");
  EXPECT_EQ(LoanInitialResult().fields[4], "NAN");
}

TEST(LoanCalc, PaymentFunction) {
  EXPECT_NEAR(static_cast<double>(LoanPayment(1000000, 0.01L, 12)), 88848.78867, 1e-5);
  // Growth beyond 10^16 pays the interest only.
  EXPECT_EQ(LoanPayment(1000, 1, 100), 1000);
  EXPECT_TRUE(std::isnan(LoanPayment(1000, -1, 12)));
}

}  // namespace
}  // namespace kobarin
