#include "StartupOptions.h"

#include "Settings.h"

namespace kobarin {

std::string ToolSwitch(const std::vector<std::string>& args) {
  for (const char* name : {"DateTime", "Loan", "Conversion", "Trigonometric"})
    for (const auto& a : args)
      if (a.size() > 1 && (a[0] == '-' || a[0] == '/') && SameText(a.substr(1), name)) return name;
  return {};
}

bool StartsMinimized(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a.size() > 1 && (a[0] == '-' || a[0] == '/') && SameText(a.substr(1), "Minimized"))
      return true;
  return false;
}

bool RefuseSecondInstance(const IniStore& store, const std::vector<std::string>& args) {
  return settings::Read(store, settings::kDeterrenceDoubleAP) &&
         !settings::Read(store, settings::kNotDeterrenceDoubleAP) && ToolSwitch(args).empty();
}

}  // namespace kobarin
