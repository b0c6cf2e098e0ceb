/*
 * Tests the memory part, which gives out blocks through numbered handles that are locked to get an
 * address, and blocks through plain pointers. The fixture puts in a system heap whose calls can be
 * told to fail, starts the part and keeps its reports, which the tests compare word for word.
 * Handles of 600 bytes are kept in the part's own table and small ones by the paging allocator, so
 * a leftover or a count shows up in a different place for each.
 */
#include "engine/foundation/tMemoryPart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "testsupport/tDebugCapture.h"
#include "platform/tSystemMemory.h"

namespace {

// The system heap, with allocations that can be made to fail.
class tFailingMemory : public tSystemMemory {
 public:
  tFailingMemory() { gSetSystemMemory(this); }
  ~tFailingMemory() override { gSetSystemMemory(nullptr); }
  void* mAllocate(size_t bytes, bool zeroFill) override {
    // Requests below fFailFrom pass and use up no failure, so a test can aim at a large
    // allocation.
    if (fFailures > 0 && bytes >= fFailFrom) {
      --fFailures;
      return nullptr;
    }
    return zeroFill ? std::calloc(1, bytes) : std::malloc(bytes);
  }
  void* mReallocate(void* block, size_t bytes) override {
    if (fFailures > 0 && bytes >= fFailFrom) {
      --fFailures;
      return nullptr;
    }
    return std::realloc(block, bytes);
  }
  void mFree(void* block) override { std::free(block); }
  int64_t mAvailablePhysicalBytes() override { return 1 << 30; }
  std::string mLastErrorText() override { return "Not enough memory."; }

  int32_t fFailures = 0;
  size_t fFailFrom = 0;
};

// A started memory part whose reports are kept; sizes above 512 bytes bypass the paging allocator.
class tMemoryTest : public testing::Test {
 protected:
  static constexpr int32_t kTableSize = 600;

  void SetUp() override {
    fPart.mSetReportHook([this](const char* text) { fReports.push_back(text); });
    fPart.mStart();
  }
  void TearDown() override {
    fPart.mStop();
    // The hook holds this, and fReports is destroyed before fPart, so the hook has to go before
    // the members do.
    fPart.mSetReportHook(nullptr);
  }
  bool mReported(const std::string& text) const {
    for (const std::string& report : fReports)
      if (report == text) return true;
    return false;
  }

  tCaptureDebugDevices fDevices;
  // Declared before fPart, so it is installed before the part is built and stays until the part is
  // gone.
  tFailingMemory fMemory;
  twMemoryPart fPart;
  std::vector<std::string> fReports;
};

TEST_F(tMemoryTest, TableHandlesAndGrowth) {
  std::vector<tMemHandle> handles;
  // A handle is the record's index plus 1, which leaves 0 for failure. The table starts with 1024
  // records, so the 1025th handle makes it grow to 2048.
  for (int i = 0; i < 1025; ++i) handles.push_back(fPart.mNewHandle(kTableSize, i, nullptr));
  EXPECT_EQ(handles[0], 1);
  EXPECT_EQ(handles[1023], 1024);
  EXPECT_EQ(fPart.mGetTotalPossibleBlocks(), 2048);
  EXPECT_EQ(handles[1024], 1025);
  for (tMemHandle h : handles) EXPECT_TRUE(fPart.mDeleteHandle(h));
  EXPECT_EQ(fPart.mGetNumberBlocksUsed(), 0);
}

TEST_F(tMemoryTest, SearchWrapsWhenHalfTheTableIsFree) {
  std::vector<tMemHandle> handles;
  for (int i = 0; i < 1024; ++i) handles.push_back(fPart.mNewHandle(kTableSize, 0, nullptr));
  for (int i = 0; i < 1000; ++i) fPart.mDeleteHandle(handles[size_t(i)]);
  // The search goes back to the start and takes the first freed record instead of growing the
  // table.
  EXPECT_EQ(fPart.mNewHandle(kTableSize, 0, nullptr), 1);
  EXPECT_EQ(fPart.mGetTotalPossibleBlocks(), 1024);
}

TEST_F(tMemoryTest, TableStopsAt65535Records) {
  for (int i = 0; i < twMemoryPart::kMaxRecords; ++i) ASSERT_EQ(fPart.mNewHandle(kTableSize, 0, nullptr), i + 1);
  EXPECT_EQ(fPart.mGetTotalPossibleBlocks(), 65535);
  // At the limit the request fails with handle 0 and a report; nothing is thrown.
  EXPECT_EQ(fPart.mNewHandle(kTableSize, 0, nullptr), 0);
  EXPECT_TRUE(mReported("Could not add more memory blocks!"));
  fPart.mSetReportHook(nullptr);  // mStop reports every leftover
}

TEST_F(tMemoryTest, SizesAndData) {
  const tMemHandle empty = fPart.mNewHandle(0, 0, nullptr);
  ASSERT_GT(empty, 0);
  const tMemHandle five = fPart.mNewHandleClear(600, 3, "five.cpp");
  // Sizes are kept in 4-byte longs, rounded up: 5 bytes take 2 longs, so the 8 bytes copied below
  // fit.
  ASSERT_EQ(fPart.mResizeHandle(five, 5), five);
  EXPECT_EQ(fPart.mRecord(five)->fSizeInLongs, 2);
  uint8_t* data = static_cast<uint8_t*>(fPart.mLockHandle(five));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
  std::memcpy(data, "abcdefgh", 8);
  fPart.mUnlockHandle(five);
  // The handle keeps its number when the block grows, and the added bytes are expected to be zero,
  // as the block was made by mNewHandleClear.
  ASSERT_EQ(fPart.mResizeHandle(five, 2000), five);
  data = static_cast<uint8_t*>(fPart.mLockHandle(five));
  EXPECT_EQ(std::memcmp(data, "abcdefgh", 8), 0);
  for (int i = 8; i < 2000; ++i) ASSERT_EQ(data[i], 0) << i;
  EXPECT_STREQ(fPart.mRecord(five)->fFileName, "five.cpp");
  fPart.mUnlockHandle(five);
  const tMemHandle copy = fPart.mDuplicateHandle(five);
  data = static_cast<uint8_t*>(fPart.mLockHandle(copy));
  EXPECT_EQ(std::memcmp(data, "abcdefgh", 8), 0);
  fPart.mUnlockHandle(copy);
  EXPECT_EQ(fPart.mNewHandle(-1, 0, nullptr), 0);
  EXPECT_TRUE(mReported("You are trying to allocate a block of -1 size!"));
}

TEST_F(tMemoryTest, Locks) {
  const tMemHandle h = fPart.mNewHandle(kTableSize, 0, nullptr);
  // Locks nest: each one returns the same address and needs its own unlock. After the last unlock
  // the record holds no address, so a pointer from mLockHandle must not be used past it.
  void* first = fPart.mLockHandle(h);
  EXPECT_EQ(fPart.mLockHandle(h), first);
  EXPECT_EQ(fPart.mLockHandle(h), first);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(fPart.mUnlockHandle(h));
  EXPECT_FALSE(fPart.mUnlockHandle(h));
  EXPECT_EQ(fPart.mRecord(h)->fDataPtr, nullptr);
  // This is handle 4564, beyond the 1024 records of the table.
  EXPECT_EQ(fPart.mLockHandle(70000 - 0x10000 + 100), nullptr);
  EXPECT_TRUE(mReported("You are trying to lock a Handle that is out of range!"));
}

TEST_F(tMemoryTest, DeleteLockedHandleTwice) {
  const tMemHandle h = fPart.mNewHandle(kTableSize, 0, nullptr);
  fPart.mLockHandle(h);
  fPart.mLockHandle(h);
  // Deleting takes off the two open locks one by one, with a report for each, and then succeeds.
  EXPECT_TRUE(fPart.mDeleteHandle(h));
  int removals = 0;
  for (const std::string& r : fReports)
    removals += r == "You are attempting to Delete A Locked Handle -- I'm removing 1 Lock!";
  EXPECT_EQ(removals, 2);
  // A second delete is reported but still returns true, whereas the handle outside the table below
  // returns false.
  EXPECT_TRUE(fPart.mDeleteHandle(h));
  EXPECT_TRUE(mReported("You are trying to delete a Handle that was already deleted!"));
  EXPECT_FALSE(fPart.mDeleteHandle(70000 - 0x10000 + 100));
}

TEST_F(tMemoryTest, ResizingALockedHandleFailsAndGivesUpTheReserve) {
  const tMemHandle h = fPart.mNewHandle(kTableSize, 0, nullptr);
  fPart.mLockHandle(h);
  EXPECT_TRUE(fPart.mHoldsReserve());
  // The refused resize is handled like a lack of memory, so the reserve is given up although the
  // heap has room. The block keeps its 600 bytes, which are 150 longs.
  EXPECT_EQ(fPart.mResizeHandle(h, 4000), 0);
  EXPECT_FALSE(fPart.mHoldsReserve());
  EXPECT_TRUE(mReported("Trying to ReAllocate a Locked Handle!"));
  EXPECT_TRUE(mReported("Could not Reallocate to 4000 bytes!"));
  EXPECT_EQ(fPart.mRecord(h)->fSizeInLongs, kTableSize / 4);
}

TEST_F(tMemoryTest, PointerBlocks) {
  uint8_t* p = static_cast<uint8_t*>(fPart.mNewPtr(0, 0, nullptr));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  // Bytes added after a block of size 0 are zero too.
  p = static_cast<uint8_t*>(fPart.mResizePtr(p, 64));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0);
  std::memset(p, 0xAB, 64);
  // Shrinking and growing again must not bring old bytes back: byte 31 keeps 0xAB, while byte 32
  // reads zero.
  p = static_cast<uint8_t*>(fPart.mResizePtr(p, 32));
  p = static_cast<uint8_t*>(fPart.mResizePtr(p, 48));
  EXPECT_EQ(p[31], 0xAB);
  EXPECT_EQ(p[32], 0);
  uint8_t* copy = static_cast<uint8_t*>(fPart.mDuplicatePtr(p));
  EXPECT_EQ(std::memcmp(copy, p, 48), 0);
  // Unlike realloc, resizing a null pointer allocates nothing.
  EXPECT_EQ(fPart.mResizePtr(nullptr, 10), nullptr);
  EXPECT_EQ(fPart.mDuplicatePtr(nullptr), nullptr);
  EXPECT_TRUE(fPart.mDeletePtr(nullptr));
  EXPECT_TRUE(fPart.mDeletePtr(copy));
  EXPECT_TRUE(fPart.mDeletePtr(p));
}

TEST_F(tMemoryTest, RunningOutOfMemory) {
  // The first failure gives the reserve back and is tried again.
  fMemory.fFailFrom = 1000;
  fMemory.fFailures = 1;
  void* survived = fPart.mNewPtr(5000, 0, nullptr);
  EXPECT_NE(survived, nullptr);
  fPart.mDeletePtr(survived);
  EXPECT_FALSE(fPart.mHoldsReserve());
  EXPECT_TRUE(mReported("Running Out Of Memory!"));
  // With no reserve left, a failure is fatal, for pointers and handles alike.
  fMemory.fFailures = 1;
  EXPECT_THROW(fPart.mNewPtr(5000, 0, nullptr), tJ8EngineErr);
  fMemory.fFailures = 2;
  EXPECT_THROW(fPart.mNewHandle(5000, 0, nullptr), tJ8EngineErr);
  EXPECT_TRUE(mReported("Could not allocate 5000 bytes!"));
  // 600 bytes lie below fFailFrom, so this succeeds even if an armed failure is left over.
  const tMemHandle h = fPart.mNewHandle(kTableSize, 0, nullptr);
  fMemory.fFailures = 2;
  try {
    fPart.mResizeHandle(h, 5000);
    FAIL();
  } catch (const tJ8EngineErr& error) {
    EXPECT_STREQ(error.what(), "Could not Reallocate to 5000 bytes!");
  }
  EXPECT_EQ(fPart.mRecord(h)->fSizeInLongs, kTableSize / 4);
}

TEST_F(tMemoryTest, StopReleasesLeftovers) {
  fPart.mNewHandle(kTableSize, 12, "left.cpp");
  const tMemHandle locked = fPart.mNewHandle(kTableSize, 13, nullptr);
  fPart.mLockHandle(locked);
  // This one goes to the paging allocator, so the leftover count below is 2 and not 3; its own
  // report comes from the closing page.
  fPart.mNewHandle(16, 14, "paged.cpp");
  fPart.mStop();
  EXPECT_EQ(fPart.mGetNumberBlocksUsed(), 0);
  EXPECT_EQ(fPart.mPaging().mGetNumberOfPages(), 0);
  EXPECT_TRUE(mReported("You seem to have 2 memory blocks which were not properly deallocated!"));
  EXPECT_TRUE(mReported("Attempting to Free a block of memory of size 600. left.cpp 12"));
  EXPECT_TRUE(mReported("Attempting to Free a block of memory of size 600. 13"));
  EXPECT_TRUE(
      mReported("While freeing a block of memory of size 600, we encountered 1 outstanding locks. Allocated: 13."));
  EXPECT_TRUE(mReported(
      "Closing page 0, found memory(if tString=) of size 16 created in paged.cpp at line 14 with 0 open locks!"));
  // TearDown calls mStop again, so the part is started once more for it.
  fPart.mStart();
}

TEST_F(tMemoryTest, BlockReport) {
  fPart.mNewHandle(kTableSize, 7, "a.cpp");
  fPart.mNewHandle(kTableSize, 7, "a.cpp");
  // 20 bytes are paged, so the table's half of the report counts 2 blocks and its total is 1200
  // bytes requested. The two equal allocations above share one line with the count 2.
  fPart.mNewHandle(20, 9, "b.cpp");
  fPart.mReportBlocks();
  EXPECT_EQ(fDevices.fDebugger,
            "NumberBlocksUsed=2,fTotalPossibleBlocks=1024,fNextAvailableBlock=2\n"
            "num\t2\tRequestedSize=\t600\tfFileName=\t(null)\tfLineNum=\t7\n"
            "Paging: fNumberOfPages=1,fMaximumNumberOfPages=256\n"
            "num\t1\tRequestedSize=\t20\tfFileName=\tb.cpp\tfLineNum=\t9\n"
            "totalNumberOfBlocksUsed\t1\totalBlocks=\t500\tcoverage=0.000008\n"
            "totalAmountRequested=1200,actualAmountUsed=1244\n");
  // The three blocks are still allocated here; with the hook gone, what TearDown's mStop says
  // about them is not kept.
  fPart.mSetReportHook(nullptr);
}

}  // namespace
