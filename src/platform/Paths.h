// Where the program lies and where its settings live.
#pragma once

#include <memory>
#include <string>

namespace kobarin {

class IniStore;

// Full path of the running executable ("" when it cannot be found).
std::string ExecutablePath();
std::string ExecutableDir();
// $XDG_CONFIG_HOME, or ~/.config.
std::string ConfigHome();
// $XDG_DATA_HOME, or ~/.local/share.
std::string DataHome();
// Where the history is kept between runs: $XDG_DATA_HOME/Kobarin/history.txt for an
// installed program, kobarin-history.txt beside the program's kobarin.ini otherwise.
std::string HistoryFilePath(const std::string& exePath);
// True when `exePath` lies under an install prefix (/usr, /usr/local, /opt or the
// configured prefix): settings then go to the per-user config folder.
bool IsInstalledPath(const std::string& exePath);
// The settings store for an executable: $XDG_CONFIG_HOME/Kobarin/kobarin.ini written
// through at once when installed, else kobarin.ini beside the executable, held in
// memory until UpdateFile. What a save killed halfway left beside it is removed.
std::unique_ptr<IniStore> OpenSettingsStore(const std::string& exePath);

// The folder of the shipped resources called `name` ("help", "skins", "translations"):
// <prefix>/share/kobarin/<name> for a program installed in <prefix>/bin, else
// resources/<name> in the executable's folder or in one of the three folders above it
// (a program run from the build tree). "" when there is none.
std::string ResourceDir(const std::string& name);
// The same for the executable `exePath`.
std::string ResourceDirFor(const std::string& exePath, const std::string& name);

}  // namespace kobarin
