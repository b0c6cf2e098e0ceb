// A whole classic game through the real program in-process, on the headless window, with the
// data tree beside the test program, the manifest's parts, the real cast and a fake clock that
// moves 20 ms a frame: from the title a classic game starts, a small solver reads the board and
// plays it with mouse messages to the window (pointer move, press and release on the middle of
// each tile of a free matching pair, following the deal's own solution where it can), every pair
// goes, the reward shows its fortune cookie with no play manager left, its button (Enter) deals
// the next game; the game then quits. The parts start once a process, so the run has
// a process of its own, which exits 0 only when everything held, listing what did not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tPartManifest.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tMyStage.h"
#include "game/modes/tRewardObj.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/board/tTileObj.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlaySeq.h"
#include "game/play/tPlayTile.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"
#include "tRoadRun.h"
#include "tRoadSolver.h"

namespace {

// Every box answered with its default (Yes to the quit question), recorded.
class tRoadBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int kind) override {
    fBoxes.push_back(title + ": " + text);
    return kind == 2 || kind == 3 ? kAnswerYes : kAnswerOk;
  }
  std::vector<std::string> fBoxes;
};

// The play managers the stage makes, counted as they come and go.
struct tCountedPlayManager : tPlayManager {
  tCountedPlayManager() { ++sLive; }
  ~tCountedPlayManager() override { --sLive; }
  static int32_t sLive;
};
int32_t tCountedPlayManager::sLive = 0;

struct tCountingLinks : tStageLinks {
  tPlayManager* mMakePlayManager() override {
    ++fMade;
    return new tCountedPlayManager();
  }
  int32_t fMade = 0;
};

// The solver, with the play managers alive when the end of the game shows.
struct tCountingSolver : road::tSolverStage {
  using road::tSolverStage::tSolverStage;
  void mAtEnd() override { fLiveAtEnd = tCountedPlayManager::sLive; }
  int32_t fLiveAtEnd = -1;
};

#define J8_CHECK(condition) \
  if (!(condition)) problems += std::string("failed: ") + #condition + "\n"

// The real program on the headless window with the fake clock, the boxes and the counting links.
struct tRoadRun {
  tRoadBoxes fBoxes;
  tCountingLinks fLinks;
  road::tRoadRun fRun{fBoxes, fLinks};
  tFakeSystemClock& fClock = fRun.fClock;
};

TEST(tGameRoadDeathTest, AClassicGameGoesFromTheTitleThroughEveryPairToItsRewardAndTheNextGame) {
  EXPECT_EXIT(
      {
        std::string problems;
        {
          tRoadRun run;
          tCountingLinks& links = run.fLinks;
          tRoadBoxes& boxes = run.fBoxes;
          {
            tCountingSolver stage(run.fClock);
            const int32_t code = gWinMain();
            problems += stage.fProblems;
            J8_CHECK(code == 0);
            J8_CHECK(stage.fStartTiles == 144);
            J8_CHECK(stage.fPairsRemoved == 72);
            J8_CHECK(stage.fCleared);
            J8_CHECK(stage.fLiveAtEnd == 0);
            J8_CHECK(stage.fFortune);
            J8_CHECK(stage.fBackAtTitle);
          }
          J8_CHECK(links.fMade == 2);
          J8_CHECK(tCountedPlayManager::sLive == 0);
          J8_CHECK(boxes.fBoxes == std::vector<std::string>{"Quit Pairlock: Do you really want to quit?"});
        }
        std::fputs(problems.c_str(), stderr);
        std::exit(problems.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A timed classic game won: the wall of fame places the time on the classic page with the caret in
// the new row, the name typed there is written under the page's keys when Escape leaves, then the
// reward shows three fortunes and its button deals the next game.
struct tTimedWinSolver : tCountingSolver {
  using tCountingSolver::tCountingSolver;
  void mBeforeStart() override { gSetPref(kPrefTimer, 1); }
  void mAtEndDialog() override {
    auto* wall = dynamic_cast<tWallOfFameDialog*>(gDialogLayers[kGameDialogLayer]->mGetHandler());
    if (wall == nullptr || fTyped) return;
    fTyped = true;
    fPage = int32_t(wall->mGetPage());
    fRow = wall->mNewRow();
    for (const char c : std::string("Kim")) road::gPost(kMsgChar, 0, 0, c);
    road::gPost(kMsgKeyDown, 0, 0, 27, 27);
  }
  void mAtEnd() override {
    tCountingSolver::mAtEnd();
    if (auto* reward = dynamic_cast<tRewardObj*>(gRewardObj))
      if (auto* dialog = dynamic_cast<tRewardDialog*>(reward->mDialogObj().mGetHandler()))
        for (int32_t line = 0; line < 3; ++line) fFortunes.push_back(dialog->mCookie(line).mGet().mToUTF8());
  }
  bool fTyped = false;
  int32_t fPage = -1, fRow = -2;
  std::vector<std::string> fFortunes;
};

TEST(tGameRoadDeathTest, ATimedWinEntersTheWallOfFameWithATypedNameThenTheRewardAndTheNextGame) {
  EXPECT_EXIT(
      {
        std::string problems;
        {
          tRoadRun run;
          std::string home = std::getenv("J8_HOME");
          {
            tTimedWinSolver stage(run.fClock);
            J8_CHECK(gWinMain() == 0);
            problems += stage.fProblems;
            J8_CHECK(stage.fCleared);
            J8_CHECK(stage.fTyped);
            J8_CHECK(stage.fPage == 0);
            J8_CHECK(stage.fRow == 0);
            J8_CHECK(stage.fFortunes.size() == 3);
            for (const std::string& line : stage.fFortunes) J8_CHECK(!line.empty() && line.rfind("tCookie", 0) != 0);
            J8_CHECK(stage.fBackAtTitle);
          }
          // The keys, read back from the wall-of-fame file the game wrote at its exit.
          std::vector<uint8_t> bytes;
          std::FILE* file = std::fopen((home + "/Corvane2 Pk WOF Preferences").c_str(), "rb");
          J8_CHECK(file != nullptr);
          if (file != nullptr) {
            for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(uint8_t(c));
            std::fclose(file);
          }
          const std::string text(bytes.begin(), bytes.end());
          const std::string kim = std::string("PkTN00\xFE") + std::string("\0K\0i\0m", 6);
          J8_CHECK(text.find(kim) != std::string::npos);
          J8_CHECK(text.find("PkTS00") != std::string::npos);
          J8_CHECK(text.find("PkTN09") != std::string::npos);
        }
        std::fputs(problems.c_str(), stderr);
        std::exit(problems.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The solver's first pair, watched from the frame its tiles go: the sparkle plays over them for some
// frames, drawn above the board, and its pixels reach the window.
struct tSparkleWatcher : road::tSolverStage {
  using road::tSolverStage::tSolverStage;
  void mAfterPair() override {
    if (fPairsRemoved != 1) return;
    fWatching = true;
    fStep = kQuitting;
  }
  void mFrame() override {
    if (fPair.fFirst != nullptr) fWatched = fPair;
    road::tSolverStage::mFrame();
    if (!fWatching) return;
    tPlaySeq* playing = nullptr;
    tPlayTile* under = nullptr;
    for (const tTilePos* position : {fWatched.fFirst, fWatched.fSecond}) {
      tPlayTile* sprite = gPlayManager != nullptr ? mSpriteOn(position) : nullptr;
      if (sprite != nullptr && sprite->mSequence().mIsAnimating() && sprite->mSequence().mIsShown() &&
          sprite->mSequence().mGetFirstChild() != nullptr) {
        playing = &sprite->mSequence();
        under = sprite;
      }
    }
    if (playing != nullptr && fSparkleFrames++ == 0) {
      fShown = playing->mGetFirstChild()->mGetBounds();
      fSparkling = mPixels();
      // Centred on the tile it replaces, within a quarter of the tile.
      const tRect& tile = under->mGetBounds();
      fOffCentre = std::max(std::abs((fShown.fLeft + fShown.fRight) / 2 - (tile.fLeft + tile.fRight) / 2) * 4 /
                                std::max<int32_t>(tile.mWidth(), 1),
                            std::abs((fShown.fTop + fShown.fBottom) / 2 - (tile.fTop + tile.fBottom) / 2) * 4 /
                                std::max<int32_t>(tile.mHeight(), 1));
    }
    if ((playing == nullptr && fSparkleFrames > 0) || ++fWatchedFrames > 200) {
      const std::vector<uint8_t> after = mPixels();
      for (size_t i = 0; i < std::min(after.size(), fSparkling.size()); ++i) fDiffer += after[i] != fSparkling[i];
      fWatching = false;
      gGetEvtMgr().mRequestQuit(0, false);
    }
  }
  std::vector<uint8_t> mPixels() const {
    std::vector<uint8_t> found;
    const tHeadlessDisplay& display = gHeadlessDisplay();
    for (int32_t y = std::max<int32_t>(fShown.fTop, 0); y < std::min<int32_t>(fShown.fBottom, display.mGetHeight());
         ++y)
      for (int32_t x = std::max<int32_t>(fShown.fLeft, 0); x < std::min<int32_t>(fShown.fRight, display.mGetWidth());
           ++x)
        found.push_back(display.mPixel(x, y));
    return found;
  }
  tPositionPair fWatched;
  bool fWatching = false;
  int32_t fSparkleFrames = 0, fWatchedFrames = 0, fDiffer = 0, fOffCentre = -1;
  tRect fShown;
  std::vector<uint8_t> fSparkling;
};

TEST(tGameRoadDeathTest, APairTakenWithTheMouseSparklesOverItsTiles) {
  EXPECT_EXIT(
      {
        std::string problems;
        {
          tRoadRun run;
          tSparkleWatcher stage(run.fClock);
          gWinMain();
          problems += stage.fProblems;
          J8_CHECK(stage.fPairsRemoved == 1);
          J8_CHECK(stage.fSparkleFrames >= 3);
          J8_CHECK(stage.fDiffer > 50);
          J8_CHECK(stage.fOffCentre == 0);
          if (stage.fSparkleFrames < 3 || stage.fDiffer <= 50)
            problems += "sparkle frames " + std::to_string(stage.fSparkleFrames) + ", pixels changed " +
                        std::to_string(stage.fDiffer) + "\n";
        }
        std::fputs(problems.c_str(), stderr);
        std::exit(problems.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
