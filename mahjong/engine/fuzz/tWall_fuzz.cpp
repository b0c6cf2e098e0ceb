// Wall records as a damaged saved game may hold them. Properties: reading never throws; a refused
// record leaves the wall as it was; a read wall keeps its invariants (each tile at most once in
// the walls, kind counts equal to their contents) and writes back to bytes that read the same;
// the restore road throws nothing but the data error.
#include "mahjong/engine/fuzz/tMJFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tGame& game = gFuzzGame();
  tWall wall(&game);
  wall.mCreateTiles();
  wall.mReset();
  tWall again(&game);
  gFuzzRestore<tWall>(&game, data, size);
  if (!gFuzzRead(wall, again, data, size)) return 0;
  std::vector<int32_t> placed(static_cast<size_t>(wall.mGetTileCount()), 0);
  for (const auto* list : {&wall.fLive, &wall.fDead})
    for (const tMJLogicTile* tile : *list) J8_FUZZ_CHECK(++placed[tile->fSerial] == 1);
  J8_FUZZ_CHECK(wall.fKindCounts.mTotal() == static_cast<int32_t>(wall.fLive.size() + wall.fDead.size()));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  aSeeds.push_back(gFuzzBytes(*game.fWall));
  tWall empty(&game);
  aSeeds.push_back(gFuzzBytes(empty));
  aSeeds.push_back({});
}
