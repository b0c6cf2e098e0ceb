// Tile records as a damaged saved game may hold them. Properties: reading never throws; a refused
// record leaves the tile as it was; a read record writes back to bytes that read and write the same.
#include "fuzz/tFuzzSupport.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/fuzz/tMJFuzzGame.h"

namespace {

std::vector<uint8_t> gBytes(const tMJLogicTile& tile) {
  std::vector<uint8_t> bytes;
  tile.mWrite(bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFuzzGame();
  tMJLogicTile tile(7);
  tile.fSerial = 28;
  const std::vector<uint8_t> before = gBytes(tile);
  tVarReader in(data, size);
  if (!tile.mRead(in, kMJMaxTiles)) {
    J8_FUZZ_CHECK(gBytes(tile) == before);
    return 0;
  }
  J8_FUZZ_CHECK(tile.fSerial < kMJMaxTiles && gIsTileKind(tile.fKind));
  const std::vector<uint8_t> first = gBytes(tile);
  tMJLogicTile again(0);
  tVarReader back(first.data(), first.size());
  J8_FUZZ_CHECK(again.mRead(back, kMJMaxTiles) && back.mRemaining() == 0);
  J8_FUZZ_CHECK(gBytes(again) == first);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  for (const uint32_t serial : {0u, 16u, 137u, 151u}) aSeeds.push_back(gBytes(*game.fWall->mGetTile(serial)));
  for (const tMJLogicTile* tile : game.fPlayers[1]->fHand->fSets[0].fTiles) aSeeds.push_back(gBytes(*tile));
  aSeeds.push_back({});
  aSeeds.push_back(std::vector<uint8_t>(21, 0x7F));
}
