// Helpers of the arithmetic tests: a value in full and the fault a call raises.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "Faults.h"
#include "Types.h"

namespace kobarin {

inline std::string Show(Value v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", v);
  return buf;
}

inline std::string FaultOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const InvalidOpFault&) {
    return "invalid";
  } catch (const DivByZeroFault&) {
    return "div0";
  } catch (const OverflowFault&) {
    return "overflow";
  }
  return "none";
}

}  // namespace kobarin
