/*
 * Holds two bounded queues behind one mutex; workers append, and gFlushThreadReports takes both
 * and writes them out.
 */
#include "engine/foundation/tThreadReports.h"

#include <mutex>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"

namespace {

std::mutex gReportsGuard;
std::vector<std::string> gReports;
std::vector<tThreadFailure> gFailures;

}  // namespace

void gQueueThreadReport(const std::string& text) {
  std::lock_guard<std::mutex> hold(gReportsGuard);
  // A full queue drops the new text and keeps the oldest 256.
  if (gReports.size() < kMaxThreadReports) gReports.push_back(text);
}

void gQueueThreadFailure(const std::string& title, const std::string& text) {
  std::lock_guard<std::mutex> hold(gReportsGuard);
  if (gFailures.size() < kMaxThreadReports) gFailures.push_back({title, text});
}

std::vector<std::string> gTakeThreadReports() {
  std::lock_guard<std::mutex> hold(gReportsGuard);
  std::vector<std::string> taken;
  // The swap empties the shared queue without copying strings under the lock.
  taken.swap(gReports);
  return taken;
}

std::vector<tThreadFailure> gTakeThreadFailures() {
  std::lock_guard<std::mutex> hold(gReportsGuard);
  std::vector<tThreadFailure> taken;
  taken.swap(gFailures);
  return taken;
}

void gFlushThreadReports() {
  // The lock is released once the queue is taken, so slow output or an open box never blocks a
  // worker that is queueing.
  for (const std::string& text : gTakeThreadReports()) gDebugReport("%s\n", text.c_str());
  for (const tThreadFailure& failure : gTakeThreadFailures()) {
    gDebugReport("%s: %s\n", failure.fTitle.c_str(), failure.fText.c_str());
    gShowMessageBox(failure.fTitle.c_str(), failure.fText.c_str(), 0);
  }
}
