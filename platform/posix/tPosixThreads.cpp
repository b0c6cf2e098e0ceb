#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/tThreadSystem.h"

namespace {

// The engine's priority levels as nice values: Linux schedules each thread (a task of its own
// id) by its own nice value.
constexpr int kNiceForLevel[7] = {19, 10, 5, 0, -5, -10, -20};

class tStdThread : public tSystemThread {
 public:
  explicit tStdThread(std::function<void()> body) : fThread(std::move(body)) {}
  ~tStdThread() override {
    if (fThread.joinable()) fThread.join();
  }
  bool mJoinable() const override { return fThread.joinable(); }
  void mJoin() override { fThread.join(); }

 private:
  std::thread fThread;
};

class tPosixThreads : public tThreadSystem {
 public:
  uint32_t mCurrentThreadId() override { return static_cast<uint32_t>(gettid()); }
  bool mSetThreadPriority(uint32_t threadId, int32_t level) override {
    if (level < 0 || level > 6 || threadId == 0) return false;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), kNiceForLevel[level]) == 0;
  }
  std::unique_ptr<tSystemThread> mStartThread(std::function<void()> body) override {
    return std::make_unique<tStdThread>(std::move(body));
  }
  void mStartDetachedThread(std::function<void()> body) override { std::thread(std::move(body)).detach(); }
  void mSleep(int32_t ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

}  // namespace

tThreadSystem& gThreadSystem() {
  // Never destroyed: workers may still sleep or be joined while static objects are destroyed.
  static tPosixThreads* sThreads = new tPosixThreads;
  return *sThreads;
}
