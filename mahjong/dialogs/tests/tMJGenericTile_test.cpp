// The dialog tile without a cast (the cast's pictures are drawn in the table's picture tests):
// its pictures' names by art style and stage size, its parts following it, its highlight shown
// and hidden, and its presses: a left press inside plays the refusal and is taken, a right press
// inside is taken, a press outside goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "mahjong/dialogs/tMJGenericTile.h"
#include "mahjong/engine/tMJHooks.h"

namespace {

class tSounds : public tMJStageHooks {
 public:
  void mPlaySound(int32_t sound) override { fSounds.push_back(sound); }
  int32_t mGetPref(const char* key, int32_t fallback) override { return std::string(key) == fStyle ? 1 : fallback; }
  tString mGetText(const char* tag) override { return tString(tag); }
  int32_t mTrackTablePopup(const tString& first, const tString& second, int32_t x, int32_t y) override {
    fPopups.push_back(first.mToUTF8() + "|" + second.mToUTF8() + "@" + std::to_string(x) + "," + std::to_string(y));
    return fAnswer;
  }
  bool mPopupLocked() override { return fLock; }
  void mSetPopupLock() override { fLock = true; }
  std::vector<int32_t> fSounds;
  std::string fStyle;
  std::vector<std::string> fPopups;
  int32_t fAnswer = -1;
  bool fLock = false;
};

TEST(tMJGenericTile, ThePicturesNamesFollowTheArtStyleAndTheStageSize) {
  struct tCase {
    const char* fStyle;
    int32_t fKind, fWidth;
    const char *fFace, *fEdge;
  } cases[] = {
      {"", 4, 960, "MJATLN05A", "MJAEL02A"},
      {"BlackStyleMJArt", 0, 640, "MJBTSN01A", "MJBES02A"},
      {"JapaneseStyleMJArt", 45, 800, "MJJTLN43A", "MJJEL02A"},
      {"ChineseStyleMJArt", 33, 640, "MJCTSN34A", "MJGES02A"},
      {"JapaneseMJArt", 9, 960, "MJATLJ10A", "MJAEL02A"},
  };
  for (const tCase& c : cases) {
    tSounds stage;
    stage.fStyle = c.fStyle;
    const tMJDialogTileImages images = gMJDialogTileImages(c.fKind, stage, c.fWidth);
    EXPECT_EQ(images.fFace, c.fFace) << c.fStyle;
    EXPECT_EQ(images.fEdge, c.fEdge) << c.fStyle;
    const std::string size = c.fWidth == 640 ? "S" : "L";
    EXPECT_EQ(images.fShadow, "MJGSH" + size + "02A");
    EXPECT_EQ(images.fHilite, "MJGH" + size + "01");
  }
}

TEST(tMJGenericTile, ThePartsFollowTheTileTheHighlightTogglesAndPressesInsideAreTaken) {
  tSounds stage;
  tMJGenericTile tile;
  tile.mLoadImages(7, nullptr, stage, 960);
  EXPECT_EQ(tile.fFaceKind, 7);
  EXPECT_EQ(tile.mGetSprite(), nullptr);  // no cast: nothing to draw
  EXPECT_FALSE(tile.fHiliteShown);
  tile.mMoveTo(120, 80);
  for (const tObjBase* part : {static_cast<const tObjBase*>(&tile.fHilite), static_cast<const tObjBase*>(&tile.fShadow),
                               static_cast<const tObjBase*>(&tile.fBorder)}) {
    EXPECT_EQ(part->mGetX(), 120);
    EXPECT_EQ(part->mGetY(), 80);
  }
  tile.mShowTile();
  EXPECT_TRUE(tile.fHiliteShown);
  EXPECT_TRUE(tile.fHilite.mIsShown());
  tile.mHideTile();
  EXPECT_FALSE(tile.fHiliteShown);
  EXPECT_FALSE(tile.fHilite.mIsShown());
  tile.mSetBounds(120, 80, 159, 134);
  const auto press = [&](int32_t type, int32_t x, int32_t y) {
    tEvtRecord event = tMouseEvent{type, x, y, 0}.mRecord();
    return tile.mHandleEvent(event);
  };
  EXPECT_TRUE(press(kEvtLeftDown, 130, 90));
  EXPECT_EQ(stage.fSounds, std::vector<int32_t>{tMJGenericTile::kSoundRefused});
  EXPECT_TRUE(press(kEvtRightDown, 130, 90));
  EXPECT_FALSE(press(kEvtLeftDown, 10, 10));
  EXPECT_EQ(stage.fSounds.size(), 1u);
}

// A right press inside the tile shows the tile pop-up with the kind's name under the pop-up lock,
// and the item chosen comes back as a menu command; while a pop-up is up a right press anywhere
// is taken and shows nothing.
TEST(tMJGenericTile, ARightPressShowsTheTileNamePopupUnlessOneIsUp) {
  tEvtRecord stale;
  while (gGetEvtMgr().mPopEvent(stale)) {}
  tSounds stage;
  tMJGenericTile tile;
  tile.mLoadImages(7, nullptr, stage, 960);
  tile.mSetBounds(120, 80, 159, 134);
  const auto press = [&](int32_t x, int32_t y) {
    tEvtRecord event = tMouseEvent{kEvtRightDown, x, y, 0}.mRecord();
    return tile.mHandleEvent(event);
  };
  EXPECT_FALSE(press(10, 10));
  EXPECT_TRUE(stage.fPopups.empty());
  stage.fAnswer = 167;
  EXPECT_TRUE(press(130, 90));
  EXPECT_EQ(stage.fPopups, std::vector<std::string>{"tMJG0203|@130,90"});
  EXPECT_TRUE(stage.fLock);
  EXPECT_TRUE(stage.fSounds.empty());
  tEvtRecord posted;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(posted));
  ASSERT_TRUE(tMenuEvent::mIs(posted));
  EXPECT_EQ(tMenuEvent::mFrom(posted).fCommand, 167);
  // The pop-up's lock is still set: nothing more, inside or out.
  EXPECT_TRUE(press(130, 90));
  EXPECT_TRUE(press(10, 10));
  EXPECT_EQ(stage.fPopups.size(), 1u);
  EXPECT_FALSE(gGetEvtMgr().mPopEvent(posted));
}

}  // namespace
