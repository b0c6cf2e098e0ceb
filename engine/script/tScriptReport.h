// The scripts' debug lines: to the debug output and to the "Global Say" channel, nothing while
// the debug quiet flag is set. Scripts report every problem this way and go on.
#pragma once

void gScriptReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
