// Faults that leave the engine. The host turns math faults into "Error."
// and syntax faults into "Syntax Error.".
#pragma once

#include <stdexcept>
#include <string>

namespace kobarin {

class EngineFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Invalid operation, division by zero and overflow of the math routines.
class MathFault : public EngineFault {
 public:
  using EngineFault::EngineFault;
};
class InvalidOpFault : public MathFault {
 public:
  InvalidOpFault() : MathFault("Invalid floating point operation") {}
};
class DivByZeroFault : public MathFault {
 public:
  DivByZeroFault() : MathFault("Floating point division by zero") {}
};
class OverflowFault : public MathFault {
 public:
  OverflowFault() : MathFault("Floating point overflow") {}
};

// A malformed token list met by the expression evaluators.
class SyntaxFault : public EngineFault {
 public:
  SyntaxFault() : EngineFault("List index out of bounds") {}
};

// A text that cannot be read back as a number.
class ConvertFault : public EngineFault {
 public:
  explicit ConvertFault(const std::string& text)
      : EngineFault("'" + text + "' is not a valid floating point value") {}
};

// Abandons the key being handled without a message; InpDentakuKey swallows it.
struct SilentAbort {};

}  // namespace kobarin
