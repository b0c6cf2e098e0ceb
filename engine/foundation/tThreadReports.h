// Texts that worker threads report, held for the main thread, which alone writes the debug
// output and shows boxes.
//
// Workers queue (any thread); the main thread takes them or flushes them through gDebugPrintf.
// At most kMaxThreadReports wait at a time: a worker that keeps failing cannot fill the memory.
#pragma once

#include <string>
#include <vector>

constexpr size_t kMaxThreadReports = 256;

void gQueueThreadReport(const std::string& text);
std::vector<std::string> gTakeThreadReports();
// Main thread: writes every waiting report to the debug output.
void gFlushThreadReports();
