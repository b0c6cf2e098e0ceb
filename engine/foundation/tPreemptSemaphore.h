// Semaphores of the thread part: named mutexes, owned by one thread at a time and re-entrant for
// their owner.
//
// tPreemptSemaphoreClass is the system-free form, a plain flag for one thread;
// twPreemptSemaphoreClass holds a mutex opened by its name. Callers outside the thread part hold
// a tPreemptSemaphore handle, which asks the part on every use whether its semaphore still
// exists; an unknown or deleted semaphore makes every operation do nothing and answer false.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/tPreemptMutex.h"
#include "engine/foundation/tString.h"

class tPreemptThreadPart;

class tPreemptSemaphoreClass {
 public:
  explicit tPreemptSemaphoreClass(const tString& name) : fName(name) {}
  tPreemptSemaphoreClass(const tPreemptSemaphoreClass&) = delete;
  tPreemptSemaphoreClass& operator=(const tPreemptSemaphoreClass&) = delete;
  virtual ~tPreemptSemaphoreClass() = default;

  virtual void mLock();
  virtual void mUnlock() { fLocked = false; }
  virtual bool mTryLock(int32_t ms);
  virtual bool mIsFree();
  virtual tPreemptMutex* mGetHandle() { return nullptr; }
  virtual bool mLockChecked() {
    mLock();
    return true;
  }
  virtual void mUnlockChecked() { mUnlock(); }

  const tString& mGetName() const { return fName; }

 protected:
  bool fLocked = false;
  tString fName;
};

class twPreemptSemaphoreClass : public tPreemptSemaphoreClass {
 public:
  explicit twPreemptSemaphoreClass(const tString& name);

  void mLock() override;
  void mUnlock() override;
  bool mTryLock(int32_t ms) override;
  tPreemptMutex* mGetHandle() override { return fHandle.get(); }

 private:
  std::shared_ptr<tPreemptMutex> fHandle;
};

class tPreemptSemaphore {
 public:
  tPreemptSemaphore() = default;
  tPreemptSemaphore(tPreemptThreadPart* part, tPreemptSemaphoreClass* object) : fPart(part), fObject(object) {}
  virtual ~tPreemptSemaphore() = default;
  tPreemptSemaphore(const tPreemptSemaphore&) = default;
  tPreemptSemaphore& operator=(const tPreemptSemaphore&) = default;

  virtual bool mIsValid() const;
  virtual bool mLockChecked();
  virtual void mUnlockChecked();
  virtual bool mLock();
  virtual bool mUnlock();
  virtual bool mTryLock(int32_t ms);
  virtual bool mIsFree();
  virtual tPreemptMutex* mGetHandle();

  tPreemptSemaphoreClass* mGetObject() const { return fObject; }

 private:
  tPreemptThreadPart* fPart = nullptr;
  tPreemptSemaphoreClass* fObject = nullptr;
};
