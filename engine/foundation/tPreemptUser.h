// Users of the thread part: a lock that many threads enter together (shared) and that one thread
// can take alone (hard lock), for data a worker shares with the main thread.
//
// tPreemptUserClass is the system-free form, a count for one thread. twPreemptUserClass gives
// every entering thread a private mutex, which it holds while it is inside; a hard lock takes
// the master mutex, so nobody new gets in, and then every private mutex, so it waits until each
// thread inside has left. Entering is re-entrant: the same thread enters again and leaves as
// often. Callers outside the thread part hold a tPreemptUser handle, checked against the part's
// registry on every use; an unknown user makes every operation do nothing and answer false.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/tPreemptSemaphore.h"
#include "engine/foundation/tString.h"

class tPreemptThreadPart;

class tPreemptUserClass {
 public:
  tPreemptUserClass() = default;
  tPreemptUserClass(const tPreemptUserClass&) = delete;
  tPreemptUserClass& operator=(const tPreemptUserClass&) = delete;
  virtual ~tPreemptUserClass() = default;

  virtual bool mEnter() {
    ++fCount;
    return true;
  }
  virtual void mLeave() { --fCount; }
  virtual void mLock();
  virtual void mUnlock() { mLeave(); }
  virtual bool mTryLock(int32_t ms);

 protected:
  int32_t fCount = 0;
};

class twPreemptUserClass : public tPreemptUserClass {
 public:
  // `part` names the threads in the private mutexes' names; it may be null.
  twPreemptUserClass(tPreemptThreadPart* part, const tString& name);
  ~twPreemptUserClass() override;

  bool mEnter() override;
  void mLeave() override;
  void mLock() override;
  void mUnlock() override;
  bool mTryLock(int32_t ms) override;

 private:
  struct tSemaphoreThreadPair {
    std::unique_ptr<twPreemptSemaphoreClass> fSemaphore;
    uint32_t fThreadId = 0;
  };

  tSemaphoreThreadPair* mFindPair(uint32_t threadId);

  tPreemptThreadPart* fPart;
  std::vector<std::unique_ptr<tSemaphoreThreadPair>> fPairs;  // grows under fMaster and fLocal
  std::unique_ptr<twPreemptSemaphoreClass> fMaster;
  std::unique_ptr<twPreemptSemaphoreClass> fLocal;
  tString fName;
  bool fCreating = false;
};

class tPreemptUser {
 public:
  tPreemptUser() = default;
  tPreemptUser(tPreemptThreadPart* part, tPreemptUserClass* object) : fPart(part), fObject(object) {}
  virtual ~tPreemptUser() = default;
  tPreemptUser(const tPreemptUser&) = default;
  tPreemptUser& operator=(const tPreemptUser&) = default;

  virtual bool mIsValid() const;
  virtual bool mEnter();
  virtual bool mLeave();
  virtual bool mLock();
  virtual bool mUnlock();
  virtual bool mTryLock(int32_t ms);

  tPreemptUserClass* mGetObject() const { return fObject; }

 private:
  tPreemptThreadPart* fPart = nullptr;
  tPreemptUserClass* fObject = nullptr;
};
