// Player records as a damaged saved game may hold them. Properties: reading never throws; a
// refused record leaves the player as it was; a read player has a seat and a kind in range and
// writes back to bytes that read the same; the restore road throws nothing but the data error.
#include "mahjong/engine/fuzz/tMJFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFuzzRestore<tPlayer>(&gFuzzGame(), data, size);
  tPlayer player(3);
  player.fName = "Kiri";
  tPlayer again;
  if (gFuzzRead(player, again, data, size))
    J8_FUZZ_CHECK(player.fSeat >= 0 && player.fSeat < 4 && player.fKind >= 1 && player.fKind <= 4);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  for (const tPlayer* player : game.fPlayers) aSeeds.push_back(gFuzzBytes(*player));
  tPlayer named(4);
  named.fName = tString::mFromUTF8("\xE8\x8A\xB1 and more");
  named.fSpecialHands = {3, 1};
  named.fScore = -25000;
  aSeeds.push_back(gFuzzBytes(named));
  aSeeds.push_back({});
}
