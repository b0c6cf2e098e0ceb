// The paging allocator: small handle blocks (one to four 128-byte units, header and source name
// included) carved from 64,000-byte pages of 500 units, on behalf of the memory manager.
//
// The memory manager offers every handle request to it first; a request that needs five units
// or more is declined with 0 and served by the manager's own table. Handles are
// (page number + 1) * 0x10000 + the block's first unit. Pages never move, so a block's address
// holds whether it is locked or not. Within a page, used and free units form alternating runs,
// each tagged with its length at both ends; a freed block merges with the free runs beside it,
// and a page is freed as soon as it is entirely free. A handle that does not start a block is
// refused. Every failure is reported through the memory manager and answered with 0, null or
// false. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class tMemoryPart;

using tMemHandle = int32_t;

class tPagingMechanism {
 public:
  static constexpr int32_t kUnitBytes = 128;
  static constexpr int32_t kUnitsPerPage = 500;
  static constexpr int32_t kMaxBlockUnits = 4;
  static constexpr int32_t kHeaderBytes = 16;  // keeps the data 16-byte aligned
  static constexpr int32_t kPageTableStep = 256;
  static constexpr int32_t kMaxPages = 0x7FFF;  // keeps every handle a positive 32-bit number
  static constexpr tMemHandle kFirstHandle = 0x10000;

  struct tBlockHeader {
    int32_t fWords;
    uint16_t fLine;
    uint16_t fNameLength;  // with its zero
    int16_t fLockCount;
    uint16_t fUnits;  // 0 in a free unit
    uint32_t fUnused;
  };
  static_assert(sizeof(tBlockHeader) == kHeaderBytes);

  struct tPage {
    uint8_t fUnits[kUnitsPerPage * kUnitBytes];
    uint16_t fTags[kUnitsPerPage];
    tPage* fPrevious;
    tPage* fNext;
    int32_t fNumber;
  };

  explicit tPagingMechanism(tMemoryPart& owner) : fOwner(owner) {}
  tPagingMechanism(const tPagingMechanism&) = delete;
  tPagingMechanism& operator=(const tPagingMechanism&) = delete;
  virtual ~tPagingMechanism();

  virtual void* mNewPtr(int32_t size, int32_t line, const char* name);
  virtual void* mResizePtr(void* address, int32_t newSize);
  virtual void* mDuplicatePtr(void* address);
  virtual bool mDeletePtr(void* address);
  virtual tMemHandle mNewHandle(int32_t size, int32_t line, const char* name);
  virtual tMemHandle mNewHandleClear(int32_t size, int32_t line, const char* name);
  virtual tMemHandle mResizeHandle(tMemHandle handle, int32_t newSize);
  virtual tMemHandle mResizeHandleClear(tMemHandle handle, int32_t newSize);
  virtual tMemHandle mDuplicateHandle(tMemHandle handle);
  virtual bool mDeleteHandle(tMemHandle handle);
  virtual void* mLockHandle(tMemHandle handle);
  virtual bool mUnlockHandle(tMemHandle handle);
  virtual bool mRemoveAllLocksOnHandle(tMemHandle handle);
  virtual bool mCheckA(int32_t, int32_t) { return true; }
  virtual bool mCheckB(int32_t, int32_t) { return true; }
  virtual int32_t mConvertA(int32_t a, int32_t) { return a; }
  virtual int32_t mConvertB(int32_t a, int32_t) { return a; }
  virtual bool mCheckBlocks();
  virtual tMemHandle mHandleForPointer(const void* address);
  virtual bool mLookupHandle(tMemHandle handle, tPage*& page, tBlockHeader*& block, int32_t& unit);
  virtual bool mOwnsPointer(const void* address) const;
  virtual void mReportPages();

  bool mAddPage();
  void mClosePage(tPage* page);
  void mReleaseAllPages();
  // The unit where a block of `units` now starts in `page`, or -1.
  int32_t mAllocUnits(tPage* page, int32_t units);
  // Units for a block of `words` data words and the name; 5 when it does not fit.
  static int32_t mUnitsNeeded(int64_t words, const char* name);

  int32_t mGetNumberOfPages() const { return fNumberOfPages; }
  int32_t mGetMaximumNumberOfPages() const { return fMaximumNumberOfPages; }
  tPage* mFirstPage() const { return fFirstPage; }

 private:
  tMemHandle mAllocate(int32_t size, int32_t line, const char* name, int16_t locks);
  // The page and header of a handle that starts a block; `wasFree` when it names a free unit.
  bool mFindBlock(tMemHandle handle, tPage*& page, tBlockHeader*& block, int32_t& unit, bool& wasFree);
  // The block a lock operation acts on; null (reported) when the handle starts no block.
  tBlockHeader* mLockTarget(tMemHandle handle);
  // Takes the first `units` units of the free run starting at `start` into the used runs.
  void mTakeUnits(tPage* page, int32_t start, int32_t units);
  void mFreeUnits(tPage* page, int32_t start, int32_t count);
  void mRewriteTail(tBlockHeader* block, int32_t oldWords, int32_t newWords, int32_t spanUnits);
  static tBlockHeader* mHeaderAt(tPage* page, int32_t unit);
  static void mRunContaining(const tPage* page, int32_t unit, int32_t& start, int32_t& length);
  static void mSetRun(tPage* page, int32_t start, int32_t length);
  static void mClearRun(tPage* page, int32_t start, int32_t length);
  static bool mRunIsFree(tPage* page, int32_t start) { return mHeaderAt(page, start)->fUnits == 0; }

  tMemoryPart& fOwner;
  int32_t fNumberOfPages = 0;
  int32_t fMaximumNumberOfPages = 0;
  tPage** fPages = nullptr;
  tPage* fFirstPage = nullptr;
};
