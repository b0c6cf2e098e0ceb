// The arcade in the real program in a virtual X server, on a fake clock and a fixed deal, played as
// a player would with mouse and key messages to the window: from the title the Arcade command opens
// the set-up (its picture pinned), Enter starts the arcade, the whole-game test's solver clears
// the first stage, the stage-clear dialog shows (pinned) and its Continue button goes on; the
// fifth stage (the run is moved there after the first) is cleared the same way, the first bonus
// round comes (pinned), its four guesses are made with the Higher and Lower buttons, the result
// shows its award (pinned), and its Continue starts stage 6; there the second bonus round is
// started, its tiles swap, and with the tiles waiting for the pick (pinned) the marked one is clicked. Argument 1 is
// the folder of the expected pictures, argument 2 the path the actual ones start with; a picture that differs stays
// there: copy it over the expected one when a change of the look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tPartManifest.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/modes/tArcadeDialogs.h"
#include "game/modes/tArcadeGame.h"
#include "game/modes/tArcadeSetupDialog.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayTile.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedFolder, gActualStem;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kSettleFrames = 40;
constexpr int32_t kWaitLimit = 3000;

using road::gSdl;

tDialogHandlerBase* gHandlerOn(int32_t layer) {
  tPairlockDialogObj* dialog = gDialogLayers[layer];
  return dialog != nullptr && dialog->mIsOpen() ? dialog->mGetHandler() : nullptr;
}

class tArcadeRunStage : public road::tSolverStage {
 public:
  enum eArcadeStep {
    kOpenSetup,
    kSetupShown,
    kStagePlay,
    kStageCleared,
    kBonusShown,
    kGuessing,
    kResultShown,
    kStageSix,
    kSecondRound,
    kPicked,
    kDone
  };
  using road::tSolverStage::tSolverStage;

  void mFrame() override {
    fClock.mAdvanceMilliseconds(road::kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > road::kFrameLimit && fArcade != kDone) mFailArcade("the run did not reach its end in time");
    if (fArcade == kDone) return;
    if (fStep == kPlay) {
      mPlay();
      if (fStep == kWaitForEnd) {
        fArcade = kStageCleared;
        fStep = kQuitting;
        fWait = 0;
      }
      return;
    }
    mArcadeStep();
  }

  void mFailArcade(const std::string& why) {
    fProblems += why + " (arcade step " + std::to_string(fArcade) + ", frame " + std::to_string(fFrames) + ")\n";
    fArcade = kDone;
    gGetEvtMgr().mRequestQuit(1, false);
  }

  // The window's picture once `ready` has held for a while; true when taken.
  bool mShotWhenSettled(bool ready, const char* name) {
    if (!ready) {
      fQuiet = 0;
      if (++fWait > kWaitLimit) mFailArcade(std::string("no ") + name);
      return false;
    }
    if (++fQuiet < kSettleFrames) return false;
    fQuiet = fWait = 0;
    const std::string actual = gActualStem + "_" + name + ".png";
    if (!gSdl().mGetDisplay().mScreenshot(actual + ".bmp")) {
      mFailArcade(std::string("the picture ") + name + " could not be written");
      return false;
    }
    fShots.push_back(name);
    return true;
  }

  // A click on the middle of a control of the dialog on that layer.
  bool mClickControl(int32_t layer, const char* control) {
    tDialogHandlerBase* handler = gHandlerOn(layer);
    tObjBase* part = handler != nullptr ? handler->mFindPart(tString(control)) : nullptr;
    if (part == nullptr) {
      mFailArcade(std::string("no control ") + control);
      return false;
    }
    const tRect& bounds = part->mGetBounds();
    const int32_t x = (bounds.fLeft + bounds.fRight) / 2, y = (bounds.fTop + bounds.fBottom) / 2;
    road::gPost(kMsgMouseMove, x, y);
    road::gPost(kMsgLeftDown, x, y, 0, 0);
    road::gPost(kMsgLeftUp, x, y, 0, 0);
    return true;
  }

  void mStartPlaying() {
    fPair = tPositionPair{};
    fStep = kPlay;
    fStepFrame = fFrames;
    fArcade = kStagePlay;
  }

  void mArcadeStep() {
    tArcadeGame* game = tArcadeGame::mOf(gPlayManager);
    switch (fArcade) {
      case kOpenSetup:
        if (mTitleShown() && gPlayManager == nullptr && !road::gDialogOpen()) {
          gTitlePostMenuCommand(kCmdArcade);
          fArcade = kSetupShown;
        }
        break;
      case kSetupShown:
        if (mShotWhenSettled(dynamic_cast<tArcadeDialog*>(gHandlerOn(kGameDialogLayer)) != nullptr, "setup")) {
          road::gPost(kMsgKeyDown, 0, 0, 13, 13);
          fArcade = kStagePlay;
          fStep = kWaitForGame;
        }
        break;
      case kStagePlay:
        if (fStep == kWaitForGame && gPlayManager != nullptr && gPlayManager->mTileSpriteCount() > 0 &&
            gIntro == nullptr && game != nullptr) {
          fStartTiles = gPlayManager->mGetBoard2().mNumTiles();
          mStartPlaying();
        }
        break;
      case kStageCleared: {
        const bool clear = dynamic_cast<tArcadeStageClearDialog*>(gHandlerOn(kGameDialogLayer)) != nullptr;
        // The first clear is pinned; the fifth only goes on.
        if (fStagesCleared == 0 ? mShotWhenSettled(clear, "stage_clear") : clear) {
          ++fStagesCleared;
          if (!mClickControl(kGameDialogLayer, "bArcadeStageClearContinue")) return;
          // From the second stage the run moves to the fifth: its clear brings the bonus round.
          if (fStagesCleared == 1) {
            fArcade = kStagePlay;
            fStep = kWaitForGame;
            fMoveToFifth = true;
          } else {
            fArcade = kBonusShown;
          }
        }
        break;
      }
      default: break;
    }
    if (fArcade == kStagePlay && fMoveToFifth && game != nullptr && gArcadeStatus.mGetStage() == 1 &&
        !road::gDialogOpen()) {
      fMoveToFifth = false;
      gArcadeStatus.mSetStage(4);
    }
    if (fArcade == kBonusShown) {
      const bool panel = game != nullptr && game->mGetBonusRound() == 1 && gHandlerOn(kGameDialogLayer + 1) != nullptr;
      if (mShotWhenSettled(panel, "bonus_round")) fArcade = kGuessing;
    } else if (fArcade == kGuessing && game != nullptr) {
      if (dynamic_cast<tBonusRoundOverDialog*>(gHandlerOn(kGameDialogLayer)) != nullptr) {
        fArcade = kResultShown;
      } else if (game->mBR1Step() == 0 && game->mGuessIndex() >= 0 && game->mGuessIndex() < 4 &&
                 game->mGuessResults()[size_t(game->mGuessIndex())] == 0 && fFrames - fLastGuess > 20) {
        const size_t g = size_t(game->mGuessIndex());
        const bool higher = game->mNumbers().fNext[g] > game->mNumbers().fBase[g];
        fLastGuess = fFrames;
        mClickControl(kGameDialogLayer + 1, higher ? "bBR1High" : "bBR1Low");
      } else if (++fWait > kWaitLimit) {
        mFailArcade("the guesses did not end the round");
      }
    } else if (fArcade == kResultShown) {
      if (mShotWhenSettled(true, "bonus_result")) {
        fRightGuesses = game != nullptr ? game->mCountRight() : -1;
        if (mClickControl(kGameDialogLayer, "bBROContinue")) fArcade = kStageSix;
      }
    } else if (fArcade == kStageSix) {
      if (game != nullptr && game->mGetBonusRound() == 0 && gArcadeStatus.mGetStage() == 5 && !road::gDialogOpen() &&
          gPlayManager->mGetBoard2().mNumTiles() > 8) {
        fReachedStageSix = true;
        // The second bonus round (due after stage 10) is started at once on the same board.
        game->mStartBonusRound2(2);
        fArcade = kSecondRound;
        fWait = 0;
      } else if (++fWait > kWaitLimit) {
        mFailArcade("stage 6 did not start");
      }
    } else if (fArcade == kSecondRound && game != nullptr) {
      // Once the tiles have swapped and wait for the pick, the marked one is clicked.
      if (mShotWhenSettled(game->mAcceptsPick(), "bonus_round2")) {
        tPlayTile* target = gPlayManager->mFindTileSprite(game->mTargetPlace());
        if (target == nullptr) {
          mFailArcade("the marked place has no tile");
          return;
        }
        mClick(*target);
        fArcade = kPicked;
      }
    } else if (fArcade == kPicked && game != nullptr) {
      if (game->mAttempts() == 1) {
        fFoundFirst = game->mFound()[0] == 1;
        fArcade = kDone;
        gGetEvtMgr().mRequestQuit(0, false);
      } else if (++fWait > kWaitLimit) {
        mFailArcade("the pick was not taken");
      }
    }
  }

  eArcadeStep fArcade = kOpenSetup;
  int32_t fQuiet = 0, fWait = 0, fStagesCleared = 0, fLastGuess = -100, fRightGuesses = -1;
  bool fMoveToFifth = false, fReachedStageSix = false, fFoundFirst = false;
  std::vector<std::string> fShots;
};

TEST(tArcadeXvfb, TheArcadeFromItsSetUpThroughAStageClearAndTheFirstBonusRound) {
  ASSERT_FALSE(gActualStem.empty()) << "usage: tArcadeXvfb_test EXPECTED_FOLDER ACTUAL_STEM";
  road::gUseHomeBeside(gActualStem);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  std::vector<std::string> shots;
  int32_t right = -1, cleared = 0;
  bool stageSix = false, found = false;
  {
    tArcadeRunStage stage(clock, kSeed);
    gConstructStaticParts();
    std::string reason;
    ASSERT_TRUE(gInstallPlatformBackends(reason)) << reason;
    gWinMain();
    gRemovePlatformBackends();
    problems = stage.fProblems;
    shots = stage.fShots;
    right = stage.fRightGuesses;
    cleared = stage.fStagesCleared;
    stageSix = stage.fReachedStageSix;
    found = stage.fFoundFirst;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_EQ(cleared, 2);
  EXPECT_EQ(right, 4);
  EXPECT_TRUE(stageSix);
  EXPECT_TRUE(found) << "a click on the marked tile finds it";
  for (const std::string& shot : shots)
    road::gExpectPinnedWindow(gExpectedFolder + "/" + shot + ".png", gActualStem + "_" + shot + ".png");
  EXPECT_EQ(shots.size(), 5u);
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedFolder, gActualStem);
  return RUN_ALL_TESTS();
}
