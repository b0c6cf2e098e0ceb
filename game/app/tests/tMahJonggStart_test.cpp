// The stage's mah-jongg start on a started stage with its preferences: the title's Mah-Jongg
// command opens the setup road, whose option dialog's Start (the Chinese, then the American rule
// set stored) starts the network object's game of the user and three computers, the start makes
// the table of the rule set, the computer players (the user's seat too, until the actions bar
// exists) play turns through the loopback, and the teardown takes the table and its game away.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMJSetupDialog.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "tStageFixture.h"

namespace {

std::string gReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class tMahJonggStartTest : public tStageTest {};

TEST_F(tMahJonggStartTest, TheTitlesCommandStartsTheTableOfTheStoredRuleSetAndTheTeardownTakesItAway) {
  // The American table reads its meld file and card through the stage's folders.
  mWrite("prog/J8/melds.cd", gReadAll(J8_MELD_FILE));
  mWrite("prog/Cards/2000.crd", gReadAll(J8_CARD_FILE));
  ASSERT_TRUE(mStartStage());
  // The marker file beside the program.
  EXPECT_FALSE(gCheatFileExists());
  mWrite("prog/cheaters", "");
  EXPECT_TRUE(gCheatFileExists());
  if (gPairlockNet == nullptr) {
    gPairlockNet = new tPairlockNetworkObj(*fStage);
    fStage->mAddChild(gPairlockNet);
  }
  for (const int32_t ruleSet : {kMJChinese, kMJAmerican}) {
    gSetPref(kPrefMahJonggVersion, ruleSet);
    gSetupDialogOpen = 0;
    tEvtRecord command = tMenuEvent{44}.mRecord();
    fStage->mDispatchInput(command);
    EXPECT_EQ(gSetupDialogOpen, 1);
    // The option dialog's Start, with the seats the setup dialog makes.
    tPairlockStartupInfo seats;
    for (int32_t seat = 0; seat < 4; ++seat) {
      seats.mGetKind(seat) = 1;
      seats.mGetFlag(seat) = seat == 0 ? tPairlockStartupInfo::kPersonFlag : 2;
      seats.mGetName(seat) = tString(seat == 0 ? "Ann" : "Ada");
    }
    if (ruleSet == kMJChinese) {
      tMJChineseOptionsDialog options(seats, tMJChineseRules(), false, false);
      options.mOnStart();
    } else {
      tMJAmericanOptionsDialog options(seats, tMJAmericanRules(), false, false);
      options.mOnStart();
    }
    EXPECT_EQ(gSetupDialogOpen, 0);
    int32_t turns = 0;
    int32_t last = -1;
    for (int32_t frame = 0; frame < 4000 && turns < 20; ++frame) {
      gFrameTime += 600000;
      fStage->mIdle();
      tEvtRecord event;
      while (gGetEvtMgr().mPopEvent(event)) fStage->mHandleEvent(event);
      if (gMJManager == nullptr || gMJManager->mGetGame() == nullptr) continue;
      const int32_t state = gMJManager->mGetGame()->fState;
      if (state == tGame::kPlayerTurn && last != state) ++turns;
      last = state;
    }
    ASSERT_NE(gMJManager, nullptr) << "rule set " << ruleSet;
    EXPECT_EQ(gMJManager->mGetRuleSet(), ruleSet);
    EXPECT_EQ(gMJGame, gMJManager->mGetGame());
    EXPECT_EQ(turns, 20) << "rule set " << ruleSet;
    // The first seat's Charleston pass stamped the value every machine shares.
    if (ruleSet == kMJAmerican) {
      EXPECT_NE(static_cast<tAmericanGame*>(gMJGame)->fSharedRandom, 0u);
    }
    fStage->mDeleteGameObjects();
    EXPECT_EQ(gMJManager, nullptr);
    EXPECT_EQ(gMJGame, nullptr);
    EXPECT_EQ(fStage->mCurrentMode(), nullptr);
  }
}

}  // namespace

namespace {

// A stored rule set outside 1-4 is held to the list before it picks the setup's radio button.
TEST_F(tMahJonggStartTest, AStoredRuleSetOutsideTheListIsHeldToIt) {
  ASSERT_TRUE(mStartStage());
  for (const auto& [stored, shown] : {std::pair{7, 1u}, std::pair{-2, 1u}, std::pair{3, 3u}}) {
    gSetPref(kPrefMahJonggVersion, stored);
    tMahJonggDialog setup;
    EXPECT_EQ(setup.fRuleSet, shown) << stored;
  }
}

}  // namespace
