// Arithmetic shared by the input methods: decimal-exact + - × ÷ mod and the
// two-operand scientific operations. Pure functions; faults are thrown.
#pragma once

#include "NumberFormat.h"
#include "Types.h"

namespace kobarin {

// π and 2π to the full extended precision.
inline constexpr Value kPi = 3.1415926535897932385L;
inline constexpr Value kTwoPi = 6.283185307179586477L;

enum class DecimalOp { Add, Subtract, Multiply, Divide, Remainder };

// X op Y without the binary noise of decimal fractions (0.1 + 0.2 is exactly 0.3).
// The remainder takes the sign of Y: -7 mod 3 is 1, 7 mod -3 is -1.
Value DecimalCalc(DecimalOp op, Value x, Value y);
// The same with the operands' Digits18 given where known (null: worked out here). When the
// result is the value of its own 18-digit text (it was worked out on the operands' digits),
// *known is set and *digits holds its Digits18.
Value DecimalCalc(DecimalOp op, Value x, Value y, const DecimalDigits* dx, const DecimalDigits* dy,
                  DecimalDigits* digits, bool* known);

// X to the power Y; whole exponents by repeated squaring, so a negative X is
// allowed with them.
Value PowerCalc(Value x, Value y);
// X to the power 1/Y.
Value RootCalc(Value x, Value y);
// Permutations and combinations of the operands truncated to integers (n = X, r = Y).
Value PermutationCalc(Value n, Value r);
Value CombinationCalc(Value n, Value r);
// Combinations with repetition: nCr with n + r - 1 in place of n.
Value RepeatedCombinationCalc(Value n, Value r);
// The logarithm of Y to base X.
Value LogNCalc(Value x, Value y);

// x!: the exact product, rounded once, for a whole x; Γ(x + 1) otherwise.
Value Factorial(Value x);
// The gamma function for every real x, and its logarithm for x >= 0.
Value Gamma(Value x);
Value LnGamma(Value x);

}  // namespace kobarin
