// Copies and fills of short runs of 8-bit pixels, shared by the run-length and span drawers.
//
// Runs of sprites are mostly short (a few to a few dozen pixels). Fixed-size moves that may
// overlap inside the run cost less than a library call; long runs go to the library. Nothing
// outside [out, out + n) is written and nothing outside [in, in + n) is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void gCopyPixelRun(uint8_t* out, const uint8_t* in, size_t n) {
  if (n >= 16) {
    if (n > 128) {
      std::memcpy(out, in, n);
      return;
    }
    for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(out + i, in + i, 16);
    std::memcpy(out + n - 16, in + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(out, in, 8);
    std::memcpy(out + n - 8, in + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + n - 4, in + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(out, in, 2);
    std::memcpy(out + n - 2, in + n - 2, 2);
  } else if (n == 1) {
    *out = *in;
  }
}

inline void gFillPixelRun(uint8_t* out, uint8_t value, size_t n) {
  const uint64_t word = 0x0101010101010101ull * value;
  if (n >= 16) {
    if (n > 128) {
      std::memset(out, value, n);
      return;
    }
    const uint64_t pair[2] = {word, word};
    for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(out + i, pair, 16);
    std::memcpy(out + n - 16, pair, 16);
  } else if (n >= 8) {
    std::memcpy(out, &word, 8);
    std::memcpy(out + n - 8, &word, 8);
  } else if (n >= 4) {
    std::memcpy(out, &word, 4);
    std::memcpy(out + n - 4, &word, 4);
  } else if (n >= 2) {
    std::memcpy(out, &word, 2);
    std::memcpy(out + n - 2, &word, 2);
  } else if (n == 1) {
    *out = value;
  }
}
