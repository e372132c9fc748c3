// Stands in for a restarted instance.
//   ready FILE ARG...  writes its arguments and the hand-over socket to FILE, then reports
//   silent             never reports
//   locale             prints the default language override
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DesktopServices.h"
#include "IniStore.h"

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "ready" && argc > 2) {
    std::string text;
    for (int i = 3; i < argc; ++i) text += std::string(argv[i]) + "\n";
    const char* socket = std::getenv("KOBARIN_READY_SOCKET");
    text += std::string("socket=") + (socket ? socket : "");
    if (!kobarin::WriteFileAtomic(argv[2], text)) return 1;
    kobarin::ReportReadyToParent();
    return 0;
  }
  if (mode == "silent") {
    // Holds no output channel open for whoever waits on them.
    close(1);
    close(2);
    sleep(5);
    return 0;
  }
  if (mode == "locale") {
    std::printf("%s", kobarin::DefaultLocaleOverride().c_str());
    return 0;
  }
  return 2;
}
