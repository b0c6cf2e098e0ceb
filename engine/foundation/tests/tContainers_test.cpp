/*
 * Checks the queue, the key list and the counted map, including the order of their nodes and the
 * exact text of their failures. The map tests pick keys that share a bucket, since both the
 * reordering on lookup and the unlinking of nodes happen within one bucket.
 */
#include "engine/foundation/tContainers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"

namespace {

// The default id 0xFFFFFFFF doubles as the end marker that tQueueList answers when there is no
// further key. The map takes its bucket from mKeyId.
struct tKey {
  tKey() = default;
  explicit tKey(uint32_t id) : fId(id) {}
  uint32_t mKeyId() const { return fId; }
  bool operator==(const tKey& other) const { return fId == other.fId; }
  uint32_t fId = 0xFFFFFFFFu;
};

// Stands for values such as a floating-point NaN that do not equal even themselves.
struct tNeverEqual {
  int fValue = 0;
  bool operator==(const tNeverEqual&) const { return false; }
};

template <class tMap>
std::vector<uint32_t> gKeysInOrder(tMap& map) {
  std::vector<uint32_t> keys;
  for (auto it = map.begin(); it != map.end(); it++) keys.push_back((*it).fKey.mKeyId());
  return keys;
}

// Answers an empty string when nothing is thrown, so a missing failure shows up as a text
// mismatch. Exceptions of other types pass through.
template <class tCall>
std::string gThrown(tCall call) {
  try {
    call();
  } catch (const tAssertFailure& failure) {
    return failure.what();
  }
  return "";
}

TEST(tQueueTest, AppendsPopsAndCopiesWithoutSharing) {
  tQueue<int> queue;
  queue.mAppend(1);
  queue.mAppend(2);
  tQueue<int> copy;
  copy.mAppend(9);
  // The copy's earlier 9 is replaced, and the pop that follows removes 1 from the source alone.
  copy = queue;
  queue.mPop();
  ASSERT_NE(copy.mHead(), nullptr);
  EXPECT_EQ(*copy.mHead()->fValue, 1);
  EXPECT_EQ(*copy.mHead()->fNext->fValue, 2);
  EXPECT_EQ(*queue.mHead()->fValue, 2);
  copy = tQueue<int>();
  EXPECT_TRUE(copy.mIsEmpty());
}

TEST(tQueueListTest, WalksToTheEndMarkerAndRefusesStrangers) {
  tQueueList<tKey> list;
  EXPECT_EQ(list.mGetFirst().fId, 0xFFFFFFFFu);
  list.mAppend(tKey(4));
  list.mAppend(tKey(7));
  EXPECT_EQ(list.mGetFirst().fId, 4u);
  const tKey last = list.mGetNext(tKey(4));
  EXPECT_EQ(last.fId, 7u);
  const tKey end = list.mGetNext(last);
  EXPECT_EQ(end.fId, 0xFFFFFFFFu);
  // The marker is not a member of the list, so asking for its successor fails; a walk has to stop
  // on it.
  EXPECT_EQ(gThrown([&] { list.mGetNext(end); }), "Unable to find the requested object");
  // Moving hands the nodes over; the source keeps none.
  tQueueList<tKey> moved = std::move(list);
  EXPECT_EQ(moved.mGetFirst().fId, 4u);
  EXPECT_TRUE(list.mIsEmpty());  // NOLINT(bugprone-use-after-move)
}

TEST(tCountMapTest, FindMovesToFrontAndReleaseCounts) {
  tValueCountMap<tKey, int> map;
  EXPECT_EQ(map.mGetCount(tKey(5)), 0u);
  map[tKey(5)] = 50;
  // 261 = 256 + 5 and 517 = 2 * 256 + 5, so all three keys fall into bucket 5.
  map[tKey(261)] = 2610;  // same bucket as 5
  map[tKey(517)] = 5170;
  EXPECT_EQ((tValueCountMap<tKey, int>::mBucketOf(tKey(261))), 5u);
  // New pairs go to the front of their bucket, hence the reverse of the insertion order.
  EXPECT_EQ(gKeysInOrder(map), (std::vector<uint32_t>{517, 261, 5}));
  // A lookup reorders the bucket: 5 moves from the tail to the front and 261 becomes the tail, so
  // the tail pointer has to follow.
  EXPECT_EQ(map[tKey(5)], 50);  // the third pair comes first
  EXPECT_EQ(gKeysInOrder(map), (std::vector<uint32_t>{5, 517, 261}));
  EXPECT_EQ(map.mBucket(5).mTail()->fKey.mKeyId(), 261u);

  // Finds the pair by its value and raises its count to 2, so the first release keeps it and the
  // second removes it.
  EXPECT_EQ(map.mAddRefValue(5170).mKeyId(), 517u);
  EXPECT_EQ(map.mCountOfValue(5170), 2u);
  map.mRelease(tKey(517));
  EXPECT_EQ(map.mGetCount(tKey(517)), 1u);
  map.mRelease(tKey(517));
  map.mRelease(tKey(261));
  map.mRelease(tKey(5));
  // Releasing the last pair must clear the head and the tail alike.
  EXPECT_EQ(map.mBucket(5).mHead(), nullptr);
  EXPECT_EQ(map.mBucket(5).mTail(), nullptr);
  EXPECT_EQ(gThrown([&] { map.mRelease(tKey(5)); }), "Couldn't find the object to delete");
  EXPECT_EQ(gThrown([&] { map.mAddRefValue(1); }), "cannot dereference a non-existant item.");
}

TEST(tValueCountMapTest, ValuesThatNeverCompareEqualAreNeverFound) {
  tValueCountMap<tKey, tNeverEqual> map;
  map[tKey(1)].fValue = 3;
  // The pair exists under its key, but a search by value depends on operator== and misses it.
  EXPECT_EQ(map.mCountOfValue(tNeverEqual{3}), 0u);
  EXPECT_EQ(gThrown([&] { map.mAddRefValue(tNeverEqual{3}); }), "cannot dereference a non-existant item.");
}

TEST(tValueCountMapTest, IteratorChecks) {
  tValueCountMap<tKey, int> map;
  auto end = map.end();
  EXPECT_EQ(gThrown([&] { *end; }), "Dereference of uninitialized or invalid iterator");
  EXPECT_EQ(gThrown([&] { end++; }), "Access to uninitialized or invalid iterator");
  tValueCountMap<tKey, int>::iterator blank;
  EXPECT_EQ(gThrown([&] { blank++; }), "Access to uninitialized or invalid iterator");
  map[tKey(3)] = 1;
  map[tKey(300)] = 2;
  // 300 - 256 = 44, and buckets are walked in ascending order.
  EXPECT_EQ(gKeysInOrder(map), (std::vector<uint32_t>{3, 300}));  // bucket 3, then bucket 44
  EXPECT_FALSE(map.begin() != map.begin());
}

}  // namespace
