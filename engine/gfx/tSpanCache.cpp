/*
 * Reuses a span image while some object still holds it and its stored source bytes match, and
 * otherwise unpacks the picture again.
 */
#include "engine/gfx/tSpanCache.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/tEngineImage.h"

std::shared_ptr<const tSpanImage> tSpanCache::mGet(const tImageHeader* image) {
  if (image == nullptr || image->fEncoding != kImageRLE || image->fDepth != 8) return nullptr;
  const auto* bytes = reinterpret_cast<const uint8_t*>(image);
  const size_t size = kImageHeaderSize + image->fDataSize;
  tEntry& entry = fEntries[image];
  if (std::shared_ptr<const tSpanImage> spans = entry.fSpans.lock()) {
    if (entry.fSource.size() == size && std::memcmp(entry.fSource.data(), bytes, size) == 0) return spans;
  }
  auto made = std::make_shared<const tSpanImage>(image);
  entry.fSource.assign(bytes, bytes + size);
  entry.fSpans = made;
  // The local pointer keeps the new entry alive through this sweep.
  if (fEntries.size() >= fSweepAt) mSweep();
  return made;
}

void tSpanCache::mSweep() {
  std::erase_if(fEntries, [](const auto& item) { return item.second.fSpans.expired(); });
  // Doubling spaces sweeps out: 100 survivors put the next at 200 entries.
  fSweepAt = std::max<size_t>(64, 2 * fEntries.size());
}
