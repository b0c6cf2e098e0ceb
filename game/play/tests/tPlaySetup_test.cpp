// The new-game set-up: a catalogue layout chosen for the classic and the kids' game, a layout file
// that does not read changing nothing, the Corvane race's start-up record from the preferences,
// the round results, the pause brought to a wanted state and the kids' option keys.
#include <gtest/gtest.h>

#include "game/board/tLayoutCatalogue.h"
#include "game/board/tTileGameTypes.h"
#include "game/net/tGameEvents.h"
#include "game/play/tGuideToLayoutsDialog.h"
#include "game/play/tGuideToTilesDialog.h"
#include "game/play/tPlayManager.h"
#include "game/play/tests/tPlayTestSupport.h"

namespace {

// The manager becomes the current one in the constructor body, when all three members exist. They
// are destroyed in reverse order, so the stage outlives the manager. No play screen or menu bar is
// built here, so a test sets up whatever else it needs.
class PlaySetupTest : public testing::Test {
 protected:
  PlaySetupTest() { fStage.fCurrent = &fManager; }
  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
  tPlayManager fManager;
};

TEST_F(PlaySetupTest, ACatalogueLayoutIsLoadedAndRememberedForTheClassicAndTheKidsGame) {
  const int32_t cross = gCatalogueIndex("Cross");
  fManager.mChooseCatalogueLayout(cross, gCatalogueCommand(cross));
  EXPECT_EQ(fManager.mGetBoard2().mGetLayout().mNumPositions(), fManager.mGetBoard2().mNumTiles());
  // The comparison above would also hold for an empty board with 0 positions and 0 tiles; the
  // lower bound rules that out.
  EXPECT_GE(fManager.mGetBoard2().mGetLayout().mNumPositions(), 28);
  EXPECT_EQ(fStage.fPrefs["CurrentLayoutID"], gCatalogueCommand(cross));
  EXPECT_EQ(fStage.fTexts["CurrentLayout"], "Cross.pat");
  EXPECT_TRUE(fManager.mMenusEnabled());

  // From here the choice is stored under the kids' keys. The last check of the test reads the
  // ordinary name again, which has to remain "Cross.pat".
  fManager.fKidsGame = 1;
  const int32_t kids = gCatalogueIndex("36 Tiles");
  fManager.mChooseCatalogueLayout(kids, gCatalogueCommand(kids));
  EXPECT_EQ(fManager.mGetBoard2().mGetLayout().mNumPositions(), 36);
  EXPECT_EQ(fStage.fPrefs["CurrentKidsLayoutID"], gCatalogueCommand(kids));
  EXPECT_EQ(fStage.fTexts["CurrentKidsLayout"], "36 Tiles.pat");
  EXPECT_EQ(fStage.fTexts["CurrentLayout"], "Cross.pat");
}

TEST_F(PlaySetupTest, ALayoutFileThatDoesNotReadChangesNothingInARunningGame) {
  const int32_t pyramid = gCatalogueIndex("Pyramid");
  // A readable layout is loaded first, so the failing calls have a running game they could damage.
  // Its counts are the reference for both names.
  fManager.mChooseCatalogueLayout(pyramid, gCatalogueCommand(pyramid));
  tPairlockBase& board = fManager.mGetBoard2();
  const int32_t positions = board.mGetLayout().mNumPositions();
  ASSERT_GT(positions, 0);
  const int32_t tiles = board.mNumTiles();
  fStage.fPrefs.clear();
  // Choosing the pyramid stored its name, so the texts are emptied; anything found at the end
  // would come from one of the failed opens.
  fStage.fTexts.clear();
  // The first name matches no file and the second climbs out of the folder with "..". Both have to
  // return false before the board is touched.
  for (const char* name : {"no such layout.pat", "../Layouts/Cross.pat"}) {
    EXPECT_FALSE(fManager.mOpenLayoutFile(tString(name))) << name;
    EXPECT_EQ(board.mGetLayout().mNumPositions(), positions) << name;
    EXPECT_EQ(board.mNumTiles(), tiles) << name;
    // Every tile still stands on a position of the layout.
    for (int32_t i = 0; i < board.mGetLayout().mNumPositions(); ++i)
      EXPECT_NE(board.mGetLayout().mPositionAt(i)->fTileObj, nullptr) << name;
  }
  EXPECT_TRUE(fStage.fTexts.empty());
}

TEST_F(PlaySetupTest, TheRaceStartsWithTheSeatsOfThePreferencesOrTheirDefaults) {
  fScreen.mLoadTexts();
  tPairlockStartupInfo info = gCorvaneStartupFromPrefs(fStage);
  // Seat 0 is the person at the machine and carries the person flag; seats 1 to 4 are the computer
  // players, whose names stand in the array at seat - 1.
  EXPECT_EQ(info.mGetKind(0), 1);
  EXPECT_EQ(info.mGetFlag(0), tPairlockStartupInfo::kPersonFlag);
  EXPECT_EQ(info.mGetName(0).mToUTF8(), "Player");
  const char* names[] = {"Ada", "Boris", "Cleo", "Dmitri"};
  for (int32_t seat = 1; seat <= 4; ++seat) {
    EXPECT_EQ(info.mGetKind(seat), 1) << seat;
    EXPECT_EQ(info.mGetFlag(seat), 1u) << seat;
    EXPECT_EQ(info.mGetName(seat).mToUTF8(), names[seat - 1]) << seat;
  }
  fStage.fTexts["PlayerName"] = "Zoe";
  // Each key carries its seat number: the "In" key of seat 2 turns its kind to 0, and the value 3
  // for seat 3 comes back as its flag. With one of five seats out, four players are counted.
  fStage.fPrefs["CorvaneAI2In"] = 0;
  fStage.fPrefs["CorvaneAI3"] = 3;
  info = gCorvaneStartupFromPrefs(fStage);
  EXPECT_EQ(info.mGetName(0).mToUTF8(), "Zoe");
  EXPECT_EQ(info.mGetKind(2), 0);
  EXPECT_EQ(info.mGetFlag(3), 3u);
  EXPECT_EQ(info.mCountPlayers(), 4);
}

TEST_F(PlaySetupTest, ARaceLayoutStoresItsIdAndNameAndACustomOneTheCustomId) {
  fManager.mStartCorvaneLayout(0);
  // Index 0 is the first race layout, and its menu id is 101, so what is stored is the id of the
  // menu item and not the index.
  EXPECT_EQ(fStage.fPrefs["CurrentCorvaneLayoutID"], 101);
  EXPECT_EQ(fStage.fTexts["CurrentCorvaneLayout"], "Cyclops.pat");
  EXPECT_EQ(fManager.mGetBoard2().mGetLayout().mNumPositions(), 72);
}

TEST_F(PlaySetupTest, PlayAgainStartsAnotherGameOfTheSameKind) {
  // The kids flag is expected back in fB and the windstorm flag in fC: the second classic row sets
  // windstorm to 1 and expects 0 and 1, the kids row expects 1 and 0.
  struct tCase {
    int32_t fType;
    uint8_t fWindstorm, fKids;
    int32_t fKind;  // the event queued, -1 for none
    intptr_t fB, fC;
  };
  const tCase cases[] = {
      {kGameClassic, 0, 0, kGameEventStartRequest, 0, 0},     {kGameClassic, 1, 0, kGameEventStartRequest, 0, 1},
      {kGameTimer, 0, 0, kGameEventStartRequest, 0, 0},       {kGameKids, 0, 1, kGameEventStartRequest, 1, 0},
      {kGameTwoPlayerTiles, 0, 0, kGameEventTwoPlayer, 0, 0}, {kGameTournament, 0, 0, -1, 0, 0}};
  gDealBuiltInBoard(fManager.mGetBoard2(), 3);
  for (const tCase& c : cases) {
    // The queue is emptied for each case, so the size check counts only what this call of
    // mPlayAgain queued.
    fStage.fQueued.clear();
    fManager.fKidsGame = c.fKids;
    fManager.mGetBoard2().mSetGameType(c.fType);
    fManager.mGetBoard2().mSetModeFlag(c.fWindstorm);
    fManager.mPlayAgain();
    // The tournament queues no event but restarts at once, so the board is checked for its 144
    // tiles and there is nothing to unpack.
    if (c.fKind < 0) {
      EXPECT_TRUE(fStage.fQueued.empty()) << c.fType;
      EXPECT_EQ(fManager.mGetBoard2().mNumTiles(), 144) << "restarted on the same board";
      continue;
    }
    ASSERT_EQ(fStage.fQueued.size(), 1u) << c.fType;
    // The queue holds packed records; mFrom turns one back into an event whose fields can be
    // compared.
    const tAppEvent event = tAppEvent::mFrom(fStage.fQueued[0]);
    EXPECT_EQ(event.fKind, c.fKind) << c.fType;
    EXPECT_EQ(event.fB, c.fB) << c.fType;
    EXPECT_EQ(event.fC, c.fC) << c.fType;
  }
}

TEST_F(PlaySetupTest, SetPausedTogglesOnlyWhenTheStateDiffers) {
  fManager.mGetBoard2().mSetGameType(kGameTimer);
  // The game is not paused yet, so this must do nothing; a plain toggle would pause it.
  fManager.mSetPaused(false);
  EXPECT_EQ(fManager.fPaused, 0);
  fManager.mSetPaused(true);
  EXPECT_EQ(fManager.fPaused, 1);
  const double pauseTime = fManager.mGetBoard2().mGetPauseTime();
  // Five seconds pass, so a pause time taken a second time would differ from the stored one.
  // Unlike mPauseGame, asking twice does not nest: a single mSetPaused(false) ends the pause.
  fStage.fNow += 5000000;
  fManager.mSetPaused(true);  // the same state: the pause time is not taken again
  EXPECT_EQ(fManager.fPaused, 1);
  EXPECT_EQ(fManager.mGetBoard2().mGetPauseTime(), pauseTime);
  fManager.mSetPaused(false);
  EXPECT_EQ(fManager.fPaused, 0);
}

TEST_F(PlaySetupTest, TheKidsGameKeepsItsOwnOptionKeys) {
  struct tCase {
    int32_t fIndex;
    const char* fKidsKey;
    bool fDefault;
  };
  const tCase cases[] = {{0, "KidsTimer", false},     {1, "KidsMusic", true},     {3, "KidsVoices", true},
                         {4, "KidsAnimations", true}, {9, "KidsTileCount", true}, {10, "KidsArabicNumerals", true}};
  fManager.fKidsGame = 1;
  for (const tCase& c : cases) {
    // No preference has been written for this key yet, so the first read gives the default.
    // Turning an option off stores 0 instead of removing the key, which matters where the default
    // is true.
    EXPECT_EQ(fManager.mGetOption(c.fIndex), c.fDefault) << c.fKidsKey;
    fManager.mSetOptionOff(c.fIndex);
    EXPECT_EQ(fStage.fPrefs[c.fKidsKey], 0) << c.fKidsKey;
    EXPECT_FALSE(fManager.mGetOption(c.fIndex)) << c.fKidsKey;
    fManager.mSetOptionOn(c.fIndex);
    EXPECT_EQ(fStage.fPrefs[c.fKidsKey], 1) << c.fKidsKey;
  }
  EXPECT_FALSE(fManager.mGetOption(11));
  // A two-player kids game of type 6 reads the kids' key but writes the grown-ups' one.
  fManager.fKidsGame = 0;
  fManager.fKidsTwoPlayer = 1;
  fManager.mGetBoard2().mSetGameType(kGameTwoPlayerTime);
  fStage.fPrefs["KidsAnimations"] = 0;
  // The ordinary key is removed first, so the 1 found below can only have been written by
  // mSetOptionOn.
  fStage.fPrefs.erase("Animations");
  EXPECT_FALSE(fManager.mGetOption(4));
  fManager.mSetOptionOn(4);
  EXPECT_EQ(fStage.fPrefs["Animations"], 1);
  EXPECT_EQ(fStage.fPrefs["KidsAnimations"], 0);
}

TEST_F(PlaySetupTest, TheGuideToTilesAppliesItsSetsAndEscGoesBackToTheOneShownBefore) {
  fStage.mSceneState().mSetScene(17, true);
  fManager.fKidsGame = 1;
  {
    tGuideToTilesDialog guide;
    guide.mSetup(nullptr);
    // The guide notes the scene it was opened from and then shows its own. Esc relies on this
    // number to put the old tile set back.
    EXPECT_EQ(guide.mGetSceneAtOpening(), 17);
    EXPECT_EQ(fStage.fVoices, (std::vector<int32_t>{28})) << "the kids' voice of the guide";
    // The small mah-jongg set, which the Tiles menu does not offer.
    guide.mChoose(14);
    // Entry 14 of the guide stands for tile set 23. As the kids' game is on, it goes to the kids'
    // key, and the ordinary key must not even be created.
    EXPECT_EQ(fStage.fPrefs["LastKidsTileset"], 23);
    EXPECT_EQ(fStage.fTileSetAsked.back(), 23);
    EXPECT_EQ(fStage.fPrefs.count("LastTileset"), 0u);
  }
  // The scene the next frame's tile-set change sets: the guide showed its own.
  EXPECT_EQ(fStage.mSceneState().mGetSceneId(), tGuideToTilesDialog::kGuideScene);
  // The first guide left its own scene in place. Without this, the second guide would remember
  // that scene as the one to go back to.
  fStage.mSceneState().mSetScene(17, true);
  {
    tGuideToTilesDialog guide;
    guide.mSetup(nullptr);
    tEvtRecord escape = tKeyEvent{kKeyEscape}.mRecord();
    // Only the fades from here on matter, so those of the set-up are dropped before the key is
    // handled.
    fStage.fFades.clear();
    EXPECT_TRUE(guide.mHandleEvent(escape));
    // The first guide had stored 23 here; Esc overwrites it with 17, the scene noted when the
    // second guide opened.
    EXPECT_EQ(fStage.fPrefs["LastKidsTileset"], 17);
    EXPECT_EQ(fStage.fTileSetAsked.back(), 17);
    // The guide goes to black; the play screen's tile-set change brings it back in.
    EXPECT_EQ(fStage.fFades, "out ");
  }
  EXPECT_EQ(tGuideToTilesDialog::kEntries.size(), 20u);
  // Without a play screen only the preference is written.
  fStage.fCurrent = nullptr;
  const size_t asked = fStage.fTileSetAsked.size();
  // The manager's kids flag is still 1, but with no current manager the ordinary key is the one
  // written, and the stage is not asked to change its tiles.
  gApplyTileSet(25);
  EXPECT_EQ(fStage.fPrefs["LastTileset"], 25);
  EXPECT_EQ(fStage.fTileSetAsked.size(), asked);
}

TEST_F(PlaySetupTest, TheGuideToLayoutsOpensOnItsPageAndPlaysTheLayoutChosen) {
  // The second argument is the scene to go back to, here the stage's default one; it returns below
  // as fScene of the queued event.
  tGuideToLayoutsDialog guide(5, fStage.mSceneState().mGetSceneId(), 1);
  EXPECT_EQ(guide.mGetGroupName().mToUTF8(), "dGuideNormal1L");
  // At a width of 640 the group name has no "L" at its end. The width goes back to 960 before the
  // first guide is set up.
  fStage.fWidth = 640;
  tGuideToLayoutsDialog small(2, 9, 1);
  EXPECT_EQ(small.mGetGroupName().mToUTF8(), "dGuideKids");
  fStage.fWidth = 960;
  guide.mSetup(nullptr);
  EXPECT_EQ(fManager.fPaused, 1);
  EXPECT_EQ(fStage.fFades, "in ") << "opened from the play screen, the guide fades in";
  EXPECT_EQ(fStage.mSceneState().mGetSceneId(), tGuideToLayoutsDialog::kGuideScene);
  const int32_t rocket = gCatalogueIndex("Rocket");
  // Choosing a layout does the whole way out: it loads and remembers the layout, fades out, queues
  // the return to the old scene and ends the pause that mSetup began.
  gChooseGuideLayout(guide, rocket, gCatalogueCommand(rocket));
  // Out to black; the scene the guide came from comes back in at the next frame.
  EXPECT_EQ(fStage.fFades, "in out ");
  ASSERT_FALSE(fStage.fQueued.empty());
  const tSceneChangeEvent back = tSceneChangeEvent::mFrom(fStage.fQueued.back());
  EXPECT_EQ(back.fStep, 1);
  EXPECT_EQ(back.fScene, tSceneState::kDefaultScene);
  EXPECT_EQ(fManager.fPaused, 0);
  EXPECT_EQ(fStage.fTexts["CurrentLayout"], "Rocket.pat");
  EXPECT_EQ(fStage.fPrefs["CurrentLayoutID"], gCatalogueCommand(rocket));
  EXPECT_EQ(fManager.mGetBoard2().mNumTiles(), fManager.mGetBoard2().mGetLayout().mNumPositions());
}

}  // namespace

namespace {

// Every arcade stage's layout keeps its two boxes: the tiles left and the arcade's score, placed
// on the stage.
TEST_F(PlaySetupTest, EveryArcadeStageShowsItsTwoBoxesOnTheStage) {
  fManager.mGetBoard2().mSetGameType(kGameArcade);
  for (int32_t stage = 0; stage < kArcadeStages; ++stage) {
    const std::string name = gMakeArcadePatternFileName(stage);
    // If a stage's file does not open, the test stops here, because the checks below would look at
    // the layout of the stage before it.
    ASSERT_TRUE(fManager.mOpenLayoutFile(tString(name.c_str()))) << name;
    EXPECT_EQ(fManager.mGetBoard2().mGetLayout().mNumBoxes(), 2) << name;
    EXPECT_EQ(fManager.mInfoBoxes().size(), 2u) << name;
    for (const auto& box : fManager.mInfoBoxes()) {
      // A box may touch the edges of the stage but not cross them: left and top may be 0, right
      // and bottom may equal the stage's width and height.
      const tRect bounds = box->mGetBounds();
      EXPECT_GE(bounds.fLeft, 0) << name;
      EXPECT_GE(bounds.fTop, 0) << name;
      EXPECT_LE(bounds.fRight, fStage.mStageWidth()) << name;
      EXPECT_LE(bounds.fBottom, fStage.mStageHeight()) << name;
    }
  }
}

}  // namespace
