// The mah-jongg table's menu bar in the real program in a virtual X server, along the road of
// tMJRoadStage.h (title, setup, Chinese options, a hand of the computer players). During the hand
// the bar follows the game every frame: in a player's turn Save a Game and Suggest a Move are on
// exactly while the user is to act, Load and Mah-Jongg! in every turn, Pause never, and the rule
// set's tiles, the options item and the green felt are checked. When the hand's breakdown is up
// the table waits for the user, so the bar's pictures stand still: the File menu dropped down by
// a click on its title (Save a Game off in the scores) and pinned, Alt+P and the pointer open
// Preferences and its Table Background sub-menu (pinned), whose Pairlock Wood a click chooses;
// Alt+T, Down and Enter choose the American tiles. Their marks wait for the dialog to close and
// show in the next hand. Run
// by CTest under xvfb-run; argument 1 is the expected File picture, argument 2 where the actual
// one goes; "mj_menus_prefs.png" stands beside each. A picture that differs is left there: copy it
// over the expected one when a change of the look is meant.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/ui/tMenuFunctions.h"
#include "game/app/tMJMenus.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tests/tMJRoadStage.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/app/tests/tXvfbSupport.h"
#include "mahjong/engine/tPlayer.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedFile, gActualFile;
constexpr uint32_t kSeed = 20261227;

using xvfb::gPushKeyPress;
using xvfb::gPushMouse;
using xvfb::gSdl;

using road::gBeside;

bool gMenuOpen() { return gSdl().mGetMenus().mIsOpen(); }
const std::vector<tMenuTracker::tLevel>& gLevels() { return gSdl().mGetMenus().mTracker().mLevels(); }
SDL_Point gRowCentre(size_t level, size_t row) {
  const tMenuRect& rect = gLevels().at(level).fRows.at(row);
  return {rect.fX + rect.fWidth / 2, rect.fY + rect.fHeight / 2};
}
SDL_Point gTitleCentre(size_t title) {
  const tMenuRect rect = gSdl().mGetMenus().mTracker().mTitles().at(title);
  return {rect.fX + rect.fWidth / 2, rect.fY + rect.fHeight / 2};
}
void gClick(SDL_Point at) {
  gPushMouse(SDL_MOUSEMOTION, at.x, at.y);
  gPushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
  gPushMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
}
bool gOn(int32_t id) { return gMenuIsItemEnabled(gFindMenuPart()->mGetMenuBar(), id); }
bool gChecked(int32_t id) { return gMenuIsItemChecked(gFindMenuPart()->mGetMenuBar(), id); }

class tMJMenusRoad : public road::tMJRoadStage {
 public:
  using road::tMJRoadStage::tMJRoadStage;

  // The script runs at the first hand's breakdown; the road waits for it.
  bool mHoldRoad() override { return fRoad == kBreakdown && mFirstHand() && !fScriptDone; }

  void mFrame() override {
    road::tMJRoadStage::mFrame();
    if (fRoad == kHand && mFirstHand()) mWatchTurns();
    if (fRoad == kBreakdown && !fScriptDone) mScript();
    if (fRoad == kDone && fScriptDone && !fMarksChecked) {
      fMarksChecked = true;
      fMarksFollowed = gChecked(156) && !gChecked(155) && gChecked(136) && !gChecked(135);
    }
  }

  // In a player's turn, with no dialog or menu up, the bar shows who is to act.
  void mWatchTurns() {
    const tGame* game = mGame();
    if (game == nullptr || gMJManager->fMenusActive == 0 || road::gDialogOpen() || gMenuOpen()) return;
    if (game->fState != tGame::kPlayerTurn) return;
    const bool user = game->fCurrentPlayer != nullptr && game->fCurrentPlayer == gMJManager->mGetUserPlayer();
    ++(user ? fUserTurnFrames : fOtherTurnFrames);
    const bool right = gOn(117) && gOn(162) && !gOn(119) && !gOn(120) && gOn(118) == user && gOn(161) == user &&
                       gChecked(152) && gChecked(155) && gChecked(135) && !gChecked(136);
    if (!right) ++fWrongFrames;
  }

  void mShoot(const char* name) {
    fShots += gSdl().mGetDisplay().mScreenshot(gBeside(gActualFile, name) + ".bmp") ? 1 : 0;
  }

  // One step a frame once its condition holds; each waits a few frames for the picture to settle.
  void mScript() {
    if (!fScriptStarted) {
      fScriptStarted = true;
      fScriptFrame = fFrames;
    }
    const int32_t since = fFrames - fScriptFrame;
    const auto next = [this] {
      ++fScriptStep;
      fScriptFrame = fFrames;
    };
    if (since > 600) {
      mRoadFail("the menu script stopped at its step " + std::to_string(fScriptStep));
      fScriptDone = true;
      return;
    }
    // An open menu runs its own loop, which runs one frame after each event it takes (the menu
    // timer follows the fake clock, which stands still there): each step while a menu is open
    // pushes the next event at once, a pointer move where it already is when only a frame is due.
    const auto nudge = [] {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      gPushMouse(SDL_MOUSEMOTION, x, y);
    };
    switch (fScriptStep) {
      case 0:
        if (since >= road::tMJRoadStage::kSettle) {
          fScoringSave = gOn(118);
          fScoringLoad = gOn(117);
          gClick(gTitleCentre(0));  // File
          next();
        }
        break;
      case 1:
        if (gMenuOpen()) {
          nudge();
          next();
        }
        break;
      case 2:
        mShoot("mj_menus_file.png");
        gPushKeyPress(SDLK_ESCAPE);
        next();
        break;
      case 3:
        if (!gMenuOpen() && since >= 4) {
          xvfb::gPushKeyPress(SDLK_p, KMOD_LALT);  // Preferences
          next();
        }
        break;
      case 4:
        if (gMenuOpen()) {
          const SDL_Point backgrounds = gRowCentre(0, 2);
          gPushMouse(SDL_MOUSEMOTION, backgrounds.x, backgrounds.y);
          next();
        }
        break;
      case 5:
        if (gLevels().size() >= 2) {
          nudge();
          next();
        } else {
          nudge();
        }
        break;
      case 6:
        mShoot("mj_menus_prefs.png");
        gClick(gRowCentre(1, 1));  // the Pairlock background
        next();
        break;
      case 7:
        if (!gMenuOpen() && since >= 4) {
          fBackground = gGetPref(kPrefBackgroundPref);
          xvfb::gPushKeyPress(SDLK_t, KMOD_LALT);  // Tiles
          next();
        }
        break;
      case 8:
        if (gMenuOpen()) {
          fTilesFirstRow = gLevels().at(0).fSelected;
          gPushKeyPress(SDLK_DOWN);
          next();
        }
        break;
      case 9:
        fTilesChosenRow = gLevels().empty() ? -3 : gLevels().at(0).fSelected;
        gPushKeyPress(SDLK_RETURN);
        next();
        break;
      case 10:
        if (!gMenuOpen() && since >= 4) {
          fAmericanArt = gGetPref(kPrefAmericanStyleMJArt);
          fChineseArt = gGetPref(kPrefChineseStyleMJArt);
          // The bar stands still while the breakdown is up: the marks follow once it is closed.
          fMarksStill = gChecked(155) && !gChecked(156) && gChecked(135) && !gChecked(136);
          fScriptDone = true;  // the road goes on to the next hand
        }
        break;
      default: break;
    }
  }

  int32_t fScriptStep = 0, fScriptFrame = 0, fShots = 0;
  bool fScriptStarted = false, fScriptDone = false;
  int32_t fUserTurnFrames = 0, fOtherTurnFrames = 0, fWrongFrames = 0;
  bool fScoringSave = true, fScoringLoad = false;
  int32_t fBackground = -1, fAmericanArt = -1, fTilesFirstRow = -2, fTilesChosenRow = -2;
  int32_t fChineseArt = -1;
  bool fMarksStill = false, fMarksChecked = false, fMarksFollowed = false;
};

TEST(tMJMenusXvfb, TheTablesBarFollowsTheGameAndItsMenusOpenByMouseAndKeys) {
  ASSERT_FALSE(gActualFile.empty()) << "usage: tMJMenusXvfb_test EXPECTED.png ACTUAL.png";
  road::gUseHomeBeside(gActualFile, true);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  int32_t shots = 0, userTurns = 0, otherTurns = 0, wrong = -1, background = -1, american = -1;
  int32_t firstRow = -2, chosenRow = -2;
  int32_t chinese = -1;
  bool scoringSave = true, scoringLoad = false, marksStill = false, marksFollowed = false, done = false;
  {
    tMJMenusRoad stage(clock, kSeed, kMJChinese, false);
    road::gRunOnSdl();
    problems = stage.fProblems;
    shots = stage.fShots;
    userTurns = stage.fUserTurnFrames;
    otherTurns = stage.fOtherTurnFrames;
    wrong = stage.fWrongFrames;
    scoringSave = stage.fScoringSave;
    scoringLoad = stage.fScoringLoad;
    background = stage.fBackground;
    american = stage.fAmericanArt;
    chinese = stage.fChineseArt;
    marksStill = stage.fMarksStill;
    marksFollowed = stage.fMarksFollowed;
    firstRow = stage.fTilesFirstRow;
    chosenRow = stage.fTilesChosenRow;
    done = stage.fScriptDone;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(done);
  // Both kinds of turn were seen, and the bar was right in every frame of them.
  EXPECT_GT(userTurns, 0);
  EXPECT_GT(otherTurns, 0);
  EXPECT_EQ(wrong, 0);
  // In the scores: Load stays, Save is off.
  EXPECT_FALSE(scoringSave);
  EXPECT_TRUE(scoringLoad);
  EXPECT_EQ(background, 1);
  // Alt and the letter open the menu on its first entry; Down moves to the American tiles.
  EXPECT_EQ(firstRow, 0);
  EXPECT_EQ(chosenRow, 1);
  EXPECT_EQ(american, 1);
  EXPECT_EQ(chinese, 0);
  EXPECT_TRUE(marksStill);
  EXPECT_TRUE(marksFollowed);
  ASSERT_EQ(shots, 2) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedFile, gActualFile);
  road::gExpectPinnedWindow(gBeside(gExpectedFile, "mj_menus_prefs.png"), gBeside(gActualFile, "mj_menus_prefs.png"));
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedFile, gActualFile);
  return RUN_ALL_TESTS();
}
