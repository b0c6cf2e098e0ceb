// The manager base: metrics per board kind and screen size, the tile size table, the game
// options by index, suspend and resume, and the part list's order.
#include "game/play/tTileGameUIManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/tJ8EngineErr.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayTile.h"
#include "tPlayTestSupport.h"

namespace {

// Exercises the manager base through tPlayManager on a test stage, whose width, scene state and
// preferences decide what the manager answers. The tests change the stage first and then read the
// manager. Failures arrive as tAssertFailure, and this helper turns one from mComputeMetrics into
// its text, or an empty string when nothing was thrown. The part tests also depend on
// gPartOrderChanged, a static flag shared by all managers, so they must control it themselves
// where it matters.
std::string gThrown(tTileGameUIManager& manager) {
  try {
    manager.mComputeMetrics();
  } catch (const tAssertFailure& failure) {
    return failure.what();
  }
  return "";
}

// The half sizes are floats because kinds 1 and 2 keep the fraction of a large tile, 75 / 2 =
// 37.5, while kinds 4 and 5 round it up to 38.
struct tMetricsCase {
  int32_t fKind;
  bool fLarge;
  int32_t fWidth, fHeight;
  float fHalfWidth, fHalfHeight;
  int32_t fQuarter, fLeft, fAreaWidth, fTop, fAreaHeight;
};

TEST(tTileGameUIManager, MetricsFollowTheBoardKindAndTheScreenSize) {
  const tMetricsCase cases[] = {
      {2, false, 40, 50, 20, 25, 10, 3, 637, 2, 478},    {2, true, 60, 75, 30, 37.5f, 15, 3, 957, 2, 718},
      {1, true, 60, 75, 30, 37.5f, 15, 3, 957, 2, 718},  {10, false, 40, 50, 20, 25, 10, 3, 637, 2, 478},
      {4, false, 40, 50, 20, 25, 10, 3, 302, 2, 478},    {4, true, 60, 75, 30, 38, 15, 3, 452, 2, 718},
      {5, false, 40, 50, 20, 25, 10, 322, 314, 2, 478},  {5, true, 60, 75, 30, 38, 15, 472, 484, 2, 718},
      {6, false, 19, 25, 10, 13, 5, 309, 162, 2, 215},   {7, true, 30, 38, 15, 19, 5, 714, 242, 2, 335},
      {8, false, 19, 25, 10, 13, 5, 309, 162, 241, 215}, {9, true, 30, 38, 15, 19, 5, 714, 242, 361, 335},
  };
  tTestPlayStage stage;
  for (const tMetricsCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.fKind) + (c.fLarge ? " large" : " small"));
    // The width and the scene must agree on the screen size, and both are set before the manager
    // exists, because its metrics are read straight after construction without a call of
    // mComputeMetrics.
    stage.fWidth = c.fLarge ? 960 : 640;
    stage.mSceneState().mSetScene(9, c.fLarge);
    tPlayManager manager(c.fKind, 0);
    EXPECT_EQ(manager.mHalfTileWidth(), c.fHalfWidth);
    EXPECT_EQ(manager.mHalfTileHeight(), c.fHalfHeight);
    EXPECT_EQ(manager.mQuarterTileWidth(), c.fQuarter);
    EXPECT_EQ(manager.mAreaLeft(), c.fLeft);
    EXPECT_EQ(manager.mAreaWidth(), c.fAreaWidth);
    EXPECT_EQ(manager.mAreaTop(), c.fTop);
    EXPECT_EQ(manager.mAreaHeight(), c.fAreaHeight);
  }
}

TEST(tTileGameUIManager, KindsWithoutMetricsFailAndTheTileSizeOnlyReachesWholeBoards) {
  tTestPlayStage stage;
  tPlayManager manager;
  // These kinds have no metrics, so computing them must throw instead of leaving the sizes of an
  // earlier kind in use.
  for (const int32_t kind : {0, 3, 11}) {
    manager.mSetBoardKind(kind);
    EXPECT_EQ(gThrown(manager), "WHOA! Not ready for this value!") << kind;
  }
  manager.mSetBoardKind(4);
  manager.mComputeMetrics();
  manager.mSetTileSize(20, 25);
  EXPECT_EQ(manager.mHalfTileWidth(), 30.0f);  // kind 4 keeps its own
  manager.mSetBoardKind(2);
  // Kind 2 takes the new size at once, with no second mComputeMetrics: 20 / 2 = 10 and 20 / 4 = 5.
  manager.mSetTileSize(20, 25);
  EXPECT_EQ(manager.mHalfTileWidth(), 10.0f);
  EXPECT_EQ(manager.mQuarterTileWidth(), 5);
}

TEST(tTileGameUIManager, TheScreenIsLargeAbove640PixelsAndTheTileSizeTableFollowsTheVariant) {
  tTestPlayStage stage;
  tPlayManager manager;
  // The limit itself still counts as small; one pixel more makes the screen large.
  stage.fWidth = 640;
  EXPECT_FALSE(manager.mIsLargeScreen());
  stage.fWidth = 641;
  EXPECT_TRUE(manager.mIsLargeScreen());
  // The rows sit on both sides of each change of size: 22 and 23, 28 and 29, 43 and 44. A variant
  // moved across one of these borders changes the size of its tiles.
  const struct {
    int32_t fVariant, fWidth, fHeight;
  } table[] = {{0, 40, 50},  {22, 40, 50}, {23, 20, 25}, {28, 40, 50},
               {29, 60, 75}, {43, 60, 75}, {44, 30, 38}, {49, 60, 75}};
  for (const auto& row : table) {
    stage.mSceneState().fSizeVariant = row.fVariant;
    EXPECT_EQ(manager.mTileWidth(), row.fWidth) << row.fVariant;
    EXPECT_EQ(manager.mTileHeight(), row.fHeight) << row.fVariant;
  }
  // On the large screen scene 23 uses variant 44, so its tiles grow from 20 by 25 to 30 by 38.
  stage.mSceneState().mSetScene(23, true);
  EXPECT_EQ(stage.mSceneState().fSizeVariant, 44);
  stage.mSceneState().mSetScene(99, false);  // unknown: the default set
  EXPECT_EQ(stage.mSceneState().fSceneId, 9);
  EXPECT_EQ(stage.mSceneState().fArtCode, "MJC");
  EXPECT_EQ(stage.mSceneState().fPrefix, "MJ");
}

TEST(tTileGameUIManager, OptionsReadTheirKeysWithDefaultsAndIgnoreIndicesAbove10) {
  tTestPlayStage stage;
  tPlayManager manager;
  // The position in this array is the option number, so the order must match the one mGetOption
  // uses.
  const char* keys[] = {"Timer",
                        "Music",
                        "Sounds",
                        "Voices",
                        "Animations",
                        "Background",
                        "Cursor",
                        "GuaranteedWinnable",
                        "HiliteFreeTilesPref",
                        "TileCount",
                        "ArabicNumerals"};
  for (int32_t option = 0; option <= 10; ++option) {
    // Read before anything is stored under the key, so this is the default: off for option 0 and
    // on for the other ten.
    EXPECT_EQ(manager.mGetOption(option), option != 0) << keys[option];
    manager.mSetOptionOff(option);
    EXPECT_EQ(stage.fPrefs[keys[option]], 0);
    EXPECT_FALSE(manager.mGetOption(option));
    manager.mSetOptionOn(option);
    EXPECT_EQ(stage.fPrefs[keys[option]], 1);
  }
  // All eleven keys are stored by now, so a write for index 11 under a key of its own would show
  // as a larger count.
  const size_t written = stage.fPrefs.size();
  manager.mSetOptionOn(11);
  EXPECT_FALSE(manager.mGetOption(11));
  EXPECT_EQ(stage.fPrefs.size(), written);
}

TEST(tTileGameUIManager, SuspendThenResumeLeavesPlayRunningWhateverCameBefore) {
  tTestPlayStage stage;
  tPlayManager manager;
  // Set before the suspend to show that mResumePlay clears the flag and does not bring back its
  // earlier value.
  manager.mSetFlagA(1);
  manager.mSuspendPlay();
  EXPECT_EQ(manager.mGetFlagA(), 1);
  EXPECT_FALSE(manager.mMenusEnabled());
  manager.mResumePlay();
  EXPECT_EQ(manager.mGetFlagA(), 0);
  EXPECT_TRUE(manager.mMenusEnabled());
}

// A play object with a key the test sets.
class tKeyed : public tPlayObj {
 public:
  explicit tKeyed(int32_t key) : fKey(key) {}
  int32_t mGetDrawOrder() override { return fKey; }
  int32_t fKey;
};

TEST(tTileGameUIManager, PartsSortByKeyStablyWithTheBackgroundFirstAndSequencesLast) {
  tTestPlayStage stage;
  tPlayManager manager;
  tPlaySeq sequence;
  // Three equal keys show the stable sort: a, b and d must keep the order in which they were
  // entered, with the changed c behind them.
  tKeyed a(5), b(5), c(-3), d(5);
  manager.mAddPartEntry(tStatusWatch::kKindSequence, &sequence);
  for (tKeyed* part : {&a, &b, &c, &d}) manager.mAddPartEntry(tStatusWatch::kKindPart, part);
  manager.mAddPartEntry(tStatusWatch::kKindPart, &manager.mGetBackgroundPic());
  manager.mAddPartEntry(tStatusWatch::kKindPart, nullptr);
  // The same object is entered twice under different kinds. As a part it sorts by its own key 5,
  // as a timer bar by a fixed key just above the background's.
  manager.mAddPartEntry(tStatusWatch::kKindTimerBar, &a);
  c.fKey = 7;  // a changed key sorts the list
  manager.mUpdateParts();
  std::vector<std::pair<const tObjBase*, int32_t>> order;
  for (const tStatusWatch& entry : manager.mGetParts()) order.push_back({entry.fObject, entry.fKey});
  // The keys compare as signed numbers, so 0x80000000 is the lowest and 0x7FFFFFFF the highest. An
  // entry without an object gets -1 and lands before the parts with keys from 0 up.
  const std::vector<std::pair<const tObjBase*, int32_t>> expected = {
      {&manager.mGetBackgroundPic(), int32_t(0x80000000)},
      {&a, int32_t(0x80000001)},
      {nullptr, -1},
      {&a, 5},
      {&b, 5},
      {&d, 5},
      {&c, 7},
      {&sequence, 0x7FFFFFFF}};
  EXPECT_EQ(order, expected);
  // The entries point at locals declared after the manager, which are destroyed before it, so the
  // list is emptied while they still exist.
  manager.mRemoveParts();
}

TEST(tTileGameUIManager, AKeyChangeSeenByOneManagerAlsoSortsTheNext) {
  tTestPlayStage stage;
  tPlayManager first, second;
  tKeyed a(1), b(2), x(9), y(3);
  first.mAddPartEntry(tStatusWatch::kKindPart, &a);
  first.mAddPartEntry(tStatusWatch::kKindPart, &b);
  second.mAddPartEntry(tStatusWatch::kKindPart, &x);
  second.mAddPartEntry(tStatusWatch::kKindPart, &y);  // entered out of order, keys unchanged since
  // Cleared after the entries are made, so that the changed key of a is what raises it in the next
  // update.
  tTileGameUIManager::gPartOrderChanged = 0;
  a.fKey = 4;
  first.mUpdateParts();  // sorts itself and clears the shared flag
  EXPECT_EQ(first.mGetParts().front().fObject, &b);
  second.mUpdateParts();
  EXPECT_EQ(second.mGetParts().front().fObject, &x);  // no change seen: left alone
  // Raised by hand in place of a change seen elsewhere: the flag alone must make the second
  // manager sort, putting key 3 before key 9.
  tTileGameUIManager::gPartOrderChanged = 1;
  second.mUpdateParts();
  EXPECT_EQ(second.mGetParts().front().fObject, &y);
  first.mRemoveParts();
  second.mRemoveParts();
}

TEST(tTileGameUIManager, CheckingAPlayTileFailsForATileNoSpriteShows) {
  tTestPlayStage stage;
  tPlayManager manager;
  // The built-in board has tiles 0 to 143, and mBuildPlayScreen gives them their sprites, so 143
  // is the last number that passes and 144 the first that fails.
  gDealBuiltInBoard(manager.mGetBoard2(), 3);
  manager.mBuildPlayScreen();
  EXPECT_NO_THROW(manager.mCheckPlayTile(143));
  // Looked up for a peer's tile number, a missing one is no failure.
  EXPECT_EQ(manager.mFindTileSprite(143), &manager.mTileSprite(143));
  EXPECT_EQ(manager.mFindTileSprite(200), nullptr);
  int32_t x = 0, y = 0;
  EXPECT_FALSE(manager.mBoardScreen().mGetTileSpritePosition(-1, x, y));
  try {
    manager.mCheckPlayTile(144);
    // Reached when nothing was thrown; without it the test would pass silently in that case.
    ADD_FAILURE() << "no failure";
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "Unable to get the requested play tile!");
  }
}

}  // namespace
