// Basic types shared by every part of the calculator engine.
#pragma once

#include <cstdint>
#include <limits>

namespace kobarin {

// Every calculator value is an x87 80-bit extended number.
using Value = long double;
static_assert(std::numeric_limits<Value>::digits == 64, "long double must have a 64-bit mantissa");

// One byte naming a calculator key; 0 is "no key".
using DKCode = std::uint8_t;

enum class TCalcOrder : int { Common, InfixNotation, clFormula };
enum class TSign : int {
  None,
  Plus,
  Minus,
  Times,
  Division,
  siPower,
  siRootOf,
  MarkUp,
  nPr,
  nCr,
  nHr,
  ExtMod,
  siLogN
};
enum class TOutSign : int { Equal, Percent, Other };
enum class TRoundMode : int { Cut, Up, Simple, JIS };
enum class TSeparator : int { spNone, spThousand, spJp };
enum class TAngleUnit : int { Cycle, Deg, Grad, Rad };
enum class TPointVariable : int { PoEnza, PoHienza };

inline Value NaNValue() {
  return std::numeric_limits<Value>::quiet_NaN();
}

}  // namespace kobarin
