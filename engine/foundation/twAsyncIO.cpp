#include "engine/foundation/twAsyncIO.h"

#include <system_error>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tThreadReports.h"

void twIORequest::mPerform() const {
  if (!fTarget) return;
  tString error;
  int64_t moved = -1;
  try {
    moved = fTarget->mTransfer(fKind, fBuffer, fOffset, fCount, error);
  } catch (const tString& text) {
    error = text;
  } catch (const tDataError& failure) {
    error = failure.what();
  } catch (const tAssertFailure& failure) {
    error = failure.what();
  } catch (...) {
    error = "unknown failure";
  }
  if (moved < 0) {
    // The same text serves reads and writes.
    gQueueThreadReport("Error in file write on " + fTarget->mGetFileName().mToUTF8() + ": " + error.mToUTF8());
    return;
  }
  if (moved < static_cast<int64_t>(fCount)) {
    gQueueThreadReport("Error in file amount written on " + fTarget->mGetFileName().mToUTF8() + ": " + error.mToUTF8());
    return;
  }
  fTarget->mComplete(0, static_cast<uint32_t>(moved));
}

twAsyncIO::twAsyncIO(const tString& key) : fKey(key) {
  gDebugReport("Asynch Thread Local Startup.\n");
  try {
    fThread = gThreadSystem().mStartThread([this] { mThreadMain(); });
  } catch (const std::system_error&) {
    throw tJ8EngineErr("Error creating thread", 1);
  }
}

twAsyncIO::~twAsyncIO() { mStop(); }

void twAsyncIO::mQueueRequest(const twIORequest& request) {
  std::lock_guard<std::mutex> hold(fMutex);
  if (fState == kIdle) fState = kSignalled;
  fRequests.push_back(request);
  fWake.notify_one();
}

void twAsyncIO::mStop() {
  if (fThread == nullptr || !fThread->mJoinable()) return;
  {
    std::lock_guard<std::mutex> hold(fMutex);
    fState = kStopAsked;
    fWake.notify_one();
  }
  fThread->mJoin();  // the thread's end is the acknowledgement
}

void twAsyncIO::mThreadMain() {
  while (mWaitForWork()) {
    while (mProcessOne()) {}
  }
  // Nothing is left: the worker drains its queue before it honours the stop. Requests queued
  // after the stop (a caller's fault) are dropped without their completion.
  std::lock_guard<std::mutex> hold(fMutex);
  fRequests.clear();
}

bool twAsyncIO::mWaitForWork() {
  std::unique_lock<std::mutex> hold(fMutex);
  // Checking for work and going idle under one hold, so a request queued in between wakes us.
  if (fRequests.empty() && fState != kStopAsked) {
    fState = kIdle;
    fWake.wait(hold, [this] { return fState != kIdle; });
  }
  if (!fRequests.empty()) {
    if (fState != kStopAsked) fState = kSignalled;
    return true;
  }
  return fState != kStopAsked;
}

bool twAsyncIO::mProcessOne() {
  twIORequest request;
  {
    std::lock_guard<std::mutex> hold(fMutex);
    if (fRequests.empty()) return false;
    request = fRequests.front();
  }
  request.mPerform();  // outside the lock: queueing goes on meanwhile
  std::lock_guard<std::mutex> hold(fMutex);
  fRequests.pop_front();
  return true;
}
