#include "StartupOptions.h"

#include "Settings.h"
#include "SingleInstance.h"

namespace kobarin {

std::string ToolSwitch(const std::vector<std::string>& args) {
  for (const char* name : {"DateTime", "Loan", "Conversion", "Trigonometric"})
    for (const auto& a : args)
      if (a.size() > 1 && (a[0] == '-' || a[0] == '/') && SameText(a.substr(1), name)) return name;
  return {};
}

std::string InstanceCommand(const std::vector<std::string>& args, std::string& error) {
  std::string command;
  for (const std::string& a : args) {
    std::string c;
    if (a == "--toggle") {
      c = "toggle";
    } else if (a == "--type-value") {
      c = "type-value";
    } else if (a.rfind("--show=", 0) == 0) {
      c = "show " + a.substr(7);
      if (!IsInstanceRequest(c)) {
        error = "unknown window: " + a + " (history, loan, datetime, hex, conversion or triangle)";
        return {};
      }
    } else {
      continue;
    }
    if (!command.empty()) {
      error = "one command at a time: " + a;
      return {};
    }
    command = c;
  }
  return command;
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
