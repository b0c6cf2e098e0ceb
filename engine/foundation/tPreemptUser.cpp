/*
 * Lets many threads be inside at once, or one thread alone, by giving every entering thread a
 * private mutex. Entering locks the caller's own mutex, and a hard lock collects all of them.
 * fMaster is the gate that a hard lock keeps shut, and fLocal guards the list of pairs.
 */
#include "engine/foundation/tPreemptUser.h"

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tPreemptThreadPart.h"
#include "platform/tThreadSystem.h"

void tPreemptUserClass::mLock() {
  // The count cannot wait: a hard lock while others are inside would never return.
  J8_ASSERT(fCount == 0, "no user is inside at a hard lock");
  fCount = 1;
}

bool tPreemptUserClass::mTryLock(int32_t) {
  if (fCount != 0) return false;
  fCount = 1;
  return true;
}

twPreemptUserClass::twPreemptUserClass(tPreemptThreadPart* part, const tString& name)
    : fPart(part),
      fMaster(std::make_unique<twPreemptSemaphoreClass>(name + "MASTER")),
      fLocal(std::make_unique<twPreemptSemaphoreClass>(name + "LOCAL")),
      fName(name) {}

twPreemptUserClass::~twPreemptUserClass() {
  // The unlocks that follow are refused unless the deleting thread owns the mutex, so they release
  // just what it left held.
  fPairs.clear();
  fMaster->mUnlock();
  fLocal->mUnlock();
}

twPreemptUserClass::tSemaphoreThreadPair* twPreemptUserClass::mFindPair(uint32_t threadId) {
  for (const std::unique_ptr<tSemaphoreThreadPair>& pair : fPairs)
    if (pair->fThreadId == threadId) return pair.get();
  return nullptr;
}

bool twPreemptUserClass::mEnter() {
  const uint32_t me = gThreadSystem().mCurrentThreadId();
  fMaster->mLock();
  fLocal->mLock();
  bool entered = true;
  if (tSemaphoreThreadPair* pair = mFindPair(me)) {
    // A pair stays in the list after its thread leaves and is used again here. Entries nest: two
    // need two leaves.
    pair->fSemaphore->mLock();
  } else if (fCreating) {
    entered = false;
  } else {
    fCreating = true;
    tString name = fName + ":";
    name += fPart != nullptr ? fPart->mGetThreadName(me) : tString("Unknown Thread?");
    name.mAppendNumber64(me, 0);
    auto made = std::make_unique<tSemaphoreThreadPair>();
    made->fSemaphore = std::make_unique<twPreemptSemaphoreClass>(name);
    made->fThreadId = me;
    made->fSemaphore->mLock();
    fPairs.push_back(std::move(made));
    fCreating = false;
  }
  fLocal->mUnlock();
  fMaster->mUnlock();
  return entered;
}

void twPreemptUserClass::mLeave() {
  const uint32_t me = gThreadSystem().mCurrentThreadId();
  // Takes fLocal but not fMaster: a hard lock holds fMaster while it waits for this very thread to
  // leave, so asking for it would block both.
  fLocal->mLock();
  if (tSemaphoreThreadPair* pair = mFindPair(me)) pair->fSemaphore->mUnlock();
  fLocal->mUnlock();
}

void twPreemptUserClass::mLock() {
  fMaster->mLock();  // held until mUnlock: nobody new enters
  fLocal->mLock();
  std::vector<twPreemptSemaphoreClass*> waiting;
  for (const std::unique_ptr<tSemaphoreThreadPair>& pair : fPairs) waiting.push_back(pair->fSemaphore.get());
  // Released before the waiting starts, since mLeave needs it. The collected pointers stay good
  // because adding a pair needs fMaster.
  fLocal->mUnlock();
  // Every private mutex in turn: the hard lock needs all of them, so the order does not matter.
  for (twPreemptSemaphoreClass* semaphore : waiting)
    while (!semaphore->mTryLock(1000)) {}
}

void twPreemptUserClass::mUnlock() {
  // A thread that had entered before its hard lock holds its own mutex at depth 2; this brings it
  // back to 1, so it is still inside.
  for (const std::unique_ptr<tSemaphoreThreadPair>& pair : fPairs) pair->fSemaphore->mUnlock();
  fMaster->mUnlock();
}

bool twPreemptUserClass::mTryLock(int32_t ms) {
  // The limit applies to each of the two mutexes in turn, so 100 ms can become nearly 200; the
  // private ones are tried without waiting.
  if (!fMaster->mTryLock(ms)) return false;
  if (!fLocal->mTryLock(ms)) {
    fMaster->mUnlock();
    return false;
  }
  for (size_t i = 0; i < fPairs.size(); ++i) {
    if (!fPairs[i]->fSemaphore->mTryLock(0)) {
      // Undoes the part already taken: a failure at index 2 releases 0 and 1.
      for (size_t k = 0; k < i; ++k) fPairs[k]->fSemaphore->mUnlock();
      fLocal->mUnlock();
      fMaster->mUnlock();
      return false;
    }
  }
  // On success fMaster stays locked until mUnlock, as after mLock.
  fLocal->mUnlock();
  return true;
}

bool tPreemptUser::mIsValid() const { return fPart != nullptr && fPart->mIsUserValid(*this); }

bool tPreemptUser::mEnter() { return mIsValid() && fObject->mEnter(); }

bool tPreemptUser::mLeave() {
  if (!mIsValid()) return false;
  fObject->mLeave();
  return true;
}

bool tPreemptUser::mLock() {
  if (!mIsValid()) return false;
  fObject->mLock();
  return true;
}

bool tPreemptUser::mUnlock() {
  if (!mIsValid()) return false;
  fObject->mUnlock();
  return true;
}

bool tPreemptUser::mTryLock(int32_t ms) { return mIsValid() && fObject->mTryLock(ms); }
