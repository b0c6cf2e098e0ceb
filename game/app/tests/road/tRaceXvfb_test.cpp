// A Duvizevozir race of the real program in a virtual X server against two computer opponents: the
// parts, the data tree, the window shell and the SDL window run as in the game, on a fake clock and
// a fixed seed; the race solver (tRaceRoad.h) starts it from the title's popup and plays the
// person's seat. Two pictures of the window are pinned: the race board with the opponents' pointers
// a while into the race, the winner's picture and the result dialog. Run by CTest under xvfb-run; argument 1 is the
// expected board picture, argument 2 where the actual one goes; the result's pictures are
// "race_winner.png" and "race_result.png" beside each. With a third argument "corvane" the race is a Corvane series and
// its results are the first round's ("corvane_round.png") and the series' end ("corvane_series.png").
// A picture that differs is left there: copy it over the expected one when a change of the look is
// meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tPartManifest.h"
#include "game/app/tests/tRaceRoad.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/play/tWinnerGraphics.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedBoard, gActualBoard;
eRace gRace = eRace::kDuvizevozir;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kBoardPictureFrame = 300;  // frames into the race
constexpr int32_t kWinnerPictureFrame = 20;  // frames of the winner's picture

using road::gBeside;
using road::gSdl;

class tPicturedRace : public road::tRaceStage {
 public:
  using road::tRaceStage::tRaceStage;
  void mDuringRace() override {
    if (fBoardShot || fFrames - fStepFrame < kBoardPictureFrame) return;
    fBoardShot = gSdl().mGetDisplay().mScreenshot(gActualBoard + ".bmp");
  }
  void mAtResult() override {
    const char* name = "race_result.png";
    if (fKind == eRace::kCorvane) {
      if (fSeriesOver)
        name = "corvane_series.png";
      else if (fRounds == 1)
        name = "corvane_round.png";
      else
        return;
    }
    if (gSdl().mGetDisplay().mScreenshot(gBeside(gActualBoard, name) + ".bmp")) ++fResultShots;
  }
  // The race's winner picture over the board, once it has stood a while.
  void mFrame() override {
    road::tRaceStage::mFrame();
    if (fKind != eRace::kDuvizevozir || fWinnerShot || gPlayManager == nullptr) return;
    if (!gPlayManager->mWinnerGraphics().mIsShown(tWinnerGraphics::kRace)) return;
    if (++fWinnerFrames == kWinnerPictureFrame)
      fWinnerShot = gSdl().mGetDisplay().mScreenshot(gBeside(gActualBoard, "race_winner.png") + ".bmp");
  }
  bool fBoardShot = false, fWinnerShot = false;
  int32_t fResultShots = 0, fWinnerFrames = 0;
};

TEST(tRaceXvfb, ARaceShowsTheOpponentsPointersAndItsResult) {
  ASSERT_FALSE(gActualBoard.empty()) << "usage: tRaceXvfb_test EXPECTED.png ACTUAL.png";
  road::gUseHomeBeside(gActualBoard);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  bool boardShot = false, resultShot = false;
  {
    tPicturedRace stage(clock, kSeed, gRace);
    road::gRunOnSdl();
    problems = stage.fProblems;
    boardShot = stage.fBoardShot;
    resultShot =
        stage.fResultShots == (gRace == eRace::kCorvane ? 2 : 1) && (gRace == eRace::kCorvane || stage.fWinnerShot);
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  ASSERT_TRUE(boardShot && resultShot) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedBoard, gActualBoard);
  const std::vector<const char*> results = gRace == eRace::kCorvane
                                               ? std::vector<const char*>{"corvane_round.png", "corvane_series.png"}
                                               : std::vector<const char*>{"race_winner.png", "race_result.png"};
  for (const char* result : results)
    road::gExpectPinnedWindow(gBeside(gExpectedBoard, result), gBeside(gActualBoard, result));
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedBoard, gActualBoard);
  if (argc >= 4 && std::string(argv[3]) == "corvane") gRace = eRace::kCorvane;
  return RUN_ALL_TESTS();
}
