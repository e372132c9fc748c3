// Work of the start done on a thread of its own while the window's thread goes on.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace kobarin {

// Runs `steps` in order on a thread of its own. Each step is given a flag that turns true
// once the window's thread needs the thread no longer: a step that only gets ahead of the
// window's work (warming memory) ends there; one whose result is used (the font lookups)
// runs to its end. Finish() before using what they prepare; destroying finishes too.
class StartupThread {
 public:
  using Step = std::function<void(const std::atomic<bool>& stop)>;
  explicit StartupThread(std::vector<Step> steps);
  ~StartupThread() { Finish(); }
  StartupThread(const StartupThread&) = delete;
  StartupThread& operator=(const StartupThread&) = delete;
  void Finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kobarin
