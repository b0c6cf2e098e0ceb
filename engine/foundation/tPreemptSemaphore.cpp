/*
 * Implements the semaphore twice, as a flag and as a shared named mutex, and puts a checked handle
 * in front of both. A handle call first asks the part whether the object is still registered, then
 * goes through the virtual method, so the caller need not know which form it holds.
 */
#include "engine/foundation/tPreemptSemaphore.h"

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tPreemptThreadPart.h"

void tPreemptSemaphoreClass::mLock() {
  // The flag cannot wait: a second lock would never return, and nothing may rely on one.
  J8_ASSERT(!fLocked, "the semaphore is not held already");
  fLocked = true;
}

bool tPreemptSemaphoreClass::mTryLock(int32_t) {
  if (fLocked) return false;
  fLocked = true;
  return true;
}

// Tests by taking and giving back at once. For the mutex form the owner gets true as well, since
// its nested lock succeeds, and the depth ends where it began.
bool tPreemptSemaphoreClass::mIsFree() {
  if (!mTryLock(0)) return false;
  mUnlock();
  return true;
}

// Two objects made with the same non-empty name hold the same mutex and so exclude each other's
// threads.
twPreemptSemaphoreClass::twPreemptSemaphoreClass(const tString& name)
    : tPreemptSemaphoreClass(name), fHandle(gOpenNamedMutex(name.mToUTF8())) {}

void twPreemptSemaphoreClass::mLock() {
  if (fHandle) {
    fHandle->mLock();
  } else {
    tPreemptSemaphoreClass::mLock();
  }
}

void twPreemptSemaphoreClass::mUnlock() {
  if (fHandle) {
    fHandle->mUnlock();
  } else {
    tPreemptSemaphoreClass::mUnlock();
  }
}

bool twPreemptSemaphoreClass::mTryLock(int32_t ms) {
  return fHandle ? fHandle->mTryLock(ms) : tPreemptSemaphoreClass::mTryLock(ms);
}

bool tPreemptSemaphore::mIsValid() const { return fPart != nullptr && fPart->mIsSemaphoreValid(*this); }

bool tPreemptSemaphore::mLockChecked() { return mIsValid() && fObject->mLockChecked(); }

void tPreemptSemaphore::mUnlockChecked() {
  if (mIsValid()) fObject->mUnlockChecked();
}

bool tPreemptSemaphore::mLock() {
  if (!mIsValid()) return false;
  fObject->mLock();
  return true;
}

bool tPreemptSemaphore::mUnlock() {
  if (!mIsValid()) return false;
  fObject->mUnlock();
  return true;
}

bool tPreemptSemaphore::mTryLock(int32_t ms) { return mIsValid() && fObject->mTryLock(ms); }

bool tPreemptSemaphore::mIsFree() { return mIsValid() && fObject->mIsFree(); }

tPreemptMutex* tPreemptSemaphore::mGetHandle() { return mIsValid() ? fObject->mGetHandle() : nullptr; }
