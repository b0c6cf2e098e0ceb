// The recursive timed mutex behind the engine's semaphores, and the process-wide table that
// gives every mutex name one mutex.
//
// A mutex belongs to one thread at a time and counts that thread's nested locks. Only the owner
// can unlock it (anyone else's unlock is refused, never undefined), and it may be destroyed
// while a thread still owns it, which a thread that ended inside a lock leaves behind. Names
// are shared the way system-wide mutex names are: opening a name that is open already gives the
// same mutex; an empty name gives a mutex of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class tPreemptMutex {
 public:
  void mLock();
  // Waits up to `ms` milliseconds (a negative limit waits without one); false on time-out.
  bool mTryLock(int32_t ms);
  // False, changing nothing, when the calling thread does not own the mutex.
  bool mUnlock();
  bool mIsOwnedByCaller();

 private:
  std::mutex fGuard;
  std::condition_variable fReleased;
  uint32_t fOwner = 0;  // thread id; 0 when free
  int32_t fDepth = 0;
};

std::shared_ptr<tPreemptMutex> gOpenNamedMutex(const std::string& name);
