// kobarin-calc: the calculator engine without a window, for scripts and terminals.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kobarin {

// Runs one command line (without the program name). Returns the exit status.
int RunCalcCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

}  // namespace kobarin
