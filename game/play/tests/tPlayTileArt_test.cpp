// A tile's art by board kind and scene: the pictures the play tile takes from the cast, and the
// order of the whole screen's parts.
#include <gtest/gtest.h>

#include <string>

#include "game/play/tPlayManager.h"
#include "game/play/tPlayTile.h"
#include "tPlayTestSupport.h"

namespace {

// Builds play screens from the built-in board and checks what the tiles end up holding, without
// comparing pixels. One test runs a table of kinds, scenes, widths and directions and compares
// asset ids, where a null shadow or selection name means the id must be 0. Another checks the sort
// keys of the screen's parts, and the last draws frames and reads the requests the test stage
// recorded.
struct tArtCase {
  int32_t fKind, fWidth, fScene, fDirection;
  const char *fFront, *fBack, *fShadow, *fSelection;
};

TEST(tPlayTileArt, TheTileTakesThePicturesOfItsKindSceneScreenAndDirection) {
  tTestPlayStage stage;
  tScreenEnvironment screen;
  const tArtCase cases[] = {
      {2, 640, 17, 0, "PETE01", "PETE01", "VARSH03", "VARHB12"},
      {2, 960, 17, 3, "PETEL04", "PETEL04", "VARSHL02", "VARHBL42"},
      {4, 960, 10, 1, "MJDEL02", "MJDEL06", "VARSHL04", "VARHBL22"},
      {2, 640, 23, 2, "MJSE03", "MJSE03", "SMALLVARSH01", "SMALLVARHB32"},
      {6, 640, 9, 0, "VARST", "VARST", nullptr, nullptr},
      {9, 960, 9, 2, "VARSTL", "VARSTL", nullptr, nullptr},
  };
  for (const tArtCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.fKind) + " scene " + std::to_string(c.fScene));
    stage.fWidth = c.fWidth;
    stage.mSceneState().mSetScene(c.fScene, c.fWidth > 640);
    // A new manager for each row, so no art carries over from the row before.
    tPlayManager manager(c.fKind, 0);
    gDealBuiltInBoard(manager.mGetBoard2(), 2);
    manager.mSetViewDirection(c.fDirection, false);
    manager.mBuildPlayScreen();
    tPlayTile& tile = manager.mTileSprite(10);
    EXPECT_EQ(tile.mGetFrontId(), gFindAssetIdByName(c.fFront));
    EXPECT_EQ(tile.mGetBackId(), gFindAssetIdByName(c.fBack));
    // Two ids of 0 would also compare equal, so this rules out a match between missing pictures.
    EXPECT_NE(tile.mGetFrontId(), 0u);
    EXPECT_EQ(tile.mShadow().mGetPictureId(), c.fShadow != nullptr ? gFindAssetIdByName(c.fShadow) : 0u);
    EXPECT_EQ(tile.mSelection().mGetPictureId(), c.fSelection != nullptr ? gFindAssetIdByName(c.fSelection) : 0u);
    EXPECT_FALSE(tile.mFreeHilite().mIsShown());
    EXPECT_FALSE(tile.mMarker().mIsShown());
    if (c.fScene == 10) {
      // On the mah-jongg sets a tile without a face is drawn with its back as its front.
      tile.mGetTile()->fTileface = 144;
      // The face was written straight into the board tile, so the art is built again before the id
      // is read; here the front goes from MJDEL02 to MJDEL06.
      tile.mBuildTileArt();
      EXPECT_EQ(tile.mGetFrontId(), gFindAssetIdByName(c.fBack));
    }
  }
}

TEST(tPlayTileArt, TheScreensPartsSortIntoOnePaintersOrder) {
  tTestPlayStage stage;
  tPlayManager manager;
  gDealBuiltInBoard(manager.mGetBoard2(), 2);
  for (const int32_t direction : {0, 1, 2, 3}) {
    manager.mSetViewDirection(direction, true);
    manager.mBuildPlayScreen();
    const std::vector<tStatusWatch>& parts = manager.mGetParts();
    // 1158 parts plus the info boxes, on each of the four passes, so a rebuild must not keep the
    // parts of the pass before.
    ASSERT_EQ(parts.size(), 2u + 144u * 8u + 4u + manager.mInfoBoxes().size());
    EXPECT_EQ(parts[0].fObject, &manager.mGetBackgroundPic());
    EXPECT_EQ(parts[1].fObject, &manager.mStatusPanel());  // right above the background
    for (size_t i = 1; i < parts.size(); ++i) ASSERT_LE(parts[i - 1].fKey, parts[i].fKey) << i;
    for (int32_t i = 0; i < manager.mTileSpriteCount(); ++i) {
      tPlayTile& tile = manager.mTileSprite(i);
      EXPECT_LT(tile.mShadow().mGetDrawOrder(), tile.mGetTileDrawOrder());
      EXPECT_EQ(tile.mFace().mGetDrawOrder(), tile.mGetTileDrawOrder() + 1);
      EXPECT_EQ(tile.mSelection().mGetDrawOrder(), tile.mGetTileDrawOrder() + 2);
      EXPECT_EQ(tile.mSequence().mGetDrawOrder(), 0x7FFFFFFF);
    }
  }
}

TEST(tPlayTileArt, WithoutATileSetTheFacesAskOnceForTheDefaultSet) {
  tTestPlayStage stage;
  tScreenEnvironment screen;
  tPlayManager manager;
  screen.mStage().mAddChild(&manager);
  gDealBuiltInBoard(manager.mGetBoard2(), 2);
  manager.mSetUpScreen(0);  // no tile-set sheet was loaded
  screen.mStage().mRunFrame();
  // Marks the screen for drawing again, so the second frame gives the faces another chance to ask;
  // a repeated request would make the list 9, 9.
  manager.mInvalidateBounds();
  screen.mStage().mRunFrame();
  EXPECT_EQ(stage.fTileSetAsked, std::vector<int32_t>{9});
  EXPECT_EQ(stage.fPrefs["LastTileset"], 9);
  // Looked up with count because indexing the map would insert the key.
  EXPECT_EQ(stage.fPrefs.count("LastKidsTileset"), 0u);
  // The manager is a local destroyed before the screen, so it leaves the stage while both exist.
  screen.mStage().mRemoveChild(&manager, false);
}

}  // namespace
