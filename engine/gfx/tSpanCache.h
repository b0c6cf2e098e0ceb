// tSpanCache: the span images (tSpanImage.h) of the sprites being drawn, one per picture.
//
// The stage keeps one. Objects that draw the same sprite share its span image, so a board of
// tiles unpacks each picture once and its spans stay in the cache of the processor. An entry
// answers only for the very bytes it was made from: a different picture at the same address
// gets a span image of its own. Entries live as long as an object holds their span image.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gfx/tSpanImage.h"

struct tImageHeader;

class tSpanCache {
 public:
  // The span image of an 8-bit run-length image; null for any other image.
  std::shared_ptr<const tSpanImage> mGet(const tImageHeader* image);
  // Entries kept; those whose span image nobody holds any more go now and then.
  size_t mEntryCount() const { return fEntries.size(); }

 private:
  struct tEntry {
    std::vector<uint8_t> fSource;  // the image's bytes, header included
    std::weak_ptr<const tSpanImage> fSpans;
  };
  void mSweep();

  std::unordered_map<const tImageHeader*, tEntry> fEntries;
  size_t fSweepAt = 64;
};
