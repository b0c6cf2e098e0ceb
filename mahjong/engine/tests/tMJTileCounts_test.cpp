/*
 * Checks a set of tile counts in its two forms, the sparse pairs a new set starts with and the
 * dense form mCompact turns it into, and the grouped tile list such sets are built from. The
 * covering tests take their needs from gNeeds, which passes a grouped list through mFromTileList,
 * and a card store answers which melds accept jokers. The serial test writes sets, spoils bytes
 * and expects a refused read to leave its target alone. The debug channel test works on
 * process-wide state and resets it before and after its checks.
 */
#include "mahjong/engine/tMJTileCounts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tPart.h"
#include "engine/foundation/tSay.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tMJCardEngine.h"
#include "mahjong/engine/tMJTileKinds.h"
#include "testsupport/tDebugCapture.h"

namespace {

// A default-constructed set is sparse, so the dense form is reached by compacting an empty one.
tMJTileCounts gDense() {
  tMJTileCounts counts;
  counts.mCompact();
  return counts;
}

TEST(tMJTileCounts, FlowersAndSeasonsFoldIntoOneKindInBothForms) {
  for (tMJTileCounts counts : {tMJTileCounts(), gDense()}) {
    // Kinds 35 and 40 land on the same folded count, so 1 + 1 reads as 2 under either name.
    counts.mAdd(35, 1);
    counts.mAdd(40, 1);
    EXPECT_EQ(counts.mGetCount(kMJAnyBonus), 2);
    EXPECT_EQ(counts.mGetCount(35), 2);  // asked for a flower, the folded count answers
    EXPECT_EQ(counts.mTotal(), 2);
  }
}

TEST(tMJTileCounts, SparseFormKeepsPairsInInsertionOrderAndDropsEmptyOnes) {
  tMJTileCounts counts;
  EXPECT_TRUE(counts.mIsSparse());
  counts.mAdd(5, 2);
  counts.mAdd(30, 1);
  // The second add of kind 5 raises its pair from 2 to 3 instead of appending another, so 5 stays
  // ahead of 30.
  counts.mAdd(5, 1);
  EXPECT_EQ(counts.mFirst(), 5);
  EXPECT_EQ(counts.mCurrentCount(), 3);
  EXPECT_EQ(counts.mNext(), 30);
  EXPECT_EQ(counts.mNext(), kMJNoKind);
  // Taking all three fives drops the pair, and the walk restarted by mFirst begins at 30.
  counts.mRemove(5, 3);
  EXPECT_EQ(counts.mFirst(), 30);
  EXPECT_EQ(counts.mNext(), kMJNoKind);
  // A kind the set lacks leaves a negative pair.
  counts.mRemove(7, 2);
  EXPECT_EQ(counts.mGetCount(7), -2);
  EXPECT_EQ(counts.mTotal(), 1);  // the tile list counts
  // Compacting keeps the one tile of 30, but the -2 of kind 7 does not survive: it reads 0
  // afterwards.
  counts.mCompact();
  EXPECT_FALSE(counts.mIsSparse());
  EXPECT_EQ(counts.mGetCount(30), 1);
  EXPECT_EQ(counts.mGetCount(7), 0);
}

TEST(tMJTileCounts, BadKindsYieldZeroAndAFullSparseSetTakesNoMore) {
  tMJTileCounts counts;
  EXPECT_EQ(counts.mGetCount(-1), 0);
  EXPECT_EQ(counts.mGetCount(49), 0);
  // Twenty-four different kinds fill every pair of the sparse form.
  for (int32_t kind = 0; kind < 24; ++kind) counts.mAdd(kind, 1);
  counts.mAdd(30, 1);  // a 25th kind has no room
  EXPECT_EQ(counts.mGetCount(30), 0);
  EXPECT_EQ(counts.mGetCount(23), 1);
}

// The count errors reach the debug channel as well as the debug output.
TEST(tMJTileCounts, CountErrorsReachTheDebugChannel) {
  tPartRegistry::mGet().mResetForTests();
  tSay::mResetClassStateForTests();
  tCaptureDebugDevices devices;
  auto part = std::make_unique<twDebugPart>();
  gPartsCheckAvailable();
  gPartsInit();
  // The option must be in the environment before gParseDebugOptions reads it.
  setenv("MLDEBUG", "DBWIN", 1);
  gParseDebugOptions();
  // Start-up may have written output of its own; clearing here leaves just the count error to
  // compare.
  devices.fDebugger.clear();
  tMJTileCounts counts;
  EXPECT_EQ(counts.mGetCount(60), 0);
  EXPECT_EQ(devices.fDebugger, "ERROR: tileType was bad 60\n(        )<    0> ERROR: tileType was bad 60\n");
  devices.fDebugger.clear();
  // With all 24 pairs taken, the search for kind 30 runs off the end and reports index 49, yet
  // still answers 0.
  for (int32_t kind = 0; kind < 24; ++kind) counts.mAdd(kind, 1);
  EXPECT_EQ(counts.mGetCount(30), 0);
  EXPECT_EQ(devices.fDebugger,
            "ERROR: index was too big! index is 49, tileType is 30\n(        )<    0> ERROR: index was too big! index "
            "is 49, tileType is 30\n");
  gCloseDebugOutputs();
  unsetenv("MLDEBUG");
  // The registry is reset while the part still exists; the part is destroyed after that.
  tPartRegistry::mGet().mResetForTests();
  part.reset();
  tSay::mResetClassStateForTests();
}

// A card database as the counts see it: melds 1 and 3 allow jokers; stored sets are kept.
class tFakeStore : public tMJCountsStore {
 public:
  bool mMeldAllowsJokers(uint32_t meld) const override { return meld == 1 || meld == 3; }
  uint32_t mAddTileCounts(const tMJTileCounts& counts) override {
    fStored.push_back(counts);
    // Numbers start at 100: the first stored set makes the size 1, and 1 + 99 = 100.
    return static_cast<uint32_t>(fStored.size() + 99);
  }
  std::vector<tMJTileCounts> fStored;
};

// Needs of two groups: a pung of 5 (meld 1, jokers allowed) and a pair of 30 (meld 2, none).
tMJTileCounts gNeeds() {
  tMJTileList list;
  // The last argument opens a new group, so only the first five passes true and the three share
  // one group.
  for (int32_t i = 0; i < 3; ++i) list.mAdd(5, 0, i == 0);
  list.mAdd(30, 0, true);
  list.mAdd(30, 0, false);
  tMJTileCounts needs;
  // The meld numbers go with the groups in order: group 0 is meld 1, group 1 is meld 2.
  needs.mFromTileList({1, 2}, list);
  return needs;
}

TEST(tMJTileCounts, RemoveCoveringTakesJokersOnlyWhereTheMeldAllowsThem) {
  const tFakeStore store;
  const struct {
    int32_t fFives, fDragons, fJokers;
    int32_t fMissing, fJokersLeft;
  } cases[] = {
      {3, 2, 0, 0, 0},  // everything held
      {1, 2, 3, 0, 1},  // two jokers stand in the pung
      {1, 2, 1, 1, 0},  // too few jokers
      {3, 0, 2, 2, 2},  // the pair allows none
      {0, 0, 0, 5, 0},  // nothing held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fFives << " " << c.fDragons << " " << c.fJokers);
    tMJTileCounts held = gDense();
    if (c.fFives > 0) held.mAdd(5, c.fFives);
    if (c.fDragons > 0) held.mAdd(30, c.fDragons);
    if (c.fJokers > 0) held.mAdd(kMJJoker, c.fJokers);
    // Kind 12 is in no group of the needs, so covering must leave it in the hand.
    held.mAdd(12, 1);
    // The return value is the number of needed tiles not covered. What can be covered is removed
    // even then: with one five and one joker the pung lacks one tile, and both held tiles are
    // gone.
    EXPECT_EQ(held.mRemoveCovering(gNeeds(), store), c.fMissing);
    EXPECT_EQ(held.mGetCount(kMJJoker), c.fJokersLeft);
    EXPECT_EQ(held.mGetCount(5), 0);
    EXPECT_EQ(held.mGetCount(30), 0);
    EXPECT_EQ(held.mGetCount(12), 1);
  }
  // Without a card no meld allows jokers.
  tMJTileCounts held = gDense();
  held.mAdd(5, 1);
  held.mAdd(kMJJoker, 3);
  held.mAdd(30, 2);
  // The single five leaves two of the pung uncovered, and the three jokers stay in the hand
  // unused.
  EXPECT_EQ(held.mRemoveCovering(gNeeds(), gMJNoCards()), 2);
  EXPECT_EQ(held.mGetCount(kMJJoker), 3);
  // The argument is a group index, not a meld number: group 1 is meld 2, which the store refuses
  // jokers.
  EXPECT_FALSE(gNeeds().mGroupAllowsJokers(1, store));
  EXPECT_FALSE(tMJTileCounts().mGroupAllowsJokers(0, store));  // no meld indices
}

TEST(tMJTileCounts, StoreCopyStoresANewRecordEveryTime) {
  tFakeStore store;
  const tMJTileCounts needs = gNeeds();
  tMJTileCounts copy;
  EXPECT_EQ(copy.mStoreCopy(needs, store), 100u);
  EXPECT_EQ(copy.mGetIndex(), 100u);
  EXPECT_TRUE(copy == needs);
  EXPECT_EQ(copy.mGetMeldIndices(), needs.mGetMeldIndices());
  tMJTileCounts again;
  EXPECT_EQ(again.mStoreCopy(needs, store), 101u);  // an equal set is not reused
  ASSERT_EQ(store.fStored.size(), 2u);
  EXPECT_TRUE(store.fStored[0] == needs);
}

TEST(tMJTileCounts, AddFromAndCountPresent) {
  tMJTileCounts a = gDense();
  tMJTileCounts b;
  b.mAdd(3, 2);
  b.mAdd(kMJJoker, 1);
  // The result is the number of tiles added, 2 + 1, and a sparse set can be added to a dense one.
  EXPECT_EQ(a.mAddFrom(b), 3);
  EXPECT_EQ(a.mGetCount(3), 2);
  tMJTileCounts reference = gDense();
  reference.mAdd(3, 4);
  reference.mAdd(9, 4);
  // The reference's tiles are counted, for the kinds that a holds: kind 3 gives the reference's 4
  // although a has just 2, and kind 9 gives nothing.
  EXPECT_EQ(a.mCountPresent(reference), 4);
}

TEST(tMJTileCounts, SerialFormRoundTripsByteExactAndRefusesDamage) {
  tMJTileCounts dense = gDense();
  dense.mAdd(0, 4);
  dense.mAdd(kMJJoker, 8);
  dense.mFirst();
  tMJTileCounts sparse;
  sparse.mAdd(12, 3);
  sparse.mAdd(27, 1);
  for (const tMJTileCounts& counts : {dense, sparse}) {
    std::vector<uint8_t> bytes;
    // Both forms take the same 50 bytes.
    EXPECT_EQ(counts.mWrite(bytes), 50u);
    tVarReader reader(bytes.data(), bytes.size());
    tMJTileCounts back;
    ASSERT_TRUE(back.mRead(reader));
    std::vector<uint8_t> again;
    back.mWrite(again);
    EXPECT_EQ(again, bytes);
  }
  // A sparse set read from bytes has no tile list: its total counts nothing.
  std::vector<uint8_t> bytes;
  sparse.mWrite(bytes);
  tVarReader reader(bytes.data(), bytes.size());
  tMJTileCounts back;
  ASSERT_TRUE(back.mRead(reader));
  EXPECT_EQ(back.mGetCount(12), 3);
  EXPECT_EQ(back.mTotal(), 0);

  // The target starts as a copy of dense, so the comparison after the failed read shows any
  // partial overwrite.
  const auto refused = [&](std::vector<uint8_t> damaged) {
    tMJTileCounts target = dense;
    tVarReader in(damaged.data(), damaged.size());
    EXPECT_FALSE(target.mRead(in));
    EXPECT_EQ(target, dense);
  };
  std::vector<uint8_t> good;
  sparse.mWrite(good);
  refused(std::vector<uint8_t>(good.begin(), good.begin() + 20));  // cut short
  std::vector<uint8_t> twice = good;
  // Bytes 1 and 3 hold the kinds of the first two pairs, here 12 and 27; writing 12 over the
  // second makes a duplicate.
  twice[3] = 12;  // the same kind in two pairs
  refused(twice);
  std::vector<uint8_t> badKind = good;
  badKind[1] = 60;
  refused(badKind);
  std::vector<uint8_t> many;
  dense.mWrite(many);
  many[4] = 200;  // more tiles of a kind than any game has
  refused(many);
  std::vector<uint8_t> cursor;
  dense.mWrite(cursor);
  // The cursor is the last byte of the record.
  cursor.back() = 0x31;  // cursor 49
  refused(cursor);
}

TEST(tMJTileList, GroupsIterationAndEdits) {
  tMJTileList list;
  list.mAdd(5, 1, true);
  list.mAdd(5, 0, false);
  list.mAdd(36, 2, true);  // folded
  list.mAdd(7, 0, false);
  // The flagged adds open groups: group 0 holds the two fives, group 1 the bonus tile and the 7.
  EXPECT_EQ(list.mGetGroupCount(), 2);
  EXPECT_EQ(list.mFirstOfGroup(1), kMJAnyBonus);
  EXPECT_EQ(list.mNext(), 7);
  EXPECT_EQ(list.mNext(), kMJNoKind);
  EXPECT_EQ(list.mTileBack(0), 7);
  EXPECT_EQ(list.mTileBack(9), kMJNoKind);
  EXPECT_TRUE(list.mRemove(5, 0));
  // The second argument is the group: the 7 is in group 1, so nothing is removed from group 0 and
  // three of the four tiles remain.
  EXPECT_FALSE(list.mRemove(7, 0));
  EXPECT_EQ(list.mGetCount(), 3);

  tMJTileList other;
  other.mStart(30, 3);
  // Position -1 inserts ahead of the first group, and the old groups move up by one.
  EXPECT_TRUE(list.mInsertGroup(-1, other, 0));
  EXPECT_EQ(list.mGetGroupCount(), 3);
  EXPECT_EQ(list.mFirstOfGroup(0), 30);
  EXPECT_EQ(list.mGetGroupFlag(0), 3);
  EXPECT_EQ(list.mFirstOfGroup(1), 5);
  // Emptying keeps the group's place, so the fives are still group 1.
  list.mEmptyGroup(0);
  EXPECT_EQ(list.mGetGroupSize(0), 0);
  EXPECT_EQ(list.mFirstOfGroup(1), 5);

  tMJTileList full;
  for (int32_t i = 0; i < tMJTileList::kMaxTiles; ++i) EXPECT_TRUE(full.mAdd(1, 0, false));
  EXPECT_FALSE(full.mAdd(1, 0, false));
}

TEST(tMJTileList, IntersectMergeAndGroupMatch) {
  tMJTileList fives;
  for (int i = 0; i < 3; ++i) fives.mAdd(5, 0, false);
  tMJTileList withJoker;
  withJoker.mAdd(5, 0, false);
  withJoker.mAdd(kMJJoker, 0, false);
  // Tiles are matched one for one: three fives against a single five leave one, and the joker does
  // not stand in for another.
  fives.mIntersect(withJoker);
  EXPECT_EQ(fives.mGetCount(), 1);

  tMJTileList flowers;
  flowers.mAdd(34, 0, true);
  flowers.mAdd(39, 0, false);
  tMJTileList seasons;
  seasons.mAdd(kMJAnySeason, 0, true);
  seasons.mAdd(kMJAnyFlower, 0, false);
  EXPECT_TRUE(flowers.mGroupMatches(0, seasons, 0));

  tMJTileList a;
  a.mAdd(1, 1, true);
  a.mAdd(2, 0, true);
  tMJTileList b;
  b.mAdd(3, 2, true);
  tMJTileList merged;
  // Groups merge by index: group 0 gets the 1 and the 3 and carries flag 2, not the sum of 1 and
  // 2. Group 1 exists in a alone and is carried over.
  merged.mMergeGroups(a, b);
  EXPECT_EQ(merged.mGetGroupCount(), 2);
  EXPECT_EQ(merged.mGetGroupSize(0), 2);
  EXPECT_EQ(merged.mGetGroupFlag(0), 2);
  EXPECT_EQ(merged.mFirstOfGroup(1), 2);
}

}  // namespace
