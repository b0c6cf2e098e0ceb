// The three two-player games through the real program in-process, on the headless window, with the
// data tree beside the test program and a fake clock that moves 20 ms a frame, each played from the
// title's popup by the two-player solver (tTwoPlayerRoad.h): the competition's first half ends in
// the half-time dialog and the second player gets the starting deal; the best-time game passes the
// turn at every pair; a most-tiles turn nobody plays ends on time, and the wall of fame opened from
// the menu holds the turn's clock until it is left. Each game ends in the result dialog the
// comparison names, then the wall of fame, then the next two-player game. The parts start once a
// process, so every game has a process of its own, which exits 0 only when everything held, listing
// what did not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tMyStage.h"
#include "game/app/tPartManifest.h"
#include "game/app/tStageLinks.h"
#include "game/board/tTileGameTypes.h"
#include "game/modes/tTwoPlayerResult.h"
#include "game/play/tPlayManager.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"
#include "tRoadRun.h"
#include "tTwoPlayerRoad.h"

namespace {

using road::tTwoPlayerRoad;

class tAnswerBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string&, const std::string&, int kind) override {
    return kind == 2 || kind == 3 ? kAnswerYes : kAnswerOk;
  }
};

#define J8_CHECK(condition) \
  if (!(condition)) problems += std::string("failed: ") + #condition + "\n"

// One game of the kind in a process of its own; the checks of the kind on the finished road.
template <typename F>
void gRunRoad(uint32_t kind, F&& check) {
  EXPECT_EXIT(
      {
        std::string problems;
        {
          tAnswerBoxes boxes;
          tStageLinks links;
          road::tRoadRun run(boxes, links);
          {
            tTwoPlayerRoad road(run.fClock, kind);
            gWinMain();
            problems += road.fProblems;
            J8_CHECK(road.fSetupKind == kind);
            J8_CHECK(road.fGameType == kGameTwoPlayerTime + int32_t(kind) - 1);
            J8_CHECK(road.fStartTiles == 28);
            J8_CHECK(road.fCleared);
            J8_CHECK(road.fResult >= 0 && road.fResult == road.fCompared);
            J8_CHECK(road.fNextGame);
            check(road, problems);
          }
        }
        std::fputs(problems.c_str(), stderr);
        std::exit(problems.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(tTwoPlayerRoadDeathTest, ACompetitionGoesThroughHalfTimeToTheSecondPlayersDealAndTheResult) {
  gRunRoad(3, [](tTwoPlayerRoad& road, std::string& problems) {
    J8_CHECK(road.fHalfTimeShown);
    J8_CHECK(road.fSecondHalfDealt);
    J8_CHECK(road.fFirstHalf > 0);
    // The first half's time stands; the second player's three idle seconds lose the game.
    J8_CHECK(std::abs(road.fTimes[0] - road.fFirstHalf) < 0.001);
    J8_CHECK(road.fTimes[1] >= road.fTimes[0] + 2.0);
    J8_CHECK(road.fResult == kPlayerOneWins);
    // The first player's clock starts three seconds after the deal; the second's at its deal, the
    // half-time dialog standing outside both.
    const double first = (road.fHalfEnd[0] - road.fHalfStart[0]) / 1e6 - 3.0;
    const double second = (road.fHalfEnd[1] - road.fHalfStart[1]) / 1e6;
    J8_CHECK(std::abs(road.fTimes[0] - first) < 0.1);
    J8_CHECK(std::abs(road.fTimes[1] - second) < 0.1);
    J8_CHECK(road.fWallPage == 4);
    J8_CHECK(road.fWallRow == 0);
  });
}

TEST(tTwoPlayerRoadDeathTest, ABestTimeGamePassesTheTurnAtEveryPairToItsResult) {
  gRunRoad(1, [](tTwoPlayerRoad& road, std::string& problems) {
    J8_CHECK(!road.fHalfTimeShown);
    J8_CHECK(road.fTimes[0] > 0 && road.fTimes[1] > 0);
    J8_CHECK(road.fTiles[0] + road.fTiles[1] == 28);
    J8_CHECK(road.fWallPage == 2);
  });
}

TEST(tTwoPlayerRoadDeathTest, AMostTilesTurnEndsOnTimeAndTheWallOfFameHoldsItsClock) {
  gRunRoad(2, [](tTwoPlayerRoad& road, std::string& problems) {
    // The first turn starts a second after the deal and runs its fifteen seconds.
    J8_CHECK(road.fTurnEndedAfter > 15.5 && road.fTurnEndedAfter < 17.5);
    J8_CHECK(road.fWallOpened);
    J8_CHECK(road.fPlayerHeld);
    J8_CHECK(std::abs(road.fLeftAfterWall - road.fLeftBeforeWall) < 0.5);
    J8_CHECK(road.fTiles[0] + road.fTiles[1] == 28);
    if (!road.fPlayerHeld || std::abs(road.fLeftAfterWall - road.fLeftBeforeWall) >= 0.5)
      problems += "turn time left before the wall of fame " + std::to_string(road.fLeftBeforeWall) + ", after " +
                  std::to_string(road.fLeftAfterWall) + "\n";
  });
}

}  // namespace
