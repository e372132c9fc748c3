// The words of kobarin-calc that run the auxiliary calculators.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kobarin {

bool IsToolWord(const std::string& word);
// Runs "hex …", "loan …", "triangle …" or "convert …" (args[0] is the word).
int RunToolWord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kobarin
