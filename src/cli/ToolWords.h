// The words of kobarin-calc that run the auxiliary calculators.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kobarin {

bool IsToolWord(const std::string& word);
// Runs one of the words (args[0]): hex, loan, triangle, convert, date-add, date-diff,
// time-calc, era, era-year, format-date.
int RunToolWord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kobarin
