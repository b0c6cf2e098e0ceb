// A gate one thread opens and others wait at: lets a test hold a worker at a known point.
#pragma once

#include <condition_variable>
#include <mutex>

class tGate {
 public:
  void mOpen() {
    std::lock_guard<std::mutex> hold(fGuard);
    fOpen = true;
    fChanged.notify_all();
  }
  void mWait() {
    std::unique_lock<std::mutex> hold(fGuard);
    fChanged.wait(hold, [this] { return fOpen; });
  }

 private:
  std::mutex fGuard;
  std::condition_variable fChanged;
  bool fOpen = false;
};
