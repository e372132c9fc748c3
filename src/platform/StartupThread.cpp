#include "StartupThread.h"

namespace kobarin {

StartupThread::StartupThread(std::vector<Step> steps) {
  thread_ = std::thread([this, steps = std::move(steps)] {
    for (const auto& step : steps)
      if (step) step(stop_);
  });
}

}  // namespace kobarin
