// Hand records as a damaged saved game may hold them. Properties: reading never throws; a refused
// record leaves the hand as it was; a read hand holds no tile twice among its places and writes
// back to bytes that read and write the same.
#include "mahjong/engine/fuzz/tMJFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tGame& game = gFuzzGame();
  tHand hand(*game.fPlayers[1]->fHand);
  tHand again(&game);
  if (!gFuzzRead(hand, again, data, size)) return 0;
  std::vector<int32_t> places(kMJMaxTiles, 0);
  for (const auto* list : {&hand.fConcealed, &hand.fFlowers, &hand.fSeasons, &hand.fDiscards, &hand.fPassList})
    for (const tMJLogicTile* tile : *list) ++places[tile->fSerial];
  for (const tTileSet& set : hand.fSets) {
    J8_FUZZ_CHECK(set.mGetCount() <= 5);
    for (const tMJLogicTile* tile : set.fTiles) ++places[tile->fSerial];
  }
  for (const int32_t count : places) J8_FUZZ_CHECK(count <= 1);
  J8_FUZZ_CHECK(hand.fConcealedCounts.mTotal() == hand.mGetConcealedCount());
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  for (const tPlayer* player : game.fPlayers) aSeeds.push_back(gFuzzBytes(*player->fHand));
  tHand full(*game.fPlayers[1]->fHand);
  full.fSpecialSets[2] = full.fSets;
  full.fWaitKinds = {3, 4};
  full.fWinningKinds = {4};
  full.fCardGroupCount = 3;
  full.fSpecialFlags = {1, 1, 0};
  full.fPassList.push_back(game.fWall->fLive.back());
  aSeeds.push_back(gFuzzBytes(full));
  aSeeds.push_back({});
}
