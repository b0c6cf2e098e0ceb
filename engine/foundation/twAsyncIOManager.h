// The asynchronous-transfer manager: the one table of per-volume workers of the file system.
//
// mPost finds the worker of a volume (its key is the volume's identity text) or makes it, and
// queues the request on it; a volume keeps its worker until mStopAll, which stops every worker,
// oldest first, after each has performed what was queued on it. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/tString.h"
#include "engine/foundation/twAsyncIO.h"

class twAsyncIOManager {
 public:
  twAsyncIOManager() = default;
  twAsyncIOManager(const twAsyncIOManager&) = delete;
  twAsyncIOManager& operator=(const twAsyncIOManager&) = delete;
  ~twAsyncIOManager() { mStopAll(); }

  // Throws the worker's creation text when a new worker cannot start; the request is then not
  // queued.
  void mPost(const tString& volumeKey, const twIORequest& request);
  void mStopAll();

  int32_t mGetWorkerCount() const { return static_cast<int32_t>(fNames.size()); }

 private:
  std::vector<tString> fNames;  // the keys, in the order their workers were made
  std::map<tString, std::unique_ptr<twAsyncIO>> fWorkers;
};
