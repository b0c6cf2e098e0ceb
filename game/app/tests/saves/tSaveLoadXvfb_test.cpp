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
#include <stdlib.h>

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
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gPhase, gHome, gExpectedPicture, gActualPicture;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kPairsBeforeSave = 4;
constexpr int32_t kSettleFrames = 60;
constexpr int32_t kUndoFrames = 30;

using road::gSdl;

void gPushKey(SDL_Keycode key, uint16_t modifiers = 0) {
  for (uint32_t type : {uint32_t(SDL_KEYDOWN), uint32_t(SDL_KEYUP)}) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(gSdl().mGetWindow());
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
}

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
    std::filesystem::create_directories(std::filesystem::path(gHome) / "Saved Games");
    std::filesystem::rename(std::filesystem::path(gHome) / kTempSaveName,
                            std::filesystem::path(gHome) / "Saved Games" / "Halfway.sav");
    std::ofstream(std::filesystem::path(gHome) / "board.txt") << gBoardRecord();
    gGetEvtMgr().mRequestQuit(0, false);
  }
  bool fSaved = false;
  int32_t fQuiet = 0;
};

// The second run: Load a Game from the title through the chooser, then Back One Move.
class tLoadingStage : public road::tSolverStage {
 public:
  enum eLoadStep { kAtTitle, kWaitForBoard, kUndoing, kDone };
  using road::tSolverStage::tSolverStage;
  // The chooser runs its own loop, which draws the stage without a frame: there the keys that
  // choose the file go in, once.
  void mRedraw(bool blitAll) override {
    road::tSolverStage::mRedraw(blitAll);
    if (fLoadStep != kWaitForBoard || fChose || !mChooserOpen()) return;
    fChose = true;
    gPushKey(SDLK_DOWN);
    gPushKey(SDLK_RETURN);
  }
  bool mChooserOpen() const { return road::gFileChooserOpen(*this); }
  void mFrame() override {
    fStep = kQuitting;  // the solver plays nothing in this run
    road::tSolverStage::mFrame();
    switch (fLoadStep) {
      case kAtTitle:
        if (mTitleShown() && fFrames > 50) {
          gPushKey(SDLK_o, KMOD_LCTRL);
          fLoadStep = kWaitForBoard;
          fStepFrame = fFrames;
        }
        break;
      case kWaitForBoard:
        fQuiet = gSettled() ? fQuiet + 1 : 0;
        if (fQuiet == kSettleFrames) {
          fRecord = gBoardRecord();
          fShot = gSdl().mGetDisplay().mScreenshot(gActualPicture + ".bmp");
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
            gPushKey(SDLK_b, KMOD_LCTRL);
          }
        }
        break;
      case kDone: break;
    }
  }
  eLoadStep fLoadStep = kAtTitle;
  int32_t fQuiet = 0, fTilesAfterLoad = 0;
  bool fShot = false, fChose = false;
  std::string fRecord;
  std::vector<int32_t> fTiles;
};

std::string gReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class tStage>
void gRunProgram(tStage& stage) {
  gConstructStaticParts();
  std::string reason;
  ASSERT_TRUE(gInstallPlatformBackends(reason)) << reason;
  EXPECT_EQ(0, gWinMain());
  gRemovePlatformBackends();
  (void)stage;
}

TEST(tSaveLoadXvfb, AClassicGameSavedComesBackFromTheTitlesLoadAGame) {
  ASSERT_FALSE(gHome.empty()) << "usage: tSaveLoadXvfb_test save|load HOME [EXPECTED.png ACTUAL.png]";
  std::filesystem::create_directories(gHome);
  setenv("J8_HOME", gHome.c_str(), 1);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  if (gPhase == "save") {
    tSavingStage stage(clock, kSeed);
    gRunProgram(stage);
    EXPECT_EQ(stage.fProblems, "");
    EXPECT_EQ(stage.fPairsRemoved, kPairsBeforeSave);
    EXPECT_TRUE(stage.fSaved);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(gHome) / "Saved Games" / "Halfway.sav"));
  } else {
    tLoadingStage stage(clock, kSeed);
    gRunProgram(stage);
    EXPECT_EQ(stage.fProblems, "");
    // The same board, the same tiles left.
    EXPECT_EQ(stage.fRecord, gReadText(std::filesystem::path(gHome) / "board.txt"));
    EXPECT_EQ(stage.fTilesAfterLoad, 144 - 2 * kPairsBeforeSave);
    // Back One Move takes back the pairs taken before the save, one a press.
    EXPECT_EQ(stage.fTiles, (std::vector<int32_t>{136, 138, 140, 142, 144}));
    ASSERT_TRUE(stage.fShot) << "the window's picture could not be written";
    road::gExpectPinnedWindow(gExpectedPicture, gActualPicture);
  }
  gSetSystemClock(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc >= 3) {
    gPhase = argv[1];
    gHome = argv[2];
  }
  if (argc >= 5) {
    gExpectedPicture = argv[3];
    gActualPicture = argv[4];
  }
  return RUN_ALL_TESTS();
}
