// Tile records as a damaged saved game may hold them. Properties: reading never throws; a refused
// record leaves the tile as it was; a read record names a tile kind and a serial of the largest
// tile set, and writes back to bytes that read and write the same.
#include "mahjong/engine/fuzz/tMJFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tGame& game = gFuzzGame();
  tMJLogicTile tile(7, &game);
  tile.fSerial = 28;
  tMJLogicTile again(0, &game);
  if (gFuzzRead(tile, again, data, size)) J8_FUZZ_CHECK(tile.fSerial < kMJMaxTiles && gIsTileKind(tile.fKind));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  for (const uint32_t serial : {0u, 16u, 137u, 151u}) aSeeds.push_back(gFuzzBytes(*game.fWall->mGetTile(serial)));
  for (const tMJLogicTile* tile : game.fPlayers[1]->fHand->fSets[0].fTiles) aSeeds.push_back(gFuzzBytes(*tile));
  aSeeds.push_back({});
  aSeeds.push_back(std::vector<uint8_t>(21, 0x7F));
}
