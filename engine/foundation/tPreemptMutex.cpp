/*
 * Builds a re-entrant timed lock from a plain mutex and a condition variable. The guard is held
 * just while owner and depth are read or changed, and a thread that must wait gives it up inside
 * the condition, so the owner can still get in to unlock. Named mutexes are shared through a table
 * of weak references, so the table itself keeps none of them alive.
 */
#include "engine/foundation/tPreemptMutex.h"

#include <chrono>
#include <map>

#include "platform/tThreadSystem.h"

void tPreemptMutex::mLock() { mTryLock(-1); }

bool tPreemptMutex::mTryLock(int32_t ms) {
  const uint32_t me = gThreadSystem().mCurrentThreadId();
  std::unique_lock<std::mutex> hold(fGuard);
  // Nested locks return before any wait: after three locks fDepth is 3, and fOwner becomes 0 at
  // the third unlock.
  if (fOwner == me) {
    ++fDepth;
    return true;
  }
  const auto isFree = [this] { return fOwner == 0; };
  if (ms < 0) {
    fReleased.wait(hold, isFree);
  } else if (!fReleased.wait_for(hold, std::chrono::milliseconds(ms), isFree)) {
    return false;
  }
  fOwner = me;
  fDepth = 1;
  return true;
}

bool tPreemptMutex::mUnlock() {
  const uint32_t me = gThreadSystem().mCurrentThreadId();
  std::lock_guard<std::mutex> hold(fGuard);
  if (fOwner != me) return false;
  if (--fDepth == 0) {
    fOwner = 0;
    fReleased.notify_one();
  }
  return true;
}

bool tPreemptMutex::mIsOwnedByCaller() {
  const uint32_t me = gThreadSystem().mCurrentThreadId();
  std::lock_guard<std::mutex> hold(fGuard);
  return fOwner == me;
}

std::shared_ptr<tPreemptMutex> gOpenNamedMutex(const std::string& name) {
  if (name.empty()) return std::make_shared<tPreemptMutex>();
  static std::mutex sTableGuard;
  static std::map<std::string, std::weak_ptr<tPreemptMutex>> sTable;
  std::lock_guard<std::mutex> hold(sTableGuard);
  for (auto it = sTable.begin(); it != sTable.end();) {
    if (it->second.expired()) {
      it = sTable.erase(it);
    } else {
      ++it;
    }
  }
  std::weak_ptr<tPreemptMutex>& slot = sTable[name];
  std::shared_ptr<tPreemptMutex> mutex = slot.lock();
  if (!mutex) {
    mutex = std::make_shared<tPreemptMutex>();
    slot = mutex;
  }
  return mutex;
}
