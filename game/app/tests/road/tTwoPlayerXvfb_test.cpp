// A two-player competition of the real program in a virtual X server: the parts, the data tree, the
// window shell and the SDL window run as in the game, on a fake clock and a fixed seed; the
// two-player solver (tTwoPlayerRoad.h) starts it from the title's popup and plays both halves. The
// half-time dialog over the cleared board with both players' clocks is pinned; the result dialog
// is written beside it for a look. Run by CTest under xvfb-run; argument 1 is the expected picture,
// argument 2 where the actual one goes, left there when they differ: copy it over the expected one
// when a change of the look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tests/tTwoPlayerRoad.h"
#include "game/app/tests/tWindowPicture.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedPicture, gActualPicture;
constexpr int32_t kCompetition = 3;

tSdlWindow& gSdl() { return dynamic_cast<tSdlWindow&>(gWindowBackend()); }

class tPicturedTwoPlayer : public road::tTwoPlayerRoad {
 public:
  using road::tTwoPlayerRoad::tTwoPlayerRoad;
  void mAtHalfTime() override { fHalfTimeShot = gSdl().mGetDisplay().mScreenshot(gActualPicture + ".bmp"); }
  void mAtResult() override {
    fResultShot = gSdl().mGetDisplay().mScreenshot(
        (std::filesystem::path(gActualPicture).parent_path() / "two_player_result.bmp").string());
  }
  bool fHalfTimeShot = false, fResultShot = false;
};

TEST(tTwoPlayerXvfb, ACompetitionShowsItsHalfTimeAndItsResult) {
  ASSERT_FALSE(gActualPicture.empty()) << "usage: tTwoPlayerXvfb_test EXPECTED.png ACTUAL.png";
  const std::filesystem::path home = std::filesystem::path(gActualPicture).parent_path() / "home";
  std::filesystem::create_directories(home);
  setenv("J8_HOME", home.c_str(), 1);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  bool halfTime = false, result = false, next = false;
  {
    tPicturedTwoPlayer stage(clock, kCompetition);
    road::gRunOnSdl();
    problems = stage.fProblems;
    halfTime = stage.fHalfTimeShot;
    result = stage.fResultShot;
    next = stage.fNextGame;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(next) << "the next two-player game was dealt";
  ASSERT_TRUE(halfTime && result) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedPicture, gActualPicture);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc >= 3) {
    gExpectedPicture = argv[1];
    gActualPicture = argv[2];
  }
  return RUN_ALL_TESTS();
}
