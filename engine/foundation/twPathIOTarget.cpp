/*
 * Runs a transfer on the target's own handle and moves its result from the worker to the main
 * thread. mTransfer moves the bytes, mComplete queues the outcome under gFinishedGuard, and
 * gDeliverAsyncCompletions pops entries and calls mDeliver. The queue and its mutex are the only
 * state both sides share here.
 */
#include "engine/foundation/twPathIOTarget.h"

#include <deque>
#include <mutex>

#include "platform/tFileSystemBackend.h"

namespace {

struct tFinished {
  std::shared_ptr<const twPathIOTarget> fTarget;
  uint8_t fStatus = 0;
  uint32_t fCount = 0;
};

// Shared by every worker (posting) and the main thread (delivering).
std::mutex gFinishedGuard;
std::deque<tFinished> gFinished;

}  // namespace

twPathIOTarget::twPathIOTarget(tFileSystemBackend& backend, int64_t handle, const tString& name, const tPath& path,
                               tPathCallback* completion)
    : fBackend(backend), fHandle(handle), fName(name), fPath(path), fCompletion(completion) {}

twPathIOTarget::~twPathIOTarget() {
  if (fHandle >= 0) fBackend.mClose(fHandle);
}

int64_t twPathIOTarget::mTransfer(uint32_t kind, void* buffer, uint32_t offset, uint32_t count, tString& error) {
  const int64_t moved = kind == twIORequest::kWrite ? fBackend.mWrite(fHandle, offset, buffer, count)
                                                    : fBackend.mRead(fHandle, offset, buffer, count);
  // The signed 64-bit comparison catches a negative result as well as a short one: for a count of
  // 100, both -1 and 60 set the error text.
  if (moved < static_cast<int64_t>(count)) error = tString::mFromUTF8(fBackend.mLastErrorText());
  return moved;
}

void twPathIOTarget::mComplete(uint8_t status, uint32_t count) {
  std::lock_guard<std::mutex> hold(gFinishedGuard);
  // The shared pointer in the queue keeps this target alive until delivery, even if the worker
  // drops its own.
  gFinished.push_back(tFinished{shared_from_this(), status, count});
}

void twPathIOTarget::mDeliver(uint8_t status, uint32_t count) const {
  if (fCompletion != nullptr) fCompletion->mOnComplete(fPath, status, count);
}

int32_t gDeliverAsyncCompletions() {
  int32_t delivered = 0;
  for (;;) {
    tFinished next;
    {
      std::lock_guard<std::mutex> hold(gFinishedGuard);
      if (gFinished.empty()) return delivered;
      next = std::move(gFinished.front());
      gFinished.pop_front();
    }
    // Outside the lock: the completion may queue more, and workers go on posting.
    next.fTarget->mDeliver(next.fStatus, next.fCount);
    ++delivered;
  }
}
