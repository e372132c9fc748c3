#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "NumberPicture.h"

using namespace kobarin;

namespace {

struct Case {
  const char* picture;
  const char* value;
  const char* expected;
};

void ExpectCases(const Case* begin, const Case* end, const NumberLocale& loc = {}) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(FormatFloatPicture(c->picture, std::strtold(c->value, nullptr), loc), c->expected)
        << "picture " << c->picture << ", value " << c->value;
  }
}

}  // namespace

TEST(NumberPicture, FixedLayouts) {
  const Case cases[] = {
      {"#,##0.00", "1234.5", "1,234.50"},
      {"#,##0", "1234567", "1,234,567"},
      {"#,##0", "999.5", "1,000"},
      {"$#,##0.00", "-1234.5", "-$1,234.50"},
      // Half away from zero on the decimal digits, not on the binary value.
      {"0.00", "0.125", "0.13"},
      {"0.00", "1.005", "1.01"},
      {"0.00", "-0.125", "-0.13"},
      {"0.00", "-0.001", "0.00"},
      {"0", "-0", "0"},
      // "#" writes no leading or trailing zeros, nor a point without decimals.
      {"0.0#", "1", "1.0"},
      {"0.0#", "1.234", "1.23"},
      {"#.##", "12", "12"},
      {"#.##", "0.5", ".5"},
      {"#.##", "0", ""},
      // Literals keep their place among the digits; surplus digits go to the first placeholder.
      {"000-0000", "1234567", "123-4567"},
      {"000-0000", "123", "000-0123"},
      {"000-0000", "123456789", "12345-6789"},
      {"\"Total: \"0.00 円", "3", "Total: 3.00 円"},
      {"'#,0.'0", "5", "#,0.5"},
      {"0 'E+0'", "5", "5 E+0"},
      // The largest values the fixed layout can hold, then the general format.
      {"#,##0", "123456789012345678", "123,456,789,012,345,678"},
      {"#,##0.00", "1e20", "1E20"},
      {"0.00;(0.00)", "-1e20", "-1E20"},
      {"", "0.3333333333333333333", "0.333333333333333"},
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

TEST(NumberPicture, Scientific) {
  const Case cases[] = {
      {"0.00E+00", "1234.5", "1.23E+03"},    {"0.00E+00", "-0.000123", "-1.23E-04"},
      {"0.00E+00", "0", "0.00E+00"},         {"0.00E+00", "9.999", "1.00E+01"},
      {"0.00E+00", "1e-4000", "1.00E-4000"}, {"0.0e-0", "1234.5", "1.2e3"},
      {"0.0e-0", "0.00012", "1.2e-4"},       {"00.0E+000", "12345", "12.3E+003"},
      {"0.##E+0 m", "1500", "1.5E+3 m"},
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

TEST(NumberPicture, Sections) {
  const Case cases[] = {
      {"0.00;(0.00)", "-1.5", "(1.50)"},
      {"0.00;(0.00);\"zero\"", "0.001", "zero"},
      {"0.00;(0.00);\"zero\"", "-0.004", "zero"},
      {"0.00;(0.00)", "-0.001", "0.00"},
      {"0;;z", "-5", "-5"},
      {"0;(0);", "0", "0"},
      {"0;\"a;b\"0", "-5", "a;b5"},
      {"0;(0);z;extra", "0", "z"},
      {";(0)", "-5", "(5)"},
      {";(0)", "1234.5", "1234.5"},
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

TEST(NumberPicture, LocaleSeparatorsAndSpecialValues) {
  const Case cases[] = {
      {"#,##0.00", "-1234567.5", "-1.234.567,50"},
      {"0.00E+00", "1234.5", "1,23E+03"},
      {"", "1234.5", "1234,5"},
  };
  ExpectCases(std::begin(cases), std::end(cases), {",", "."});

  const Value inf = std::numeric_limits<Value>::infinity();
  EXPECT_EQ(FormatFloatPicture("0.00", NaNValue()), "NAN");
  EXPECT_EQ(FormatFloatPicture("0.00;(0.00)", inf), "INF");
  EXPECT_EQ(FormatFloatPicture("0.00;(0.00)", -inf), "-INF");
}
