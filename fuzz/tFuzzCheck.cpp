/*
 * Prints the broken property to standard error, flushes it and aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/tFuzzSupport.h"

void gFuzzCheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken property: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}
