/*
 * Sends each request to the worker of its volume key, making that worker on the first request, and
 * stops the workers in the order they were made.
 */
#include "engine/foundation/twAsyncIOManager.h"

#include "engine/foundation/tThreadReports.h"

void twAsyncIOManager::mPost(const tString& volumeKey, const twIORequest& request) {
  gFlushThreadReports();  // what earlier transfers reported
  auto found = fWorkers.find(volumeKey);
  if (found == fWorkers.end()) {
    // Made before either container changes, so a failed start leaves both as they were.
    auto worker = std::make_unique<twAsyncIO>(volumeKey);
    found = fWorkers.emplace(volumeKey, std::move(worker)).first;
    fNames.push_back(volumeKey);
  }
  found->second->mQueueRequest(request);
}

void twAsyncIOManager::mStopAll() {
  for (const tString& key : fNames) {
    auto found = fWorkers.find(key);
    if (found != fWorkers.end()) {
      found->second->mStop();
      fWorkers.erase(found);
    }
  }
  fNames.clear();
  fWorkers.clear();
}
