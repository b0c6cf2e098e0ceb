// Asynchronous transfers: one worker thread per volume that performs the reads and writes queued
// for its volume one after the other, oldest first, and tells each transfer's completion.
//
// The file system queues a twIORequest when a read or write is given a completion object; the
// call returns at once and the completion is the only sign of the end. A request reaches its file
// through a twIOTarget that the queueing thread made (so the worker never looks anything up in
// the file system's tables). The queue and the worker's state are the only things the queueing
// thread and the worker share, always under the worker's mutex. Stopping asks the worker to stop
// once its queue is empty and waits for its thread to end.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/foundation/tString.h"
#include "platform/tThreadSystem.h"

// What a request reaches: the open file, and the completion object of the transfer.
class twIOTarget {
 public:
  virtual ~twIOTarget() = default;
  // Moves `count` bytes at `offset` (kind 0 reads into `buffer`, 1 writes from it); answers the
  // bytes moved, or -1 with `error` set to the system's description.
  virtual int64_t mTransfer(uint32_t kind, void* buffer, uint32_t offset, uint32_t count, tString& error) = 0;
  virtual void mComplete(uint8_t status, uint32_t count) = 0;
  virtual tString mGetFileName() const = 0;
};

struct twIORequest {
  enum eKind : uint32_t { kRead = 0, kWrite = 1 };

  uint32_t fKind = kRead;
  std::shared_ptr<twIOTarget> fTarget;
  void* fBuffer = nullptr;  // must stay valid until the completion
  uint32_t fOffset = 0;
  uint32_t fCount = 0;

  // Worker side. A failed or short transfer is written to the debug output and its completion
  // is not called.
  void mPerform() const;
};

class twAsyncIO {
 public:
  // Starts the worker; throws "Error creating thread" when the system cannot.
  explicit twAsyncIO(const tString& key);
  twAsyncIO(const twAsyncIO&) = delete;
  twAsyncIO& operator=(const twAsyncIO&) = delete;
  // Stops the worker first when that was not done.
  ~twAsyncIO();

  void mQueueRequest(const twIORequest& request);
  // Lets the worker finish what is queued, then waits for its thread to end.
  void mStop();

  const tString& mGetKey() const { return fKey; }

 private:
  enum eState : int32_t { kIdle = 0, kSignalled = 1, kStopAsked = -1 };

  void mThreadMain();
  bool mWaitForWork();
  bool mProcessOne();

  tString fKey;
  std::mutex fMutex;
  std::condition_variable fWake;
  std::deque<twIORequest> fRequests;  // oldest first; the head is the request in hand
  int32_t fState = kIdle;
  std::unique_ptr<tSystemThread> fThread;
};
