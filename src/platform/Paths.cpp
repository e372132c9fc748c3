#include "Paths.h"

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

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

std::string DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/tmp";
  }
  return std::string(home) + "/.local/share";
}

std::string HistoryFilePath(const std::string& exePath) {
  if (IsInstalledPath(exePath)) return DataHome() + "/Kobarin/history.txt";
  const auto slash = exePath.rfind('/');
  return (slash == std::string::npos ? std::string(".") : exePath.substr(0, slash)) +
         "/kobarin-history.txt";
}

std::unique_ptr<IniStore> OpenSettingsStore(const std::string& exePath) {
  const bool installed = IsInstalledPath(exePath);
  std::string path;
  if (installed) {
    path = ConfigHome() + "/Kobarin/kobarin.ini";
  } else {
    auto slash = exePath.rfind('/');
    path =
        (slash == std::string::npos ? std::string(".") : exePath.substr(0, slash)) + "/kobarin.ini";
  }
  // What a save killed halfway left is cleared away at the next start.
  RemoveSaveLeftovers(path);
  return std::make_unique<IniStore>(path, installed);
}

std::string ResourceDirFor(const std::string& exePath, const std::string& name) {
  namespace fs = std::filesystem;
  if (name.empty() || !fs::path(exePath).is_absolute()) return {};
  std::error_code ec;
  const fs::path exeDir = fs::path(exePath).parent_path();
  auto isDir = [&ec](const fs::path& p) { return fs::is_directory(p, ec); };

  fs::path installed = exeDir.parent_path() / "share" / "kobarin" / name;
  if (isDir(installed)) return installed.lexically_normal().string();
  // The build tree keeps the executables a few folders below its resources folder.
  fs::path dir = exeDir;
  for (int up = 0; up <= 3 && !dir.empty(); ++up) {
    fs::path candidate = dir / "resources" / name;
    if (isDir(candidate)) return candidate.lexically_normal().string();
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return {};
}

std::string ResourceDir(const std::string& name) {
  return ResourceDirFor(ExecutablePath(), name);
}

}  // namespace kobarin
