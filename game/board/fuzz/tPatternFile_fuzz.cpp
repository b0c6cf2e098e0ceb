// Pattern files as a player's editor, another program or a damaged disk may leave them.
// Properties: reading never throws; a refused file leaves the layout empty; a layout that is
// read is valid, and writes out as records that read back to the same positions and boxes.
#include <string>

#include "engine/foundation/tPrefsStore.h"
#include "fuzz/tFuzzSupport.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tTileLayout.h"

namespace {

bool gSameLayout(const tTileLayout& a, const tTileLayout& b) {
  if (a.mNumPositions() != b.mNumPositions() || a.mNumBoxes() != b.mNumBoxes()) return false;
  for (int32_t i = 0; i < a.mNumPositions(); ++i) {
    const tTilePos& p = *a.mPositionAt(i);
    const tTilePos& q = *b.mPositionAt(i);
    if (p.x != q.x || p.y != q.y || p.z != q.z) return false;
  }
  for (int32_t i = 0; i < a.mNumBoxes(); ++i)
    if (a.mBoxAt(i).x != b.mBoxAt(i).x || a.mBoxAt(i).y != b.mBoxAt(i).y) return false;
  return true;
}

std::vector<uint8_t> gPatternOf(void (*build)(tTileLayout&)) {
  tTileLayout layout;
  build(layout);
  layout.mRenumberPositions();
  tPrefsStore store;
  layout.mWritePatternRecords(store);
  return store.mEncode();
}

std::vector<uint8_t> gText(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tPrefsStore store;
  store.mDecode(data, size);
  tTileLayout layout;
  if (!layout.mReadPatternRecords(store)) {
    J8_FUZZ_CHECK(layout.mNumPositions() == 0 && layout.mNumBoxes() == 0);
    return 0;
  }
  J8_FUZZ_CHECK(layout.mValidate());
  J8_FUZZ_CHECK(layout.mNumPositions() >= 28 && layout.mNumPositions() <= tTileLayout::kMaxPositions);
  tPrefsStore written;
  layout.mWritePatternRecords(written);
  tTileLayout again;
  J8_FUZZ_CHECK(again.mReadPatternRecords(written));
  J8_FUZZ_CHECK(gSameLayout(layout, again));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back({});
  aSeeds.push_back(gPatternOf(gBuildDefaultLayout));
  aSeeds.push_back(gPatternOf(gBuildCorvaneLayout));
  std::string block = "NumTiles=28\r\n";
  for (int32_t i = 0; i < 28; ++i) {
    char record[32];
    std::snprintf(record, sizeof record, "%02X=%02X%02X00\r\n", i, (i % 7) * 2, (i / 7) * 2);
    block += record;
  }
  aSeeds.push_back(gText(block));
  aSeeds.push_back(gText(block + "Ravelstone=1\r\nNumHearts=1\r\nHeart1=100000\r\nNumLimbs=0\r\nNumMasters=0\r\n"
                                 "NumSlayers=0\r\nMatch=140000\r\nWall=180000\r\n"));
  // Damaged: two positions on one place, a box over a position, a count past the records.
  aSeeds.push_back(gText(block + "1B=000000\r\n"));
  aSeeds.push_back(gText(block + "NumBoxes=1\r\nBox00=000000\r\n"));
  aSeeds.push_back(gText(block + "NumTiles=29\r\n"));
}
