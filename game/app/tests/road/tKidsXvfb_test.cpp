// A kids' game of the real program in a virtual X server, from the title's popups: the parts, the
// data tree, the window shell and the SDL window run as in the game, on a fake clock and a fixed
// seed. The pointer rests on the title's kids' button, the popup's first picture set starts a kids'
// game with its panels; the "Two players" panel opens the kids' two-player set-up, whose "Fastest"
// starts a best-time game of two kids on the same picture set, with the titled two-player box and
// the one-player panel in place of the two-player one. The kids' two-player board is pinned, the
// one-player board is written beside it for a look. Run by CTest under xvfb-run; argument 1 is the
// expected picture, argument 2 where the actual one goes, left there when they differ: copy it over
// the expected one when a change of the look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/board/tTileGameTypes.h"
#include "game/modes/tTwoPlayerSetupDialogs.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedPicture, gActualPicture;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kSettleFrames = 30;

using road::gBeside;
using road::gSdl;

class tKidsStage : public road::tSolverStage {
 public:
  enum eKids { kTitle, kPopup, kOnePlayer, kSetup, kTwoKids, kDone };

  using road::tSolverStage::tSolverStage;

  void mFrame() override {
    fClock.mAdvanceMilliseconds(road::kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > 6000 && fKids != kDone) mStop("the kids' games did not show in time");
    mKidsStep();
  }
  void mStop(const std::string& why) {
    fProblems += why + " (kids step " + std::to_string(fKids) + ", frame " + std::to_string(fFrames) + ")\n";
    fKids = kDone;
    gGetEvtMgr().mRequestQuit(1, false);
  }
  void mNext(eKids step) {
    fKids = step;
    fStepFrame = fFrames;
  }
  // A game of the kids' picture sets on the board, its tiles up and no dialog over it.
  static bool mKidsBoardShown(int32_t type) {
    return gPlayManager != nullptr && gPlayManager->mTileSpriteCount() > 0 && !road::gDialogOpen() &&
           gIntro == nullptr && gPlayManager->mGetBoard2().mGetGameType() == type;
  }
  static void mClickAt(int32_t x, int32_t y) {
    road::gPost(kMsgMouseMove, x, y);
    road::gPost(kMsgLeftDown, x, y);
    road::gPost(kMsgLeftUp, x, y);
  }

  void mKidsStep() {
    const int32_t since = fFrames - fStepFrame;
    switch (fKids) {
      case kTitle:
        if (mTitleShown() && gPlayManager == nullptr) {
          road::gPost(kMsgMouseMove, 481, 350);  // the kids' button
          mNext(kPopup);
        }
        break;
      case kPopup:
        if (since == 40) {
          mClickAt(735, 287);  // the popup's first picture set
          mNext(kOnePlayer);
        }
        break;
      case kOnePlayer:
        if (mKidsBoardShown(kGameKids) && gPlayManager->fKidsGame != 0) {
          if (++fShown < kSettleFrames) break;
          fOnePlayerShot = gSdl().mGetDisplay().mScreenshot(gBeside(gActualPicture, "kids_board.bmp"));
          mClickAt(869, 132);  // the "Two players" panel
          mNext(kSetup);
        } else if (since > 1200) {
          mStop("the popup's picture set started no kids' game");
        }
        break;
      case kSetup: {
        tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
        if (layer != nullptr && layer->mIsOpen() && dynamic_cast<tKids2PlayerSetupDialog*>(layer->mGetHandler())) {
          if (since < 20) break;
          fSetupShown = true;
          mClickAt(359, 384);  // "Fastest"
          fShown = 0;
          mNext(kTwoKids);
        } else if (since > 200) {
          mStop("the two-player panel opened no kids' set-up");
        }
        break;
      }
      case kTwoKids:
        if (mKidsBoardShown(kGameTwoPlayerTime) && gPlayManager->fKidsTwoPlayer != 0) {
          if (++fShown < kSettleFrames) break;
          fTwoKidsShot = gSdl().mGetDisplay().mScreenshot(gActualPicture + ".bmp");
          mNext(kDone);
          fStep = kQuitting;
          gGetEvtMgr().mRequestQuit(0, false);
        } else if (since > 1200) {
          mStop("the kids' set-up started no two-player game");
        }
        break;
      case kDone: break;
    }
  }

  eKids fKids = kTitle;
  int32_t fShown = 0;
  bool fOnePlayerShot = false, fSetupShown = false, fTwoKidsShot = false;
};

TEST(tKidsXvfb, AKidsGameFromTheTitlesPopupsThenTwoKidsOnItsPictureSet) {
  ASSERT_FALSE(gActualPicture.empty()) << "usage: tKidsXvfb_test EXPECTED.png ACTUAL.png";
  std::string problems;
  bool onePlayer = false, setup = false, twoKids = false;
  road::gRunBesidePicture(gActualPicture, [&](tFakeSystemClock& clock) {
    tKidsStage stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    onePlayer = stage.fOnePlayerShot;
    setup = stage.fSetupShown;
    twoKids = stage.fTwoKidsShot;
  });
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(setup) << "the kids' two-player set-up showed";
  ASSERT_TRUE(onePlayer && twoKids) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedPicture, gActualPicture);
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedPicture, gActualPicture);
  return RUN_ALL_TESTS();
}
