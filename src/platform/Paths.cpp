#include "Paths.h"

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "IniStore.h"

#ifndef KOBARIN_INSTALL_PREFIX
#define KOBARIN_INSTALL_PREFIX "/usr/local"
#endif

namespace kobarin {

std::string ExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string ExecutableDir() {
  std::string p = ExecutablePath();
  auto slash = p.rfind('/');
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/tmp";
  }
  return std::string(home) + "/.config";
}

bool IsInstalledPath(const std::string& exePath) {
  for (std::string prefix : {"/usr", "/usr/local", "/opt", KOBARIN_INSTALL_PREFIX}) {
    if (prefix.empty()) continue;
    if (prefix.back() != '/') prefix += '/';
    if (exePath.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

std::unique_ptr<IniStore> OpenSettingsStore(const std::string& exePath) {
  if (IsInstalledPath(exePath))
    return std::make_unique<IniStore>(ConfigHome() + "/Kobarin/kobarin.ini", true);
  auto slash = exePath.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : exePath.substr(0, slash);
  return std::make_unique<IniStore>(dir + "/kobarin.ini", false);
}

}  // namespace kobarin
