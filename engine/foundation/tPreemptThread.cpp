#include "engine/foundation/tPreemptThread.h"

#include <cstdint>
#include <exception>
#include <string>
#include <system_error>

#include "engine/foundation/tPreemptThreadPart.h"
#include "engine/foundation/tThreadReports.h"
#include "platform/tThreadSystem.h"

namespace {

tString gAddressName(const void* object) {
  tString name;
  name.mAppendNumber64(static_cast<int64_t>(reinterpret_cast<uintptr_t>(object)), 0);
  return name;
}

// A worker never shows a box or writes the debug output itself (both belong to the main
// thread): its failure is queued for the main thread, which shows it in a box titled `title`, and
// told to the callback through mFailed.
void gReportThreadFailure(const char* title, const std::string& text) { gQueueThreadFailure(title, text); }

}  // namespace

twPreemptThreadClass::twPreemptThreadClass(twPreemptThreadPart* part, tPreemptThreadCallback* callback,
                                           const tString& name)
    : tPreemptThreadClass(callback, name), fPart(part) {
  const tString number = gAddressName(this);
  fObjectLock = part->mNewSemaphore(number);
  fKillLock = part->mNewSemaphore(number + "KILL!");
}

twPreemptThreadClass::~twPreemptThreadClass() {
  fPart->mDeleteSemaphore(fObjectLock);
  fPart->mDeleteSemaphore(fKillLock);
}

void twPreemptThreadClass::mSetPriority(int32_t priority) {
  fPriority = priority;
  if (priority >= 0 && priority <= 6 && fThreadId != 0) gThreadSystem().mSetThreadPriority(fThreadId, priority);
}

void twPreemptThreadClass::mKill(int32_t ms) {
  fRunning = false;
  if (fCallback != nullptr) fCallback->mStopRequested();
  // The worker holds the kill lock while it runs; getting it means the loop is over. It is
  // handed straight back, since the worker's object frees the lock when it ends.
  if (ms != 0 && fKillLock.mTryLock(ms)) fKillLock.mUnlock();
}

void twPreemptThreadClass::mRun() {
  if (fCallback != nullptr && !fWrapped) fCallback->mBegin();
  fKillLock.mLock();
  while (fRunning && fCallback != nullptr) {
    if (!fCallback->mStep()) fRunning = false;
    const int32_t sleep = fSleepOnce;
    if (sleep != 0 && fRunning) {
      fPart->mSleep(sleep);
      fSleepOnce = 0;
    }
    fPart->mYieldCriticalSection();
  }
  fKillLock.mUnlock();
  // A worker that ended inside the critical section would keep every later hard lock waiting.
  fPart->mLeaveCriticalSectionForGood();
  if (fCallback != nullptr) fCallback->mEnd();
}

void twPreemptThreadClass::mLaunch() {
  gThreadSystem().mStartDetachedThread([this] { gPreemptThreadMain(this); });
}

void gPreemptThreadMain(twPreemptThreadClass* thread) {
  thread->fThreadId = gThreadSystem().mCurrentThreadId();
  if (thread->fPriority != 3) thread->mSetPriority(thread->fPriority);
  bool failed = true;
  try {
    thread->mRun();
    failed = false;
  } catch (const tString& text) {
    gReportThreadFailure("Internal Thread Failure", text.mToUTF8());
  } catch (const std::exception& error) {
    gReportThreadFailure("Internal Thread Failure", error.what());
  } catch (...) {
    gReportThreadFailure("Unknown Internal Thread Failure", "An unrecognized internal failure occured.  Exiting.");
  }
  if (failed) {
    thread->fKillLock.mUnlock();  // refused when the failure came before the lock was taken
    thread->fPart->mLeaveCriticalSectionForGood();
    if (thread->fCallback != nullptr) thread->fCallback->mFailed();
  }
  twPreemptThreadPart* part = thread->fPart;
  part->mThreadFinished(thread);
}

bool tPreemptThread::mIsValid() const { return fPart != nullptr && fPart->mIsThreadValid(*this); }

int32_t tPreemptThread::mGetPriority() const {
  int32_t priority = 7;
  if (fPart != nullptr)
    fPart->mWithThread(fObject, [&](tPreemptThreadClass& thread) { priority = thread.mGetPriority(); });
  return priority;
}

bool tPreemptThread::mSetPriority(int32_t priority) {
  return fPart != nullptr &&
         fPart->mWithThread(fObject, [&](tPreemptThreadClass& thread) { thread.mSetPriority(priority); });
}

bool tPreemptThread::mKill(int32_t ms) {
  return fPart != nullptr && fPart->mWithThread(fObject, [&](tPreemptThreadClass& thread) { thread.mKill(ms); });
}

bool tPreemptThread::mSetSleep(int32_t ms) {
  return fPart != nullptr && fPart->mWithThread(fObject, [&](tPreemptThreadClass& thread) { thread.mSetSleep(ms); });
}

tPreemptThreadCallback* tPreemptThread::mGetCallback() const {
  tPreemptThreadCallback* callback = nullptr;
  if (fPart != nullptr)
    fPart->mWithThread(fObject, [&](tPreemptThreadClass& thread) { callback = thread.mGetCallback(); });
  return callback;
}
