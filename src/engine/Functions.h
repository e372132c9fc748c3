// The one-operand function keys and the angle units they work in. Pure functions;
// math faults are thrown.
#pragma once

#include <cstdint>
#include <functional>

#include "NumberFormat.h"
#include "Types.h"

namespace kobarin {

// What a function key may read from the calculator besides its operand.
struct FunctionContext {
  TAngleUnit angleUnit = TAngleUnit::Deg;
  Value taxRates = 0.08L;
  Value taxRates2 = 0.10L;
  Value ans = 0;
  Value originalValue = 0;
  int precision = 15;
  NumberLocale locale;
  // Rounding of results, applied to the tax keys; none when empty.
  std::function<Value(Value)> roundResult;
  // The calculator's generator; Random is its next output × 2^-32.
  std::function<std::uint32_t()> random32;
};

// The value of function key `code` applied to x; NaN for a code that is no function.
Value FunctionCalc(int code, Value x, const FunctionContext& ctx);

Value AngleUnitToRad(Value angle, TAngleUnit unit);
Value RadToAngleUnit(Value rad, TAngleUnit unit);

// Decimal degrees to degrees.MMSSsss and back, as the DMS and Deg keys do.
Value DegToDMS(Value x, int precision, const NumberLocale& loc = {});
Value DMSToDeg(Value x, int precision, const NumberLocale& loc = {});

}  // namespace kobarin
