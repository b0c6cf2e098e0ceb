// Wall records as a damaged saved game may hold them. Properties: reading never throws; a refused
// record leaves the wall as it was; a read wall keeps its invariants (each tile at most once in
// the walls, kind counts equal to their contents) and writes back to bytes that read the same.
#include "fuzz/tFuzzSupport.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/fuzz/tMJFuzzGame.h"

namespace {

std::vector<uint8_t> gBytes(const tWall& wall) {
  std::vector<uint8_t> bytes;
  wall.mWrite(bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFuzzGame();
  tWall wall;
  wall.mCreateTiles();
  wall.mReset();
  const std::vector<uint8_t> before = gBytes(wall);
  tVarReader in(data, size);
  if (!wall.mRead(in)) {
    J8_FUZZ_CHECK(gBytes(wall) == before);
    return 0;
  }
  std::vector<int32_t> placed(static_cast<size_t>(wall.mGetTileCount()), 0);
  for (const auto* list : {&wall.fLive, &wall.fDead})
    for (const tMJLogicTile* tile : *list) J8_FUZZ_CHECK(++placed[tile->fSerial] == 1);
  J8_FUZZ_CHECK(wall.fKindCounts.mTotal() == static_cast<int32_t>(wall.fLive.size() + wall.fDead.size()));
  const std::vector<uint8_t> first = gBytes(wall);
  tWall again;
  tVarReader back(first.data(), first.size());
  J8_FUZZ_CHECK(again.mRead(back) && back.mRemaining() == 0);
  J8_FUZZ_CHECK(gBytes(again) == first);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  aSeeds.push_back(gBytes(*game.fWall));
  tWall empty;
  aSeeds.push_back(gBytes(empty));
  aSeeds.push_back({});
}
