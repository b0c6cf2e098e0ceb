// Wall orders as an arrangement packet from a peer may carry them. Properties: reading never
// throws; a refused order leaves the wall as it was; a read order names every tile exactly once
// and writes back to the bytes it was read from (less the packet's padding).
#include <algorithm>

#include "mahjong/engine/fuzz/tMJFuzzGame.h"
#include "mahjong/engine/tWallOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tGame& game = gFuzzGame();
  tWall wall(&game);
  wall.mCreateTiles();
  wall.mReset();
  std::vector<uint8_t> before;
  gWriteWallOrder(wall, before);
  if (!gReadWallOrder(wall, data, size)) {
    std::vector<uint8_t> after;
    gWriteWallOrder(wall, after);
    J8_FUZZ_CHECK(after == before);
    return 0;
  }
  std::vector<int32_t> placed(static_cast<size_t>(wall.mGetTileCount()), 0);
  for (const auto* list : {&wall.fLive, &wall.fDead})
    for (const tMJLogicTile* tile : *list) J8_FUZZ_CHECK(++placed[tile->fSerial] == 1);
  for (const int32_t count : placed) J8_FUZZ_CHECK(count == 1);
  std::vector<uint8_t> written;
  gWriteWallOrder(wall, written);
  J8_FUZZ_CHECK(written.size() <= size && std::equal(written.begin(), written.end(), data));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  tWall wall(&game);
  wall.mCreateTiles();
  wall.mShuffle();
  std::vector<uint8_t> order;
  gWriteWallOrder(wall, order);
  aSeeds.push_back(order);
  wall.mBuildDeadWall(tWall::kDeadWallSize);
  order.clear();
  gWriteWallOrder(wall, order);
  order.resize(order.size() + 300, 0);
  aSeeds.push_back(order);
  aSeeds.push_back({});
}
