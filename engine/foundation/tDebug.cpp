#include "engine/foundation/tDebug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t gDebugQuiet = 0;

void gDebugPrintf(const char* format, ...) {
  const char* channels = std::getenv("MLDEBUG");
  if (channels == nullptr || std::strstr(channels, "DBWIN") == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}
