// Mah-jongg saved games as a damaged file may hold them. Properties: a refused file leaves the
// staging as it was and answers one of the three messages; a read file's game record loads into
// a game of its rule set, and saved again it reads back and saves to the same bytes.
#include <cstring>
#include <memory>

#include "fuzz/tFuzzSupport.h"
#include "mahjong/table/tMJSaveGame.h"
#include "testsupport/tMJMemoryPrefs.h"

namespace {

// A small Western game record with a wall and players, for the seeds.
std::vector<uint8_t> gSeedGame(int32_t ruleSet) {
  tMJStageHooks stage;
  tMJNetworkHooks peers;
  std::unique_ptr<tGame> game = gMJNewGame(ruleSet);
  game->fStage = &stage;
  game->fNetwork = &peers;
  game->mCreatePlayersAndWall({2, 2, 2, 2});
  tPairlockStartupInfo startup;
  for (int32_t seat = 0; seat < 4; ++seat) startup.mGetName(seat) = tString("Seat");
  tMJMemoryPrefs prefs;
  prefs.fTexts["kCurrentAmericanCardPref"] = "2000.crd";
  return gMJSaveBytes(startup, *game, prefs, false);
}

// The staged file loaded into a new game of its rule set and saved again.
std::vector<uint8_t> gLoadAndSave(const tMJSaveData& staged, tMJStageHooks& stage) {
  tMJNetworkHooks peers;
  std::unique_ptr<tGame> game = gMJNewGame(staged.fState.fRuleSet);
  game->fStage = &stage;
  game->fNetwork = &peers;
  game->mCreatePlayersAndWall({2, 2, 2, 2});
  size_t pos = 0;
  game->mReadState(staged.fGameRecord.data(), staged.fGameRecord.size(), pos);
  J8_FUZZ_CHECK(pos == staged.fGameRecord.size());
  tMJMemoryPrefs prefs;
  gStoreMahJonggState(staged.fState, prefs);
  return gMJSaveBytes(staged.fStartup, *game, prefs, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tMJStageHooks stage;
  tMJSaveData staged;
  staged.fState.fRuleSet = -5;
  const char* problem = gMJParseSave(data, size, stage, staged);
  if (problem != nullptr) {
    J8_FUZZ_CHECK(staged.fState.fRuleSet == -5 && staged.fGameRecord.empty());
    J8_FUZZ_CHECK(std::strcmp(problem, "tNotASaveGame") == 0 || std::strcmp(problem, "tPairlockSaveGame") == 0 ||
                  std::strcmp(problem, "tRavelstoneSaveGame") == 0);
    return 0;
  }
  J8_FUZZ_CHECK(staged.fState.fRuleSet >= 1 && staged.fState.fRuleSet <= 4);
  // A file may spell a number in more bytes than needed; saved again it is written in its own
  // form, which reads back and saves to the same bytes.
  const std::vector<uint8_t> again = gLoadAndSave(staged, stage);
  tMJSaveData back;
  J8_FUZZ_CHECK(gMJParseSave(again.data(), again.size(), stage, back) == nullptr);
  J8_FUZZ_CHECK(gLoadAndSave(back, stage) == again);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  for (int32_t ruleSet = 1; ruleSet <= 4; ++ruleSet) aSeeds.push_back(gSeedGame(ruleSet));
  aSeeds.push_back({0x13, 0xEA, 0xDB, 0xFA, 0});
}
