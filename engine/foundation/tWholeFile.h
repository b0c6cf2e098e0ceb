// tWholeFile: the one whole-file read of the engine, with a size bound.
//
// gReadWhole pulls chunks from a reader (`read(buffer, count)` answers the bytes delivered: 0 at
// the end, below 0 on a failure) until the end, and refuses a file larger than `limit`, so a
// damaged file cannot ask for an absurd allocation. On a failure or a refusal `bytes` is left as
// it was. gReadWholeFile reads an open tFile from its position on, or a file found by name through
// the search folders. Main thread only, as the file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class tFile;

// Far above any data file of the game: a larger one is damage.
constexpr size_t kMaxWholeFileBytes = size_t(64) << 20;

template <class tRead>
bool gReadWhole(tRead&& read, size_t limit, std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> scratch;
  uint8_t chunk[16384];
  for (;;) {
    const int32_t got = read(chunk, int32_t(sizeof chunk));
    if (got < 0) return false;
    if (got == 0) break;
    if (size_t(got) > sizeof chunk || size_t(got) > limit - scratch.size()) return false;
    scratch.insert(scratch.end(), chunk, chunk + got);
  }
  bytes = std::move(scratch);
  return true;
}

bool gReadWholeFile(tFile& file, size_t limit, std::vector<uint8_t>& bytes);
// False when the file is missing too; the file is closed again either way.
bool gReadWholeFile(const char* name, size_t limit, std::vector<uint8_t>& bytes);
