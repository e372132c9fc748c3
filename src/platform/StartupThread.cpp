#include "StartupThread.h"

namespace kobarin {

StartupThread::StartupThread(std::vector<std::function<void()>> steps) {
  thread_ = std::thread([steps = std::move(steps)] {
    for (const auto& step : steps)
      if (step) step();
  });
}

}  // namespace kobarin
