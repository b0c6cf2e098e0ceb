// The thread part: the engine's service for worker threads and for the locks that guard what a
// worker shares with the main thread.
//
// The part creates and registers semaphores, users and threads; the handles callers hold are
// checked against these registries on every use, so after mStop (or before mStart) every handle
// does nothing. Each registry has its control object: the users' and the semaphores' are users
// (entered shared for lookups, hard-locked to insert or remove), the threads' is a semaphore.
// Lock order: a user's master before its local mutex, before the threads' control, before the
// semaphores' control.
//
// Stopping never ends a thread by force. mStopAllThreads asks every worker to stop and waits up
// to the stop limit (5 seconds unless the constructor is given another) for them to finish;
// a worker still running then is detached: it leaves the registry, keeps its object, and the
// part keeps its control objects alive for it, so a late worker never touches freed memory.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "engine/foundation/tPart.h"
#include "engine/foundation/tPreemptSemaphore.h"
#include "engine/foundation/tPreemptThread.h"
#include "engine/foundation/tPreemptUser.h"
#include "engine/foundation/tString.h"

class tPreemptThreadPart : public tPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override { fStarted = true; }
  void mStop() override;

  virtual bool mIsSemaphoreValid(const tPreemptSemaphore& semaphore);
  virtual bool mIsThreadValid(const tPreemptThread& thread);
  virtual bool mIsUserValid(const tPreemptUser& user);
  // Runs `action` on a registered thread, under the same hold of the registry's lock as the
  // check; false, without running it, for an unknown thread.
  virtual bool mWithThread(tPreemptThreadClass* thread, const std::function<void(tPreemptThreadClass&)>& action);
  virtual bool mSupportsThreads() = 0;
  virtual tPreemptThread mNewThread(const tString& name, tPreemptThreadCallback* callback) = 0;
  virtual void mKillThread(tPreemptThread thread, int32_t ms) = 0;
  virtual tPreemptSemaphore mNewSemaphore(const tString& name) = 0;
  virtual void mDeleteSemaphore(tPreemptSemaphore semaphore) = 0;
  virtual tPreemptUser mNewUser(const tString& name) = 0;
  virtual void mDeleteUser(tPreemptUser user) = 0;
  virtual int32_t mGetThreadCount();
  virtual void mSetCurrentThreadPriority(int32_t priority) = 0;
  virtual void mSleepMicroseconds(double microseconds) { mSleep(static_cast<int32_t>(microseconds * 0.001)); }
  virtual void mSleep(int32_t ms) = 0;
  virtual void mEnterCriticalSection() = 0;
  virtual void mLeaveCriticalSection() = 0;
  virtual void mYieldCriticalSection() = 0;
  virtual void mStopAllThreads() = 0;
  virtual tString mGetThreadName(uint32_t threadId) = 0;

  bool mIsStarted() const { return fStarted; }

 protected:
  std::set<tPreemptUserClass*> fUsers;
  std::set<tPreemptThreadClass*> fThreads;
  std::set<tPreemptSemaphoreClass*> fSemaphores;
  std::atomic<bool> fStarted{false};
  tPreemptUser fCriticalSection;
};

class twPreemptThreadPart : public tPreemptThreadPart {
 public:
  explicit twPreemptThreadPart(int32_t stopLimitMilliseconds = 5000);
  ~twPreemptThreadPart() override;

  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override;
  void mStart() override;
  void mStop() override;

  bool mIsSemaphoreValid(const tPreemptSemaphore& semaphore) override;
  bool mIsThreadValid(const tPreemptThread& thread) override;
  bool mIsUserValid(const tPreemptUser& user) override;
  bool mWithThread(tPreemptThreadClass* thread, const std::function<void(tPreemptThreadClass&)>& action) override;
  bool mSupportsThreads() override { return true; }
  tPreemptThread mNewThread(const tString& name, tPreemptThreadCallback* callback) override;
  void mKillThread(tPreemptThread thread, int32_t ms) override { thread.mKill(ms); }
  tPreemptSemaphore mNewSemaphore(const tString& name) override;
  void mDeleteSemaphore(tPreemptSemaphore semaphore) override;
  tPreemptUser mNewUser(const tString& name) override;
  void mDeleteUser(tPreemptUser user) override;
  int32_t mGetThreadCount() override;
  void mSetCurrentThreadPriority(int32_t priority) override;
  void mSleep(int32_t ms) override;
  void mEnterCriticalSection() override { fCriticalSection.mLock(); }
  void mLeaveCriticalSection() override { fCriticalSection.mUnlock(); }
  void mYieldCriticalSection() override;
  void mStopAllThreads() override;
  tString mGetThreadName(uint32_t threadId) override;

  // Called by a worker as it ends: frees its object when the part still knows it.
  virtual void mThreadFinished(twPreemptThreadClass* thread);
  // Workers that outlived a stop and are still running.
  int32_t mGetDetachedCount();
  // The calling worker leaves the critical section for good, as it ends.
  void mLeaveCriticalSectionForGood() { fCriticalSection.mLeave(); }

 private:
  // The number of registered threads, kept beside a condition so that a stop can wait for it.
  void mCountThreads();

  std::atomic<uint32_t> fMainThreadId{0};
  std::unique_ptr<twPreemptUserClass> fUserControl;
  std::unique_ptr<twPreemptSemaphoreClass> fThreadControl;
  std::unique_ptr<twPreemptUserClass> fSemaphoreControl;
  std::set<tPreemptThreadClass*> fDetached;  // under fThreadControl
  int32_t fStopLimitMilliseconds;
  std::mutex fCountGuard;
  std::condition_variable fCountChanged;
  int32_t fRegisteredCount = 0;  // under fCountGuard
};

tPreemptThreadPart* gGetPreemptThreadPart();
