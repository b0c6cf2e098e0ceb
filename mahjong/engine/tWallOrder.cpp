/*
 * Turns a wall's live and dead lists into counted runs of tile serials and rebuilds a wall from
 * them. The reader decodes both runs into local lists and touches the wall only after the whole
 * order has passed its checks.
 */
#include "mahjong/engine/tWallOrder.h"

#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tWall.h"

void gWriteWallOrder(const tWall& wall, std::vector<uint8_t>& out) {
  tVarWriter writer(out);
  for (const auto* list : {&wall.fLive, &wall.fDead}) {
    writer.mUnsigned(static_cast<uint32_t>(list->size()));
    for (const tMJLogicTile* tile : *list) writer.mUnsigned(tile->fSerial);
  }
}

// Measures a real encoding in a scratch buffer, so the size cannot drift from what gWriteWallOrder
// appends.
size_t gWallOrderSize(const tWall& wall) {
  std::vector<uint8_t> scratch;
  gWriteWallOrder(wall, scratch);
  return scratch.size();
}

bool gReadWallOrder(tWall& wall, const uint8_t* data, size_t size) {
  const auto tiles = static_cast<uint32_t>(wall.fAllTiles.size());
  tVarReader in(data, size);
  std::vector<uint8_t> seen(tiles, 0);
  std::vector<uint32_t> lists[2];
  for (std::vector<uint32_t>& list : lists) {
    uint32_t count = 0;
    if (!in.mUnsigned(count) || count > tiles) return false;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t serial = 0;
      // The range test must come first: it keeps the index into seen within bounds.
      if (!in.mUnsignedBelow(serial, tiles) || seen[serial]) return false;
      seen[serial] = 1;
      list.push_back(serial);
    }
  }
  // As no serial repeats, matching totals prove that none is missing: with 136 tiles, 122 live and
  // 14 dead pass, 121 and 14 do not.
  if (lists[0].size() + lists[1].size() != tiles) return false;
  wall.fLive.clear();
  wall.fDead.clear();
  wall.fKindCounts.mClear();
  for (const uint32_t serial : lists[0]) wall.mAppendTile(serial);
  if (!lists[1].empty()) {
    // The dead wall is built from the back of the live wall, its first tile last.
    for (size_t i = lists[1].size(); i-- > 0;) wall.mAppendTile(lists[1][i]);
    wall.mBuildDeadWall(static_cast<int32_t>(lists[1].size()));
  }
  return true;
}
