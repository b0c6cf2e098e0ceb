// A classic game of the real program in a virtual X server, half played: the parts, the data tree,
// the window shell and the SDL window run as in the game, on a fake clock and a fixed deal; the
// solver of the whole-game test (tRoadSolver.h) starts the game and removes 20 pairs with mouse
// messages to the window, waits for the board to settle, and writes the window's picture (the
// menu bar, the board, the info boxes, the pointer). Run by CTest under xvfb-run; argument 1 is the
// expected picture, argument 2 where the actual one goes, left there when they differ: copy it
// over the expected one when a change of the play screen's look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tPartManifest.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"

namespace {

std::string gExpectedPicture, gActualPicture;
constexpr uint32_t kSeed = 20261219;
constexpr int32_t kPairsBeforePicture = 20;
constexpr int32_t kSettleFrames = 60;

using road::gSdl;

// Stops after some pairs, lets the board settle, and writes the window's picture.
class tHalfwayStage : public road::tSolverStage {
 public:
  using road::tSolverStage::tSolverStage;

  void mAfterPair() override {
    if (fPairsRemoved == kPairsBeforePicture) fStep = kQuitting;
  }
  void mFrame() override {
    road::tSolverStage::mFrame();
    if (fStep != kQuitting || fShot || !fProblems.empty()) return;
    if (gPlayManager == nullptr || gPlayManager->mAnyTileAnimating() ||
        gPlayManager->mGetBoard2().mAnyTileBeingRemoved()) {
      fQuiet = 0;
      return;
    }
    if (++fQuiet < kSettleFrames) return;
    fShot = gSdl().mGetDisplay().mScreenshot(gActualPicture + ".bmp");
    gGetEvtMgr().mRequestQuit(0, false);
  }

  bool fShot = false;
  int32_t fQuiet = 0;
};

TEST(tGameXvfb, AHalfPlayedClassicGameShowsItsBoardAndBoxes) {
  ASSERT_FALSE(gActualPicture.empty()) << "usage: tGameXvfb_test EXPECTED.png ACTUAL.png";
  road::gUseHomeBeside(gActualPicture);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  bool shot = false;
  int32_t pairs = 0;
  {
    tHalfwayStage stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    shot = stage.fShot;
    pairs = stage.fPairsRemoved;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_EQ(pairs, kPairsBeforePicture);
  ASSERT_TRUE(shot) << "the window's picture could not be written";

  road::gExpectPinnedWindow(gExpectedPicture, gActualPicture);
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedPicture, gActualPicture);
  return RUN_ALL_TESTS();
}
