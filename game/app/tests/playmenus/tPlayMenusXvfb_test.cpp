// The play screen's menus in the real program in a virtual X server, played as a person would: on
// a fake clock and a fixed deal the solver starts a classic game and takes one pair; then the keys
// and the mouse go through SDL to the window: Back One Move, Find a Match (as the tile's popup
// sends it), Show All Moves on and off, Shuffle, a tile set from the Tiles menu, the
// Timer, Pause and Resume, Save through the file chooser (and again over the same file, with the
// question in the window: No, then Yes), Load, About, New Game, and the quit
// question in the window (Escape keeps playing, Enter quits). The window's picture with the quit
// question over the new game is pinned. Run by CTest under xvfb-run;
// argument 1 is the expected picture, argument 2 where the actual one goes, left there when they
// differ: copy it over the expected one when a change of the look is meant.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tFileChooser.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/tScrollTextDialog.h"
#include "game/app/tPartManifest.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/app/tests/tXvfbSupport.h"
#include "game/board/tTileGameTypes.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayMenus.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"
#include "tools/framecmp/tBmpPicture.h"

namespace {

std::string gExpectedPicture, gActualPicture;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kStepFrames = 600;
constexpr int32_t kSettleFrames = 15;

using xvfb::gPushKeyPress;
using xvfb::gPushMouse;
using xvfb::gPushText;
using xvfb::gSdl;

void gCtrl(SDL_Keycode key) { gPushKeyPress(key, KMOD_LCTRL); }
void gAlt(SDL_Keycode key) { gPushKeyPress(key, KMOD_LALT); }

bool gMenuOpen() { return gSdl().mGetMenus().mIsOpen(); }

// A command as the tile's popup sends it.
void gPostMenuCommand(int32_t command) { gPostEvent(tMenuEvent{command}.mRecord()); }

tPairlockBase& gBoard() { return gPlayManager->mGetBoard2(); }

// The faces of the board, in tile order, to see a shuffle.
std::vector<int32_t> gFaces() {
  std::vector<int32_t> faces;
  for (int32_t i = 0; i < gBoard().mTileCount(); ++i)
    if (const tTileObj* tile = gBoard().mGetTile(i)) faces.push_back(tile->fTileface);
  return faces;
}

std::string gFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The solver takes the game to its first pair; then each frame runs the script's current step: an
// action once, then its check until it holds.
class tMenuRunStage : public road::tSolverStage {
 public:
  struct tStep {
    const char* fName;
    std::function<void()> fAction;
    std::function<bool()> fDone;
  };

  using road::tSolverStage::tSolverStage;

  // The file chooser and the About box run their own loops, in which the stage only draws: the
  // keys for them go to SDL once one is drawn open (typed earlier, the game would take them).
  void mRedraw(bool blitAll) override {
    road::tSolverStage::mRedraw(blitAll);
    if (!fModalKeys) return;
    for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext()) {
      auto* layer = dynamic_cast<tDialogObj*>(child);
      tDialogHandlerBase* handler = layer != nullptr ? layer->mGetHandler() : nullptr;
      if (dynamic_cast<tFileChooserDialog*>(handler) != nullptr ||
          dynamic_cast<tScrollTextDialog*>(handler) != nullptr) {
        const std::function<void()> keys = std::move(fModalKeys);
        fModalKeys = nullptr;
        keys();
        return;
      }
    }
  }
  std::function<void()> fModalKeys;

  void mAfterPair() override {
    if (fPairsRemoved == 1) fStep = kQuitting;  // the script plays from here
  }

  void mFrame() override {
    road::tSolverStage::mFrame();
    if (fStep != kQuitting || !fProblems.empty() || fAt >= fSteps.size() || gPlayManager == nullptr) return;
    if (gPlayManager->mAnyTileAnimating() || gBoard().mAnyTileBeingRemoved()) return;
    tStep& step = fSteps[fAt];
    if (!fActed) {
      if (++fWait < kSettleFrames) return;
      fActed = true;
      fStarted = fFrames;
      if (step.fAction) step.fAction();
      return;
    }
    if (step.fDone()) {
      ++fAt;
      fActed = false;
      fWait = 0;
      fDoneSteps.push_back(step.fName);
      std::fprintf(stderr, "done: %s (frame %d)\n", step.fName, fFrames);
    } else if (fFrames - fStarted > kStepFrames) {
      mFail(std::string("the step \"") + step.fName + "\" did not finish");
    }
  }

  std::vector<tStep> fSteps;
  std::vector<std::string> fDoneSteps;
  size_t fAt = 0;
  bool fActed = false;
  int32_t fWait = 0, fStarted = 0;
};

TEST(tPlayMenusXvfb, EveryCommandOfTheScriptAnswersThePlayer) {
  ASSERT_FALSE(gActualPicture.empty()) << "usage: tPlayMenusXvfb_test EXPECTED.png ACTUAL.png";
  const std::filesystem::path home = road::gUseHomeBeside(gActualPicture, true);
  unsetenv("J8_ANSWERS");
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  std::vector<std::string> done;
  size_t steps = 0;
  bool shot = false;
  {
    tMenuRunStage stage(clock, kSeed);
    std::vector<int32_t> before;
    int32_t tiles = 0;
    const std::filesystem::path saved = home / "Saved Games" / "mine.sav";
    const auto dialogUp = [] { return road::gDialogOpen(); };
    stage.fSteps = {
        {"Back One Move (Ctrl+B)", [] { gCtrl(SDLK_b); }, [] { return gBoard().mNumTiles() == 144; }},
        {"Find a Match gives a hint", [] { gPostMenuCommand(kCmdFindAMatch); },
         [] {
           tPositionPair hint;
           gBoard().mGetHint(hint);
           return hint.fFirst != nullptr;
         }},
        {"Show All Moves on (Ctrl+M)", [] { gCtrl(SDLK_m); }, [] { return gPlayManager->fShowAllMoves != 0; }},
        {"Show All Moves off", [] { gCtrl(SDLK_m); }, [] { return gPlayManager->fShowAllMoves == 0; }},
        {"Shuffle Tiles (Ctrl+F)",
         [&before] {
           before = gFaces();
           gCtrl(SDLK_f);
         },
         [&before] { return gFaces() != before; }},
        // A menu of the bar runs its own loop on SDL's queue as the window's loop takes Alt and the
        // letter from it: the keys that follow wait there.
        {"Astrology from the Tiles menu (Alt+T)",
         [] {
           gAlt(SDLK_t);
           for (int i = 0; i < 6; ++i) gPushKeyPress(SDLK_DOWN);
           gPushKeyPress(SDLK_RETURN);
         },
         [] {
           tMenuHandle bar = gFindTileMenu(kMenuMain);
           return !gMenuOpen() && gMenuIsItemChecked(bar, 52) && gScene.mGetSceneId() == 14;
         }},
        {"the Timer from the Preferences menu",
         [] {
           gAlt(SDLK_p);
           gPushKeyPress(SDLK_RETURN);
         },
         [] { return !gMenuOpen() && gBoard().mGetGameType() == kGameTimer; }},
        {"Pause Game (Ctrl+P)", [] { gCtrl(SDLK_p); },
         [] { return gPlayManager->fPaused != 0 && road::gDialogOpen(); }},
        {"Enter resumes", [] { gPushKeyPress(SDLK_RETURN); },
         [] { return gPlayManager->fPaused == 0 && !road::gDialogOpen(); }},
        {"Save a Game (Ctrl+S) through the chooser",
         [&stage] {
           stage.fModalKeys = [] {
             gPushText("mine");
             gPushKeyPress(SDLK_RETURN);
           };
           gCtrl(SDLK_s);
         },
         [&saved, &stage] { return !stage.fModalKeys && std::filesystem::exists(saved) && !road::gDialogOpen(); }},
        {"saving over it asks in the window: No keeps the file",
         [&saved, &stage] {
           std::ofstream(saved, std::ios::trunc) << "junk";
           stage.fModalKeys = [] {
             gPushText("mine");
             gPushKeyPress(SDLK_RETURN);
             gPushKeyPress(SDLK_ESCAPE);  // no
             gPushKeyPress(SDLK_ESCAPE);  // and the chooser goes
           };
           gCtrl(SDLK_s);
         },
         [&saved, &stage] { return !stage.fModalKeys && gFileText(saved) == "junk" && !road::gDialogOpen(); }},
        {"and Yes replaces it",
         [&stage] {
           stage.fModalKeys = [] {
             gPushText("mine");
             gPushKeyPress(SDLK_RETURN);
             gPushKeyPress(SDLK_RETURN);  // yes
           };
           gCtrl(SDLK_s);
         },
         [&saved, &stage] { return !stage.fModalKeys && gFileText(saved) != "junk" && !road::gDialogOpen(); }},
        {"Load a Game (Ctrl+O) through the chooser",
         [&stage] {
           gBoard().mFinishRemovals();
           stage.fModalKeys = [] {
             gPushText("mine");
             gPushKeyPress(SDLK_RETURN);
           };
           gCtrl(SDLK_o);
         },
         [&stage] {
           return !stage.fModalKeys && gPlayManager != nullptr && gPlayManager->mTileSpriteCount() == 144 &&
                  !road::gDialogOpen() && !gMenuOpen();
         }},
        {"About Pairlock from the File menu, closed with Enter",
         [&stage] {
           stage.fModalKeys = [] { gPushKeyPress(SDLK_RETURN); };
           gAlt(SDLK_f);
           gPushKeyPress(SDLK_RETURN);
         },
         [&stage] { return !stage.fModalKeys && !gMenuOpen() && !road::gDialogOpen(); }},
        {"New Game (Ctrl+N)",
         [&tiles] {
           tiles = gBoard().mNumTiles();
           gBoard().mFinishRemovals();
           gCtrl(SDLK_n);
         },
         [] { return gPlayManager != nullptr && gPlayManager->mTileSpriteCount() == 144 && !gMenuOpen(); }},
        {"Quit asks in the window (Ctrl+Q)", [] { gCtrl(SDLK_q); }, dialogUp},
        {"the window's picture with the question",
         [&shot] { shot = gSdl().mGetDisplay().mScreenshot(gActualPicture + ".bmp"); }, [] { return true; }},
        {"Escape keeps playing", [] { gPushKeyPress(SDLK_ESCAPE); },
         [] { return !road::gDialogOpen() && gGetEvtMgr().mIsRunning(); }},
        {"Quit, and Enter ends the program",
         [] {
           gCtrl(SDLK_q);
           gPushKeyPress(SDLK_RETURN);
         },
         [] { return !gGetEvtMgr().mIsRunning(); }},
    };
    gConstructStaticParts();
    std::string reason;
    ASSERT_TRUE(gInstallPlatformBackends(reason)) << reason;
    EXPECT_EQ(0, gWinMain());
    gRemovePlatformBackends();
    problems = stage.fProblems;
    done = stage.fDoneSteps;
    // The last step ends the program: no frame follows to record it.
    steps = stage.fSteps.size();
    (void)tiles;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_EQ(done.size() + 1, steps) << "the script stopped after " << (done.empty() ? "nothing" : done.back());
  ASSERT_TRUE(shot) << "the window's picture could not be written";

  road::gExpectPinnedWindow(gExpectedPicture, gActualPicture);
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedPicture, gActualPicture);
  return RUN_ALL_TESTS();
}
