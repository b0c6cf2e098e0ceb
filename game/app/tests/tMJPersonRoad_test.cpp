// A person at the title's mah-jongg table, for every rule set: the title's command opens the setup
// road, the options' Start starts the table with the person at seat 0 and its actions bar, and a
// scripted person plays the hand to its end through the bar's buttons alone, as a player presses
// them: marks three tiles and passes in each Charleston pass, keeps the deal, claims what it can,
// declares a riichi when the bar offers it, throws a loose tile on its turn, wins when it may,
// closes the notices and confirms the joker dialog. The computer players of the other seats never
// play the person's seat.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tRandom.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMJSetupDialog.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJClaimNotices.h"
#include "mahjong/table/tMJJokerDialog.h"
#include "mahjong/table/tMJManager.h"
#include "tStageFixture.h"
#include "testsupport/tMJLooseTile.h"

namespace {

using tBar = tMJActionsBar;

std::string gReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the person did.
struct tPersonLog {
  int32_t fPasses = 0, fDiscards = 0, fClaims = 0, fRiichis = 0, fWins = 0, fNotices = 0, fJokers = 0;
};

// One look at the table and at most one press, as a person would.
void gPersonActs(tMJManager& table, tPersonLog& log) {
  tGame& game = *table.mGetGame();
  tBar& bar = *table.mGetActionsBar();
  tPlayer& user = *table.mGetUserPlayer();
  if (tMJClaimNotice* notice = table.mGetOpenNotice()) {
    ++log.fNotices;
    return notice->mOk();
  }
  if (tMJJokerDialog* dialog = table.mGetJokerDialog()) {
    if (!dialog->mIsClosed()) ++log.fJokers, dialog->mOnOk();
    return;
  }
  if (table.fAwaitingPacket || game.fState != game.fRequestedState) return;
  const int32_t s = game.fState;
  if (s >= tGame::kCharleston1 && s <= tGame::kFrish) {
    if (user.fPassed) return;
    if (s == tGame::kFrish) return bar.mIsEnabled(tBar::kPass) ? bar.mPress(tBar::kPass) : void();
    if (s == tGame::kSecondCharleston1 || s == tGame::kOptionalCharleston || s == tGame::kMish) {
      for (tMJLogicTile* tile : user.fHand->fConcealed) tile->fMarked = 0;
      bar.mUpdateButtons(false);
      return bar.mIsEnabled(tBar::kWin) ? bar.mPress(tBar::kWin) : void();
    }
    int32_t n = 3 - user.mCountMarkedTiles();
    for (tMJLogicTile* tile : user.fHand->fConcealed)
      if (tile->fMarked == 0 && tile->fKind != kMJJoker && n > 0) tile->fMarked = 1, --n;
    bar.mUpdateButtons(false);
    if (bar.mIsEnabled(tBar::kPass)) ++log.fPasses, bar.mPress(tBar::kPass);
    return;
  }
  if (bar.mIsEnabled(tBar::kWin) && user.fCanWin) return ++log.fWins, bar.mPress(tBar::kWin);
  for (const int32_t claim : {tBar::kKong, tBar::kPong, tBar::kChow})
    if (bar.mIsEnabled(claim)) return ++log.fClaims, bar.mPress(claim);
  if (s == tGame::kPlayerTurn && game.fCurrentPlayer == &user && !table.fUserActed) {
    tMJLogicTile* tile = gMJLooseTile(*user.fHand);
    if (game.fSelectedTile != tile) game.mSelectTile(tile);
    bar.mUpdateButtons(false);
    if (bar.mIsEnabled(tBar::kWin) && std::string(bar.mLabel(tBar::kWin)) == "tMJReach")
      return ++log.fRiichis, bar.mPress(tBar::kWin);
    if (bar.mIsEnabled(tBar::kDiscard)) ++log.fDiscards, bar.mPress(tBar::kDiscard);
    return;
  }
  if (bar.mIsEnabled(tBar::kPass)) bar.mPress(tBar::kPass);
}

class tMJPersonRoadTest : public tStageTest {};

TEST_F(tMJPersonRoadTest, APersonPlaysAHandOfEveryRuleSetFromTheTitleThroughTheActionsBar) {
  mWrite("prog/J8/melds.cd", gReadAll(J8_MELD_FILE));
  mWrite("prog/Cards/2000.crd", gReadAll(J8_CARD_FILE));
  ASSERT_TRUE(mStartStage());
  unsetenv("J8_MJ_COMPUTER_SEAT");  // the person's seat
  if (gPairlockNet == nullptr) {
    gPairlockNet = new tPairlockNetworkObj(*fStage);
    fStage->mAddChild(gPairlockNet);
  }
  struct tCase {
    int32_t fRuleSet;
    uint32_t fSeed;
    void (*fStart)(const tPairlockStartupInfo& seats);
  };
  const tCase cases[] = {
      {kMJChinese, 20261227,
       [](const tPairlockStartupInfo& s) { tMJChineseOptionsDialog(s, tMJChineseRules(), false, false).mOnStart(); }},
      {kMJJapanese, 20261227,
       [](const tPairlockStartupInfo& s) { tMJJapaneseOptionsDialog(s, tMJJapaneseRules(), false, false).mOnStart(); }},
      {kMJWestern, 11,
       [](const tPairlockStartupInfo& s) { tMJWesternOptionsDialog(s, tMJWesternRules(), false, false).mOnStart(); }},
      {kMJAmerican, 20261227,
       [](const tPairlockStartupInfo& s) { tMJAmericanOptionsDialog(s, tMJAmericanRules(), false, false).mOnStart(); }},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE("rule set " + std::to_string(c.fRuleSet));
    gSetPref(kPrefMahJonggVersion, c.fRuleSet);
    gSetupDialogOpen = 0;
    tEvtRecord command = tMenuEvent{44}.mRecord();
    fStage->mDispatchInput(command);
    ASSERT_EQ(gSetupDialogOpen, 1);
    tPairlockStartupInfo seats;
    for (int32_t seat = 0; seat < 4; ++seat) {
      seats.mGetKind(seat) = 1;
      seats.mGetFlag(seat) = seat == 0 ? tPairlockStartupInfo::kPersonFlag : 2;
      seats.mGetName(seat) = tString(seat == 0 ? "Ann" : "Ada");
    }
    gRandomSeed = c.fSeed;  // the deal
    c.fStart(seats);
    tPersonLog log;
    bool ended = false;
    for (int32_t frame = 0; frame < 60000 && !ended; ++frame) {
      gFrameTime += 100000;
      fStage->mIdle();
      tEvtRecord event;
      while (gGetEvtMgr().mPopEvent(event)) fStage->mHandleEvent(event);
      if (gMJManager == nullptr || gMJManager->mGetGame() == nullptr) continue;
      ASSERT_NE(gMJManager->mGetActionsBar(), nullptr);
      tMJManager& table = *gMJManager;
      ASSERT_EQ(table.mGetUserPlayer()->fKind, tPlayer::kHuman);
      ended = table.mGetGame()->fState == tGame::kScoring;
      if (!ended) gPersonActs(table, log);
    }
    ASSERT_TRUE(ended) << "state " << gMJManager->mGetGame()->fState << " discards " << log.fDiscards;
    EXPECT_EQ(gMJManager->mPeerFaults(), 0);
    EXPECT_GT(log.fDiscards, 2);
    EXPECT_GT(log.fClaims, 0);  // a pung, kong, chow or quint taken from the bar
    if (c.fRuleSet == kMJAmerican) {
      EXPECT_GE(log.fPasses, 3);
    }
    fStage->mDeleteGameObjects();
    EXPECT_EQ(gMJManager, nullptr);
  }
}

}  // namespace
