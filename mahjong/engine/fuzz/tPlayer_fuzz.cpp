// Player records as a damaged saved game may hold them. Properties: reading never throws; a
// refused record leaves the player as it was; a read player writes back to bytes that read the same.
#include "fuzz/tFuzzSupport.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/fuzz/tMJFuzzGame.h"

namespace {

std::vector<uint8_t> gBytes(const tPlayer& player) {
  std::vector<uint8_t> bytes;
  player.mWrite(bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFuzzGame();
  tPlayer player(3);
  player.fName = "Kiri";
  const std::vector<uint8_t> before = gBytes(player);
  tVarReader in(data, size);
  if (!player.mRead(in)) {
    J8_FUZZ_CHECK(gBytes(player) == before);
    return 0;
  }
  J8_FUZZ_CHECK(player.fSeat >= 0 && player.fSeat < 4 && player.fKind >= 1 && player.fKind <= 4);
  const std::vector<uint8_t> first = gBytes(player);
  tPlayer again;
  tVarReader back(first.data(), first.size());
  J8_FUZZ_CHECK(again.mRead(back) && back.mRemaining() == 0);
  J8_FUZZ_CHECK(gBytes(again) == first);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  for (const tPlayer* player : game.fPlayers) aSeeds.push_back(gBytes(*player));
  tPlayer named(4);
  named.fName = tString::mFromUTF8("\xE8\x8A\xB1 and more");
  named.fSpecialHands = {3, 1};
  named.fScore = -25000;
  aSeeds.push_back(gBytes(named));
  aSeeds.push_back({});
}
