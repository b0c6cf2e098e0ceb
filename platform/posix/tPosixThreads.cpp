#include <sys/resource.h>
#include <unistd.h>

#include "platform/tThreadSystem.h"

namespace {

// The engine's priority levels as nice values: Linux schedules each thread (a task of its own
// id) by its own nice value.
constexpr int kNiceForLevel[7] = {19, 10, 5, 0, -5, -10, -20};

class tPosixThreads : public tThreadSystem {
 public:
  uint32_t mCurrentThreadId() override { return static_cast<uint32_t>(gettid()); }
  bool mSetThreadPriority(uint32_t threadId, int32_t level) override {
    if (level < 0 || level > 6 || threadId == 0) return false;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), kNiceForLevel[level]) == 0;
  }
};

}  // namespace

tThreadSystem& gThreadSystem() {
  static tPosixThreads sThreads;
  return sThreads;
}
