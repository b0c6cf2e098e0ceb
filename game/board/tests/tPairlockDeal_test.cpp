/*
 * Drives whole deals and shuffles of a pair-matching tile board and checks that they can be
 * cleared, that they repeat for one seed, and which faces land where. The tests share the global
 * gRandomSeed, so whatever needs a known outcome sets it just before the deal or shuffle. A deal
 * leaves its pairs in the build list, and playing that list back through mPlayBuildPairs shows
 * that the board clears. For exact placements the tests work out the random mix or the search a
 * second time by hand and compare pair by pair. Boards with no winning order check what happens
 * once the checked attempts run out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/foundation/tJ8EngineErr.h"
#include "tBoardDealFixture.h"

namespace {

// One row of the guarantee test. fName also becomes the end of the generated test name, so it must
// be unique and hold only letters, digits and underscores.
struct tGuaranteeCase {
  const char* fName;
  tDealTest::eLayout fLayout;
  uint8_t fWindstorm;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// tGuaranteeCase; without it a failing case is printed as raw bytes.
void PrintTo(const tGuaranteeCase& c, std::ostream* out) { *out << c.fName; }

class tWinnableGuaranteeTest : public tDealTest, public testing::WithParamInterface<tGuaranteeCase> {};

// Plays two games per seed: one cleared straight from the deal, one shuffled part way. A full
// clear means mPlayBuildPairs returns as many pairs as the build list holds.
TEST_P(tWinnableGuaranteeTest, DealAndShuffleClearInReverseBuildOrder) {
  const tGuaranteeCase& c = GetParam();
  mUseLayout(c.fLayout);
  fBoard.mSetModeFlag(c.fWindstorm);
  const int32_t pairs = fBoard.mGetLayout().mNumPositions() / 2;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    // The second game below is not reseeded, so a seed named in a failure stands for the whole
    // pass: deal, second deal and shuffle.
    gRandomSeed = seed;
    // In windstorm mode the game may start under any wind.
    fBoard.mSetWind(c.fWindstorm != 0 ? static_cast<int32_t>(seed % 3) : 0);
    fBoard.mNewGame();
    ASSERT_EQ(static_cast<int32_t>(fBoard.mBuildList().size()), pairs) << "seed " << seed;
    ASSERT_EQ(mPlayBuildPairs(), pairs) << "deal, seed " << seed;

    // A second game played part way, then shuffled: the rest must still clear.
    fBoard.mSetWind(0);
    fBoard.mNewGame();
    // Between 3 and 22 pairs are played first: seed 20 gives 3, seed 19 gives 22. The shuffle thus
    // meets boards of varying size, with tiles left on them.
    ASSERT_EQ(mPlayBuildPairs(static_cast<int32_t>(seed % 20) + 3), static_cast<int32_t>(seed % 20) + 3);
    const int32_t live = mLiveTiles();
    fBoard.mShuffle();
    // The shuffle must build a new list covering just the live tiles. Had the old pairs stayed in
    // it, twice its size would exceed the live count.
    ASSERT_EQ(static_cast<int32_t>(fBoard.mBuildList().size()) * 2, live) << "shuffle, seed " << seed;
    ASSERT_EQ(mPlayBuildPairs(), live / 2) << "shuffle, seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, tWinnableGuaranteeTest,
                         testing::Values(tGuaranteeCase{"Default", tDealTest::kDefault, 0},
                                         tGuaranteeCase{"Race", tDealTest::kRace, 0},
                                         tGuaranteeCase{"DefaultWindstorm", tDealTest::kDefault, 1},
                                         tGuaranteeCase{"RaceWindstorm", tDealTest::kRace, 1}),
                         [](const testing::TestParamInfo<tGuaranteeCase>& info) { return info.param.fName; });

// The deals' mix of 0..count-1: entry i swapped with entry (draw mod range), for every i.
std::vector<int32_t> gMixedIds(uint32_t seed, int32_t count, int32_t range) {
  // Restarts the shared generator, so call this only after the deal it is to be compared with.
  gRandomSeed = seed;
  std::vector<int32_t> ids(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) ids[static_cast<size_t>(i)] = i;
  // With range below count the draws reach only the front entries. For count 36 and range 7, entry
  // i from 7 on still holds i at its turn and is swapped into the first seven, so those can end up
  // with high ids too.
  for (int32_t i = 0; i < count; ++i)
    std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(gRandomNext() % range)]);
  return ids;
}

std::map<int32_t, int32_t> gFaceCounts(tPairlockBase& board) {
  std::map<int32_t, int32_t> counts;
  for (int32_t i = 0; i < board.mTileCount(); ++i) ++counts[board.mGetTile(i)->fTileface];
  return counts;
}

TEST_F(tDealTest, DealByPairsUsesEveryFaceOnceAndDealsTheSameForTheSameSeed) {
  mUseLayout(kDefault);
  gRandomSeed = 77;
  fBoard.mNewGame();
  const std::map<int32_t, int32_t> counts = gFaceCounts(fBoard);
  // 144 different faces with lowest 0 and highest 143 leave no gap, and with 144 tiles on the
  // board no face can occur twice.
  ASSERT_EQ(counts.size(), 144u);
  EXPECT_EQ(counts.begin()->first, 0);
  EXPECT_EQ(counts.rbegin()->first, 143);
  std::vector<int32_t> first;
  for (int32_t i = 0; i < fBoard.mTileCount(); ++i) first.push_back(fBoard.mGetTile(i)->fTileface);
  gRandomSeed = 77;
  fBoard.mNewGame();
  for (int32_t i = 0; i < fBoard.mTileCount(); ++i)
    EXPECT_EQ(fBoard.mGetTile(i)->fTileface, first[static_cast<size_t>(i)]);
  // Build pair q carries pair id q of the seed's mix of the 72 ids, the first face on its first place.
  const std::vector<int32_t> ids = gMixedIds(77, 72, 72);
  ASSERT_EQ(fBoard.mBuildList().size(), 72u);
  for (size_t q = 0; q < 72; ++q) {
    const tPositionPair& pair = fBoard.mBuildList()[q];
    // Pair id p stands for faces 2p and 2p + 1: id 5 gives 10 and 11. Both fall in kind 10 / 4 =
    // 11 / 4 = 2, so they match.
    EXPECT_EQ(pair.fFirst->fTileObj->fTileface, ids[q] * 2) << "pair " << q;
    EXPECT_EQ(pair.fSecond->fTileObj->fTileface, ids[q] * 2 + 1) << "pair " << q;
  }
  EXPECT_EQ(fBoard.mUndoList().size(), 0u);
  EXPECT_GT(fBoard.mMoveList().size(), 0u) << "the move list is rebuilt";
}

TEST_F(tDealTest, DealByKindsOnTwentyEightPositionsUsesSevenWholeKinds) {
  tTileLayout& layout = fBoard.mGetLayout();
  // Four rows of seven positions, two units apart both ways: 28 places on one layer, enough for
  // seven kinds of four.
  for (int32_t y = 0; y < 8; y += 2)
    for (int32_t x = 0; x < 14; x += 2) ASSERT_TRUE(layout.mAddPosition(x, y, 0, true));
  gRandomSeed = 5;
  fBoard.mSetGameType(3);
  fBoard.mNewGame();
  std::map<int32_t, std::vector<int32_t>> kinds;
  // A face splits into kind (face / 4) and copy (face % 4): face 38 is copy 2 of kind 9.
  for (int32_t i = 0; i < fBoard.mTileCount(); ++i)
    kinds[fBoard.mGetTile(i)->fTileface / 4].push_back(fBoard.mGetTile(i)->fTileface % 4);
  ASSERT_EQ(kinds.size(), 7u);
  for (auto& [kind, copies] : kinds) {
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<int32_t>{0, 1, 2, 3})) << "kind " << kind;
  }
  // Quad q is build pairs 2q and 2q + 1: faces 0 and 1, then 2 and 3, of the seed's q-th kind.
  const std::vector<int32_t> kindOrder = gMixedIds(5, 36, 7);
  ASSERT_EQ(fBoard.mBuildList().size(), 14u);
  for (size_t k = 0; k < 14; ++k) {
    const tPositionPair& pair = fBoard.mBuildList()[k];
    // Pair 5 is the second half of quad 2: if that quad's kind is 9, the face is 9 * 4 + 2 = 38
    // and its partner 39.
    const int32_t face = kindOrder[k / 2] * 4 + static_cast<int32_t>(k % 2) * 2;
    EXPECT_EQ(pair.fFirst->fTileObj->fTileface, face) << "pair " << k;
    EXPECT_EQ(pair.fSecond->fTileObj->fTileface, face + 1) << "pair " << k;
  }
  EXPECT_EQ(mPlayBuildPairs(), 14);
}

// The default layout's 144 positions make 72 pairs, twice the 36 that this deal takes, so the call
// must throw before it deals.
TEST_F(tDealTest, HalfKindDealRefusesMoreThanThirtySixPairs) {
  mUseLayout(kDefault);
  try {
    fBoard.mDealNonRepeating(true);
    FAIL() << "nothing thrown";
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "You can't have more than 72 tiles in a nonRepeating deal!");
  }
}

TEST_F(tDealTest, PowerTilesOffLeavesNoPowerKind) {
  mUseLayout(kRace);
  fStage.fPowerTiles = 0;
  fBoard.mNewGame();
  // 0xFFFF marks a board without a power kind; real kinds are 0 to 35, as 144 faces make 36 kinds
  // of four.
  EXPECT_EQ(fBoard.mGetPowerKind(), 0xFFFF);
  fStage.fPowerTiles = 1;
  gRandomSeed = 3;
  fBoard.mNewGame();
  EXPECT_LT(fBoard.mGetPowerKind(), 36);
}

TEST_F(tDealTest, AnUndealableLayoutEndsWithAnUncheckedDeal) {
  // Two positions stacked: no order of removal clears them, so every checked attempt fails.
  tTileLayout& layout = fBoard.mGetLayout();
  layout.mAddPosition(4, 4, 0, false);
  layout.mAddPosition(4, 4, 1, false);
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  fBoard.mNewGame();
  ASSERT_EQ(fBoard.mBuildList().size(), 1u);
  EXPECT_TRUE(gTilesMatch(*fBoard.mGetTile(0), *fBoard.mGetTile(1)));
}

// Starts from a full default deal with seed 11. The tests then cut the board down by writing to
// positions directly, which leaves the build list and undo list as the deal made them.
class tShuffleTest : public tDealTest {
 protected:
  void SetUp() override {
    tDealTest::SetUp();
    mUseLayout(kDefault);
    gRandomSeed = 11;
    fBoard.mNewGame();
  }
  // Leaves only the two given positions live, with two faces of one kind.
  void mLeaveOnly(int32_t a, int32_t b) {
    tTileLayout& layout = fBoard.mGetLayout();
    for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = (i == a || i == b) ? 0 : 1;
    // Faces 40 and 41 are both of kind 10, so the two tiles match. Tiles on the removed places
    // keep their faces.
    layout.mPositionAt(a)->fTileObj->fTileface = 40;
    layout.mPositionAt(b)->fTileObj->fTileface = 41;
  }
  // A position on layer 1 and the one it rests on.
  std::pair<int32_t, int32_t> mStackedPair() {
    // Returns the lower index first, then the upper, or -1 twice if nothing rests on layer 0;
    // callers check for that before using the indices.
    tTileLayout& layout = fBoard.mGetLayout();
    for (int32_t i = 0; i < layout.mNumPositions(); ++i) {
      const tTilePos* top = layout.mPositionAt(i);
      if (top->z == 1 && !top->fSupporting.fEntries.empty()) return {top->fSupporting.fEntries[0]->fIndex, i};
    }
    return {-1, -1};
  }
};

TEST_F(tShuffleTest, OnePairLeftIsPlacedAndTheSnapshotUndoesTheShuffle) {
  const int32_t live[2] = {0, 1};
  mLeaveOnly(live[0], live[1]);
  fBoard.mShuffle();
  ASSERT_EQ(fBoard.mBuildList().size(), 1u);
  ASSERT_EQ(fBoard.mUndoList().size(), 1u);
  EXPECT_EQ(fBoard.mUndoList().back().fKind, tUndoEntry::kSnapshot);
  std::vector<int32_t> faces;
  for (int32_t i = 0; i < fBoard.mTileCount(); ++i)
    faces.push_back(fBoard.mGetLayout().mPositionAt(i)->fTileObj->fTileface);
  // Undoing a shuffle snapshot answers 2, where undoing a single removal answers 1. The faces
  // written by mLeaveOnly must be back on their own places afterwards.
  EXPECT_EQ(fBoard.mUndo(), 2);
  EXPECT_EQ(fBoard.mGetLayout().mPositionAt(live[0])->fTileObj->fTileface, 40);
  EXPECT_EQ(fBoard.mGetLayout().mPositionAt(live[1])->fTileObj->fTileface, 41);
}

TEST_F(tShuffleTest, AShuffleLetsGoOfEveryChoiceButTheRemovalsUnderWay) {
  fBoard.mNewGame();
  tTileObj* tiles[3] = {fBoard.mGetLayout().mPositionAt(0)->fTileObj, fBoard.mGetLayout().mPositionAt(1)->fTileObj,
                        fBoard.mGetLayout().mPositionAt(2)->fTileObj};
  // One past kStateSelected, so the reset has to cover selected states beyond the base value.
  tiles[0]->fState = tTileObj::kStateSelected + 1;
  tiles[1]->fState = tTileObj::kStateRequested;
  tiles[2]->fState = tTileObj::kStateRemovingFirst;
  fBoard.mShuffle();
  EXPECT_EQ(tiles[0]->fState, tTileObj::kStateIdle);
  EXPECT_EQ(tiles[1]->fState, tTileObj::kStateIdle);
  EXPECT_EQ(tiles[2]->fState, tTileObj::kStateRemovingFirst);
}

TEST_F(tShuffleTest, AnUnwinnableBoardIsAcceptedAndTheOptionComesBack) {
  const auto [below, top] = mStackedPair();
  ASSERT_GE(below, 0);
  // Both live tiles are of one kind, but the upper one rests on the lower, so they are never free
  // together and no checked attempt can succeed.
  mLeaveOnly(below, top);
  fBoard.mShuffle();
  // Whatever the shuffle put in place during its attempts, the fixture's own screen must be back,
  // with option 7 on.
  EXPECT_EQ(fBoard.mScreens().fPlay, &fScreen) << "the stand-in screen is gone";
  EXPECT_TRUE(fBoard.mScreens().fPlay->mGetOption(7));
  ASSERT_EQ(fBoard.mBuildList().size(), 1u) << "the last attempt is taken unchecked";
  const tTileObj* a = fBoard.mGetLayout().mPositionAt(below)->fTileObj;
  const tTileObj* b = fBoard.mGetLayout().mPositionAt(top)->fTileObj;
  EXPECT_TRUE(gTilesMatch(*a, *b));
}

// Ten live tiles on two layers, where the first attempt (seed 1) finds no place for the fifth
// pair: the retrace takes the four placed pairs back and the attempt goes on from the first pair.
TEST_F(tShuffleTest, ARetraceAtTheFifthPairStepsBackToTheFirst) {
  fStage.fWinnable = 0;  // no reverse-gravity tries and no open check: only the searches decide
  const std::vector<int32_t> live = {60, 61, 62, 69, 70, 71, 115, 116, 121, 122};
  tTileLayout& layout = fBoard.mGetLayout();
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = 1;
  for (int32_t i : live) layout.mPositionAt(i)->fRemoved = 0;
  // Faces in tile order, two of a kind after each other, so the shuffle pairs them as listed.
  auto faceLiveTiles = [&] {
    int32_t next = 0;
    for (int32_t t = 0; t < fBoard.mTileCount(); ++t) {
      tTileObj* tile = fBoard.mGetTile(t);
      // Live tiles get 0, 1, 4, 5, 8, 9 and so on: two copies from each of five kinds, the same
      // faces that the hand search below gives to its pairs.
      if (tile->fPos->fRemoved == 0) tile->fTileface = (next / 2) * 4 + next % 2, ++next;
    }
  };
  faceLiveTiles();
  // The expected placement: the forward search by hand, pair by pair, with the one retrace.
  for (int32_t i : live) layout.mPositionAt(i)->fTileObj->fTileface = tTileObj::kNoFace;
  gRandomSeed = 1;
  std::vector<tPositionPair> placed;
  int32_t failedAt = -1;
  // The body moves k itself, because a failed search sets it back to 0. The pair found right after
  // the retrace then falls through and is placed as pair 0.
  for (int32_t k = 0; k < 5;) {
    tPositionPair pair;
    if (!layout.mShuffleChoosePair(pair, false, 0)) {
      // A second failure would mean that the seed no longer gives the single retrace this test is
      // built on.
      ASSERT_EQ(failedAt, -1) << "one retrace only";
      ASSERT_EQ(placed.size(), 4u);
      failedAt = k;
      // Real faces end at 143, so 144 empties these eight places again. The generator is not
      // reseeded, so the new search goes on with the draws that follow the failed one.
      for (const tPositionPair& back : placed)
        back.fFirst->fTileObj->fTileface = back.fSecond->fTileObj->fTileface = 144;
      placed.clear();
      ASSERT_TRUE(layout.mShuffleChoosePair(pair, false, 0));
      k = 0;
    }
    pair.fFirst->fTileObj->fTileface = k * 4;
    pair.fSecond->fTileObj->fTileface = k * 4 + 1;
    placed.push_back(pair);
    ++k;
  }
  ASSERT_EQ(failedAt, 4);
  std::vector<int32_t> expected;
  for (int32_t i : live) expected.push_back(layout.mPositionAt(i)->fTileObj->fTileface);

  // The hand search has changed both the faces and the generator, so both are set back; otherwise
  // the shuffle would start from other input than the search did.
  faceLiveTiles();
  gRandomSeed = 1;
  fBoard.mShuffle();
  std::vector<int32_t> faces;
  for (int32_t i : live) faces.push_back(layout.mPositionAt(i)->fTileObj->fTileface);
  EXPECT_EQ(faces, expected) << "the first attempt goes on after the retrace";
  ASSERT_EQ(fBoard.mBuildList().size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    // The order of placement counts as well as the faces: the build list must hold the pairs as
    // placed after the retrace, with none of the four taken back.
    EXPECT_EQ(fBoard.mBuildList()[k].fFirst, placed[k].fFirst) << "pair " << k;
    EXPECT_EQ(fBoard.mBuildList()[k].fSecond, placed[k].fSecond) << "pair " << k;
  }
}

TEST_F(tShuffleTest, WithThePreferenceOffTheFirstAttemptIsTaken) {
  fStage.fWinnable = 0;
  fScreen.fWinnable = false;
  ASSERT_EQ(mPlayBuildPairs(10), 10);
  const uint32_t before = gRandomSeed;
  fBoard.mShuffle();
  // 72 pairs dealt less the 10 played leave 62.
  EXPECT_EQ(fBoard.mBuildList().size(), 62u);
  EXPECT_NE(gRandomSeed, before);
  // Faces are only moved among the live places.
  std::map<int32_t, int32_t> kinds;
  for (int32_t i = 0; i < fBoard.mGetLayout().mNumPositions(); ++i) {
    const tTilePos* position = fBoard.mGetLayout().mPositionAt(i);
    if (position->fRemoved == 0) ++kinds[position->fTileObj->fTileface / 4];
  }
  // A removed pair takes two tiles of one kind, so four go to two or none. An odd count would mean
  // that the shuffle changed a face instead of moving it.
  for (const auto& [kind, count] : kinds) EXPECT_EQ(count % 2, 0) << "kind " << kind;
}

}  // namespace

namespace {

TEST_F(tDealTest, PreparingTheLayoutErasesMarkedStacksTopDownAndMarkedBoxes) {
  mUseLayout(kDefault);
  tTileLayout& layout = fBoard.mGetLayout();
  int32_t top = -1;
  // Finds the first layer 1 position with nothing on it, so that its erasure cannot be held up by
  // a tile above.
  for (int32_t i = 0; i < layout.mNumPositions() && top < 0; ++i)
    if (layout.mPositionAt(i)->z == 1 && layout.mPositionAt(i)->fCovering.fEntries.empty()) top = i;
  ASSERT_GE(top, 0);
  tTilePos* below = layout.mPositionAt(top)->fSupporting.fEntries[0];
  layout.mPositionAt(top)->fEditMark = 1;
  below->fEditMark = 1;
  const tInfoBoxRecord box = layout.mBoxAt(0);
  layout.mSetBoxFlag(box.x, box.y, box.z);
  const int32_t boxes = layout.mNumBoxes();
  // Read before the layout is prepared, since the position may be erased then. The marked top
  // counts as one cover, so more than one means an unmarked tile also rests here.
  const bool belowBlocked = below->fCovering.fEntries.size() > 1;

  fBoard.mPrepareLayout();
  EXPECT_EQ(layout.mNumBoxes(), boxes - 1);
  // The top always goes, leaving 143. The one below goes too, leaving 142, unless another tile
  // still covers it.
  EXPECT_EQ(layout.mNumPositions(), belowBlocked ? 143 : 142);
  ASSERT_EQ(fBoard.mTileCount(), layout.mNumPositions());
  // Preparing must also renew the tiles to fit the smaller layout: tile i stands on position i
  // with face i, and nothing counts as removed.
  for (int32_t i = 0; i < fBoard.mTileCount(); ++i) {
    EXPECT_EQ(fBoard.mGetTile(i)->fTileface, i);
    EXPECT_EQ(fBoard.mGetTile(i)->fPos, layout.mPositionAt(i));
    EXPECT_EQ(layout.mPositionAt(i)->fRemoved, 0);
  }
}

}  // namespace
