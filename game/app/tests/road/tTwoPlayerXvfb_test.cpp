// A two-player competition of the real program in a virtual X server: the parts, the data tree, the
// window shell and the SDL window run as in the game, on a fake clock and a fixed seed; the
// two-player solver (tTwoPlayerRoad.h) starts it from the title's popup and plays both halves. A
// few pairs in, the wall of fame is opened from the File menu with its keys, paged to the arcade
// with the mouse, then left with Escape. The half-time dialog over the cleared board with both players'
// clocks and the paged wall of fame ("wall_of_fame_paged.png" beside it) are pinned; the result
// dialog is written beside them for a look. Run by CTest under xvfb-run; argument 1 is the expected picture,
// argument 2 where the actual one goes, left there when they differ: copy it over the expected one
// when a change of the look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tests/tTwoPlayerRoad.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/app/tests/tXvfbSupport.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedPicture, gActualPicture;
constexpr int32_t kCompetition = 3;

using road::gSdl;
std::string gBeside(const char* name) { return road::gBeside(gActualPicture, name); }

class tPicturedTwoPlayer : public road::tTwoPlayerRoad {
 public:
  using road::tTwoPlayerRoad::tTwoPlayerRoad;
  void mAtHalfTime() override { fHalfTimeShot = gSdl().mGetDisplay().mScreenshot(gActualPicture + ".bmp"); }
  void mAtResult() override { fResultShot = gSdl().mGetDisplay().mScreenshot(gBeside("two_player_result.bmp")); }
  // After a few pairs of the first half: the wall of fame from the File menu, paged to the arcade.
  bool mInterlude() override {
    if (fWall == kWallDone || fHalfTimeShown || fPairsRemoved < kPairsBeforeWall) return false;
    auto* wall = road::gOpenHandler<tWallOfFameDialog>();
    if (fWallFrame < 0) fWallFrame = fFrames;
    const int32_t since = fFrames - fWallFrame;
    const auto next = [this](int32_t step) {
      fWall = step;
      fWallFrame = fFrames;
    };
    switch (fWall) {
      case kWallMenu:
        // Once the last pair's sparkle is over and the board stands still. The menu runs a loop of
        // its own, in which this fake clock stands: the keys that choose are in SDL's queue first.
        if (gPlayManager->mAnyTileAnimating() || gPlayManager->mGetBoard2().mAnyTileBeingRemoved())
          fWallFrame = fFrames;
        if (since < kSettle) break;
        xvfb::gPushKeyPress(SDLK_f, KMOD_LALT);  // the File menu, on its first entry
        xvfb::gPushKeyPress(SDLK_DOWN);          // "Wall of Fame..."
        xvfb::gPushKeyPress(SDLK_RETURN);
        next(kWallPage);
        break;
      case kWallPage:
        if (wall != nullptr && since >= kSettle) {
          fWallFromMenu = !wall->mIsClosed() && wall->mNewRow() == -1;
          mClickPart(*wall, "bArcadeWall");
          next(kWallPaged);
        }
        break;
      case kWallPaged:
        if (wall != nullptr && wall->mGetPage() == kArcadePage && since >= kSettle) {
          fWallShot = gSdl().mGetDisplay().mScreenshot(gBeside("wall_of_fame_paged.png") + ".bmp");
          xvfb::gPushKeyPress(SDLK_ESCAPE);
          next(kWallLeaving);
        }
        break;
      case kWallLeaving:
        if (wall == nullptr) next(kWallDone);
        break;
      default: break;
    }
    if (fWall != kWallDone && fFrames - fWallFrame > 600) {
      mStop("the wall of fame from the menu did not page (its step " + std::to_string(fWall) + ")");
      fWall = kWallDone;
    }
    return fWall != kWallDone;
  }
  // A press and release on the middle of the dialog's part, as the mouse makes them.
  static void mClickPart(tWallOfFameDialog& dialog, const char* name) {
    tObjBase* part = dialog.mFindPart(tString(name));
    auto* shown = dynamic_cast<tVisObject*>(part);
    if (shown == nullptr) return;
    const tRect& at = shown->mGetBounds();
    const int32_t x = (at.fLeft + at.fRight) / 2, y = (at.fTop + at.fBottom) / 2;
    road::gPost(kMsgMouseMove, x, y);
    road::gPost(kMsgLeftDown, x, y);
    road::gPost(kMsgLeftUp, x, y);
  }
  enum { kWallMenu, kWallPage, kWallPaged, kWallLeaving, kWallDone };
  static constexpr int32_t kPairsBeforeWall = 4, kSettle = 30, kArcadePage = 6;
  int32_t fWall = kWallMenu, fWallFrame = -1;
  bool fHalfTimeShot = false, fResultShot = false, fWallShot = false, fWallFromMenu = false;
};

TEST(tTwoPlayerXvfb, ACompetitionShowsItsHalfTimeAndItsResult) {
  ASSERT_FALSE(gActualPicture.empty()) << "usage: tTwoPlayerXvfb_test EXPECTED.png ACTUAL.png";
  std::string problems;
  bool halfTime = false, result = false, next = false, wall = false, fromMenu = false;
  road::gRunBesidePicture(gActualPicture, [&](tFakeSystemClock& clock) {
    tPicturedTwoPlayer stage(clock, kCompetition);
    road::gRunOnSdl();
    problems = stage.fProblems;
    halfTime = stage.fHalfTimeShot;
    result = stage.fResultShot;
    next = stage.fNextGame;
    wall = stage.fWallShot;
    fromMenu = stage.fWallFromMenu;
  });
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(next) << "the next two-player game was dealt";
  EXPECT_TRUE(fromMenu) << "the menu's wall of fame browses";
  ASSERT_TRUE(halfTime && result && wall) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedPicture, gActualPicture);
  road::gExpectPinnedWindow(road::gBeside(gExpectedPicture, "wall_of_fame_paged.png"),
                            gBeside("wall_of_fame_paged.png"));
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedPicture, gActualPicture);
  return RUN_ALL_TESTS();
}
