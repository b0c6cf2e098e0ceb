// The target of one queued transfer of a file, and the main-thread queue of finished transfers.
//
// The queueing (main) thread makes the target from the file's twPath: it opens a handle of its
// own to the file and keeps the file's name, a copy of the path handle and the caller's
// completion object, so the worker reaches nothing of the file system's tables. The handle is
// the target's alone: a close of the path while the transfer is in flight (the session ending,
// the file being replaced) cannot leave the worker on a handle the system has given to another
// file. The handle is closed when the last holder of the target lets it go, on whichever thread.
//
// The worker never calls the completion: it posts the finished transfer, and the main thread
// calls tPathCallback::mOnComplete from gDeliverAsyncCompletions, in the order the transfers
// finished (for one volume, the order they were queued). The caller's buffer and completion
// object must stay valid until then.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"
#include "engine/foundation/twAsyncIO.h"

class tFileSystemBackend;

class twPathIOTarget : public twIOTarget, public std::enable_shared_from_this<twPathIOTarget> {
 public:
  // Takes over `handle`, an open handle of `backend`.
  twPathIOTarget(tFileSystemBackend& backend, int64_t handle, const tString& name, const tPath& path,
                 tPathCallback* completion);
  twPathIOTarget(const twPathIOTarget&) = delete;
  twPathIOTarget& operator=(const twPathIOTarget&) = delete;
  ~twPathIOTarget() override;

  // Worker side.
  int64_t mTransfer(uint32_t kind, void* buffer, uint32_t offset, uint32_t count, tString& error) override;
  void mComplete(uint8_t status, uint32_t count) override;
  tString mGetFileName() const override { return fName; }

  // Main thread: tells the caller's completion object.
  void mDeliver(uint8_t status, uint32_t count) const;

 private:
  tFileSystemBackend& fBackend;
  int64_t fHandle;
  tString fName;
  tPath fPath;
  tPathCallback* fCompletion;
};

// Main thread: calls the completion of every transfer finished so far, oldest first; answers how
// many were called. A completion may queue new transfers.
int32_t gDeliverAsyncCompletions();
