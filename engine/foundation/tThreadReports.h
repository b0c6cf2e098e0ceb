// What worker threads report, held for the main thread, which alone writes the debug output and
// shows boxes: debug lines, and failures that the player is told of in a message box.
//
// Workers queue (any thread); the main thread takes them (tests) or flushes them: every line
// through gDebugReport, every failure too and then in a box (OK only) with the failure's title.
// At most kMaxThreadReports of each kind wait at a time: a worker that keeps failing cannot fill
// the memory.
#pragma once

#include <string>
#include <vector>

constexpr size_t kMaxThreadReports = 256;

struct tThreadFailure {
  std::string fTitle;
  std::string fText;
  bool operator==(const tThreadFailure&) const = default;
};

void gQueueThreadReport(const std::string& text);
void gQueueThreadFailure(const std::string& title, const std::string& text);
std::vector<std::string> gTakeThreadReports();
std::vector<tThreadFailure> gTakeThreadFailures();
// Main thread: writes every waiting line to the debug output and shows every waiting failure.
void gFlushThreadReports();
