// Game state records as a damaged saved game or frozen network game may hold them; the first byte
// picks the rule set. Properties: reading throws nothing but the data error; a refused record
// leaves the game as it was; a read game writes a record that reads into a fresh game and writes
// the same bytes again.
#include <memory>

#include "engine/foundation/tJ8EngineErr.h"
#include "mahjong/engine/fuzz/tMJFuzzGame.h"

namespace {

std::unique_ptr<tGame> gGameOf(int32_t ruleSet) {
  std::unique_ptr<tGame> game = gMJNewGame(ruleSet);
  game->mCreatePlayersAndWall({tPlayer::kHuman, 3, 2, 1});
  game->fWall->mReset();
  return game;
}

std::vector<uint8_t> gState(const tGame& game) {
  std::vector<uint8_t> bytes;
  game.mWriteState(bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t ruleSet = data[0] % 4 + 1;
  std::unique_ptr<tGame> game = gGameOf(ruleSet);
  const std::vector<uint8_t> before = gState(*game);
  size_t pos = 1;
  try {
    game->mReadState(data, size, pos);
  } catch (const tDataError&) {
    J8_FUZZ_CHECK(pos == 1 && gState(*game) == before);
    return 0;
  }
  J8_FUZZ_CHECK(pos > 1 && pos <= size);
  const std::vector<uint8_t> first = gState(*game);
  std::unique_ptr<tGame> again = gGameOf(ruleSet);
  size_t back = 0;
  again->mReadState(first.data(), first.size(), back);
  J8_FUZZ_CHECK(back == first.size() && gState(*again) == first);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  for (int32_t ruleSet = kMJAmerican; ruleSet <= kMJWestern; ++ruleSet) {
    std::unique_ptr<tGame> game = gGameOf(ruleSet);
    if (ruleSet == kMJAmerican) static_cast<tAmericanGame&>(*game).fCardText = {'2', '0', '0', '0'};
    std::vector<uint8_t> seed = {static_cast<uint8_t>(ruleSet - 1)};
    game->mWriteState(seed);
    aSeeds.push_back(seed);
    // The fuzz game of the other targets: a shuffled wall with a hand in play.
    if (ruleSet == kMJWestern) {
      seed.resize(1);
      gFuzzGame().mWriteState(seed);
      aSeeds.push_back(seed);
    }
  }
  aSeeds.push_back({});
}
