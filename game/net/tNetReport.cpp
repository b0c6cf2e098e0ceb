/*
 * Hands the caller's variable arguments to gDebugReportV as a va_list.
 */
#include "game/net/tNetReport.h"

#include <cstdarg>

#include "engine/foundation/tDebug.h"

void gNetReport(const char* format, ...) {
  va_list args;
  va_start(args, format);
  gDebugReportV(format, args);
  va_end(args);
}
