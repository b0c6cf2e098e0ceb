// The Ravelstone arrangement as a machine receives it in packet 7.
// Properties: reading never throws; a refused arrangement leaves the running board as it was; an
// arrangement that is read writes back bytes that read to the same board and write the same.
#include "fuzz/tFuzzSupport.h"
#include "game/ravelstone/tRVManager.h"
#include "game/ravelstone/tRVTable.h"

namespace {

void gDealt(tRVManager& manager, uint32_t seed) {
  uint32_t random = seed;
  manager.mGetGame().mSetRandomState(&random);
  manager.mGetGame().mUseBuiltInLayout();
  manager.mGetGame().mSetRandomState(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tRVManager manager;
  gDealt(manager, 5);
  tRVGame& game = manager.mGetGame();
  const std::string before = gRVBoardLine(game);
  if (!game.mReadArrangement(data, size, true)) {
    J8_FUZZ_CHECK(gRVBoardLine(game) == before);
    return 0;
  }
  const std::vector<uint8_t> first = game.mWriteArrangement();
  tRVManager again;
  J8_FUZZ_CHECK(again.mGetGame().mReadArrangement(first.data(), first.size(), true));
  J8_FUZZ_CHECK(gRVBoardLine(again.mGetGame()) == gRVBoardLine(game));
  J8_FUZZ_CHECK(again.mGetGame().mWriteArrangement() == first);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    tRVManager manager;
    gDealt(manager, seed);
    aSeeds.push_back(manager.mGetGame().mWriteArrangement());
  }
  tRVManager plain;
  tRVTableStage stage;
  stage.fPowerTiles = 0;
  plain.mAttachServices(nullptr, &stage, nullptr);
  plain.mGetGame().fPowerTilesOn = 0;
  gDealt(plain, 9);
  aSeeds.push_back(plain.mGetGame().mWriteArrangement());
  aSeeds.push_back({});
  aSeeds.push_back({1, 5, 0, 1, 1, 0, 0, 0, 197, 0});
}
