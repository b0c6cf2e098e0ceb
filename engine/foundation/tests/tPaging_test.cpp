/*
 * Checks the page allocator, both directly and through the memory part that sits in front of it.
 * Blocks of up to four units of 128 bytes live in pages and get handles from 0x10000 up, while
 * larger ones go to the part's table with small handles. The fixture starts the part, collects its
 * reports in a list the tests search, and can walk the pages to compare the run tags with the
 * block headers. The fixed cases each pin down a few rules; the seeded random run then holds the
 * blocks against a model of their contents.
 */
#include "engine/foundation/tPaging.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/tMemoryPart.h"
#include "testsupport/tDebugCapture.h"

namespace {

class tPagingTest : public testing::Test {
 protected:
  void SetUp() override {
    fPart.mSetReportHook([this](const char* text) { fReports.push_back(text); });
    fPart.mStart();
  }
  void TearDown() override {
    fPart.mStop();
    // The hook goes after mStop, so reports made while stopping still arrive. It must be gone
    // before the fixture dies: fReports is declared after fPart and is destroyed first, so a later
    // report would write to a dead vector.
    fPart.mSetReportHook(nullptr);
  }
  bool mReported(const std::string& text) const {
    for (const std::string& report : fReports)
      if (report == text) return true;
    return false;
  }
  // Runs alternate between used and free, carry their length at both ends and nowhere else, and
  // used runs are tiled by blocks.
  void mCheckTags() {
    using tPage = tPagingMechanism::tPage;
    // A failed ASSERT leaves only this method; the calling test records the failure and runs on.
    for (tPage* page = fPaging.mFirstPage(); page != nullptr; page = page->fNext) {
      int32_t at = 0;
      bool lastFree = false;
      bool first = true;
      while (at < 500) {
        const int32_t length = page->fTags[at];
        ASSERT_GT(length, 0) << "page " << page->fNumber << " unit " << at;
        ASSERT_LE(at + length, 500);
        ASSERT_EQ(page->fTags[at + length - 1], length);
        // A run of three units has the tags 3, 0, 3. In a run of one unit a single tag serves as
        // both ends, and this loop has nothing to check.
        for (int32_t i = at + 1; i < at + length - 1; ++i) ASSERT_EQ(page->fTags[i], 0);
        // The header in a run's first unit tells its kind: fUnits is 0 in a free run and the
        // block's own unit count in a used one.
        const auto* header = reinterpret_cast<const tPagingMechanism::tBlockHeader*>(page->fUnits + at * 128);
        const bool isFree = header->fUnits == 0;
        if (!first) {
          ASSERT_NE(isFree, lastFree) << "runs do not alternate at " << at;
        }
        if (!isFree) {
          // Used blocks that touch share one run: blocks of 3 and 1 units make a run of 4, walked
          // as 0, 3, 4. Overshooting the end would mean a header claims too many units.
          int32_t block = at;
          while (block < at + length) {
            const auto* h = reinterpret_cast<const tPagingMechanism::tBlockHeader*>(page->fUnits + block * 128);
            ASSERT_GT(h->fUnits, 0);
            block += h->fUnits;
          }
          ASSERT_EQ(block, at + length);
        } else {
          // Free units must be zero throughout, so a freed block may leave neither its header nor
          // its data behind.
          for (int32_t i = at * 128; i < (at + length) * 128; ++i) ASSERT_EQ(page->fUnits[i], 0);
        }
        lastFree = isFree;
        first = false;
        at += length;
      }
    }
  }

  tCaptureDebugDevices fDevices;
  twMemoryPart fPart;
  // Refers into fPart, so it has to stay declared below it.
  tPagingMechanism& fPaging = fPart.mPaging();
  std::vector<std::string> fReports;
};

TEST(tPagingUnits, UnitsNeeded) {
  // The first argument counts words of four bytes. Data bytes, name length, 1 and 16 are added up
  // and rounded up to units of 128: 133 gives 2, and 500 + 12 + 1 + 16 = 529 gives 5.
  EXPECT_EQ(tPagingMechanism::mUnitsNeeded(29, nullptr), 2);          // 116 bytes: 116 + 1 + 16
  EXPECT_EQ(tPagingMechanism::mUnitsNeeded(27, nullptr), 1);          // 108 + 1 + 16 = 125
  EXPECT_EQ(tPagingMechanism::mUnitsNeeded(125, "twelve_chars"), 5);  // 500 bytes: declined
  EXPECT_EQ(tPagingMechanism::mUnitsNeeded(123, nullptr), 4);         // 492 + 1 + 16 = 509
}

TEST_F(tPagingTest, FirstHandlesAndFreeingThePage) {
  const tMemHandle first = fPart.mNewHandle(16, 1, nullptr);
  const tMemHandle second = fPart.mNewHandle(16, 2, nullptr);
  EXPECT_EQ(first, 0x10000);
  EXPECT_EQ(second, 0x10001);
  EXPECT_EQ(fPart.mGetNumberBlocksUsed(), 0);  // the table is not touched
  // 600 bytes are more than the 512 that four units hold, so this block lands in the table.
  EXPECT_EQ(fPart.mNewHandle(600, 0, nullptr), 1);
  EXPECT_TRUE(fPart.mDeleteHandle(1));
  EXPECT_TRUE(fPart.mDeleteHandle(second));
  EXPECT_EQ(fPaging.mGetNumberOfPages(), 1);
  EXPECT_TRUE(fPart.mDeleteHandle(first));
  EXPECT_EQ(fPaging.mGetNumberOfPages(), 0);
  EXPECT_EQ(fPaging.mGetMaximumNumberOfPages(), 0);
  EXPECT_EQ(fPaging.mFirstPage(), nullptr);
}

TEST_F(tPagingTest, DeleteTwiceAndHandlesThatDoNotStartABlock) {
  const tMemHandle big = fPart.mNewHandle(300, 0, nullptr);  // three units
  const tMemHandle small = fPart.mNewHandle(4, 0, nullptr);
  ASSERT_EQ(small, big + 3);
  uint8_t* data = static_cast<uint8_t*>(fPart.mLockHandle(big));
  // With 0x11 in the data, a header read at big + 1 would show a unit count other than zero, so
  // that field alone cannot tell the lookup where a block starts.
  std::memset(data, 0x11, 300);
  // Units inside a block hold data, never a header.
  EXPECT_FALSE(fPart.mDeleteHandle(big + 1));
  EXPECT_EQ(fPart.mResizeHandle(big + 2, 8), 0);
  EXPECT_EQ(fPart.mLockHandle(big + 1), nullptr);
  EXPECT_EQ(data[200], 0x11);
  fPart.mLockHandle(small);
  EXPECT_TRUE(fPart.mDeleteHandle(small));
  EXPECT_TRUE(mReported("You are attempting to Delete A Locked Handle -- I'm removing 1 Lock!"));
  // The second delete is reported but still answers true. 65539 is 0x10003, the handle of unit 3.
  EXPECT_TRUE(fPart.mDeleteHandle(small));
  EXPECT_TRUE(mReported("You are deleting a Handle for the 2nd time: 65539"));
  // Units run from 0 to 499, so this handle points just past the page.
  EXPECT_FALSE(fPart.mDeleteHandle(0x10000 + 500));
  EXPECT_FALSE(fPart.mDeleteHandle(0x50000));
  mCheckTags();
}

TEST_F(tPagingTest, GrowInPlaceOrMove) {
  const tMemHandle a = fPart.mNewHandle(40, 0, "a");
  ASSERT_EQ(a, 0x10000);
  std::memcpy(fPart.mLockHandle(a), "grow", 4);
  fPart.mUnlockHandle(a);
  // With the one-letter name, 40 + 1 + 1 + 16 = 58 bytes fit one unit, and 300 + 18 = 318 need
  // three.
  EXPECT_EQ(fPart.mResizeHandle(a, 300), a);  // the next three units are free
  // This lock is not released, which is why the later resize reports removing one.
  EXPECT_EQ(std::memcmp(fPart.mLockHandle(a), "grow", 4), 0);
  const tMemHandle b = fPart.mNewHandle(40, 0, nullptr);
  EXPECT_EQ(b, a + 3);
  mCheckTags();
  // Now the unit after `a` is used: growing moves it.
  const tMemHandle moved = fPart.mResizeHandle(a, 400);
  // 400 + 18 = 418 bytes need a fourth unit, but b starts there.
  EXPECT_NE(moved, a);
  EXPECT_TRUE(mReported("You are attempting to Resize A Locked Handle -- I'm removing 1 Lock!"));
  uint8_t* data = static_cast<uint8_t*>(fPart.mLockHandle(moved));
  EXPECT_EQ(std::memcmp(data, "grow", 4), 0);
  for (int i = 4; i < 400; ++i) ASSERT_EQ(data[i], 0) << i;
  // Beyond four units the block goes to the table.
  const tMemHandle table = fPart.mResizeHandle(moved, 1000);
  EXPECT_EQ(table, 1);
  EXPECT_EQ(std::memcmp(fPart.mLockHandle(table), "grow", 4), 0);
  fPart.mUnlockHandle(table);
  // Same unit count: same handle, data kept.
  const tMemHandle c = fPart.mNewHandle(20, 0, nullptr);
  std::memcpy(fPart.mLockHandle(c), "same", 4);
  EXPECT_EQ(fPart.mResizeHandle(c, 40), c);
  EXPECT_EQ(std::memcmp(fPart.mLockHandle(c), "same", 4), 0);
  mCheckTags();
}

TEST_F(tPagingTest, PointerForms) {
  uint8_t* p = static_cast<uint8_t*>(fPaging.mNewPtr(8, 0, nullptr));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  EXPECT_TRUE(fPaging.mOwnsPointer(p));
  EXPECT_EQ(fPaging.mHandleForPointer(p), 0x10000);
  const uint8_t* tags = reinterpret_cast<const uint8_t*>(fPaging.mFirstPage()->fTags);
  EXPECT_EQ(fPaging.mHandleForPointer(tags), 0);
  EXPECT_TRUE(mReported("Invalid pointer!"));
  std::memcpy(p, "ptr", 4);
  uint8_t* q = static_cast<uint8_t*>(fPaging.mDuplicatePtr(p));
  EXPECT_STREQ(reinterpret_cast<char*>(q), "ptr");
  // Growing may move the block, so p has to take the returned pointer.
  p = static_cast<uint8_t*>(fPaging.mResizePtr(p, 200));
  EXPECT_STREQ(reinterpret_cast<char*>(p), "ptr");
  EXPECT_TRUE(fPaging.mDeletePtr(p));
  EXPECT_TRUE(fPaging.mDeletePtr(q));
  EXPECT_EQ(fPaging.mGetNumberOfPages(), 0);
}

// Random allocate, free and resize against a model of each block's contents.
TEST_F(tPagingTest, RandomRunKeepsContentsAndTags) {
  const uint32_t seed = 20240304;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::map<tMemHandle, std::string> model;
  // The model holds a block's whole data, its size rounded up to whole words; new padding is zero.
  const auto rounded = [](size_t size) { return (size + 3) / 4 * 4; };
  const auto fill = [&](tMemHandle handle, size_t size) {
    std::string bytes(rounded(size), '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(random() & 0xFF);
    if (size > 0) std::memcpy(fPart.mLockHandle(handle), bytes.data(), bytes.size());
    if (size > 0) fPart.mUnlockHandle(handle);
    model[handle] = bytes;
  };
  for (int step = 0; step < 6000; ++step) {
    const uint32_t action = random() % 10;
    if (action < 5 || model.empty()) {
      // Sizes from 0 to 699 fall on both sides of the four-unit limit, so resizes also carry
      // blocks between the pages and the table.
      const size_t size = random() % 700;
      const tMemHandle h = fPart.mNewHandle(int32_t(size), step, (random() & 1) ? "model.cpp" : nullptr);
      ASSERT_GT(h, 0);
      ASSERT_EQ(model.count(h), 0u);
      fill(h, size);
    } else {
      auto it = model.begin();
      std::advance(it, random() % model.size());
      const tMemHandle h = it->first;
      if (action < 8) {
        ASSERT_TRUE(fPart.mDeleteHandle(h));
        model.erase(it);
      } else {
        std::string bytes = it->second;
        const size_t size = random() % 700;
        const tMemHandle resized = fPart.mResizeHandle(h, int32_t(size));
        SCOPED_TRACE("handle " + std::to_string(h) + " -> " + std::to_string(resized) + " size " +
                     std::to_string(bytes.size()) + " -> " + std::to_string(size));
        ASSERT_GT(resized, 0);
        // A moved block has a new handle, so the old key must go; if the block stayed, the same
        // key is added again below.
        model.erase(h);
        // Growing from 10 to 21 bytes keeps 12 and expects zeros from 12 to 23. Shrinking from 10
        // to 5 keeps 8, so old data may remain in the padding, and the model keeps it too.
        const size_t kept = std::min(rounded(size), bytes.size());
        const uint8_t* data = static_cast<const uint8_t*>(fPart.mLockHandle(resized));
        ASSERT_EQ(std::memcmp(data, bytes.data(), kept), 0) << "step " << step;
        for (size_t i = kept; i < rounded(size); ++i) ASSERT_EQ(data[i], 0) << "step " << step << " byte " << i;
        fPart.mUnlockHandle(resized);
        bytes.resize(rounded(size), '\0');
        model[resized] = bytes;
      }
    }
    if (step % 250 == 0) mCheckTags();
  }
  for (const auto& [handle, bytes] : model) {
    const void* data = fPart.mLockHandle(handle);
    ASSERT_EQ(std::memcmp(data, bytes.data(), bytes.size()), 0);
    fPart.mUnlockHandle(handle);
  }
  mCheckTags();
  for (const auto& entry : model) ASSERT_TRUE(fPart.mDeleteHandle(entry.first));
  EXPECT_EQ(fPaging.mGetNumberOfPages(), 0);
  EXPECT_EQ(fPart.mGetNumberBlocksUsed(), 0);
}

}  // namespace
