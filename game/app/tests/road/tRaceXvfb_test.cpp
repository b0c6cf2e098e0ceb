// A Duvizevozir race of the real program in a virtual X server against two computer opponents: the
// parts, the data tree, the window shell and the SDL window run as in the game, on a fake clock and
// a fixed seed; the race solver (tRaceRoad.h) starts it from the title's popup and plays the
// person's seat. Two pictures of the window are pinned: the race board with the opponents' pointers
// a while into the race, and the result dialog. Run by CTest under xvfb-run; argument 1 is the
// expected board picture, argument 2 where the actual one goes; the result's pictures are
// "race_result.png" beside each. A picture that differs is left there: copy it over the expected
// one when a change of the look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tPartManifest.h"
#include "game/app/tests/tRaceRoad.h"
#include "game/app/tests/tWindowPicture.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedBoard, gActualBoard;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kBoardPictureFrame = 300;  // frames into the race

std::string gBeside(const std::string& path, const char* name) {
  return (std::filesystem::path(path).parent_path() / name).string();
}

tSdlWindow& gSdl() { return dynamic_cast<tSdlWindow&>(gWindowBackend()); }

class tPicturedRace : public road::tRaceStage {
 public:
  using road::tRaceStage::tRaceStage;
  void mDuringRace() override {
    if (fBoardShot || fFrames - fStepFrame < kBoardPictureFrame) return;
    fBoardShot = gSdl().mGetDisplay().mScreenshot(gActualBoard + ".bmp");
  }
  void mAtResult() override {
    fResultShot = gSdl().mGetDisplay().mScreenshot(gBeside(gActualBoard, "race_result.png") + ".bmp");
  }
  bool fBoardShot = false, fResultShot = false;
};

TEST(tRaceXvfb, ARaceShowsTheOpponentsPointersAndItsResult) {
  ASSERT_FALSE(gActualBoard.empty()) << "usage: tRaceXvfb_test EXPECTED.png ACTUAL.png";
  const std::filesystem::path home = std::filesystem::path(gActualBoard).parent_path() / "home";
  std::filesystem::create_directories(home);
  setenv("J8_HOME", home.c_str(), 1);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  bool boardShot = false, resultShot = false;
  {
    tPicturedRace stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    boardShot = stage.fBoardShot;
    resultShot = stage.fResultShot;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  ASSERT_TRUE(boardShot && resultShot) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedBoard, gActualBoard);
  road::gExpectPinnedWindow(gBeside(gExpectedBoard, "race_result.png"), gBeside(gActualBoard, "race_result.png"));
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
