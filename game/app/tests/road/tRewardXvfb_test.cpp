// A timed classic game of the real program in a virtual X server, played to its end by the
// whole-game solver (tRoadSolver.h) on a fake clock and a fixed deal: the wall of fame opens with
// the time on the classic page, a name is typed into the new row and its picture written; Escape
// leaves it, the reward's fireworks play, and the fortune cookie's picture is written before its
// button deals the next game. Run by CTest under xvfb-run; argument 1 is the expected picture of
// the fortune cookie (the wall of fame's is "wall_of_fame_window.png" beside it), argument 2 where
// the actual one goes, left there when they differ: copy it over the expected one when a change of
// the look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/modes/tRewardObj.h"
#include "game/modes/tWallOfFameDialog.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedPicture, gActualPicture;
constexpr uint32_t kSeed = 20261219;
constexpr int32_t kSettleFrames = 30;
constexpr int32_t kSmallLayoutId = 120;  // "28 Tiles"

using road::gSdl;
std::string gWallPicture() {
  return (std::filesystem::path(gActualPicture).parent_path() / "wall_of_fame_window.png").string();
}

class tRewardStage : public road::tSolverStage {
 public:
  using road::tSolverStage::tSolverStage;

  // A timed game on the smallest layout, so that the whole game is short.
  void mBeforeStart() override {
    gSetPref(kPrefTimer, 1);
    gSetPref(kPrefCurrentLayoutID, kSmallLayoutId);
    gSetPrefString(kPrefCurrentLayout, tString(gMakePatternFileName(kSmallLayoutId - 101).c_str()));
  }
  void mAtEndDialog() override {
    auto* wall = dynamic_cast<tWallOfFameDialog*>(gDialogLayers[kGameDialogLayer]->mGetHandler());
    if (wall == nullptr) return;
    if (!fTyped) {
      fTyped = true;
      for (const char c : std::string("Kim")) road::gPost(kMsgChar, 0, 0, c);
      fQuiet = 0;
      return;
    }
    if (!fWallShot && ++fQuiet >= kSettleFrames) {
      fWallShot = gSdl().mGetDisplay().mScreenshot(gWallPicture() + ".bmp");
      road::gPost(kMsgKeyDown, 0, 0, 27, 27);
    }
  }
  // The fortune cookie stands: its picture before the solver's Enter.
  void mAtEnd() override {
    for (int32_t i = 0; i < kSettleFrames; ++i) tMyStage::mFrame();
    fCookieShot = gSdl().mGetDisplay().mScreenshot(gActualPicture + ".bmp");
  }
  // A real window would ask its quit question in a box no one answers here.
  void mEndRun() override { gGetEvtMgr().mRequestQuit(0, false); }
  void mFrame() override {
    road::tSolverStage::mFrame();
    // The fireworks in the middle of their run, written beside the pictures for a look.
    if (auto* reward = dynamic_cast<tRewardObj*>(gRewardObj); reward != nullptr && reward->mRewardPlaying())
      if (++fFireworkFrames == kSettleFrames / 2)
        fSawFireworks = gSdl().mGetDisplay().mScreenshot(
            (std::filesystem::path(gActualPicture).parent_path() / "fireworks.bmp").string());
  }

  bool fTyped = false, fWallShot = false, fCookieShot = false, fSawFireworks = false;
  int32_t fQuiet = 0, fFireworkFrames = 0;
};

TEST(tRewardXvfb, ATimedWinShowsTheWallOfFameThenTheFireworksAndTheFortuneCookie) {
  ASSERT_FALSE(gActualPicture.empty()) << "usage: tRewardXvfb_test EXPECTED.png ACTUAL.png";
  road::gUseHomeBeside(gActualPicture);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  bool wall = false, cookie = false, fireworks = false, next = false;
  {
    tRewardStage stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    wall = stage.fWallShot;
    cookie = stage.fCookieShot;
    fireworks = stage.fSawFireworks;
    next = stage.fBackAtTitle;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(fireworks) << "the scene's reward sequence played";
  EXPECT_TRUE(next) << "the next game was dealt";
  ASSERT_TRUE(wall && cookie) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(
      (std::filesystem::path(gExpectedPicture).parent_path() / "wall_of_fame_window.png").string(), gWallPicture());
  road::gExpectPinnedWindow(gExpectedPicture, gActualPicture);
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedPicture, gActualPicture);
  return RUN_ALL_TESTS();
}
