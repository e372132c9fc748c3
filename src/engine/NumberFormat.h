// Number texts: the platform-style float formats with the locale's separators,
// reading texts back, entry-text checks, cleaning of typed or pasted numbers,
// Japanese 万/億/兆 grouping and the rounding of results. Pure functions.
#pragma once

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

// Cleans a text into a number text of at most pre digits. *beeped is set when a
// digit was refused for the digit limit.
std::string StrToNumericalStr(std::string_view text, int pre, const NumberLocale& loc = {},
                              bool* beeped = nullptr);
// fixed(precision, digits) grouped with 万, 億 and 兆.
std::string FloatToJpSeparator(Value v, int precision, int digits, const NumberLocale& loc = {});

// Rounds x to decimal place d (2 keeps two decimals, -2 rounds to hundreds) by mode,
// on the value's decimal digits. Values too large for fixed notation with
// `precision` digits, NaN and infinities are returned unchanged.
Value RoundValue(Value x, TRoundMode mode, int d, int precision);
// x rounded to h decimals, ties to the even digit, on its 18-digit decimal text.
Value RoundDecimalHalfEven(Value x, int h);

}  // namespace kobarin
