// A person at the mah-jongg table of the real program in a virtual X server: the parts, the data
// tree, the window shell and the SDL window run as in the game, on a fake clock and a fixed seed.
// From the title the pointer rests on the Mah-Jongg button and the popup's Chinese choice opens the
// setup; Enter goes on to the options and Enter starts the game, with the person at seat 0. A
// script plays the person's seat with the mouse as a player would: on its turn it clicks a tile and
// then the actions bar's Discard, or drags a tile up onto the table; it claims from the bar when a
// claim is lit (else presses Pass); once, with the penalty option on, it presses Mah-Jongg! without
// a winning hand and closes the claim notice with OK; it wins when it can, until the hand ends.
// Two pictures are pinned: the window with a claim lit on the bar ("mj_person_claim.png", argument
// 1 the expected, argument 2 the actual) and the claim notice ("mj_person_notice.png" beside it).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMJSetupDialog.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJClaimNotices.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJTileSprites.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "testsupport/tMJLooseTile.h"

namespace {

std::string gExpectedClaim, gActualClaim;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kSettle = 20;
constexpr int32_t kPause = 12;  // frames between two of the person's moves
constexpr int32_t kFrameLimit = 60000;

using road::gBeside;
using road::gSdl;

template <typename T>
T* gOpenHandler() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  return layer != nullptr && layer->mIsOpen() ? dynamic_cast<T*>(layer->mGetHandler()) : nullptr;
}

class tPersonStage : public road::tSolverStage {
 public:
  enum eRoad { kTitle, kPopup, kSetup, kOptions, kHand, kDone };
  using road::tSolverStage::tSolverStage;

  void mFrame() override {
    fClock.mAdvanceMilliseconds(road::kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > kFrameLimit && fRoad != kDone) mFail("the hand did not reach its end in time");
    if (fRoad != kDone) mStep();
  }
  void mFail(const std::string& why) {
    fProblems +=
        why + " (road step " + std::to_string(fRoad) + ", frame " + std::to_string(fFrames) + mTableState() + ")\n";
    mEnd();
  }
  void mEnd() {
    fRoad = kDone;
    gGetEvtMgr().mRequestQuit(0, false);
  }
  void mNext(eRoad road) {
    fRoad = road;
    fStepFrame = fFrames;
  }
  // Where the table stands, for a failure's message.
  std::string mTableState() {
    if (gMJManager == nullptr || gMJManager->mGetGame() == nullptr || gMJManager->mGetActionsBar() == nullptr)
      return "";
    const tGame& game = *gMJManager->mGetGame();
    std::string text = ", state " + std::to_string(game.fState) + " requested " + std::to_string(game.fRequestedState) +
                       " current " + std::to_string(game.mGetPlayerNumber(game.fCurrentPlayer)) + " awaiting " +
                       std::to_string(gMJManager->fAwaitingPacket) + " acted " +
                       std::to_string(gMJManager->fUserActed) + " enabled";
    for (int32_t b = 0; b < tMJActionsBar::kButtonCount; ++b)
      if (gMJManager->mGetActionsBar()->mIsEnabled(b)) text += std::string(" ") + tMJActionsBar::mButtonName(b);
    return text + " discards " + std::to_string(fOut.fDiscards) + " claims " + std::to_string(fOut.fClaims);
  }
  bool mShoot(const std::string& path) { return gSdl().mGetDisplay().mScreenshot(path + ".bmp"); }
  void mClick(int32_t x, int32_t y) {
    road::gPost(kMsgMouseMove, x, y);
    road::gPost(kMsgLeftDown, x, y);
    road::gPost(kMsgLeftUp, x, y);
    fLastMove = fFrames;
  }
  // A button of the actions bar or of the open notice, by its cast name.
  tObjBase* mButton(const char* name) {
    tMJManager* table = gMJManager;
    if (table == nullptr || table->fPersonScreen == nullptr) return nullptr;
    return table->fPersonScreen->mFindChildByName(tString(name));
  }
  bool mPress(const char* name) {
    tObjBase* button = mButton(name);
    if (button == nullptr || button->mIsDisabled() || !button->mIsShown()) return false;
    const tRect& b = button->mGetBounds();
    mClick((b.fLeft + b.fRight) / 2, (b.fTop + b.fBottom) / 2);
    return true;
  }
  tRect mTileBounds(tMJLogicTile* tile) {
    auto* sprite = tile != nullptr ? dynamic_cast<tMJTile*>(tile->fSprite) : nullptr;
    return sprite != nullptr ? sprite->mGetBounds() : tRect();
  }

  void mStep() {
    const int32_t since = fFrames - fStepFrame;
    switch (fRoad) {
      case kTitle:
        if (mTitleShown()) {
          unsetenv("J8_MJ_COMPUTER_SEAT");       // the person's seat
          road::gPost(kMsgMouseMove, 481, 402);  // the title's Mah-Jongg button
          mNext(kPopup);
        }
        break;
      case kPopup:
        if (since == 40) mClick(736, 322);  // the popup's Chinese choice
        if (gOpenHandler<tMahJonggDialog>() != nullptr) mNext(kSetup);
        if (since > 300) mFail("the title's popup opened no setup");
        break;
      case kSetup:
        if (since == kSettle) road::gPost(kMsgKeyDown, 0, 0, 13, 13);
        if (since > kSettle && gOpenHandler<tMJChineseOptionsDialog>() != nullptr) mNext(kOptions);
        if (since > 200) mFail("Next opened no Chinese options");
        break;
      case kOptions:
        if (since == kSettle) {
          gRandomSeed = fSeed;
          road::gPost(kMsgKeyDown, 0, 0, 13, 13);
        }
        if (since > kSettle && gMJManager != nullptr && gMJManager->mGetGame() != nullptr) mNext(kHand);
        if (since > 400) mFail("Start started no table");
        break;
      case kHand: mPlay(); break;
      default: break;
    }
  }

  void mPlay() {
    tMJManager& table = *gMJManager;
    tGame& game = *table.mGetGame();
    tPlayer* user = table.mGetUserPlayer();
    tMJActionsBar* bar = table.mGetActionsBar();
    if (user == nullptr || bar == nullptr) return mFail("the person's seat has no actions bar");
    if (user->fKind != tPlayer::kHuman) return mFail("the computer plays the person's seat");
    if (game.fState == tGame::kScoring) {
      fOut.fEnded = true;
      fOut.fResult = game.fHandResult;
      return mEnd();
    }
    if (fFrames - fLastMove < kPause) return;
    // The dragged tile left the hand for the table.
    if (fDragged != nullptr && game.fCurrentPlayer != user) {
      const std::vector<tMJLogicTile*>& held = user->fHand->fConcealed;
      fOut.fDragThrown = fOut.fDragThrown || std::find(held.begin(), held.end(), fDragged) == held.end();
      fDragged = nullptr;
    }
    if (tMJClaimNotice* notice = table.mGetOpenNotice()) {
      // The notice's picture once it has settled, then its OK.
      if (fNoticeFrame < 0) fNoticeFrame = fFrames;
      if (fFrames - fNoticeFrame == kSettle) fOut.fNoticeShot = mShoot(gBeside(gActualClaim, "mj_person_notice.png"));
      if (fFrames - fNoticeFrame > kSettle &&
          mPress(notice->mKind() == tMJClaimNotice::kInvalidClaim ? "bMJInvalidClaimOk"
                 : notice->mKind() == tMJClaimNotice::kDeadHand   ? "bMJDeadHandOk"
                                                                  : "bMJMajInErrorOk"))
        ++fOut.fNoticesClosed;
      return;
    }
    if (table.fAwaitingPacket || game.fState != game.fRequestedState) return;
    const int32_t s = game.fState;
    if (bar->mIsEnabled(tMJActionsBar::kWin) && user->fCanWin && mPress("bMJWin")) return ++fOut.fWins, void();
    for (const auto& [button, name] :
         {std::pair{tMJActionsBar::kKong, "bMJKong"}, std::pair{tMJActionsBar::kPong, "bMJPong"},
          std::pair{tMJActionsBar::kChow, "bMJChow"}}) {
      if (!bar->mIsEnabled(button)) continue;
      if (fClaimFrame < 0) fClaimFrame = fFrames;
      if (fFrames - fClaimFrame == kSettle && !fOut.fClaimShot) fOut.fClaimShot = mShoot(gActualClaim);
      if (fFrames - fClaimFrame > kSettle && mPress(name)) {
        fClaimFrame = -1;
        ++fOut.fClaims;
      }
      return;
    }
    if (s == tGame::kPlayerTurn && game.fCurrentPlayer == user && !table.fUserActed) {
      if (fOut.fDiscards >= 2 && fOut.fNoticesClosed == 0 && !user->fCanWin) {
        // A false mah-jongg, allowed and penalised by the option.
        static_cast<tChineseGame&>(game).fRules.MJPenalty = 1;
        bar->mUpdateButtons(false);
        if (mPress("bMJWin")) return;
      }
      tMJLogicTile* tile = gMJLooseTile(*user->fHand);
      const tRect b = mTileBounds(tile);
      if (b.mIsEmpty()) return mFail("the person's tile has no sprite");
      const int32_t x = (b.fLeft + b.fRight) / 2, y = (b.fTop + b.fBottom) / 2;
      if (fOut.fDiscards % 2 == 1) {
        // Dragged up onto the table.
        road::gPost(kMsgMouseMove, x, y);
        road::gPost(kMsgLeftDown, x, y);
        for (int32_t dy = 20; dy <= 140; dy += 20) road::gPost(kMsgMouseMove, x, y - dy);
        road::gPost(kMsgLeftUp, x, y - 140);
        fLastMove = fFrames;
        fDragged = tile;
        ++fOut.fDiscards;
        ++fOut.fDrags;
        return;
      }
      if (game.fSelectedTile != tile) return mClick(x, y);
      if (mPress("bMJDiscard")) ++fOut.fDiscards;
      return;
    }
    if (s == tGame::kCollectClaims && mPress("bMJPass")) ++fOut.fPasses;
  }

  int32_t fRoad = kTitle;
  int32_t fLastMove = 0;
  int32_t fClaimFrame = -1, fNoticeFrame = -1;
  // What the person did and saw, read by the test after the run.
  struct tOutcome {
    bool fClaimShot = false, fNoticeShot = false, fEnded = false, fDragThrown = false;
    int32_t fDiscards = 0, fDrags = 0, fClaims = 0, fPasses = 0, fWins = 0, fNoticesClosed = 0, fResult = -1;
  } fOut;
  tMJLogicTile* fDragged = nullptr;
};

TEST(tMJPersonXvfb, APersonPlaysAChineseHandWithTheMouseThroughTheActionsBar) {
  ASSERT_FALSE(gActualClaim.empty()) << "usage: tMJPersonXvfb_test EXPECTED.png ACTUAL.png";
  road::gUseHomeBeside(gActualClaim);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  tPersonStage::tOutcome out;
  {
    tPersonStage stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    out = stage.fOut;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(out.fEnded);
  EXPECT_GE(out.fResult, 0);
  EXPECT_GE(out.fDiscards, 2);  // one by a click and Discard, one dragged
  EXPECT_GE(out.fDrags, 1);
  EXPECT_TRUE(out.fDragThrown);
  EXPECT_GE(out.fClaims, 1);
  EXPECT_EQ(out.fNoticesClosed, 1);
  ASSERT_TRUE(out.fClaimShot && out.fNoticeShot) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedClaim, gActualClaim);
  road::gExpectPinnedWindow(gBeside(gExpectedClaim, "mj_person_notice.png"),
                            gBeside(gActualClaim, "mj_person_notice.png"));
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedClaim, gActualClaim);
  return RUN_ALL_TESTS();
}
