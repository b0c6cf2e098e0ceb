#include "engine/foundation/tThreadReports.h"

#include <mutex>

#include "engine/foundation/tDebug.h"

namespace {

std::mutex gReportsGuard;
std::vector<std::string> gReports;

}  // namespace

void gQueueThreadReport(const std::string& text) {
  std::lock_guard<std::mutex> hold(gReportsGuard);
  if (gReports.size() < kMaxThreadReports) gReports.push_back(text);
}

std::vector<std::string> gTakeThreadReports() {
  std::lock_guard<std::mutex> hold(gReportsGuard);
  std::vector<std::string> taken;
  taken.swap(gReports);
  return taken;
}

void gFlushThreadReports() {
  for (const std::string& text : gTakeThreadReports()) gDebugReport("%s\n", text.c_str());
}
