// Special-hand patterns as a damaged string table may hold them. Properties: parsing and matching
// never throw; a pattern holds no more groups and constraints than its text has tokens; a check, waiting or not,
// ends with its cursor back at the start and credits only loaded hands.
#include "mahjong/engine/fuzz/tMJFuzzGame.h"
#include "mahjong/engine/tSpecialHands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tGame& game = gFuzzGame();
  const std::string text(reinterpret_cast<const char*>(data), size);
  tSpecialHands table;
  // A count of up to 1000 copies of a group is a data fault the matcher must bear, not a hang:
  // only small patterns are matched.
  const tSpecialHand& hand = table.mAddHand(tString("fuzz"), 1, text, "x", false);
  size_t words = 0;
  for (size_t pos = 0; !gNextPatternToken(text, pos).empty();) ++words;
  J8_FUZZ_CHECK(hand.fGroups.size() + hand.fConstraints.size() <= words);
  int32_t sets = 0;
  for (const int32_t g : hand.fGroups) sets += table.mGroup(g).fCount;
  if (sets > 8) return 0;
  tPlayer& player = *game.fPlayers[1];
  const std::vector<int32_t> before = player.fSpecialHands;
  for (const bool waiting : {false, true}) {
    table.mCheckAll(player, waiting);
    J8_FUZZ_CHECK(table.mGetCursor() == -1);
    for (const int32_t index : player.fSpecialHands) J8_FUZZ_CHECK(table.mHas(index));
  }
  player.fSpecialHands = before;
  player.fHand->fWaitTable.clear();
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  for (const char* seed : {"pung 4 any any none none pair 1 any any none none", "chow 2 two bam face1 suit2",
                           "run 1 9 any any none none", "fourtiles 1 east south west north any different none",
                           "pair 7 any cross none suit1", "allhonors any nojoker any", "pu(ng 1", "kong kong"}) {
    const std::string text(seed);
    aSeeds.emplace_back(text.begin(), text.end());
  }
  aSeeds.push_back({});
}
