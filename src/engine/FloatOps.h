// Plain extended arithmetic that faults the way the x87 does with its exceptions
// unmasked: 0/0 and inf-inf are invalid, x/0 divides by zero, a finite result
// out of range overflows.
#pragma once

#include <cmath>

#include "Faults.h"
#include "Types.h"

namespace kobarin {

inline Value CheckResult(Value r) {
  if (std::isnan(r)) throw InvalidOpFault();
  if (std::isinf(r)) throw OverflowFault();
  return r;
}

inline Value CheckedAdd(Value x, Value y) {
  return CheckResult(x + y);
}
inline Value CheckedSub(Value x, Value y) {
  return CheckResult(x - y);
}
inline Value CheckedMul(Value x, Value y) {
  return CheckResult(x * y);
}
inline Value CheckedDiv(Value x, Value y) {
  if (y == 0) {
    if (x == 0 || std::isnan(x)) throw InvalidOpFault();
    throw DivByZeroFault();
  }
  return CheckResult(x / y);
}

}  // namespace kobarin
