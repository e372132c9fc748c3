#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Arithmetic.h"
#include "FaultOf.h"
#include "Faults.h"
#include "NumberFormat.h"

using namespace kobarin;

namespace {
Value Dec(const char* text) {
  return std::strtold(text, nullptr);
}
}  // namespace

TEST(NumberFormat, FormatKinds) {
  EXPECT_EQ(FormatGeneral(Dec("0.1") + Dec("0.2"), 18), "0.3");
  EXPECT_EQ(FormatGeneral(1.5L, 15), "1.5");
  EXPECT_EQ(FormatGeneral(-1234567, 15), "-1234567");
  EXPECT_EQ(FormatGeneral(Dec("0.00001"), 15), "0.00001");
  EXPECT_EQ(FormatGeneral(Dec("0.000001"), 15), "1E-6");
  EXPECT_EQ(FormatGeneral(Dec("1.5e-20"), 18), "1.5E-20");
  EXPECT_EQ(FormatGeneral(1e15L, 15), "1E15");
  EXPECT_EQ(FormatGeneral(999999999999999.0L, 15), "999999999999999");
  EXPECT_EQ(FormatGeneral(1.0L / 3, 18), "0.333333333333333333");
  EXPECT_EQ(FormatGeneral(0, 18), "0");

  EXPECT_EQ(FormatFixed(12, 18, 18), "12.000000000000000000");
  EXPECT_EQ(FormatFixed(Dec("1.005"), 18, 2), "1.01");  // rounded on its decimal digits
  EXPECT_EQ(FormatFixed(Dec("-0.001"), 15, 2), "0.00");
  EXPECT_EQ(FormatFixed(Dec("1.5e-20"), 18, 18), "0.000000000000000000");
  EXPECT_EQ(FormatFixed(1.0L / 3, 15, 14), "0.33333333333333");
  EXPECT_EQ(FormatFixed(2.0L / 3, 15, 14), "0.66666666666667");
  EXPECT_EQ(FormatFixed(1e20L, 18, 18), "1E20");
  EXPECT_EQ(FormatNumber(1234567, 15, 2), "1,234,567.00");
  EXPECT_EQ(FormatNumber(-123456, 15, 0), "-123,456");
  EXPECT_EQ(FormatNumber(123, 15, 0, {",", "."}), "123");
  EXPECT_EQ(FormatNumber(Dec("1234.5"), 15, 1, {",", "."}), "1.234,5");

  EXPECT_EQ(FormatExponent(1234, 15), "1.23400000000000E+3");
  EXPECT_EQ(FormatExponent(Dec("-0.00012"), 4), "-1.200E-4");
  EXPECT_EQ(FormatExponent(Dec("9.9999"), 3), "1.00E+1");
  EXPECT_EQ(FloatToStr(NaNValue()), "NAN");
}

TEST(NumberFormat, ReadingBack) {
  struct Case {
    const char* text;
    bool number, entry;
    const char* value;
  };
  const Case cases[] = {
      {"12", true, true, "12"},      {" -1.5 ", true, true, "-1.5"}, {"1.", true, true, "1"},
      {".5", true, true, "0.5"},     {"1e5", true, true, "1e5"},     {"1E-3", true, true, "0.001"},
      {"12E", false, true, "12"},    {"12E-", false, true, "12"},    {"1,234", false, false, ""},
      {"", false, false, ""},        {"-", false, false, ""},        {".", false, false, ""},
      {"E5", false, false, ""},      {"1.2.3", false, false, ""},    {"1E5E", false, false, ""},
      {"1E99999", false, false, ""}, {"abc", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Value v = -1;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.number);
    if (c.number) {
      EXPECT_EQ(v, Dec(c.value));
    }
    EXPECT_EQ(TryEntryToFloat(c.text, v), c.entry);
    if (c.entry) {
      EXPECT_EQ(v, Dec(c.value));
    }
  }
  Value v;
  EXPECT_TRUE(TryStrToFloat("1,5", v, {",", "."}));
  EXPECT_EQ(v, 1.5L);
  EXPECT_FALSE(TryStrToFloat("1.5", v, {",", "."}));
  EXPECT_THROW(StrToFloat("INF"), ConvertFault);
}

TEST(NumberFormat, StrToNumericalStr) {
  const std::pair<const char*, const char*> cases[] = {
      {"1,234.5", "1234.5"}, {"-0012", "-12"}, {".5", "0.5"},           {"12.3.4", "12.34"},
      {"abc", "0"},          {"1e5", "1E5"},   {"3.14\r\nxyz", "3.14"}, {"¥ 1,000-", "-1000"},
      {"-0", "0"},           {"12E-", "12E-"}, {"0.000", "0.000"},
  };
  for (auto [in, out] : cases) {
    bool beeped = true;
    EXPECT_EQ(StrToNumericalStr(in, 15, {}, &beeped), out) << in;
    EXPECT_FALSE(beeped) << in;
  }
  bool beeped = false;
  EXPECT_EQ(StrToNumericalStr("12345", 3, {}, &beeped), "123");
  EXPECT_TRUE(beeped);
  // The leading zero of a pure fraction counts as a digit.
  EXPECT_EQ(StrToNumericalStr("0.12345678901234567", 15, {}, &beeped), "0.12345678901234");
  EXPECT_TRUE(beeped);
  EXPECT_EQ(StrToNumericalStr("1.234,5", 15, {",", "."}), "1234,5");
}

TEST(NumberFormat, JapaneseGrouping) {
  EXPECT_EQ(FloatToJpSeparator(Dec("123456789.5"), 15, 1), "1億2345万6789.5");
  EXPECT_EQ(FloatToJpSeparator(100000000, 15, 0), "1億0000万0000");
  EXPECT_EQ(FloatToJpSeparator(12345, 15, 2), "1万2345.00");
  EXPECT_EQ(FloatToJpSeparator(-1234, 15, 0), "-1234");
  EXPECT_EQ(FloatToJpSeparator(Dec("-1234567890123.25"), 15, 2), "-1兆2345億6789万0123.25");
  EXPECT_EQ(FloatToJpSeparator(1e20L, 15, 0), "1E20");
}

TEST(Rounding, PartTable) {
  struct Case {
    int d;
    TRoundMode mode;
    const char *in, *out;
  };
  const Case cases[] = {
      {2, TRoundMode::Cut, "2.349", "2.34"},
      {2, TRoundMode::Cut, "-2.349", "-2.34"},
      {2, TRoundMode::Up, "2.341", "2.35"},
      {2, TRoundMode::Up, "-2.341", "-2.35"},
      {2, TRoundMode::Up, "2.34", "2.34"},
      {2, TRoundMode::JIS, "0.125", "0.12"},
      {2, TRoundMode::JIS, "0.375", "0.38"},
      {0, TRoundMode::Simple, "2.5", "3"},
      {0, TRoundMode::Simple, "-2.5", "-3"},
      {0, TRoundMode::JIS, "2.5", "2"},
      {0, TRoundMode::JIS, "3.5", "4"},
      {0, TRoundMode::JIS, "-2.5", "-2"},
      {-2, TRoundMode::Cut, "1234.5", "1200"},
      {-2, TRoundMode::Up, "1234", "1300"},
      {-2, TRoundMode::Up, "1200", "1200"},
      {-2, TRoundMode::Simple, "1250", "1300"},
      {-2, TRoundMode::JIS, "1250", "1200"},
      {2, TRoundMode::JIS, "10.235", "10.24"},
      {2, TRoundMode::Simple, "1.005", "1.01"},
      {2, TRoundMode::JIS, "0.000001", "0"},
      {2, TRoundMode::Up, "0.000001", "0.01"},
      {0, TRoundMode::Up, "-0.2", "-1"},
      {14, TRoundMode::JIS, "0.123456789012345", "0.12345678901234"},
      {-14, TRoundMode::Simple, "50000000000000", "100000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " d=" + std::to_string(c.d));
    EXPECT_EQ(RoundValue(Dec(c.in), c.mode, c.d, 15), Dec(c.out));
  }
  // Values too large for fixed notation are spared, tiny ones are not.
  EXPECT_EQ(RoundValue(1.5e20L, TRoundMode::Cut, -2, 15), 1.5e20L);
  EXPECT_EQ(RoundValue(Dec("1234567890123456.7"), TRoundMode::Cut, 0, 15),
            Dec("1234567890123456.7"));
  EXPECT_TRUE(std::isnan(RoundValue(NaNValue(), TRoundMode::JIS, 2, 15)));
}

TEST(Rounding, AgreesWithDecimalTruth) {
  struct Case {
    const char* in;
    int d;
    TRoundMode mode;
    const char* out;
  };
  const Case cases[] = {
#include "rounding_cases.inc"
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundValue(Dec(c.in), c.mode, c.d, 15), Dec(c.out))
        << c.in << " d=" << c.d << " mode=" << static_cast<int>(c.mode);
}

TEST(Rounding, EveryDecimalTieBelowAThousandGoesToTheEvenDigit) {
  int wrong = 0;
  for (int cents = 0; cents < 100000; ++cents) {
    char in[32], out[32];
    std::snprintf(in, sizeof in, "%d.%02d5", cents / 100, cents % 100);
    const int even = cents % 2 ? cents + 1 : cents;
    std::snprintf(out, sizeof out, "%d.%02d", even / 100, even % 100);
    if (RoundValue(Dec(in), TRoundMode::JIS, 2, 15) != Dec(out)) ++wrong;
    const int half = cents + 1;
    std::snprintf(out, sizeof out, "%d.%02d", half / 100, half % 100);
    if (RoundValue(Dec(in), TRoundMode::Simple, 2, 15) != Dec(out)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

namespace {

// 18 significant digits as the C library prints them (exactly rounded, ties to even).
DecimalDigits PrintedDigits(Value v) {
  DecimalDigits d;
  if (v == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
  const std::string s = buf;
  const size_t e = s.find('e');
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
  while (digits.back() == '0') digits.pop_back();
  d.negative = std::signbit(v);
  d.coefficient = std::stoull(digits);
  d.count = static_cast<int>(digits.size());
  d.exp = std::stoi(s.substr(e + 1)) + 1;
  return d;
}

bool SameDigits(const DecimalDigits& a, const DecimalDigits& b) {
  return a.negative == b.negative && a.coefficient == b.coefficient && a.count == b.count &&
         a.exp == b.exp;
}

Value FromBits(std::uint64_t mantissa, unsigned top) {
  unsigned char bytes[sizeof(Value)] = {};
  std::memcpy(bytes, &mantissa, 8);
  const auto t = static_cast<std::uint16_t>(top);
  std::memcpy(bytes + 8, &t, 2);
  Value v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

}  // namespace

// The digits every 18-digit text is made of, over the whole range: random bit patterns
// (subnormals among them), random decimals of 1 to 18 digits and their neighbours, every
// power of ten and exact ties at the 19th digit. A text read back must give the value the
// digits stand for.
TEST(NumberFormat, EighteenDigitsAgreeWithPrintf) {
  std::mt19937_64 rng(20240611);
  std::vector<Value> values;
  for (int i = 0; i < 60000; ++i) {
    const std::uint64_t m = rng();
    const unsigned sign = rng() % 2 ? 0x8000 : 0;
    const unsigned exponent = 1 + static_cast<unsigned>(rng() % 0x7FFE);
    values.push_back(i % 8 == 0 ? FromBits(m >> 1, sign)  // subnormal
                                : FromBits(m | (1ULL << 63), sign | exponent));
  }
  for (int i = 0; i < 60000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 18);
    std::string text = std::to_string(1 + rng() % 9);
    for (int k = 1; k < digits; ++k) text += static_cast<char>('0' + rng() % 10);
    text += "e" + std::to_string(static_cast<int>(rng() % 50) - 25);
    const Value v = Dec(text.c_str());
    values.insert(values.end(),
                  {v, -v, std::nextafter(v, Value(0)), std::nextafter(v, Value(1e30L))});
  }
  for (int k = -4950; k <= 4932; ++k) {
    const Value v = Dec(("1e" + std::to_string(k)).c_str());
    values.insert(values.end(),
                  {v, std::nextafter(v, Value(0)), std::nextafter(v, Value(1e4000L))});
  }
  for (int i = 0; i < 30000; ++i) {
    const std::uint64_t d = 100000000000000000ULL + rng() % 900000000000000000ULL;
    values.push_back(static_cast<Value>(d) + 0.5L);
    values.push_back(static_cast<Value>(d * 10 + 5));
  }
  // Separators that read back as the point does, and some that do not.
  const NumberLocale locales[] = {{".", ","}, {",", "."}, {"E", ","}, {"x", ","}, {"", ","}};
  int wrong = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const Value v = values[i];
    bool same = SameDigits(Digits18(v), PrintedDigits(v));
    for (const NumberLocale& loc : locales) {
      Value direct = 0, text = 0;
      const bool readsBack = ReadBack18(v, direct, loc);
      const bool textReadsBack = TryStrToFloat(FormatGeneral(v, 18, loc), text, loc);
      same = same && readsBack == textReadsBack &&
             (!readsBack || std::memcmp(&direct, &text, 10) == 0);
      if (i % 16 != 0) break;
    }
    if (!same && ++wrong <= 5) ADD_FAILURE() << "value " << Show(v);
  }
  EXPECT_EQ(wrong, 0) << "of " << values.size();
}

// Where the digits of a value are known beforehand (a typed number, a result worked out on
// digits), they are the value's own, and knowing them changes no result.
TEST(NumberFormat, KnownDigitsAreTheValuesOwn) {
  std::mt19937_64 rng(99);
  const auto typed = [&rng] {
    const int digits = 1 + static_cast<int>(rng() % 18);
    std::string text;
    for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + rng() % 10);
    const int point = static_cast<int>(rng() % (digits + 1));
    if (point < digits) text.insert(static_cast<size_t>(point), point == 0 ? "0." : ".");
    return (rng() % 3 == 0 ? "-" : "") + text;
  };
  int wrong = 0;
  for (int i = 0; i < 100000; ++i) {
    Value x, y;
    DecimalDigits dx, dy;
    bool kx, ky;
    const std::string tx = typed(), ty = typed();
    ASSERT_TRUE(TryEntryToFloat(tx, x, {}, &dx, &kx)) << tx;
    ASSERT_TRUE(TryEntryToFloat(ty, y, {}, &dy, &ky)) << ty;
    if ((kx && !SameDigits(dx, Digits18(x))) || (ky && !SameDigits(dy, Digits18(y)))) ++wrong;
    for (int op = 0; op < 5; ++op) {
      const auto o = static_cast<DecimalOp>(op);
      if (y == 0 && (o == DecimalOp::Divide || o == DecimalOp::Remainder)) continue;
      DecimalDigits dr;
      bool known;
      const Value plain = DecimalCalc(o, x, y);
      const Value given = DecimalCalc(o, x, y, kx ? &dx : nullptr, ky ? &dy : nullptr, &dr, &known);
      if (std::memcmp(&plain, &given, 10) != 0 || (known && !SameDigits(dr, Digits18(given)))) {
        if (++wrong <= 5) ADD_FAILURE() << tx << " op " << op << " " << ty;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The short fixed texts are the long ones without the zeros that end them, read back the
// same, over random values, the separators and every number of digits shown.
TEST(NumberFormat, ShortFixedTextsAreTheLongOnesTrimmed) {
  std::mt19937_64 rng(5);
  const NumberLocale locales[] = {{".", ","}, {",", "."}, {"'", " "}, {"E", ","}, {"", ","}};
  const auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
  };
  int wrong = 0;
  for (int i = 0; i < 100000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 19);
    std::string t = std::to_string(1 + rng() % 9);
    for (int k = 1; k < digits; ++k) t += static_cast<char>('0' + rng() % 10);
    t += "e" + std::to_string(static_cast<int>(rng() % 44) - 26);
    Value v = Dec(t.c_str());
    if (rng() % 2) v = -v;
    if (i % 7 == 0) v = std::nextafter(v, Value(0));
    const NumberLocale& loc = locales[i % 5];
    std::string text;
    Value value;
    DecimalDigits d;
    if (EntryFixedText(v, loc, text, value, d)) {
      std::string expected = trimmed(FormatFixed(v, 18, 18, loc));
      if (expected == "0" + loc.decimalSep) expected = "0";
      Value read = 0;
      const bool same = text == expected && TryStrToFloat(text, read, loc) &&
                        std::memcmp(&read, &value, 10) == 0 && SameDigits(d, Digits18(value));
      if (!same && ++wrong <= 5) ADD_FAILURE() << t << " gave " << text;
      const int precision = 2 + static_cast<int>(rng() % 17);
      for (const bool grouped : {false, true}) {
        std::string shown;
        if (!ShortFixedText(d, precision, grouped, loc, shown)) continue;
        const std::string full = grouped ? FormatNumber(value, precision, precision - 1, loc)
                                         : FormatFixed(value, precision, precision - 1, loc);
        if (shown != trimmed(full) && ++wrong <= 5)
          ADD_FAILURE() << t << " shown " << shown << " for " << full;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}
