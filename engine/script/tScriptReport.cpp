/*
 * Formats a script message once, then sends it to each debug output available.
 */
#include "engine/script/tScriptReport.h"

#include <cstdarg>
#include <cstdio>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tSay.h"

void gScriptReport(const char* format, ...) {
  if (gDebugQuiet != 0) return;
  // Longer messages are cut to 999 characters and the ending 0.
  char text[1000];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Passed as an argument, so percent signs in the text are not formatted again.
  gDebugPrintf("%s", text);
  if (tPart::mFindPart<tDebugPart>() != nullptr) gDebugPrintfToSay(gGlobalSay, "%s", text);
}
