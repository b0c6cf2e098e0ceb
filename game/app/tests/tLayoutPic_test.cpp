// The Ravelstone board picture: its art name and place for each layout id and screen size, and
// its place in the play screen's draw order, behind every space and tile.
#include <gtest/gtest.h>

#include "game/app/tLayoutPic.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tSpaceUI.h"
#include "game/app/tests/tRVTestStage.h"

namespace {

// Ids 196 and 201 sit just outside the range that has art, so a bound that is off by one at either
// end fails here.
TEST(tLayoutPicTest, ArtAndPlaceFollowTheLayoutIdAndTheScreenSize) {
  struct tCase {
    int32_t fId;
    const char* fSmall;
    const char* fLarge;
    // False expects the place {0, 0} whatever origin is passed in.
    bool fPlaced;
  };
  const tCase cases[] = {
      {197, "RVborderDefault", "RVborderDefaultL", true},
      {198, "RVborderA", "RVborderAL", true},
      {199, "RVborderB", "RVborderBL", true},
      {200, "RVborderD", "RVborderDL", true},
      {196, "", "", false},
      {201, "", "", false},
      {0, "", "", false},
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(tLayoutPic::mArtName(c.fId, false).mToUTF8(), c.fSmall) << c.fId;
    EXPECT_EQ(tLayoutPic::mArtName(c.fId, true).mToUTF8(), c.fLarge) << c.fId;
    // The origin (120, 40) is subtracted from a fixed point for each size: small gives (-89, 11),
    // large gives (-68, 40).
    const tLayoutPic::tPlace small = c.fPlaced ? tLayoutPic::tPlace{31 - 120, 51 - 40} : tLayoutPic::tPlace{0, 0};
    const tLayoutPic::tPlace large = c.fPlaced ? tLayoutPic::tPlace{52 - 120, 80 - 40} : tLayoutPic::tPlace{0, 0};
    EXPECT_EQ(tLayoutPic::mPlacement(c.fId, false, 120, 40), small) << c.fId;
    EXPECT_EQ(tLayoutPic::mPlacement(c.fId, true, 120, 40), large) << c.fId;
  }
}

TEST(tLayoutPicTest, ThePictureIsLinkedPlacedAndDrawnBehindSpacesAndTiles) {
  for (const int32_t width : {640, 960}) {
    for (const int32_t id : {197, 200, 230}) {
      tRVTestStage stage(width);
      // Stored before the screen is built, since the placement checked below depends on this id.
      stage.fPrefs["CurrentRVLayoutID"] = id;
      tRVPlayScreen screen;
      screen.mGame().mUseBuiltInLayout();
      screen.mBuildPlayScreen();
      tLayoutPic& picture = screen.mLayoutPic();
      EXPECT_EQ(picture.mManager(), &screen);
      // No cast here: no art, and nothing thrown or drawn for it.
      EXPECT_EQ(picture.mSpriteId(), 0u);
      picture.mDraw(nullptr);
      // Width 640 counts as small and 960 as large; using the screen's own origin keeps the
      // expected place right wherever the board lands.
      const tLayoutPic::tPlace at = tLayoutPic::mPlacement(id, width > 640, screen.mGetOriginX(), screen.mGetOriginY());
      EXPECT_EQ(picture.mGetX(), at.fX) << width << " " << id;
      EXPECT_EQ(picture.mGetY(), at.fY) << width << " " << id;
      ASSERT_GT(screen.mSpaceSpriteCount(), 0);
      const auto& parts = screen.mGetParts();
      // The list's size stands for "not found", so the assertion after the search stops the test
      // before parts is indexed out of range.
      size_t pictureAt = parts.size();
      for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].fObject == &picture) pictureAt = i;
      ASSERT_LT(pictureAt, parts.size());
      EXPECT_EQ(parts[pictureAt].fKind, uint32_t(tStatusWatch::kKindRavelstone));
      EXPECT_EQ(parts[pictureAt].fKey, -64000);
      int32_t behind = 0;
      for (size_t i = 0; i < parts.size(); ++i) {
        // Spaces are told by their class and tiles by their kind; the cast gives null for any
        // other object.
        const bool space = dynamic_cast<tSpaceUI*>(parts[i].fObject) != nullptr;
        const bool tile = parts[i].fKind == tStatusWatch::kKindTile;
        if (space || tile) {
          EXPECT_GT(i, pictureAt) << "part " << i << " draws behind the board picture";
          ++behind;
        }
      }
      // Guards against an empty pass: if the loop recognised too few parts, its order checks would
      // prove nothing.
      EXPECT_GE(behind, screen.mSpaceSpriteCount());
      EXPECT_EQ(picture.mGetParent(), &screen);
    }
  }
}

}  // namespace
