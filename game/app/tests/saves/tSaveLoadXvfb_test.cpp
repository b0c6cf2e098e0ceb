// A tile game saved and loaded again by the real program in a virtual X server, in two runs of
// the program over one writable folder, on a fake clock and a fixed deal.
//   save: the solver of the whole-game test starts a classic game from the title and takes four
//         pairs with the mouse; the game is saved through the temporary road and the file put in
//         "Saved Games"; what the board holds is written beside it; the program quits.
//   load: at the title, Control+O (Load a Game of the title's menu) opens the file chooser in
//         "Saved Games", Down and Enter choose the save; the restored board must hold the same
//         tiles, its window's picture is pinned, and Control+B (Back One Move) four times takes the
//         four pairs back to the full board.
// Arguments: save|load HOME [EXPECTED.png ACTUAL.png]. Run by SaveLoadXvfb.cmake under xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tFileChooser.h"
#include "game/app/tPartManifest.h"
#include "game/app/tTileSaveGame.h"
#include "game/app/tests/saves/tSaveLoadRun.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

using saveload::gArgs;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kPairsBeforeSave = 4;
constexpr int32_t kSettleFrames = 60;
constexpr int32_t kUndoFrames = 30;

using road::gSdl;

// What the board holds: each place's removed flag and face, the tiles left and the undo entries.
std::string gBoardRecord() {
  tPairlockBase& board = gPlayManager->mGetBoard2();
  std::ostringstream out;
  out << "tiles " << board.mNumTiles() << " undo " << board.mUndoList().size() << "\n";
  for (int32_t i = 0; i < board.mGetLayout().mNumPositions(); ++i) {
    const tTilePos* position = board.mGetLayout().mPositionAt(i);
    out << int32_t(position->fRemoved) << ":" << (position->fTileObj != nullptr ? position->fTileObj->fTileface : -1)
        << " ";
  }
  return out.str();
}

bool gSettled() {
  return gPlayManager != nullptr && gPlayManager->mTileSpriteCount() > 0 && !gPlayManager->mAnyTileAnimating() &&
         !gPlayManager->mGetBoard2().mAnyTileBeingRemoved() && gIntro == nullptr;
}

// The first run: four pairs, the save, the quit.
class tSavingStage : public road::tSolverStage {
 public:
  using road::tSolverStage::tSolverStage;
  void mAfterPair() override {
    if (fPairsRemoved == kPairsBeforeSave) fStep = kQuitting;
  }
  void mFrame() override {
    road::tSolverStage::mFrame();
    if (fStep != kQuitting || fSaved || !fProblems.empty()) return;
    fQuiet = gSettled() ? fQuiet + 1 : 0;
    if (fQuiet < kSettleFrames) return;
    fSaved = gSaveTileGame(*gPlayManager, true);
    std::filesystem::create_directories(std::filesystem::path(gArgs.fHome) / "Saved Games");
    std::filesystem::rename(std::filesystem::path(gArgs.fHome) / kTempSaveName,
                            std::filesystem::path(gArgs.fHome) / "Saved Games" / "Halfway.sav");
    std::ofstream(std::filesystem::path(gArgs.fHome) / "board.txt") << gBoardRecord();
    gGetEvtMgr().mRequestQuit(0, false);
  }
  bool fSaved = false;
  int32_t fQuiet = 0;
};

// The second run: Load a Game from the title through the chooser, then Back One Move.
class tLoadingStage : public saveload::tLoadFromTitleStage {
 public:
  enum eLoadStep { kWaitForBoard, kUndoing, kDone };
  using saveload::tLoadFromTitleStage::tLoadFromTitleStage;
  void mAfterAsking() override {
    switch (fLoadStep) {
      case kWaitForBoard:
        fQuiet = gSettled() ? fQuiet + 1 : 0;
        if (fQuiet == kSettleFrames) {
          fRecord = gBoardRecord();
          fShot = gSdl().mGetDisplay().mScreenshot(gArgs.fActualPicture + ".bmp");
          fTilesAfterLoad = gPlayManager->mGetBoard2().mNumTiles();
          fLoadStep = kUndoing;
          fStepFrame = fFrames;
        } else if (fFrames - fStepFrame > 2000) {
          mFail("no board came back from the save");
          fLoadStep = kDone;
        }
        break;
      case kUndoing:
        if (gPlayManager == nullptr) {
          mFail("the board went away");
          fLoadStep = kDone;
        } else if ((fFrames - fStepFrame) % kUndoFrames == 0) {
          fTiles.push_back(gPlayManager->mGetBoard2().mNumTiles());
          if (int32_t(fTiles.size()) > kPairsBeforeSave) {
            fLoadStep = kDone;
            gGetEvtMgr().mRequestQuit(0, false);
          } else {
            xvfb::gPushKeyPress(SDLK_b, KMOD_LCTRL);
          }
        }
        break;
      case kDone: break;
    }
  }
  eLoadStep fLoadStep = kWaitForBoard;
  int32_t fQuiet = 0, fTilesAfterLoad = 0;
  bool fShot = false;
  std::string fRecord;
  std::vector<int32_t> fTiles;
};

std::string gReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(tSaveLoadXvfb, AClassicGameSavedComesBackFromTheTitlesLoadAGame) {
  saveload::gRunPhase(
      "usage: tSaveLoadXvfb_test save|load HOME [EXPECTED.png ACTUAL.png]", [](tFakeSystemClock& clock) {
        if (gArgs.fPhase == "save") {
          tSavingStage stage(clock, kSeed);
          road::gRunOnSdl();
          EXPECT_EQ(stage.fProblems, "");
          EXPECT_EQ(stage.fPairsRemoved, kPairsBeforeSave);
          EXPECT_TRUE(stage.fSaved);
          EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(gArgs.fHome) / "Saved Games" / "Halfway.sav"));
        } else {
          tLoadingStage stage(clock, kSeed);
          road::gRunOnSdl();
          EXPECT_EQ(stage.fProblems, "");
          // The same board, the same tiles left.
          EXPECT_EQ(stage.fRecord, gReadText(std::filesystem::path(gArgs.fHome) / "board.txt"));
          EXPECT_EQ(stage.fTilesAfterLoad, 144 - 2 * kPairsBeforeSave);
          // Back One Move takes back the pairs taken before the save, one a press.
          EXPECT_EQ(stage.fTiles, (std::vector<int32_t>{136, 138, 140, 142, 144}));
          ASSERT_TRUE(stage.fShot) << "the window's picture could not be written";
          road::gExpectPinnedWindow(gArgs.fExpectedPicture, gArgs.fActualPicture);
        }
      });
}

}  // namespace

int main(int argc, char** argv) { return saveload::gMain(argc, argv); }
