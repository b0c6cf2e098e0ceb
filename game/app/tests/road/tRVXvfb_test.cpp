// A Ravelstone game of the real program in a virtual X server against the computer, played with the
// mouse as a person would: the parts, the data tree, the window shell and the SDL window run as in
// the game, on a fake clock and a fixed seed. From the title the pointer rests on the tile-matching
// button and the popup's Ravelstone choice opens the set-up, whose Ok starts a game with the
// computer as the Master. The person plays the Slayer: the greedy player of the headless table
// chooses each move and the road makes it with the pointer, a click on the tile's sprite, on the
// space's sprite or on the panel's Draw or Done; a pair of two power tiles free at once is taken
// first. The result's Ok, Escape at the wall of fame and two clicks through the reward lead to the
// next set-up, where the computer's box is cleared for a game of two people at one machine; its
// first hand-over is taken with Flip, and the program quits.
//
// Four pictures are pinned: the board a few turns in with a tile selected beside the panel
// ("ravelstone_board.png": argument 1 the expected, argument 2 the actual), the panel's power
// announcement ("ravelstone_power.png"), the result ("ravelstone_result.png") and the hand-over
// before Flip ("ravelstone_handover.png"), each beside the first. A picture that differs is left
// in the work folder: copy it over the expected one when a change of the look is meant.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tRandom.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tIntroObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tRVActionsDialog.h"
#include "game/app/tRVDialogs.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tRVReward.h"
#include "game/app/tSpaceUI.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageObjects.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tTwoPlayerRoad.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/app/tests/tXvfbSupport.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPlayTile.h"
#include "game/ravelstone/tRVGroups.h"
#include "game/ravelstone/tRVTable.h"
#include "platform/sdl/tSdlWindow.h"

namespace {

std::string gExpectedBoard, gActualBoard;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kSettle = 20;         // frames a screen stands before its picture or its answer
constexpr int32_t kBoardTurn = 3;       // the person's turn of the board's picture
constexpr int32_t kPowerFrames = 12;    // frames of the announcement before its picture
constexpr int32_t kMoveTimeout = 400;   // frames a click may take to show on the board
constexpr int32_t kFrameLimit = 30000;  // the whole road
constexpr int32_t kTitleMillis = 20;    // the fake clock's step outside the game
constexpr int32_t kPlayMillis = 50;     // and in it: the computer's waits pass in fewer frames

using road::gBeside;
using road::gOpenHandler;
using road::gSdl;

// The greedy player's moves stop here instead of going out: the road makes each with the mouse.
class tPersonsHand : public tRVNetwork {
 public:
  explicit tPersonsHand(tRVNetwork& real) : fReal(real) {}
  double mGetNetTime() override { return fReal.mGetNetTime(); }
  uint32_t mGetMaxLatency() override { return fReal.mGetMaxLatency(); }
  void mSend(const tRVCommand& command) override { fMove = command; }
  std::optional<tRVCommand> fMove;

 private:
  tRVNetwork& fReal;
};

class tRVXvfbStage : public tMyStage {
 public:
  enum eRoad {
    kTitle,
    kPopup,
    kSetup,
    kStarting,
    kPlay,
    kResult,
    kAfterResult,
    kReward,
    kSetupAgain,
    kHandOver,
    kDone
  };
  explicit tRVXvfbStage(tFakeSystemClock& clock) : fClock(clock) {}

  // The deal comes from the seed.
  int32_t mHandleGameEvent(const tEvtRecord& event, int32_t* pending) override {
    if (tAppEvent::mIs(event, kGameEventRVStart)) gRandomSeed = kSeed;
    return tMyStage::mHandleGameEvent(event, pending);
  }

  void mFrame() override {
    fClock.mAdvanceMilliseconds(fRoad == kPlay ? kPlayMillis : kTitleMillis);
    tMyStage::mFrame();
    if (++fFrames > kFrameLimit && fRoad != kDone) mFail("the road did not reach its end in time");
    if (fRoad != kDone) mStep();
  }

  void mFail(const std::string& why) {
    if (fRoad == kDone) return;
    fSeen.fProblems += why + " (road step " + std::to_string(fRoad) + ", frame " + std::to_string(fFrames) + ")\n";
    if (tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager))
      fSeen.fProblems += "the board then: " + gRVBoardLine(screen->mGame()) + "\n";
    mEnd(1);
  }
  void mEnd(int32_t code) {
    fRoad = kDone;
    gGetEvtMgr().mRequestQuit(code, false);
  }
  void mNext(eRoad road) {
    fRoad = road;
    fStepFrame = fFrames;
  }
  int32_t mSince() const { return fFrames - fStepFrame; }
  static bool mTitleShown() {
    const auto* intro = dynamic_cast<const tIntroObj*>(gIntro);
    return intro != nullptr && intro->mGetStep() == tIntroObj::kTitleStep;
  }
  bool mShoot(const char* name) {
    return gSdl().mGetDisplay().mScreenshot(name == nullptr ? gActualBoard + ".bmp"
                                                            : gBeside(gActualBoard, name) + ".bmp");
  }

  // --- The pointer.
  // The pointer's moves and presses reach the window's queue in the stage's coordinates.
  void mClick(int32_t x, int32_t y) {
    road::gPost(kMsgMouseMove, x, y);
    road::gPost(kMsgLeftDown, x, y);
    road::gPost(kMsgLeftUp, x, y);
  }
  // The middle of a part of an open dialog, pressed; false when the part is missing, hidden or off.
  bool mPress(tDialogHandlerBase& dialog, const char* name) {
    tObjBase* part = dialog.mFindPart(tString(name));
    if (part == nullptr || !part->mIsShown() || part->mIsDisabled()) return false;
    const tRect& at = part->mGetBounds();
    mClick((at.fLeft + at.fRight) / 2, (at.fTop + at.fBottom) / 2);
    return true;
  }
  const char* mPanelName(const char* name) {
    fPanelName = std::string(name) + (gPlayStage().mStageWidth() > 640 ? "L" : "");
    return fPanelName.c_str();
  }

  // Whether the screen's part at index `at` of its list would take a press at (x, y): the list is
  // offered the press from its end, and tiles and spaces are the parts that take one.
  static bool mTakes(tObjBase* part, int32_t x, int32_t y) {
    if (part == nullptr || !part->mIsShown()) return false;
    if (auto* tile = dynamic_cast<tPlayTile*>(part)) return tile->mHitTest(x, y);
    if (auto* space = dynamic_cast<tSpaceUI*>(part)) return space->mDrawsNow() && space->mGetBounds().mContains(x, y);
    return false;
  }
  // A point of the part where no part above it takes the press; false when there is none.
  static bool mFreePoint(tRVPlayScreen& screen, tObjBase& target, int32_t& x, int32_t& y) {
    const std::vector<tStatusWatch>& parts = screen.mGetParts();
    int32_t own = -1;
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].fObject == &target) own = int32_t(i);
    if (own < 0) return false;
    const tRect& b = target.mGetBounds();
    // From the middle outwards, so that a free middle is used.
    const int32_t cx = (b.fLeft + b.fRight) / 2, cy = (b.fTop + b.fBottom) / 2;
    for (int32_t r = 0; r < std::max(b.mWidth(), b.mHeight()); r += 3)
      for (const auto& [dx, dy] :
           {std::pair{0, 0}, {r, 0}, {-r, 0}, {0, r}, {0, -r}, {r, r}, {-r, -r}, {r, -r}, {-r, r}}) {
        const int32_t px = cx + dx, py = cy + dy;
        if (!b.mContains(px, py) || !mTakes(&target, px, py)) continue;
        bool above = false;
        for (size_t i = size_t(own) + 1; i < parts.size() && !above; ++i) above = mTakes(parts[i].fObject, px, py);
        if (!above) {
          x = px;
          y = py;
          return true;
        }
      }
    return false;
  }

  // --- The road.
  void mStep() {
    switch (fRoad) {
      case kTitle:
        if (mTitleShown()) {
          road::gPost(kMsgMouseMove, 481, 298);  // the title's tile-matching button
          mNext(kPopup);
        }
        break;
      case kPopup:
        if (mSince() == 40) mClick(736, 358);  // the popup's Ravelstone
        if (gOpenHandler<tRVSetup>() != nullptr) mNext(kSetup);
        if (mSince() > 300) mFail("the title's popup opened no Ravelstone set-up");
        break;
      case kSetup:
        if (tRVSetup* setup = gOpenHandler<tRVSetup>(); setup != nullptr && mSince() == kSettle) {
          fSeen.fSetupMode = setup->mMode();
          if (!mPress(*setup, "bRVSetupOk")) mFail("the set-up has no Ok to press");
          mNext(kStarting);
        }
        if (mSince() > 200) mFail("the set-up did not settle");
        break;
      case kStarting:
        if (tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
            screen != nullptr && screen->mTileSpriteCount() > 0 && gIntro == nullptr && !gOpenHandler<tRVSetup>()) {
          tRVGame& game = screen->mGame();
          fSeen.fAgainstComputer = game.mOpponent() != nullptr && game.fSlayerPlayer == 0;
          fHand = std::make_unique<tPersonsHand>(game.mNet());
          mNext(kPlay);
        }
        if (mSince() > 600) mFail("the set-up's Ok started no Ravelstone game");
        break;
      case kPlay: mPlay(); break;
      case kResult:
        if (tRVGameResult* result = gOpenHandler<tRVGameResult>(); result != nullptr) {
          if (++fShownFrames == kSettle) {
            fSeen.fResultShot = mShoot("ravelstone_result.png");
            fSeen.fWinner = result->mWinnerText().mToUTF8();
            if (!mPress(*result, "bRVGameResultOk")) mFail("the result has no Ok to press");
            mNext(kAfterResult);
          }
        } else if (mSince() > 600) {
          mFail("the end of the game opened no result");
        }
        break;
      case kAfterResult:
        // A winning score of the Slayer goes into the empty wall of fame: Escape leaves it.
        if (tWallOfFameDialog* wall = gOpenHandler<tWallOfFameDialog>(); wall != nullptr && !wall->mIsClosed()) {
          if (!fWallLeft && mSince() > kSettle) {
            xvfb::gPushKeyPress(SDLK_ESCAPE);
            fWallLeft = fSeen.fWallShown = true;
          }
        } else if (gRVRewardObj != nullptr) {
          mNext(kReward);
        } else if (gOpenHandler<tRVSetup>() != nullptr) {
          mNext(kSetupAgain);  // a tie has no reward
        } else if (mSince() > 600) {
          mFail("the result led nowhere");
        }
        break;
      case kReward:
        // A click ends the show, a click on its dialog leaves it for the next set-up.
        if (gOpenHandler<tRVSetup>() != nullptr) {
          mNext(kSetupAgain);
        } else if (tRVRewardObj* reward = gRVRewardObj; reward != nullptr && mSince() % kSettle == kSettle - 1) {
          fSeen.fRewardClicks += 1;
          mClick(gPlayStage().mStageWidth() / 2, gPlayStage().mStageHeight() / 2);
        }
        if (mSince() > 900) mFail("the reward did not lead to the next set-up");
        break;
      case kSetupAgain:
        if (tRVSetup* setup = gOpenHandler<tRVSetup>()) {
          // The computer's box cleared: two people at this machine.
          if (mSince() == kSettle && !mPress(*setup, "gRVAI2")) mFail("the set-up has no computer box");
          if (mSince() == 2 * kSettle) {
            fSeen.fSecondMode = setup->mMode();
            if (!mPress(*setup, "bRVSetupOk")) mFail("the set-up has no Ok to press");
          }
        } else if (tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
                   mSince() > 2 * kSettle && screen != nullptr && screen->mTileSpriteCount() > 0) {
          mNext(kHandOver);
        }
        if (mSince() > 600) mFail("the second set-up started no game");
        break;
      case kHandOver: mHandOver(); break;
      default: break;
    }
  }

  // Two people at one machine: the hand-over waits for Flip, which shows the hand to move.
  void mHandOver() {
    tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
    if (screen == nullptr || gRVActionsDialog == nullptr) return mFail("the two people's game has no screen");
    tRVGame& game = screen->mGame();
    if (mSince() == kSettle) {
      fSeen.fTwoPeople = game.mOpponent() == nullptr && game.fBothHuman != 0;
      fSeen.fFlipLit = gRVActionsDialog->mButtons().fFlip && !gRVActionsDialog->mButtons().fDraw;
      fSeen.fHandOverShot = mShoot("ravelstone_handover.png");
      if (!mPress(*gRVActionsDialog, mPanelName("bRVFlip"))) return mFail("Flip was not lit at the hand-over");
    }
    if (mSince() > kSettle && game.fHandOverPending == 0) {
      fSeen.fFlipped = !gRVActionsDialog->mButtons().fFlip;
      mEnd(0);
    }
    if (mSince() > 4 * kSettle) mFail("Flip did not take the hand-over");
  }

  // The person's seat (player 0, the Slayer) played with the pointer.
  void mPlay() {
    tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
    if (screen == nullptr || gRVActionsDialog == nullptr) return mFail("the Ravelstone screen went away in the game");
    tRVGame& game = screen->mGame();
    tRVManager& core = screen->mCore();
    if (core.mGetOutcome() != kRVPlayOn) {
      fSeen.fOutcome = core.mGetOutcome();
      fShownFrames = 0;
      return mNext(kResult);
    }
    mWatchPower(game);
    if (fPowerShotDue) return;  // the person waits while the announcement's picture is due
    const bool mine = game.mGetCurrentPlayer() == 0;
    if (mine && !fWasMine) ++fSeen.fTurns;
    fWasMine = mine;
    if (!mine) {
      fWaitFrame = -1;
      return;
    }
    // A move made shows first: the host's answer back, nothing in flight, nothing leaving the board.
    const bool quiet = game.mClickQueue().empty() && game.mPairQueue().empty() && game.mSpaceClickQueue().empty() &&
                       game.mMoveQueue().empty() && !core.mAnyGroupTileRemoving() && !screen->mAnyTileAnimating() &&
                       game.mGetPendingClick(0) == nullptr && !game.mPowerDecisionPending();
    if (fWaitFrame >= 0 && !quiet) {
      if (fFrames - fWaitFrame > kMoveTimeout) mFail("a click of the person did not show on the board");
      return;
    }
    if (fWaitFrame >= 0 && fFrames - fWaitFrame < 3) return;
    fWaitFrame = -1;
    if (fSeen.fTurns >= kBoardTurn && !fSeen.fBoardShot && game.mGetSelectedTile(0) != nullptr) {
      if (fQuietFrames++ < kSettle) return;
      fSeen.fBoardShot = mShoot(nullptr);
      fSeen.fBoardText = gRVActionsDialog->mSlayerText().mToUTF8();
    }
    if (!mPowerPairFirst(*screen, game)) {
      fHand->fMove.reset();
      fPerson.mStep(game, 0, *fHand, game.mNet().mGetNetTime());
      if (fHand->fMove) mMake(*screen, *fHand->fMove);
    }
  }

  // Two power tiles free at once: the person clicks one, and the greedy player takes its partner.
  bool mPowerPairFirst(tRVPlayScreen& screen, tRVGame& game) {
    if (game.mGetSelectedTile(0) != nullptr) return false;
    std::vector<int32_t> open, hand;
    tTileLayout& layout = game.mGetLayout();
    const auto power = [&](tTilePos& p) {
      return !p.mIsEmpty() && p.fTileObj->fPos == &p && p.fTileObj->fTileface >= kRVPlainTiles &&
             game.mIsTileFree(p.fTileObj->fTileIndex);
    };
    gRVForGroups(layout, {tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kGroup3}, [&](tTilePos& p, int32_t) {
      if (power(p)) open.push_back(p.fTileObj->fTileIndex);
    });
    gRVForGroups(layout, {tTileLayout::kSlayer}, [&](tTilePos& p, int32_t) {
      if (power(p)) hand.push_back(p.fTileObj->fTileIndex);
    });
    if (open.empty() || open.size() + hand.size() < 2) return false;
    mMake(screen, tClickCommand{0, open.front(), 0});
    return true;
  }

  // A move of the greedy player made with the pointer.
  void mMake(tRVPlayScreen& screen, const tRVCommand& move) {
    int32_t x = 0, y = 0;
    if (const auto* click = std::get_if<tClickCommand>(&move)) {
      if (click->fTile < 0 || click->fTile >= screen.mTileSpriteCount() ||
          !mFreePoint(screen, screen.mTileSprite(click->fTile), x, y))
        return mFail("the person's tile " + std::to_string(click->fTile) + " has no free point");
      ++fSeen.fTileClicks;
    } else if (const auto* space = std::get_if<tRVSpaceClickCommand>(&move)) {
      if (space->fSpace < 0 || space->fSpace >= screen.mSpaceSpriteCount() ||
          !mFreePoint(screen, screen.mSpaceSprite(space->fSpace), x, y))
        return mFail("the person's space " + std::to_string(space->fSpace) + " has no free point");
      ++fSeen.fSpaceClicks;
    } else if (std::holds_alternative<tRVDrawCommand>(move) || std::holds_alternative<tRVDoneCommand>(move)) {
      const bool draw = std::holds_alternative<tRVDrawCommand>(move);
      if (!mPress(*gRVActionsDialog, mPanelName(draw ? "bRVDraw" : "bRVDone")))
        return mFail(std::string(draw ? "Draw" : "Done") + " was not lit when the person wanted it");
      ++(draw ? fSeen.fDraws : fSeen.fDones);
      fWaitFrame = fFrames;
      return;
    } else {
      return mFail("the person chose a move no click makes");
    }
    mClick(x, y);
    fWaitFrame = fFrames;
  }

  // The first power drawn: its announcement's picture once it has stood a few frames.
  void mWatchPower(tRVGame& game) {
    if (fSeen.fPowerShot) return;
    const std::vector<tRVPowerText>& records = gRVActionsDialog->mPowerTexts().mRecords();
    if (fPowerFrame < 0 && game.fPowerType != kRVNoPower && !records.empty()) {
      fPowerFrame = fFrames;
      fPowerShotDue = true;
      fSeen.fPowerName = gRVActionsDialog->mCurrentPowerText().mToUTF8();
    }
    if (fPowerFrame < 0 || fFrames - fPowerFrame < kPowerFrames) return;
    // On a frame whose line carries the announcement (it blinks).
    const std::string lines = gRVActionsDialog->mSlayerText().mToUTF8() + gRVActionsDialog->mMasterText().mToUTF8();
    if (lines.find(fSeen.fPowerName) == std::string::npos) return;
    fSeen.fPowerShot = mShoot("ravelstone_power.png");
    fSeen.fPowerLines = lines;
    fPowerShotDue = false;
  }

  tFakeSystemClock& fClock;
  tRVGreedyPlayer fPerson;
  std::unique_ptr<tPersonsHand> fHand;
  std::string fPanelName;
  int32_t fRoad = kTitle;
  int32_t fFrames = 0, fStepFrame = 0, fShownFrames = 0, fWaitFrame = -1, fQuietFrames = 0, fPowerFrame = -1;
  bool fWasMine = false, fPowerShotDue = false, fWallLeft = false;

 public:
  // What the person did and saw, read by the test after the run.
  struct tSeen {
    int32_t fSetupMode = 0, fSecondMode = 0, fTurns = 0, fOutcome = 0, fRewardClicks = 0;
    int32_t fTileClicks = 0, fSpaceClicks = 0, fDraws = 0, fDones = 0;
    bool fWallShown = false, fAgainstComputer = false, fTwoPeople = false, fFlipLit = false, fFlipped = false;
    bool fBoardShot = false, fPowerShot = false, fResultShot = false, fHandOverShot = false;
    std::string fProblems, fWinner, fBoardText, fPowerName, fPowerLines;
  } fSeen;
};

TEST(tRVXvfb, APersonPlaysRavelstoneAgainstTheComputerWithTheMouse) {
  ASSERT_FALSE(gActualBoard.empty()) << "usage: tRVXvfb_test EXPECTED.png ACTUAL.png";
  tRVXvfbStage::tSeen seen;
  road::gRunBesidePicture(gActualBoard, [&](tFakeSystemClock& clock) {
    tRVXvfbStage stage(clock);
    road::gRunOnSdl();
    seen = stage.fSeen;
  });
  EXPECT_EQ(seen.fProblems, "");
  EXPECT_EQ(seen.fSetupMode, 3) << "the set-up opens with the computer as the Master";
  EXPECT_TRUE(seen.fAgainstComputer);
  EXPECT_GE(seen.fTileClicks, 10);
  EXPECT_GE(seen.fSpaceClicks, 1);
  EXPECT_GE(seen.fDraws, 1);
  EXPECT_GE(seen.fDones, 1);
  EXPECT_FALSE(seen.fPowerName.empty()) << "a power was announced";
  EXPECT_NE(seen.fPowerLines.find(seen.fPowerName), std::string::npos);
  EXPECT_NE(seen.fBoardText.find("Slayer"), std::string::npos) << seen.fBoardText;
  EXPECT_GE(seen.fTurns, kBoardTurn);
  EXPECT_NE(seen.fOutcome, kRVPlayOn);
  // A win of the person's Slayer enters the empty wall of fame, and every win has its reward.
  EXPECT_EQ(seen.fWallShown, seen.fOutcome == kRVSlayerBigWin || seen.fOutcome == kRVSlayerPointWin);
  EXPECT_EQ(seen.fRewardClicks > 0, seen.fOutcome != kRVTie);
  EXPECT_FALSE(seen.fWinner.empty());
  EXPECT_EQ(seen.fSecondMode, 1) << "the cleared box leaves two people";
  EXPECT_TRUE(seen.fTwoPeople);
  EXPECT_TRUE(seen.fFlipLit) << "at the hand-over only Flip is lit";
  EXPECT_TRUE(seen.fFlipped);
  ASSERT_TRUE(seen.fBoardShot && seen.fPowerShot && seen.fResultShot && seen.fHandOverShot)
      << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedBoard, gActualBoard);
  for (const char* name : {"ravelstone_power.png", "ravelstone_result.png", "ravelstone_handover.png"})
    road::gExpectPinnedWindow(gBeside(gExpectedBoard, name), gBeside(gActualBoard, name));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc >= 3) {
    gExpectedBoard = argv[1];
    gActualBoard = argv[2];
  }
  return RUN_ALL_TESTS();
}
