#include "ToolWords.h"

#include <ostream>

namespace kobarin {

bool IsToolWord(const std::string&) { return false; }

int RunToolWord(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  err << "kobarin-calc: unknown word: " << (args.empty() ? "" : args[0]) << "\n";
  return 2;
}

}  // namespace kobarin
