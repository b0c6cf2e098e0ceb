// What a game is played with: which tile sets a stage accepts and what takes the place of a
// refused one, the tile-set names, and the built-in layout that stands in for a missing file.
#include <gtest/gtest.h>

#include "game/play/tPlayManager.h"
#include "game/play/tests/tPlayTestSupport.h"

namespace {

TEST(PlayManagerTileSets, AStageAcceptsSheetsOfItsOwnSize) {
  struct tCase {
    int32_t fStageWidth;
    uint32_t fWidth, fHeight, fBits;
    bool fAccepted;
  };
  const tCase cases[] = {
      {640, 480, 350, 8, true},  {640, 719, 524, 8, true},  {640, 720, 400, 8, false},  {640, 600, 525, 8, false},
      {640, 479, 350, 8, false}, {640, 480, 349, 8, false}, {640, 480, 350, 9, false},  {960, 720, 525, 8, true},
      {960, 719, 600, 8, false}, {960, 800, 524, 8, false}, {960, 720, 525, 24, false},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(gTileSetFitsStage(c.fWidth, c.fHeight, c.fBits, c.fStageWidth), c.fAccepted)
        << c.fWidth << " x " << c.fHeight << " x " << c.fBits << " on " << c.fStageWidth;
}

class PlayManagerLoadingTest : public testing::Test {
 protected:
  int32_t mSheetWidth(tPlayManager& manager) { return manager.mGetTileSetSurface().mGetBounds().mWidth(); }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
};

TEST_F(PlayManagerLoadingTest, ARefusedTileSetKeepsTheSheetInUseAndTheFirstFallsBackToTheDefault) {
  tPlayManager manager;
  // The first sheet is refused (the small one on a large stage): the default set takes its place.
  EXPECT_TRUE(manager.mLoadTileSetBitmaps("MJCTSETS.BMP"));
  EXPECT_EQ(manager.mGetTileSetName(), "mjctsetl.bmp");
  EXPECT_EQ(mSheetWidth(manager), 720);
  EXPECT_EQ(fStage.fPrefs["LastTileset"], 9);

  ASSERT_TRUE(manager.mLoadTileSetBitmaps("PETTSETL.BMP"));
  EXPECT_EQ(fStage.fPrefs["LastGoodTileset"], 9);  // the choice in force when it loaded
  const std::vector<uint8_t> sheet(manager.mGetTileSetSurface().mGetPixels(),
                                   manager.mGetTileSetSurface().mGetPixels() + 720 * 525);
  // Refused sheets: too small for this stage, missing, or named with folders.
  // Only a sheet that was read and is of the wrong size raises the alert of the next scene change.
  EXPECT_EQ(manager.fWrongSizeTileSet, 1) << "the small sheet on a large stage";
  for (const char* refused : {"ASTTSETS.BMP", "NOSUCHSET.BMP", "../Assets/Art/MJCTSETL.BMP"}) {
    manager.fWrongSizeTileSet = 0;
    manager.mLoadTileSetBitmaps(refused);
    EXPECT_EQ(manager.fWrongSizeTileSet, refused[0] == 'A' ? 1 : 0) << refused;
    EXPECT_EQ(manager.mGetTileSetName(), "PETTSETL.BMP") << refused;
    ASSERT_EQ(mSheetWidth(manager), 720) << refused;
    EXPECT_TRUE(std::equal(sheet.begin(), sheet.end(), manager.mGetTileSetSurface().mGetPixels())) << refused;
  }
  // The same name again does nothing.
  fStage.fPrefs["LastTileset"] = 17;
  manager.mLoadTileSetBitmaps("PETTSETL.BMP");
  EXPECT_EQ(fStage.fPrefs["LastGoodTileset"], 9);
}

TEST_F(PlayManagerLoadingTest, TheTileSetNameFollowsTheSceneTheNumeralsAndTheStage) {
  tPlayManager manager;
  tSceneState& scene = fStage.mSceneState();
  scene.mSetScene(11, true);
  EXPECT_EQ(manager.mTileSetBitmapName(), "MJBTSETL.BMP");
  fStage.fPrefs["ArabicNumerals"] = 0;
  EXPECT_EQ(manager.mTileSetBitmapName(), "MJBtsnaL.BMP");
  fStage.fWidth = 640;
  EXPECT_EQ(manager.mTileSetBitmapName(), "MJBtsnaS.BMP");
  // A custom set that is not there (or not a plain name) puts the scene back to the default set.
  fStage.fPrefs["ArabicNumerals"] = 1;
  for (const char* custom : {"Missing.BMP", "/tmp/Custom.BMP"}) {
    scene.mSetScene(tSceneState::kCustomScene, false);
    fStage.fTexts["LastCustomTileset"] = custom;
    EXPECT_EQ(manager.mTileSetBitmapName(), "MJCTSETS.BMP") << custom;
    EXPECT_EQ(scene.fSceneId, tSceneState::kDefaultScene) << custom;
  }
}

TEST_F(PlayManagerLoadingTest, AMissingLayoutFileIsReplacedByTheBuiltInOneWhichIsWrittenForNextTime) {
  // The shipped layouts are found in "Layouts": the remembered names are of files that are gone.
  fStage.fTexts["CurrentLayout"] = "gone.pat";
  fStage.fTexts["CurrentCorvaneLayout"] = "gone.pat";
  {
    tPlayManager manager;
    manager.mInitFromPattern();
    EXPECT_EQ(manager.mGetBoard2().mGetLayout().mNumPositions(), 144);
    EXPECT_EQ(fStage.fPrefs["CurrentLayoutID"], 142);
    EXPECT_EQ(manager.mGetBoard2().mGetStartTime(), fStage.fNow);
  }
  // The next start reads the file that was written.
  fStage.fTexts["CurrentLayout"] = "pairlock.pat";
  fStage.fPrefs["CurrentLayoutID"] = 7;
  {
    tPlayManager manager;
    manager.mInitFromPattern();
    EXPECT_EQ(manager.mGetBoard2().mGetLayout().mNumPositions(), 144);
    EXPECT_EQ(fStage.fPrefs["CurrentLayoutID"], 7);
  }
  // A name with folders (from the net-start file, say) is not looked up.
  fStage.fTexts["CurrentLayout"] = "../pairlock.pat";
  {
    tPlayManager manager;
    manager.mInitFromPattern();
    EXPECT_EQ(fStage.fPrefs["CurrentLayoutID"], 142);
  }
  // A board of a multi-board game has its own file and stand-in.
  {
    tPlayManager manager(tTileGameUIManager::kLeftHalf, 0);
    manager.mInitFromPattern();
    EXPECT_GT(manager.mGetBoard2().mGetLayout().mNumPositions(), 0);
    EXPECT_TRUE(manager.mGetBoard2().mGetLayout().mLoadPatternFile("corvane.pat"));
  }
}

TEST_F(PlayManagerLoadingTest, ALoadedLayoutStartsTheTwoPlayerClocksAndIsRememberedOutsideTheContests) {
  {
    tPlayManager writer;
    writer.mInitFromPattern();  // writes "pairlock.pat"
  }
  struct tCase {
    int32_t fType;
    double fTurnTime;
    bool fRemembered;
  };
  for (const tCase& c : {tCase{6, 0.0, true}, tCase{7, 30000000.0, true}, tCase{8, 0.0, true}, tCase{4, 0.0, false},
                         tCase{5, 0.0, false}}) {
    fStage.fTexts.erase("CurrentLayout");
    tPlayManager manager;
    tPairlockBase& board = manager.mGetBoard2();
    board.mSetGameType(c.fType);
    board.mSetBothTurnTimes(12345.0);
    fStage.fNow += 1000000;
    ASSERT_TRUE(manager.mLoadPattern("pairlock.pat")) << c.fType;
    EXPECT_EQ(board.mGetLayout().mNumPositions(), 144);
    EXPECT_EQ(board.mGetStartTime(), fStage.fNow);
    if (c.fType >= 6) {
      EXPECT_EQ(board.mGetTurnTime(0), c.fTurnTime) << c.fType;
      EXPECT_EQ(board.mGetTurnTime(1), c.fTurnTime) << c.fType;
      EXPECT_EQ(board.mGetCurrentPlayer(), 0);
    }
    EXPECT_EQ(fStage.fTexts.count("CurrentLayout") == 1, c.fRemembered) << c.fType;
  }
  // A file that cannot be read loads the remembered layout instead.
  tPlayManager manager;
  EXPECT_FALSE(manager.mLoadPattern("no such layout.pat"));
  EXPECT_EQ(manager.mGetBoard2().mGetLayout().mNumPositions(), 144);
}

// The background a board loads: the Corvane board's own by its players, the windstorm's, each
// bonus round's, the ordinary one; the large or small picture by the stage.
TEST_F(PlayManagerLoadingTest, EachBoardLoadsTheBackgroundOfItsKindAndStageSize) {
  struct tNamingManager : tPlayManager {
    bool mLoadBackgroundBitmap(const tString& name) override {
      fNames.push_back(name.mToUTF8());
      return true;
    }
    std::vector<std::string> fNames;
  };
  struct tCase {
    int32_t fStageWidth, fBoardKind;
    uint8_t fWindstorm;
    int32_t fBonus;
    const char* fName;
  };
  const tCase cases[] = {
      {960, tTileGameUIManager::kWholeBoard, 0, 0, "B001L.BMP"},
      {640, tTileGameUIManager::kWholeBoard, 0, 0, "B001S.BMP"},
      {960, tTileGameUIManager::kWholeBoard, 1, 0, "WSB001L.BMP"},
      {960, tTileGameUIManager::kWholeBoard, 1, 2, "WSB001L.BMP"},  // the windstorm before a bonus round
      {960, tTileGameUIManager::kWholeBoard, 0, 1, "BonR1BL.BMP"},
      {640, tTileGameUIManager::kWholeBoard, 0, 3, "BonR1BS.BMP"},
      {960, tTileGameUIManager::kWholeBoard, 0, 2, "BonR2BL.BMP"},
      {960, tTileGameUIManager::kWholeBoard, 0, 4, "BonR2BL.BMP"},
      {960, tTileGameUIManager::kWholeBoard, 0, 5, "B001L.BMP"},
      {960, tTileGameUIManager::kLeftHalf, 0, 0, "CRV_BLNKL.BMP"},  // no two-player start-up
      {640, tTileGameUIManager::kLeftHalf, 0, 0, "CRV_BLNKS.BMP"},
  };
  for (const tCase& c : cases) {
    fStage.fWidth = c.fStageWidth;
    tNamingManager manager;
    manager.mSetBoardKind(c.fBoardKind);
    manager.mLoadBackgroundPictures(c.fWindstorm, c.fBonus);
    EXPECT_EQ(manager.fNames, std::vector<std::string>{c.fName})
        << c.fStageWidth << " kind " << c.fBoardKind << " wind " << int(c.fWindstorm) << " bonus " << c.fBonus;
  }
}

}  // namespace
