// The real program's menus in a virtual X server: the parts, the data tree, the window shell and
// the SDL window run as in the game, on the game's stage (showing its test scene) with a menu bar
// and a pop-up of its own. The stage's frames play the player: they push SDL events (a click on a
// title and an entry, Alt and the arrows, a Control letter, a click in a pop-up) and check that
// each choice reaches the stage as a menu event with its command, that frames go on every 55 ms
// while the bar's menu is open, that the pointer shows, hides, takes its shapes, warps and
// captures, and they write the window's picture with a menu open. Run by CTest under xvfb-run;
// argument 1 is the expected picture (the window's top rows), argument 2 where the actual one
// goes, left there when they differ: copy it over the expected one when a change of the menus'
// look is meant.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/twMenuPart.h"
#include "game/app/tPartManifest.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/app/tests/tXvfbSupport.h"
#include "game/app/tMyStage.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tWindowBackend.h"
#include "tools/framecmp/tBmpPicture.h"

namespace {

std::string gExpectedPicture, gActualPicture;
constexpr int32_t kPinnedRows = 240;

enum : int32_t {
  kGame = 10,
  kLayouts = 11,
  kOptions = 12,
  kHelp = 13,
  kTilePopup = 20,
  kNewGame = 101,
  kOpenGame = 102,
  kUndo = 103,
  kSound = 104,
  kQuit = 105,
  kClassic = 111,
  kPyramid = 112,
  kHints = 121,
  kMusic = 122,
  kWinnable = 123,
  kContents = 131,
  kAbout = 132,
  kHint = 201,
  kRemovePair = 202,
  kProperties = 203,
};

using xvfb::gPushKey;
using xvfb::gPushKeyPress;
using xvfb::gPushMouse;
using xvfb::gSdl;

void gPushClick(int32_t x, int32_t y) {
  gPushMouse(SDL_MOUSEMOTION, x, y);
  gPushMouse(SDL_MOUSEBUTTONDOWN, x, y);
  gPushMouse(SDL_MOUSEBUTTONUP, x, y);
}

// The middle of an open menu's entry, in window coordinates.
SDL_Point gRowCentre(size_t level, size_t row) {
  const tMenuRect& rect = gSdl().mGetMenus().mTracker().mLevels().at(level).fRows.at(row);
  return {rect.fX + rect.fWidth / 2, rect.fY + rect.fHeight / 2};
}

SDL_Point gTitleCentre(size_t title) {
  const tMenuRect rect = gSdl().mGetMenus().mTracker().mTitles().at(title);
  return {rect.fX + rect.fWidth / 2, rect.fY + rect.fHeight / 2};
}

bool gMenuOpen() { return gSdl().mGetMenus().mIsOpen(); }

// The test scene with menus; each frame runs the current step of the script.
class tMenuScriptStage : public tMyStage {
 public:
  using tStep = std::function<bool()>;  // true when the step is done

  bool mCreateContents() override {
    if (!tMyStage::mCreateContents()) return false;
    mBuildMenus();
    return true;
  }

  void mFrame() override {
    tMyStage::mFrame();
    ++fFrames;
    if (gMenuOpen()) ++fFramesWhileOpen;
    if (fStep >= fSteps.size()) return;
    if (fFrames - fStepStart > kStepFrames) {
      fFailures.push_back("step " + std::to_string(fStep) + " did not finish");
      fStep = fSteps.size();
      gGetEvtMgr().mRequestQuit(0, false);
      return;
    }
    if (fSteps[fStep]()) {
      ++fStep;
      fStepStart = fFrames;
    }
  }

  bool mHandleEvent(tEvtRecord& event) override {
    if (tMenuEvent::mIs(event) && tMenuEvent::mFrom(event).fCommand != kCmdCloseProgram) {
      fCommands.push_back(tMenuEvent::mFrom(event).fCommand);
      return true;
    }
    if (tKeyEvent::mIs(event)) fKeys.push_back(tKeyEvent::mFrom(event).fKey);
    return tMyStage::mHandleEvent(event);
  }

  void mBuildMenus() {
    tgMenuPart& part = *gGetMenuPart();
    tMenuHandle bar, game, layouts, options, help;
    part.mCreateMenu(bar, 1, "Menu bar", 0);
    part.mCreateMenu(game, kGame, "Game", 0);
    part.mCreateMenu(layouts, kLayouts, "Layouts", 0);
    part.mCreateMenu(options, kOptions, "Options", 0);
    part.mCreateMenu(help, kHelp, "Help", 0);
    part.mCreateMenu(fPopup, kTilePopup, "Tile", 0);
    gMenuAppendItem(game, kNewGame, "New Game", 'n');
    gMenuAppendItem(game, kOpenGame, tString::mFromUTF8("Open Saved Game\xE2\x80\xA6"), 'o');
    gMenuAppendSeparator(game);
    gMenuAppendItem(game, kUndo, "Undo", 'z');
    gMenuEnableItem(game, kUndo, false);
    gMenuAppendSubMenu(game, layouts);
    gMenuAppendItem(game, kSound, "Sound Effects", tMenuItem::kNoKey);
    gMenuCheckItem(game, kSound, true);
    gMenuAppendSeparator(game);
    gMenuAppendItem(game, kQuit, "Quit", 'q');
    gMenuAppendItem(layouts, kClassic, "Classic", tMenuItem::kNoKey);
    gMenuAppendItem(layouts, kPyramid, "Pyramid", tMenuItem::kNoKey);
    gMenuCheckItem(layouts, kClassic, true);
    gMenuAppendItem(options, kHints, "Show Hints", 'h');
    gMenuAppendItem(options, kMusic, "Music", tMenuItem::kNoKey);
    gMenuAppendItem(options, kWinnable, "Guaranteed Winnable", tMenuItem::kNoKey);
    gMenuCheckItem(options, kMusic, true);
    gMenuAppendItem(help, kContents, "Contents", tMenuItem::kNoKey);
    gMenuAppendItem(help, kAbout, "About Pairlock", tMenuItem::kNoKey);
    gMenuAppendSubMenu(bar, game);
    gMenuAppendSubMenu(bar, options);
    gMenuAppendSubMenu(bar, help);
    gMenuAppendItem(fPopup, kHint, "Hint", tMenuItem::kNoKey);
    gMenuAppendItem(fPopup, kRemovePair, "Remove Pair", tMenuItem::kNoKey);
    gMenuEnableItem(fPopup, kRemovePair, false);
    gMenuAppendSeparator(fPopup);
    gMenuAppendItem(fPopup, kProperties, "Properties", tMenuItem::kNoKey);
    part.mSetMenuBar(bar);
  }

  static constexpr int32_t kStepFrames = 600;
  std::vector<tStep> fSteps;
  size_t fStep = 0;
  int32_t fFrames = 0, fStepStart = 0, fFramesWhileOpen = 0;
  std::vector<int32_t> fCommands, fKeys;
  std::vector<std::string> fFailures;
  tMenuHandle fPopup = nullptr;
};

// Waits for `frames` frames.
std::function<bool()> gWait(tMenuScriptStage& stage, int32_t frames) {
  auto until = std::make_shared<int32_t>(-1);
  return [&stage, frames, until] {
    if (*until < 0) *until = stage.fFrames + frames;
    return stage.fFrames >= *until;
  };
}

TEST(tMenusXvfb, ChoicesByMouseKeysAndShortcutsArriveAsMenuEvents) {
  ASSERT_FALSE(gActualPicture.empty()) << "usage: tMenusXvfb_test EXPECTED.bmp ACTUAL.bmp";
  road::gUseHomeBeside(gActualPicture);
  unsetenv("J8_HEADLESS");
  unsetenv("J8_FRAMES");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  tMenuScriptStage stage;
  auto& steps = stage.fSteps;
  int32_t openFrames = 0;
  bool shot = false;
  int32_t popupAnswer = 0;
  int16_t pointerX = 0, pointerY = 0;
  bool hidden = false, shownArrow = false, waitShape = false, captured = false, released = false;

  // 1. A click on the first title drops its menu down; frames go on while it is open.
  steps.push_back(gWait(stage, 3));
  steps.push_back([] {
    const SDL_Point title = gTitleCentre(0);
    gPushClick(title.x, title.y);
    return true;
  });
  steps.push_back([&] {
    if (!gMenuOpen()) return false;
    openFrames = stage.fFramesWhileOpen;
    return true;
  });
  steps.push_back(gWait(stage, 4));
  // 2. The pointer on "Layouts" opens its sub-menu; on "Pyramid" highlights it; the picture.
  steps.push_back([] {
    const SDL_Point layouts = gRowCentre(0, 4);
    gPushMouse(SDL_MOUSEMOTION, layouts.x, layouts.y);
    return true;
  });
  steps.push_back([] {
    if (gSdl().mGetMenus().mTracker().mLevels().size() < 2) return false;
    const SDL_Point pyramid = gRowCentre(1, 1);
    gPushMouse(SDL_MOUSEMOTION, pyramid.x, pyramid.y);
    return true;
  });
  steps.push_back(gWait(stage, 2));
  steps.push_back([&] {
    shot = gSdl().mGetDisplay().mScreenshot(gActualPicture);
    return true;
  });
  // 3. A click on "New Game" chooses it.
  steps.push_back([] {
    const SDL_Point newGame = gRowCentre(0, 0);
    gPushClick(newGame.x, newGame.y);
    return true;
  });
  steps.push_back([&] { return !gMenuOpen() && stage.fCommands.size() >= 1; });
  // 4. Alt alone, then Right, Down, Down, Enter: "Music" of the second menu.
  steps.push_back([] {
    gPushKeyPress(SDLK_LALT);
    return true;
  });
  for (SDL_Keycode key : {SDLK_RIGHT, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN})
    steps.push_back([key] {
      if (!gMenuOpen()) return false;
      gPushKeyPress(key);
      return true;
    });
  steps.push_back([&] { return !gMenuOpen() && stage.fCommands.size() >= 2; });
  // 5. F10, Down, Escape twice: nothing chosen; then Control+H and Control+Z (Undo is grayed).
  steps.push_back([] {
    gPushKeyPress(SDLK_F10);
    return true;
  });
  for (SDL_Keycode key : {SDLK_DOWN, SDLK_ESCAPE, SDLK_ESCAPE})
    steps.push_back([key] {
      if (!gMenuOpen()) return false;
      gPushKeyPress(key);
      return true;
    });
  steps.push_back([] {
    if (gMenuOpen()) return false;
    gPushKeyPress(SDLK_h, KMOD_LCTRL);
    gPushKeyPress(SDLK_z, KMOD_LCTRL);
    return true;
  });
  steps.push_back([&] { return stage.fCommands.size() >= 3 && !stage.fKeys.empty(); });
  // 6. A pop-up at a client point, answered by a click on "Properties": the tracking answers -1
  // and the command comes as an event afterwards.
  steps.push_back([&] {
    const int32_t top = gSdl().mGetMenus().mClientTop();
    const int32_t rowY = 200 + top + tMenuTracker::kPanelPad + 2 * tMenuTracker::kItemHeight +
                         tMenuTracker::kSeparatorHeight + tMenuTracker::kItemHeight / 2;
    gPushMouse(SDL_MOUSEMOTION, 340, rowY);
    gPushMouse(SDL_MOUSEBUTTONDOWN, 340, rowY);
    gPushMouse(SDL_MOUSEBUTTONUP, 340, rowY);
    popupAnswer = gGetMenuPart()->mTrackPopupMenu(stage.fPopup, 300, 200);
    return true;
  });
  steps.push_back([&] { return stage.fCommands.size() >= 4; });
  // 7. The pointer.
  steps.push_back([&] {
    tgCursorPart& cursor = *gGetCursorPart();
    cursor.mHideCursor();
    hidden = SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE;
    cursor.mSetCursorB();
    waitShape = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE && SDL_GetCursor() != SDL_GetDefaultCursor();
    cursor.mSetCursor();
    shownArrow = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE && SDL_GetCursor() == SDL_GetDefaultCursor();
    cursor.mSetPositionA(123, 45);
    cursor.mCaptureWindow();
    captured = cursor.mHasCapture() && (SDL_GetWindowFlags(gSdl().mGetWindow()) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
    cursor.mReleaseWindow();
    released = !cursor.mHasCapture() && (SDL_GetWindowFlags(gSdl().mGetWindow()) & SDL_WINDOW_MOUSE_CAPTURE) == 0;
    return true;
  });
  steps.push_back(gWait(stage, 2));
  steps.push_back([&] {
    gGetCursorPart()->mGetPositionA(pointerX, pointerY);
    gGetEvtMgr().mRequestQuit(0, false);
    return true;
  });

  gConstructStaticParts();
  std::string reason;
  ASSERT_TRUE(gInstallPlatformBackends(reason)) << reason;
  const int32_t code = gWinMain();
  gRemovePlatformBackends();

  EXPECT_EQ(0, code);
  EXPECT_TRUE(stage.fFailures.empty()) << stage.fFailures.front();
  EXPECT_EQ((std::vector<int32_t>{kNewGame, kMusic, kHints, kProperties}), stage.fCommands);
  // Control+Z types its control character: Undo is grayed, so it is no shortcut.
  EXPECT_EQ((std::vector<int32_t>{26 | int32_t(kModControl)}), stage.fKeys);
  EXPECT_EQ(-1, popupAnswer);
  // The bar's menu stayed open for several 55 ms timer frames and the steps between.
  EXPECT_GE(stage.fFramesWhileOpen - openFrames, 8);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(waitShape);
  EXPECT_TRUE(shownArrow);
  EXPECT_TRUE(captured);
  EXPECT_TRUE(released);
  EXPECT_EQ(123, pointerX);
  EXPECT_EQ(45, pointerY);

  ASSERT_TRUE(shot) << "the window's picture could not be written";
  tBmpPicture expected, window, actual;
  std::string error;
  ASSERT_TRUE(gReadBmp(gActualPicture, window, error)) << error;
  // The rows with the bar and the open menus are pinned; the stage below is the scene's own test.
  actual.fWidth = window.fWidth;
  actual.fHeight = std::min(window.fHeight, kPinnedRows);
  actual.fRgb.assign(window.fRgb.begin(),
                     window.fRgb.begin() + std::ptrdiff_t(size_t(actual.fWidth) * size_t(actual.fHeight) * 3));
  ASSERT_TRUE(gWriteBmp24(gActualPicture, actual));
  ASSERT_TRUE(gReadBmp(gExpectedPicture, expected, error)) << error << " (the picture is in " << gActualPicture << ")";
  // Renderers may round the shadow's blending differently by a step or two.
  const tPictureDifference difference = gComparePictures(expected, actual, 2);
  EXPECT_EQ(0, difference.fPixels) << "the window differs from " << gExpectedPicture << " first at ("
                                   << difference.fFirstX << ", " << difference.fFirstY << "); see " << gActualPicture;
  if (difference.fPixels == 0) std::filesystem::remove(gActualPicture);
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedPicture, gActualPicture);
  return RUN_ALL_TESTS();
}
