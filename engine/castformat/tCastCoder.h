// tCastCoder: one pass over a cast record's fields that either reads them from a cast stream or
// writes them to it. Each record lists its fields once, in a routine of its own that takes a coder
// (`mCode`), so what is written and what is read cannot drift apart.
//
// Reading a list refuses a count that the bytes left cannot hold (each element takes at least
// `minimum` bytes) with the data error "file read error", and builds the list in scratch space.
// A writing coder never changes the fields it is given.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/castformat/tCastStream.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tString.h"

class tCastCoder {
 public:
  tCastCoder(tCastStream& stream, bool writing) : fStream(stream), fWriting(writing) {}

  bool mIsWriting() const { return fWriting; }
  tCastStream& mStream() { return fStream; }

  void mU8(uint8_t& value) { fWriting ? fStream.mWriteU8(value) : void(value = fStream.mReadU8()); }
  void mU16(uint16_t& value) { fWriting ? fStream.mWriteU16(value) : void(value = fStream.mReadU16()); }
  void mU32(uint32_t& value) { fWriting ? fStream.mWriteU32(value) : void(value = fStream.mReadU32()); }
  void mString(tString& value) { fWriting ? fStream.mWriteString(value) : void(value = fStream.mReadString()); }
  void mBytes(void* bytes, uint32_t count) {
    fWriting ? fStream.mWriteBytes(bytes, count) : fStream.mReadBytes(bytes, count);
  }

  // A u32 count, then each element through `codeOne`.
  template <class tElement, class tCodeOne>
  void mList(std::vector<tElement>& list, uint32_t minimum, tCodeOne codeOne) {
    uint32_t count = static_cast<uint32_t>(list.size());
    mCount(count, minimum);
    if (fWriting) {
      for (tElement& element : list) codeOne(element);
      return;
    }
    std::vector<tElement> scratch(count);
    for (tElement& element : scratch) codeOne(element);
    list = std::move(scratch);
  }

  // A u32 count of elements of at least `minimum` bytes each, checked when it is read.
  void mCount(uint32_t& count, uint32_t minimum) {
    mU32(count);
    if (!fWriting && minimum > 0 && count > fStream.mRemaining() / minimum) throw tDataError("file read error");
  }

 private:
  tCastStream& fStream;
  bool fWriting;
};
