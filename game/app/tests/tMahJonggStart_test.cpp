// The stage's mah-jongg start on a started stage with its preferences: the title's Mah-Jongg
// command opens the setup road, whose option dialog's Start (the Chinese rule set stored) starts
// the network object's game of the user and three computers, the start makes the Chinese table,
// the computer players (the user's seat too, until the actions bar exists) play turns through the
// loopback, and the teardown takes the table and its game away.
#include <gtest/gtest.h>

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

class tMahJonggStartTest : public tStageTest {};

TEST_F(tMahJonggStartTest, TheTitlesCommandStartsTheTableOfTheStoredRuleSetAndTheTeardownTakesItAway) {
  ASSERT_TRUE(mStartStage());
  gSetPref(kPrefMahJonggVersion, kMJChinese);
  if (gPairlockNet == nullptr) {
    gPairlockNet = new tPairlockNetworkObj(*fStage);
    fStage->mAddChild(gPairlockNet);
  }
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
  tMJChineseOptionsDialog options(seats, tMJChineseRules(), false, false);
  options.mOnStart();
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
  ASSERT_NE(gMJManager, nullptr);
  EXPECT_EQ(gMJManager->mGetRuleSet(), kMJChinese);
  EXPECT_EQ(gMJGame, gMJManager->mGetGame());
  EXPECT_EQ(turns, 20);
  fStage->mDeleteGameObjects();
  EXPECT_EQ(gMJManager, nullptr);
  EXPECT_EQ(gMJGame, nullptr);
  EXPECT_EQ(fStage->mCurrentMode(), nullptr);
}

}  // namespace
