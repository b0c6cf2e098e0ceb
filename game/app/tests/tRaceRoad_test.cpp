// A Duvizevozir race through the real program in-process, on the headless window, with the data
// tree beside the test program and a fake clock that moves 20 ms a frame: from the title's popup
// the set-up opens, the third opponent goes off (the fourth with it), Enter starts a local session
// with two computer opponents whose pointers move and whose clicks the host arbitrates, the person's
// seat is played by the race solver, the board is cleared, the result dialog shows every player's
// tiles and the winner, and Enter goes on with the Ready of the network object to the next race. The parts start
// once a process, so the run has a process of its own, which exits 0 only when everything held.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/foundation/tFileInit.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tPartManifest.h"
#include "game/app/tStageLinks.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tSystemClock.h"
#include "tRaceRoad.h"

namespace {

constexpr uint32_t kSeed = 20261227;

class tYesBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int kind) override {
    fBoxes.push_back(title + ": " + text);
    return kind == 2 || kind == 3 ? kAnswerYes : kAnswerOk;
  }
  std::vector<std::string> fBoxes;
};

#define J8_CHECK(condition) \
  if (!(condition)) problems += std::string("failed: ") + #condition + "\n"

// Runs the program in-process on the headless window with a race stage of `race` and hands the
// stage to `check` after the run; the problems found, empty when everything held.
template <typename tCheck>
std::string gRunRace(eRace race, tCheck&& check) {
  std::string problems;
  char pattern[] = "/tmp/j8race-XXXXXX";
  setenv("J8_HOME", mkdtemp(pattern), 1);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  gConstructStaticParts();
  gResetAppShellForTests();
  gResetFileSystemForTests();
  tHeadlessWindow window;
  window.mReset(-1);
  gSetWindowBackend(&window);
  gGetEvtMgr().mInit();
  tYesBoxes boxes;
  gSetMessageBoxBackend(&boxes);
  {
    road::tRaceStage stage(clock, kSeed, race);
    const int32_t code = gWinMain();
    problems += stage.fProblems;
    check(stage, code, problems);
  }
  gSetWindowBackend(nullptr);
  gSetMessageBoxBackend(nullptr);
  gResetAppShellForTests();
  gResetFileSystemForTests();
  gSetSystemClock(nullptr);
  return problems;
}

#define J8_EXPECT_RACE(race, check)                         \
  EXPECT_EXIT(                                              \
      {                                                     \
        const std::string problems = gRunRace(race, check); \
        std::fputs(problems.c_str(), stderr);               \
        std::exit(problems.empty() ? 0 : 1);                \
      },                                                    \
      testing::ExitedWithCode(0), "")

TEST(tRaceRoadDeathTest, ARaceAgainstTwoOpponentsGoesFromTheTitleToItsResultAndGoesOn) {
  const auto check = [](road::tRaceStage& stage, int32_t code, std::string& problems) {
    J8_CHECK(code == 0);
    J8_CHECK(stage.fThirdOff);
    J8_CHECK(stage.fOpponents == 2);
    J8_CHECK(stage.fRaceType == kGameDuvizevozir);
    J8_CHECK(stage.fStartTiles == 144);
    J8_CHECK(stage.fPointersMoved == 6);
    J8_CHECK(stage.fCleared);
    // Every tile went to one of the three, and the rows say so.
    J8_CHECK(stage.fValues[0] + stage.fValues[1] + stage.fValues[2] == 144);
    J8_CHECK(stage.fValues[1] > 0 && stage.fValues[2] > 0);
    J8_CHECK(stage.fCells[0][1] == "Player" && stage.fCells[1][1] == "Ada" && stage.fCells[2][1] == "Boris");
    for (int32_t p = 0; p < 3; ++p) J8_CHECK(stage.fCells[p][2] == std::to_string(stage.fValues[p]));
    J8_CHECK(stage.fCells[3][1].empty());
    J8_CHECK(stage.fCells[6][0] == "Winner" || stage.fCells[6][0] == "Tie game");
    // One winner: the winner's picture stands its two seconds first; a tie goes to the scores at once.
    if (stage.fCells[6][0] == "Winner") J8_CHECK(stage.fWinnerPictureFrames >= 95 && stage.fWinnerPictureFrames <= 105);
    if (stage.fCells[6][0] == "Tie game") J8_CHECK(stage.fWinnerPictureFrames == 0);
    J8_CHECK(stage.fWentOn);
    J8_CHECK(stage.fNextRace);
    if (!problems.empty())
      problems += "values " + std::to_string(stage.fValues[0]) + " " + std::to_string(stage.fValues[1]) + " " +
                  std::to_string(stage.fValues[2]) + ", row 7 '" + stage.fCells[6][0] + "' '" + stage.fCells[6][1] +
                  "' '" + stage.fCells[6][2] + "', pointers " + std::to_string(stage.fPointersMoved) + "\n";
  };
  J8_EXPECT_RACE(eRace::kDuvizevozir, check);
}

// A Corvane series the same way: the set-up from the popup with two opponents, a board for every
// seat, rounds raced until one player has won two, each round's scores shown and gone on from,
// and the series' end with its winner and the sum of the two winning rounds.
TEST(tRaceRoadDeathTest, ACorvaneSeriesAgainstTwoOpponentsEndsAtTheSecondWin) {
  const auto check = [](road::tRaceStage& stage, int32_t code, std::string& problems) {
    J8_CHECK(code == 0);
    J8_CHECK(stage.fThirdOff);
    J8_CHECK(stage.fOpponents == 2);
    J8_CHECK(stage.fRaceType == kGameCorvane);
    J8_CHECK(stage.fPointersMoved == 6);
    J8_CHECK(stage.fSeriesOver);
    J8_CHECK(stage.fRounds >= 2);
    J8_CHECK(stage.fRounds == stage.fRoundsRecorded);
    J8_CHECK(stage.fSeriesWinner >= 0 && stage.fSeriesWinner <= 2);
    J8_CHECK(stage.fWinsOfWinner == 2);
    J8_CHECK(stage.fCells[6][0] == "Winner");
    J8_CHECK(stage.fCells[6][2] == std::to_string(stage.fSeriesTotal));
    J8_CHECK(stage.fNextRace);
    if (!problems.empty())
      problems += "rounds " + std::to_string(stage.fRounds) + " recorded " + std::to_string(stage.fRoundsRecorded) +
                  ", winner " + std::to_string(stage.fSeriesWinner) + " with " + std::to_string(stage.fWinsOfWinner) +
                  " wins, row 7 '" + stage.fCells[6][0] + "' '" + stage.fCells[6][1] + "' '" + stage.fCells[6][2] +
                  "'\n";
  };
  J8_EXPECT_RACE(eRace::kCorvane, check);
}

}  // namespace
