// What the engine's threads need of the operating system: starting a thread, a number for
// every thread, thread priorities and sleeping. Locks stay the standard library's.
//
// Thread ids are never 0 and stay unique among the running threads of the process. Priorities
// use the engine's levels 0 (idle) to 6 (time critical), 3 being normal; a level the system
// refuses (raising a priority usually needs privileges) leaves the thread as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// A thread started by the system; it must be joined before it is destroyed.
class tSystemThread {
 public:
  virtual ~tSystemThread() = default;
  virtual bool mJoinable() const = 0;
  // Waits for the thread's body to return.
  virtual void mJoin() = 0;
};

class tThreadSystem {
 public:
  virtual ~tThreadSystem() = default;
  virtual uint32_t mCurrentThreadId() = 0;
  // False when the system refused or the level is outside 0 to 6.
  virtual bool mSetThreadPriority(uint32_t threadId, int32_t level) = 0;
  // Runs `body` on a new thread; throws std::system_error when the system cannot start one.
  virtual std::unique_ptr<tSystemThread> mStartThread(std::function<void()> body) = 0;
  // The same for a thread nobody joins: it ends when its body returns.
  virtual void mStartDetachedThread(std::function<void()> body) = 0;
  // Puts the calling thread to sleep for at least `ms` milliseconds (nothing for 0 or less).
  virtual void mSleep(int32_t ms) = 0;
};

tThreadSystem& gThreadSystem();
