// Number texts: the platform-style float formats with the locale's separators,
// reading texts back, entry-text checks, cleaning of typed or pasted numbers,
// Japanese 万/億/兆 grouping and the rounding of results. Pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Types.h"

namespace kobarin {

// Separators handed in by the host (read from the system locale).
struct NumberLocale {
  std::string decimalSep = ".";
  std::string thousandSep = ",";
};

// general(p): at most p significant digits, exponent form below 0.00001 or
// with more than p integer digits, no trailing zeros.
std::string FormatGeneral(Value v, int precision, const NumberLocale& loc = {});
// fixed(p, d): rounded to p significant digits and d decimals, d decimals written.
std::string FormatFixed(Value v, int precision, int digits, const NumberLocale& loc = {});
// number(p, d): fixed with the thousands separator.
std::string FormatNumber(Value v, int precision, int digits, const NumberLocale& loc = {});
// exponent(p): d.ddd…E±x, exponent sign always written.
std::string FormatExponent(Value v, int precision, const NumberLocale& loc = {});
// The general conversion for clipboard texts and stored rates: 15 digits, "NAN".
std::string FloatToStr(Value v, const NumberLocale& loc = {});

// The platform's decimal parser: spaces, sign, digits with at most one decimal
// separator, optional exponent, spaces. No grouping characters. Fails on overflow.
bool TryStrToFloat(std::string_view text, Value& out, const NumberLocale& loc = {});
// As TryStrToFloat; throws ConvertFault when the text is not a number.
Value StrToFloat(std::string_view text, const NumberLocale& loc = {});
// An entry text: like TryStrToFloat, but "12E" and "12E-" are valid (exponent 0).
bool TryEntryToFloat(std::string_view text, Value& out, const NumberLocale& loc = {});
struct DecimalDigits;
// The same; *known is set when the text shows the value's Digits18 (at most 18 significant
// digits and no exponent), which *digits then holds.
bool TryEntryToFloat(std::string_view text, Value& out, const NumberLocale& loc,
                     DecimalDigits* digits, bool* known);

// Cleans a text into a number text of at most pre digits. *beeped is set when a
// digit was refused for the digit limit.
std::string StrToNumericalStr(std::string_view text, int pre, const NumberLocale& loc = {},
                              bool* beeped = nullptr);
// fixed(precision, digits) grouped with 万, 億 and 兆.
std::string FloatToJpSeparator(Value v, int precision, int digits, const NumberLocale& loc = {});

// A finite value's 18 significant digits, correctly rounded (ties to the even digit): the
// digits of FormatGeneral(v, 18). The value is 0.d1…dcount × 10^exp, so the coefficient
// d1…dcount (no trailing zeros) times 10^(exp - count). Zero has no digits and no sign.
struct DecimalDigits {
  bool negative = false;
  std::uint64_t coefficient = 0;
  int count = 0;
  int exp = 0;
};
DecimalDigits Digits18(Value v);
// (-)coefficient × 10^scale correctly rounded, as the parsers read its text; infinite when
// out of range, +0 for a zero coefficient. The coefficient is below 10^19.
Value DecimalToValue(bool negative, std::uint64_t coefficient, int scale);
// TryStrToFloat(FormatGeneral(v, 18, loc), out, loc) without the text: the value of v's
// 18-digit text, false for NaN, infinities and a text rounding past the largest value.
bool ReadBack18(Value v, Value& out, const NumberLocale& loc = {});
// The same; *known is set when *digits holds the Digits18 of out.
bool ReadBack18(Value v, Value& out, const NumberLocale& loc, DecimalDigits* digits, bool* known);
// The calculator's own text of a value: FormatFixed(v, 18, 18, loc) without the zeros that
// end it ("12." for twelve, "0" for zero), and the value and digits it reads back as. False,
// with nothing written, for a text with an exponent and for a separator other than one
// character that is neither a digit, E nor a sign.
bool EntryFixedText(Value v, const NumberLocale& loc, std::string& text, Value& value,
                    DecimalDigits& digits);
// FormatFixed, or FormatNumber when grouped, (v, precision, precision - 1) without the zeros
// that end it, the separator kept, for the value of the digits given (Digits18 of v); false
// where the text would have an exponent, or for such a separator.
bool ShortFixedText(const DecimalDigits& value, int precision, bool grouped,
                    const NumberLocale& loc, std::string& text);
// Whether number texts read back with the locale's decimal separator as with ".": it is not
// empty and begins neither with a digit nor with the exponent's E (the parser takes a
// separator before an exponent).
inline bool PlainSeparator(const NumberLocale& loc) {
  const std::string& s = loc.decimalSep;
  return !s.empty() && !(s[0] >= '0' && s[0] <= '9') && s[0] != 'E';
}

// Rounds x to decimal place d (2 keeps two decimals, -2 rounds to hundreds) by mode,
// on the value's decimal digits. Values too large for fixed notation with
// `precision` digits, NaN and infinities are returned unchanged.
Value RoundValue(Value x, TRoundMode mode, int d, int precision);
// x rounded to h decimals, ties to the even digit, on its 18-digit decimal text.
Value RoundDecimalHalfEven(Value x, int h);

}  // namespace kobarin
