// The command line and the single-instance rule, apart from any window.
#pragma once

#include <string>
#include <vector>

namespace kobarin {

class IniStore;

// The first of the tool switches ("DateTime", "Loan", "Conversion", "Trigonometric",
// after "-" or "/", any letter case) present in `args`; "" when none.
std::string ToolSwitch(const std::vector<std::string>& args);
// The request for the running calculator that `args` carry ("toggle", "type-value",
// "show NAME" for --toggle, --type-value, --show=NAME); "" when none. An unknown window
// (--show=nothing) or a second command sets `error`; other words are left to Qt and the
// tool switches.
std::string InstanceCommand(const std::vector<std::string>& args, std::string& error);
// Whether `args` hold the switch of the start-up entry ("-Minimized" or "/Minimized", any
// letter case): the window starts minimised, without taking the focus.
bool StartsMinimized(const std::vector<std::string>& args);
// Whether a second start must hand over to the running instance.
bool RefuseSecondInstance(const IniStore& store, const std::vector<std::string>& args);

}  // namespace kobarin
