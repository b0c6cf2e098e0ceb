// Worker threads of the thread part.
//
// A thread runs its tPreemptThreadCallback step by step on a thread of its own until a step
// answers false or the thread is asked to stop; then it takes itself out of the part's registry
// and frees itself. Between steps it leaves and re-enters the part's critical section, so a
// main thread that takes that section waits only for the step in progress. Nothing ever ends a
// thread by force: a stop request is a flag and a call of mStopRequested, and a worker that
// does not come back stays alive, registered or detached, never freed under its own feet.
// Callers hold a tPreemptThread handle; each of its operations checks the thread against the
// part's registry and acts under the same hold of the registry's lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/foundation/tPreemptSemaphore.h"
#include "engine/foundation/tString.h"

class twPreemptThreadPart;

// The work of a thread. mStep runs on the worker; mStopRequested on the thread that asks for
// the stop, possibly while a step is running.
class tPreemptThreadCallback {
 public:
  virtual ~tPreemptThreadCallback() = default;
  virtual void mBegin() {}
  virtual void mEnd() {}
  virtual bool mStep() { return true; }  // true: go on
  virtual void mStopRequested() {}
  virtual bool mFailed() { return false; }
};

class tPreemptThreadClass {
 public:
  tPreemptThreadClass(tPreemptThreadCallback* callback, const tString& name) : fCallback(callback), fName(name) {}
  tPreemptThreadClass(const tPreemptThreadClass&) = delete;
  tPreemptThreadClass& operator=(const tPreemptThreadClass&) = delete;
  virtual ~tPreemptThreadClass() = default;

  virtual bool mLockObject() { return fObjectLock.mLock(); }
  virtual bool mUnlockObject() { return fObjectLock.mUnlock(); }
  virtual int32_t mGetPriority() { return fPriority; }
  virtual void mSetPriority(int32_t priority) = 0;
  virtual void mKill(int32_t ms) = 0;
  virtual void mSetSleep(int32_t ms) = 0;
  virtual tPreemptThreadCallback* mGetCallback() { return fCallback; }

  const tString& mGetName() const { return fName; }

 protected:
  tPreemptThreadCallback* fCallback;
  std::atomic<int32_t> fPriority{3};
  tPreemptSemaphore fObjectLock;
  tString fName;
  tPreemptSemaphore fKillLock;  // held by the worker while it runs
};

class twPreemptThreadClass : public tPreemptThreadClass {
 public:
  // Makes the two semaphores through `part`; the system thread is started by mLaunch.
  twPreemptThreadClass(twPreemptThreadPart* part, tPreemptThreadCallback* callback, const tString& name);
  ~twPreemptThreadClass() override;

  void mSetPriority(int32_t priority) override;
  // Asks the worker to stop; with `ms` not 0, waits up to ms for it to leave its loop.
  void mKill(int32_t ms) override;
  void mSetSleep(int32_t ms) override { fSleepOnce = ms; }
  virtual void mRun();
  std::atomic<bool>* mGetRunningFlag() { return &fRunning; }

  void mLaunch();  // starts the system thread on gPreemptThreadMain
  uint32_t mGetThreadId() const { return fThreadId; }

 private:
  friend void gPreemptThreadMain(twPreemptThreadClass* thread);

  twPreemptThreadPart* fPart;
  std::atomic<bool> fRunning{true};
  std::atomic<int32_t> fSleepOnce{0};
  bool fWrapped = false;
  std::atomic<uint32_t> fThreadId{0};  // set by the worker itself
};

// The worker's entry: runs the thread, reports a failure to the debug output and the callback,
// then hands the object back to the part, which frees it.
void gPreemptThreadMain(twPreemptThreadClass* thread);

class tPreemptThreadPart;

class tPreemptThread {
 public:
  tPreemptThread() = default;
  tPreemptThread(tPreemptThreadPart* part, tPreemptThreadClass* object) : fPart(part), fObject(object) {}

  bool mIsValid() const;
  int32_t mGetPriority() const;  // 7 for an unknown thread
  bool mSetPriority(int32_t priority);
  bool mKill(int32_t ms);
  bool mSetSleep(int32_t ms);
  tPreemptThreadCallback* mGetCallback() const;

  tPreemptThreadClass* mGetObject() const { return fObject; }

 private:
  tPreemptThreadPart* fPart = nullptr;
  tPreemptThreadClass* fObject = nullptr;
};
