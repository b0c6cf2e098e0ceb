/*
 * Tests lookup by name in a bag of heap-allocated items, and the global counters that account for
 * bags and items. The accounting test compares the counters with a snapshot taken at its start, so
 * earlier activity does not matter. The leak report has no such baseline.
 */
#include "engine/foundation/tItemBag.h"

#include <gtest/gtest.h>

#include "engine/foundation/tFormatStr.h"
#include "engine/foundation/tFormatTags.h"

namespace {

tTagInfo* gTag(const char* spec) {
  // The tests pass the tag on to a tTagItemBag and do not delete it themselves.
  auto* tag = new tCharTag(spec, tString("v"));
  tag->mParse();
  return tag;
}

TEST(tItemBagTest, FindsTheNewestItemOfAName) {
  tItemBag bag;
  auto* first = new tTagItemBag(gTag("a"));
  auto* second = new tTagItemBag(gTag("a"));
  ASSERT_TRUE(bag.mAdd(first, "a"));
  ASSERT_TRUE(bag.mAdd(second, "a"));
  ASSERT_TRUE(bag.mAdd(new tTagItemBag(gTag("b")), "b"));
  EXPECT_EQ(bag.mFind("a"), second);
  EXPECT_EQ(bag.mFind("A"), nullptr);
  EXPECT_EQ(bag.mFind("c"), nullptr);
  EXPECT_EQ(bag.mFind("b")->mGetKind(), tTagItemBag::kKind);
}

TEST(tItemBagTest, AccountingReturnsToZero) {
  const tItemBagCounters before = gItemBagCounters();
  {
    tFormatStr f;
    f.mAddText("name", "x");
    f.mAddInt("score", 1);
    const tItemBagCounters during = gItemBagCounters();
    // One bag (12) and two items (20 each) with names "name" (5) and "score" (6).
    EXPECT_EQ(during.fBytesInUse - before.fBytesInUse, 12 + 20 + 5 + 20 + 6);
    EXPECT_GE(during.fPeakBytes, during.fBytesInUse);
    // The 16-bit cast keeps the difference right when the counter wraps: from 65535 to 2 is 3.
    EXPECT_EQ(static_cast<uint16_t>(during.fConstructed - before.fConstructed), 3);
  }
  const tItemBagCounters after = gItemBagCounters();
  EXPECT_EQ(after.fBytesInUse, before.fBytesInUse);
  EXPECT_EQ(static_cast<uint16_t>(after.fDestroyed - before.fDestroyed), 3);
  EXPECT_FALSE(gItemBagReportLeaks());
}

TEST(tItemBagTest, LeakIsReportedNotThrown) {
  auto* bag = new tItemBag;
  EXPECT_TRUE(gItemBagReportLeaks());
  // Without this the leak check would stay true for the tests that follow.
  delete bag;
  EXPECT_FALSE(gItemBagReportLeaks());
}

}  // namespace
