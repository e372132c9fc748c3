// Plain extended arithmetic that faults the way the x87 does with its exceptions
// unmasked: 0/0 and inf-inf are invalid, x/0 divides by zero, a finite result
// out of range overflows.
#pragma once

#include <array>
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

// 10^n as the library's pow gives it (exact for 0 <= n <= 27), looked up once: pow on
// extended values is slow and every value set or shown asks for one.
inline Value PowerOfTen(int n) {
  constexpr int kLeast = -64, kMost = 64;
  static const std::array<Value, kMost - kLeast + 1> table = [] {
    std::array<Value, kMost - kLeast + 1> t{};
    for (int i = kLeast; i <= kMost; ++i) t[i - kLeast] = std::pow(10.0L, i);
    return t;
  }();
  return n >= kLeast && n <= kMost ? table[n - kLeast] : std::pow(10.0L, n);
}

}  // namespace kobarin
