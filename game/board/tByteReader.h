// tByteReader: the board's readers of outside bytes (the board blob, the save's undo list) take
// their bytes one at a time through it; every take checks the bytes left, so a count in the data
// can never carry a reader past its end.
#pragma once

#include <cstddef>
#include <cstdint>

class tByteReader {
 public:
  tByteReader(const uint8_t* bytes, size_t size) : fBytes(bytes), fSize(bytes != nullptr ? size : 0) {}
  // False, with `value` untouched, when no byte is left.
  bool mTake(uint8_t& value) {
    if (fAt >= fSize) return false;
    value = fBytes[fAt++];
    return true;
  }
  size_t mOffset() const { return fAt; }

 private:
  const uint8_t* fBytes;
  size_t fSize;
  size_t fAt = 0;
};
