// The scene record: its tables, the size variants and tile sizes, the palette names, the
// validation of scene ids, the fade states, and the timed blend on a fake clock.
#include <gtest/gtest.h>

#include <vector>

#include "game/play/tPaletteBlend.h"
#include "game/play/tSceneState.h"
#include "game/play/tTileGameUIManager.h"

namespace {

TEST(tSceneStateTest, EachSceneGivesItsCodesVariantsAndTileSize) {
  struct tCase {
    int32_t fScene;
    bool fLarge;
    const char* fCode;
    const char* fPrefix;
    uint8_t fPictureSet;
    int32_t fVariant, fWidth, fHeight;
  };
  const tCase cases[] = {
      {14, false, "AST", "AST", 0, 14, 40, 50}, {14, true, "AST", "AST", 0, 35, 60, 75},
      {23, false, "MJS", "MJS", 0, 23, 20, 25}, {23, true, "MJS", "MJS", 0, 44, 30, 38},
      {9, true, "MJC", "MJ", 0, 30, 60, 75},    {8, true, "CUS", "CUS", 0, 29, 60, 75},
      {17, false, "PET", "PET", 1, 17, 40, 50}, {28, true, "ALP", "ALP", 0, 49, 60, 75},
      {5, true, "MJD", "MJ", 1, 30, 60, 75},  // the title keeps the picture switch of the set before it
  };
  for (const tCase& c : cases) {
    tSceneState scene;
    scene.mSetScene(17, false);  // a picture set first
    scene.mSetScene(c.fScene, c.fLarge);
    EXPECT_EQ(scene.mBackgroundCode(), c.fCode) << c.fScene;
    EXPECT_EQ(scene.mArtPrefix(), c.fPrefix) << c.fScene;
    EXPECT_EQ(scene.fPictureSet, c.fPictureSet) << c.fScene;
    EXPECT_EQ(scene.fSizeVariant, c.fVariant) << c.fScene;
    int32_t width = 0, height = 0;
    scene.mTileSize(width, height);
    EXPECT_EQ(width, c.fWidth) << c.fScene;
    EXPECT_EQ(height, c.fHeight) << c.fScene;
  }
}

TEST(tSceneStateTest, AFreshRecordTakesCodesOnlyWhenTheSceneChanges) {
  tSceneState scene = tSceneState::mFresh();
  scene.mSetScene(0, false);
  EXPECT_EQ(scene.mGetSceneId(), 0);
  EXPECT_TRUE(scene.mBackgroundCode().mIsEmpty());  // the same id: no codes yet
  scene.mSetScene(9, false);
  scene.mSetScene(0, false);
  EXPECT_EQ(scene.mBackgroundCode(), "MJD");
  EXPECT_EQ(scene.mArtPrefix(), "MJ");
}

TEST(tSceneStateTest, IdsOutsideTheTablesBecomeTheDefaultTileSet) {
  for (const int32_t id : {-1, 29, 99, 0x7FFFFFFF}) {
    EXPECT_EQ(gValidSceneId(id), tSceneState::kDefaultScene) << id;
    tSceneState scene;
    scene.mSetScene(14, true);
    scene.mSetScene(id, true);
    EXPECT_EQ(scene.mGetSceneId(), 9) << id;
    EXPECT_EQ(scene.mBackgroundCode(), "MJC") << id;
    EXPECT_EQ(scene.fSizeVariant, 30) << id;
  }
  for (const int32_t id : {0, 5, 8, 28}) EXPECT_EQ(gValidSceneId(id), id);
}

TEST(tSceneStateTest, PaletteNamesFollowTheSceneAndTheStageSize) {
  struct tCase {
    int32_t fScene;
    bool fLarge;
    const char* fReward;
    const char* fFade;
  };
  const tCase cases[] = {
      {0, false, "APAL0", "APAL0"},        {0, true, "APAL0", "APAL0L"},     {1, true, "MWLPAL", "MWLPALL"},
      {5, true, "INTROPAL", "INTROPALL"},  {6, true, "TGPAL", "TGPAL"},      {7, true, "GTTLPAL", "GTTLPAL"},
      {8, true, "CUSTOMPAL", "CUSTOMPAL"}, {10, true, "MJDRPAL", "MJPAL01"}, {23, false, "MJSRPAL", "MJSPAL01"},
      {14, true, "ASTRPAL", "ASTPAL01"},
  };
  for (const tCase& c : cases) {
    tSceneState scene;
    scene.mSetScene(c.fScene, c.fLarge);
    EXPECT_EQ(scene.mPaletteName(), c.fReward) << c.fScene;
    EXPECT_EQ(scene.mFadePaletteName(c.fLarge), c.fFade) << c.fScene;
    EXPECT_EQ(scene.fFadePaletteName, c.fFade) << c.fScene;
  }
}

TEST(tSceneStateTest, BackgroundVariantsCountTheGameIndexRoundTheScenesPictures) {
  const struct {
    int32_t fScene, fGameIndex, fVariant;
  } cases[] = {{14, 7, 2}, {15, 7, 1}, {8, 7, 0}, {9, 0, 1}, {9, 5, 3}, {9, -1, 1}};  // -1 counts unsigned
  for (const auto& c : cases) {
    tSceneState scene;
    scene.mSetScene(c.fScene, false);
    EXPECT_EQ(scene.mBackgroundVariant(c.fGameIndex), c.fVariant) << c.fScene << " " << c.fGameIndex;
  }
  tSceneState scene;
  for (const int32_t id : {9, 13, 17, 19, 21, 23, 26, 27}) {
    scene.mSetScene(id, false);
    EXPECT_TRUE(scene.mIsSceneOfGroup()) << id;
  }
  for (const int32_t id : {8, 14, 16, 18, 22, 24, 28}) {
    scene.mSetScene(id, false);
    EXPECT_FALSE(scene.mIsSceneOfGroup()) << id;
  }
}

// A stage that records the entries it is given and a clock that moves a step at each reading.
class tRecordingTarget : public tBlendTarget {
 public:
  double mNow() override {
    const double now = fNow;
    fNow += fStep;
    return now;
  }
  void mSetGameEntries(const tPaletteEntry palette[kPaletteSize]) override {
    fSets.emplace_back(palette, palette + kPaletteSize);
  }
  void mRedrawStage(bool all) override { fRedraws.push_back(all); }
  void mPumpWindow() override { ++fPumps; }

  double fNow = 1e9;
  double fStep = 0;
  std::vector<std::vector<tPaletteEntry>> fSets;
  std::vector<bool> fRedraws;
  int32_t fPumps = 0;
};

void gFill(tPaletteEntry (&palette)[kPaletteSize], uint8_t level) {
  for (tPaletteEntry& entry : palette) entry = gPaletteEntry(level, level, level);
  palette[3] = gPaletteEntry(1, 2, 3);  // a display colour
}

TEST(tPaletteBlendTest, ADurationOfZeroSetsTheTargetAfterOneFullRedrawOfTheStart) {
  tPaletteEntry from[kPaletteSize], to[kPaletteSize];
  gFill(from, 0);
  gFill(to, 200);
  tRecordingTarget target;
  target.fStep = 1000;
  gBlendPalette(from, to, 0, target);
  ASSERT_EQ(target.fSets.size(), 2u);
  EXPECT_EQ(target.fSets[0][10], from[10]);
  EXPECT_EQ(target.fSets[1][245], to[245]);
  EXPECT_EQ(target.fRedraws, (std::vector<bool>{true, true}));
  EXPECT_EQ(target.fPumps, 0);
}

TEST(tPaletteBlendTest, StepsMixTheGameEntriesByTheElapsedTimeAndLetTheWindowRun) {
  tPaletteEntry from[kPaletteSize], to[kPaletteSize];
  gFill(from, 0);
  gFill(to, 200);
  to[100] = gPaletteEntry(255, 0, 100);
  tRecordingTarget target;
  target.fStep = 250000;  // a quarter of the blend at each reading
  gBlendPalette(from, to, 1000, target);
  // Start, the steps at 1/4, 2/4 and 3/4, the end.
  ASSERT_EQ(target.fSets.size(), 5u);
  EXPECT_EQ(target.fRedraws, (std::vector<bool>{true, false, false, false, true}));
  EXPECT_EQ(target.fPumps, 3);
  EXPECT_EQ(target.fSets[1][100], gPaletteEntry(63, 0, 25));  // integer parts of a quarter of the way
  EXPECT_EQ(target.fSets[2][10], gPaletteEntry(100, 100, 100));
  EXPECT_EQ(target.fSets[3][245], gPaletteEntry(150, 150, 150));
  for (const auto& set : target.fSets) EXPECT_EQ(set[10].fReserved, 0);
  EXPECT_EQ(target.fSets[4][100], to[100]);
}

TEST(tPaletteBlendTest, AClockThatStandsStillEndsTheBlendOnTheTarget) {
  tPaletteEntry from[kPaletteSize], to[kPaletteSize];
  gFill(from, 0);
  gFill(to, 200);
  tRecordingTarget target;  // a step of 0: the clock never moves
  gBlendPalette(from, to, 750, target);
  EXPECT_EQ(target.fSets.back()[10], to[10]);
  EXPECT_LE(target.fPumps, 21);
}

TEST(tPaletteBlendTest, TheGameEntriesAloneReachTheStage) {
  // The real stage target replaces entries 10 to 245 only; the blend hands it whole tables but
  // changes nothing outside that range between the start and the end.
  tPaletteEntry from[kPaletteSize], to[kPaletteSize];
  gFill(from, 10);
  gFill(to, 90);
  tRecordingTarget target;
  target.fStep = 400000;
  gBlendPalette(from, to, 1000, target);
  for (size_t i = 1; i + 1 < target.fSets.size(); ++i) {
    EXPECT_EQ(target.fSets[i][3], from[3]);
    EXPECT_EQ(target.fSets[i][250], from[250]);
  }
}

// The fades' state machine, on a stage whose cast has no palettes: the blends do not run, the
// states move all the same, and a fade asked for in the wrong state does nothing.
TEST(tSceneStateTest, FadesMoveTheStateOnlyFromTheStatesTheyStartFrom) {
  tRecordingTarget target;
  gSetSceneBlendTarget(&target);
  tSceneState scene;
  scene.mFadeInFromBlack(750, 0);  // not faded: nothing
  EXPECT_EQ(scene.mGetFadeState(), tSceneState::kFadeNormal);
  scene.mFadeToBlack(750, 0);
  EXPECT_EQ(scene.mGetFadeState(), tSceneState::kFadeBlack);
  scene.mFadeToWhite(750, 0);  // already faded: nothing
  EXPECT_EQ(scene.mGetFadeState(), tSceneState::kFadeBlack);
  scene.mFadeInFromWhite(750, 0);  // faded to black, not white: nothing
  EXPECT_EQ(scene.mGetFadeState(), tSceneState::kFadeBlack);
  scene.mFadeIn(750, 0);
  EXPECT_EQ(scene.mGetFadeState(), tSceneState::kFadeNormal);
  EXPECT_TRUE(target.fSets.empty());  // no palette could be read
  scene.mSetWhite();
  EXPECT_EQ(scene.mGetFadeState(), tSceneState::kFadeWhite);
  ASSERT_EQ(target.fSets.size(), 1u);
  EXPECT_EQ(target.fSets[0][10].fRed, 255);
  EXPECT_EQ(target.fSets[0][245].fBlue, 255);
  scene.mRestorePalette(0);
  EXPECT_EQ(scene.mGetFadeState(), tSceneState::kFadeNormal);
  gSetSceneBlendTarget(nullptr);
}

}  // namespace
