#include "game/net/tNetReport.h"

#include <cstdarg>
#include <cstdio>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tSay.h"

void gNetReport(const char* format, ...) {
  if (gDebugQuiet) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  gDebugPrintf("%s", text);
  // The channel needs the debug part; without one the debug output alone carries the line.
  if (tPart::mFindPart<tDebugPart>() != nullptr) gDebugPrintfToSay(gDebugSay, "%s", text);
}
