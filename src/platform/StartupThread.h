// Work of the start done on a thread of its own while the window's thread goes on.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace kobarin {

// Runs `steps` in order on a thread of its own. Wait() before using what they prepare;
// destroying waits too.
class StartupThread {
 public:
  explicit StartupThread(std::vector<std::function<void()>> steps);
  ~StartupThread() { Wait(); }
  StartupThread(const StartupThread&) = delete;
  StartupThread& operator=(const StartupThread&) = delete;
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace kobarin
