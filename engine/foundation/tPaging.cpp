/*
 * Carves small handle blocks out of fixed pages that are split into units. Each page is a chain of
 * runs, alternately used and free, whose length stands in the tags of their first and last unit; a
 * used run may hold several adjoining blocks. Allocation walks the pages for the first free run
 * that fits, and deletion merges the freed units with free neighbours and closes a page that has
 * become empty. Free units are kept zeroed, which both the walks and the zero-filled allocation
 * rely on. Pages and page table come from the owner's pointer blocks.
 */
#include "engine/foundation/tPaging.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/tMemoryPart.h"
#include "platform/tDebugDevices.h"

namespace {

constexpr int32_t kUnits = tPagingMechanism::kUnitsPerPage;
const char* const kSource = "tpaging";

void gWriteDebugger(const char* format, ...) __attribute__((format(printf, 1, 2)));
void gWriteDebugger(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  gDebugDevices().mWriteDebugger(text);
}

uint8_t* gDataOf(tPagingMechanism::tBlockHeader* block) { return reinterpret_cast<uint8_t*>(block) + sizeof(*block); }
// The name's place follows from fWords, so changing fWords changes where the name is looked for.
// mRewriteTail saves the name before it does so.
char* gNameOf(tPagingMechanism::tBlockHeader* block) {
  return reinterpret_cast<char*>(gDataOf(block) + 4 * size_t(block->fWords));
}

}  // namespace

tPagingMechanism::~tPagingMechanism() { mReleaseAllPages(); }

// Only computes an address. Whether a block really starts at that unit is for the caller to know,
// as mFindBlock establishes.
tPagingMechanism::tBlockHeader* tPagingMechanism::mHeaderAt(tPage* page, int32_t unit) {
  return reinterpret_cast<tBlockHeader*>(page->fUnits + size_t(unit) * kUnitBytes);
}

// Only the two end tags are written; those in between stay 0, which mFreeUnits uses to tell a
// run's end from its middle. A run of length 1 has one tag serving as both.
void tPagingMechanism::mSetRun(tPage* page, int32_t start, int32_t length) {
  page->fTags[start] = uint16_t(length);
  page->fTags[start + length - 1] = uint16_t(length);
}

// Must be given the exact old bounds before a run is split or merged, or a stale tag would remain
// inside the new run.
void tPagingMechanism::mClearRun(tPage* page, int32_t start, int32_t length) {
  page->fTags[start] = 0;
  page->fTags[start + length - 1] = 0;
}

// Walks run by run from unit 0. With a run of 4 followed by one of 6, unit 7 gives start 4 and
// length 6. A zero tag stops the walk and leaves length 0, which callers can test for.
void tPagingMechanism::mRunContaining(const tPage* page, int32_t unit, int32_t& start, int32_t& length) {
  start = 0;
  length = page->fTags[0];
  while (length > 0 && start + length <= unit) {
    start += length;
    length = page->fTags[start];
  }
}

int32_t tPagingMechanism::mUnitsNeeded(int64_t words, const char* name) {
  int64_t bytes = (name != nullptr ? int64_t(std::strlen(name)) + 1 : 1) + 4 * words + kHeaderBytes;
  int32_t units = 1;
  // Counts units by rounding header, data and name up together. The count stops at one more than
  // the largest block, enough for mAllocate to refuse the request without looping through a huge
  // size.
  while (bytes > kUnitBytes && units < kMaxBlockUnits + 1) {
    ++units;
    bytes -= kUnitBytes;
  }
  return units;
}

// ---- pages

bool tPagingMechanism::mAddPage() {
  // The page table is made with the first page and dropped with the last one, so this branch also
  // runs again after all pages have been closed.
  if (fPages == nullptr && fMaximumNumberOfPages == 0) {
    const int32_t bytes = int32_t(sizeof(tPage*)) * kPageTableStep;
    fPages = static_cast<tPage**>(fOwner.mNewPtr(bytes, 0, nullptr));
    if (fPages == nullptr) {
      fOwner.mReport("trouble allocating initial Page Block of Size %ld", long(bytes));
      return false;
    }
    fMaximumNumberOfPages = kPageTableStep;
    for (int32_t i = 0; i < fMaximumNumberOfPages; ++i) fPages[i] = nullptr;
    fFirstPage = nullptr;
  } else if (fNumberOfPages == fMaximumNumberOfPages) {
    if (fMaximumNumberOfPages + kPageTableStep > kMaxPages) {
      fOwner.mReport("trouble reallocating initial Page Block of Size %ld",
                     long(sizeof(tPage*)) * (fMaximumNumberOfPages + kPageTableStep));
      return false;
    }
    const int32_t capacity = fMaximumNumberOfPages + kPageTableStep;
    tPage** grown = static_cast<tPage**>(fOwner.mResizePtr(fPages, int32_t(sizeof(tPage*)) * capacity));
    if (grown == nullptr) {
      fOwner.mReport("trouble reallocating initial Page Block of Size %ld", long(sizeof(tPage*)) * capacity);
      return false;
    }
    // Growing may move the table of page pointers but not the pages, so block addresses inside
    // them remain valid.
    fPages = grown;
    for (int32_t i = fMaximumNumberOfPages; i < capacity; ++i) fPages[i] = nullptr;
    fMaximumNumberOfPages = capacity;
  }
  if (fPages == nullptr) {
    fOwner.mReport("BIG TROUBLE: fPages was Null %s %ld", kSource, long(__LINE__));
    return false;
  }
  // The page count is a good first guess for a free slot, but closing a page can leave a hole
  // lower down. With pages 0, 1 and 2 and page 0 closed, the count is 2, slot 2 is taken, and the
  // scan finds 0.
  int32_t slot = fNumberOfPages;
  if (fPages[slot] != nullptr) {
    slot = -1;
    for (int32_t i = 0; i < fNumberOfPages; ++i) {
      if (fPages[i] == nullptr) {
        slot = i;
        break;
      }
    }
    if (slot < 0) {
      fOwner.mReport("We were expecting a NULL page and we did not find one!");
      return false;
    }
  }
  // The owner's pointer blocks are zero-filled, so every unit header reads as no block and every
  // tag as 0 before the single free run is set.
  tPage* page = static_cast<tPage*>(fOwner.mNewPtr(int32_t(sizeof(tPage)), 0, nullptr));
  if (page == nullptr) {
    fOwner.mReport("trouble allocating Page %ld", long(slot));
    return false;
  }
  mSetRun(page, 0, kUnits);
  page->fNumber = slot;
  page->fPrevious = nullptr;
  // New pages go to the front of the list, so allocation tries the newest first and mAllocate can
  // pick the page up as fFirstPage.
  page->fNext = fFirstPage;
  if (fFirstPage != nullptr) fFirstPage->fPrevious = page;
  fFirstPage = page;
  fPages[slot] = page;
  ++fNumberOfPages;
  return true;
}

// Reports each block still on the page, unlinks the page and frees it. mDeleteHandle calls it for
// an empty page, mReleaseAllPages for pages that may still hold blocks.
void tPagingMechanism::mClosePage(tPage* page) {
  for (int32_t unit = 0; unit < kUnits;) {
    tBlockHeader* block = mHeaderAt(page, unit);
    if (block->fUnits == 0) {
      // No block starts here, so the whole free run is skipped by its tag. Stepping by 1 on a zero
      // tag keeps the loop moving.
      unit += page->fTags[unit] > 0 ? page->fTags[unit] : 1;
      continue;
    }
    char text[100];
    // The preview takes every second byte, which shows the low bytes of two-byte text. A block of
    // 3 words has 12 data bytes, and at most offsets 0, 2 and 4 are read, so it stays within the
    // data.
    const int32_t limit = std::min<int32_t>(99, block->fWords);
    int32_t length = 0;
    for (; length < limit; ++length) {
      const char c = char(gDataOf(block)[2 * length]);
      if (c == '\0') break;
      text[length] = c;
    }
    text[length] = '\0';
    fOwner.mReport(
        "Closing page %ld, found memory(if tString=%s) of size %ld created in %s at line %ld with %ld open locks!",
        long(page->fNumber), text, long(4 * block->fWords), gNameOf(block), long(block->fLine),
        long(block->fLockCount));
    unit += block->fUnits;
  }
  if (page->fPrevious != nullptr) page->fPrevious->fNext = page->fNext;
  if (page->fNext != nullptr) page->fNext->fPrevious = page->fPrevious;
  if (fFirstPage == page) fFirstPage = page->fNext;
  // Copied out because the page is gone after the next line.
  const int32_t number = page->fNumber;
  fOwner.mDeletePtr(page);
  if (fPages == nullptr)
    fOwner.mReport("BIG TROUBLE: fPages was Null %s %ld", kSource, long(__LINE__));
  else
    fPages[number] = nullptr;
  // With the last page the table goes too, and the capacity returns to 0 so that mAddPage starts
  // afresh.
  if (--fNumberOfPages == 0) {
    fOwner.mDeletePtr(fPages);
    fPages = nullptr;
    fMaximumNumberOfPages = 0;
  }
}

// Ends because mClosePage moves fFirstPage on to the next page.
void tPagingMechanism::mReleaseAllPages() {
  while (fFirstPage != nullptr) mClosePage(fFirstPage);
}

// ---- runs

int32_t tPagingMechanism::mAllocUnits(tPage* page, int32_t units) {
  // Starts at the first free run. If the page begins with a used run, its length is the index of
  // the free run behind it, or kUnits when the page is full.
  int32_t i = mRunIsFree(page, 0) ? 0 : page->fTags[0];
  while (i < kUnits) {
    const int32_t free = page->fTags[i];
    if (free <= 0) return -1;  // damaged tags: treat the page as full
    if (free >= units) break;
    const int32_t used = i + free;
    if (used >= kUnits) return -1;
    // Runs alternate, so the one after a free run is used, and its length leads to the next free
    // run.
    i = used + page->fTags[used];
  }
  if (i >= kUnits) return -1;
  mTakeUnits(page, i, units);
  return i;
}

// Takes units from the front of the free run at i and joins them to the used neighbours. With used
// 0-3, free 4-9 and used 10-11, taking 2 gives used 0-5 and free 6-9, while taking all 6 gives a
// single used run 0-11.
void tPagingMechanism::mTakeUnits(tPage* page, int32_t i, int32_t units) {
  const int32_t free = page->fTags[i];
  mClearRun(page, i, free);
  int32_t usedStart = i;
  int32_t usedEnd = i + units;
  // The unit before a free run is the last of a used run, so its tag tells how far back that run
  // reaches.
  if (i > 0) {
    const int32_t before = page->fTags[i - 1];
    usedStart = i - before;
    mClearRun(page, usedStart, before);
  }
  if (units < free) {
    // The remainder keeps a free run between this block and the next used run; only when nothing
    // is left do the two used runs join.
    mSetRun(page, i + units, free - units);
  } else if (i + free < kUnits) {
    const int32_t after = page->fTags[i + free];
    mClearRun(page, i + free, after);
    usedEnd = i + free + after;
  }
  mSetRun(page, usedStart, usedEnd - usedStart);
}

// Cuts units out of a used run, which may leave used parts on either side, and merges them with
// free neighbours. Freeing 4-6 of a used run 0-9 leaves used 0-3 and 7-9 with free 4-6 between
// them. It serves whole blocks as well as the tail that a shrinking block gives up.
void tPagingMechanism::mFreeUnits(tPage* page, int32_t start, int32_t count) {
  // The used run holding the units: from the tags at the block's ends when they say, else walked.
  int32_t runStart = -1;
  int32_t runLength = 0;
  const uint16_t first = page->fTags[start];
  const uint16_t last = page->fTags[start + count - 1];
  // With more than one unit, a tag at the first can only be the run's start and a tag at the last
  // only its end, because the units adjoin within the run.
  if (count > 1 && first != 0) {
    runStart = start;
    runLength = first;
  } else if (count > 1 && last != 0) {
    runStart = start + count - last;
    runLength = last;
  } else if (count == 1 && first == 1) {
    runStart = start;
    runLength = 1;
  } else if (count == 1 && first > 1) {
    // A single unit with a longer length could be either end of the run. It is the last unit if
    // the page ends or a free run begins right after it; with length 5 at unit 9 the run then
    // starts at 5.
    const bool endsRun = start == kUnits - 1 || mRunIsFree(page, start + 1);
    runStart = endsRun ? start - first + 1 : start;
    runLength = first;
  } else {
    // No tag at either end means the units lie inside the run, so it has to be found by walking.
    mRunContaining(page, start, runStart, runLength);
  }
  const int32_t runEnd = runStart + runLength;
  mClearRun(page, runStart, runLength);
  int32_t freeStart = start;
  int32_t freeEnd = start + count;
  if (start > runStart) {
    // Used units remain in front, so nothing merges on this side. Otherwise the units start the
    // run, and whatever lies before it is free and is joined.
    mSetRun(page, runStart, start - runStart);
  } else if (runStart > 0) {
    const int32_t before = page->fTags[runStart - 1];
    freeStart = runStart - before;
    mClearRun(page, freeStart, before);
  }
  if (start + count < runEnd) {
    mSetRun(page, start + count, runEnd - (start + count));
  } else if (runEnd < kUnits) {
    const int32_t after = page->fTags[runEnd];
    mClearRun(page, runEnd, after);
    freeEnd = runEnd + after;
  }
  // Zeroing clears the old header, so page walks no longer see a block here, and it gives the next
  // block on these units its zero-filled data.
  std::memset(page->fUnits + size_t(start) * kUnitBytes, 0, size_t(count) * kUnitBytes);
  mSetRun(page, freeStart, freeEnd - freeStart);
}

// ---- allocation

tMemHandle tPagingMechanism::mAllocate(int32_t size, int32_t line, const char* name, int16_t locks) {
  if (size < 0) return 0;  // the memory manager reports it
  const int32_t words = int32_t((int64_t(size) + 3) / 4);
  const int32_t units = mUnitsNeeded(words, name);
  // Too large for a page: 0 without a report, so that the memory manager serves the request from
  // its own table.
  if (units > kMaxBlockUnits) return 0;
  if (fPages == nullptr && !mAddPage()) {
    fOwner.mReport("Paging is having trouble adding pages");
    return 0;
  }
  tPage* page = fFirstPage;
  int32_t unit = -1;
  // First fit over the pages, newest first. mAllocUnits has already marked the units as used when
  // it returns an index.
  for (; page != nullptr; page = page->fNext)
    if ((unit = mAllocUnits(page, units)) >= 0) break;
  if (page == nullptr) {
    if (!mAddPage()) {
      fOwner.mReport("Paging is having trouble adding pages");
      return 0;
    }
    page = fFirstPage;
    if (page == nullptr) {
      fOwner.mReport("BIG TROUBLE: pagingBlock was Null %s %ld", kSource, long(__LINE__));
      return 0;
    }
    unit = mAllocUnits(page, units);
  }
  tBlockHeader* block = mHeaderAt(page, unit);
  const size_t nameBytes = name != nullptr ? std::strlen(name) + 1 : 1;
  // fWords must be set before the name is copied, since gNameOf reads it. Without a name nothing
  // is written: the zeroed unit already holds the terminator.
  block->fWords = words;
  block->fLine = uint16_t(line);
  block->fNameLength = uint16_t(nameBytes);
  block->fLockCount = locks;
  block->fUnits = uint16_t(units);
  if (name != nullptr) std::memcpy(gNameOf(block), name, nameBytes);
  // The page number plus one goes into the upper half and the unit into the lower. Page 0, unit 5
  // gives 0x10005, and the plus one keeps every paging handle at 0x10000 or above.
  return (page->fNumber + 1) * 0x10000 + unit;
}

tMemHandle tPagingMechanism::mNewHandle(int32_t size, int32_t line, const char* name) {
  return mAllocate(size, line, name, 0);
}

tMemHandle tPagingMechanism::mNewHandleClear(int32_t size, int32_t line, const char* name) {
  return mAllocate(size, line, name, 0);
}

// The block is born with one lock, standing for the address given out. mDeletePtr and mResizePtr
// take that lock off again.
void* tPagingMechanism::mNewPtr(int32_t size, int32_t line, const char* name) {
  const tMemHandle handle = mAllocate(size, line, name, 1);
  if (handle == 0) return nullptr;
  return gDataOf(mHeaderAt(fPages[handle / 0x10000 - 1], handle % 0x10000));
}

// ---- lookup

bool tPagingMechanism::mLookupHandle(tMemHandle handle, tPage*& page, tBlockHeader*& block, int32_t& unit) {
  if (handle == 0) {
    fOwner.mReport("Trying to access an invalid page handle");
    return false;
  }
  if (fPages == nullptr) {
    fOwner.mReport("Trying to access an invalid page handle when there are no pages");
    return false;
  }
  const int32_t number = handle / 0x10000 - 1;
  unit = handle % 0x10000;
  // Shows only that the page exists and the unit lies on it; a unit in the middle of a block
  // passes too. mFindBlock does the stricter check.
  if (number < 0 || number >= fMaximumNumberOfPages || fPages[number] == nullptr || unit >= kUnits) {
    fOwner.mReport("Trying to access an invalid page handle %ld", long(handle));
    return false;
  }
  page = fPages[number];
  block = mHeaderAt(page, unit);
  return true;
}

bool tPagingMechanism::mFindBlock(tMemHandle handle, tPage*& page, tBlockHeader*& block, int32_t& unit, bool& wasFree) {
  wasFree = false;
  if (!mLookupHandle(handle, page, block, unit)) return false;
  // Only a unit that starts a block holds a header; anything else is refused.
  int32_t runStart = 0;
  int32_t runLength = 0;
  mRunContaining(page, unit, runStart, runLength);
  if (runLength <= 0) return false;
  // A handle into a free run most likely names a deleted block, so it is told apart for
  // mDeleteHandle, which treats that case more mildly.
  if (mRunIsFree(page, runStart)) {
    wasFree = true;
    return false;
  }
  int32_t at = runStart;
  // Steps from block to block through the used run. With blocks of 2 and 4 units in run 0-5, units
  // 0 and 2 are accepted, whereas unit 3 is overshot (0, 2, 6) and refused.
  while (at < unit) {
    const int32_t units = mHeaderAt(page, at)->fUnits;
    if (units <= 0) return false;
    at += units;
  }
  return at == unit;
}

tMemHandle tPagingMechanism::mHandleForPointer(const void* address) {
  if (address == nullptr) {
    fOwner.mReport("Trying to get a Handle for a NULL pointer");
    return 0;
  }
  const uint8_t* at = static_cast<const uint8_t*>(address);
  for (tPage* page = fFirstPage; page != nullptr; page = page->fNext) {
    const uint8_t* start = reinterpret_cast<const uint8_t*>(page);
    if (at < start || at >= start + sizeof(tPage)) continue;
    const size_t unit = size_t(at - start) / kUnitBytes;
    if (unit >= size_t(kUnits)) {
      fOwner.mReport("Invalid pointer!");
      return 0;
    }
    return (page->fNumber + 1) * 0x10000 + int32_t(unit);
  }
  // An address outside all pages gives 0 without a report here; the pointer methods report it in
  // their own words.
  return 0;
}

bool tPagingMechanism::mOwnsPointer(const void* address) const {
  const uint8_t* at = static_cast<const uint8_t*>(address);
  for (const tPage* page = fFirstPage; page != nullptr; page = page->fNext) {
    const uint8_t* start = reinterpret_cast<const uint8_t*>(page);
    if (at >= start && at < start + sizeof(tPage)) return true;
  }
  return false;
}

// ---- locks

tPagingMechanism::tBlockHeader* tPagingMechanism::mLockTarget(tMemHandle handle) {
  tPage* page;
  tBlockHeader* block;
  int32_t unit;
  bool wasFree;
  // Every lock method passes through this check, so a stale or invented handle is reported before
  // any lock count is touched.
  if (mFindBlock(handle, page, block, unit, wasFree)) return block;
  fOwner.mReport("Unable to Lock Handle %ld", long(handle));
  return nullptr;
}

void* tPagingMechanism::mLockHandle(tMemHandle handle) {
  tBlockHeader* block = mLockTarget(handle);
  if (block == nullptr) return nullptr;
  ++block->fLockCount;
  return gDataOf(block);
}

bool tPagingMechanism::mUnlockHandle(tMemHandle handle) {
  tBlockHeader* block = mLockTarget(handle);
  if (block == nullptr) return false;
  --block->fLockCount;
  return true;
}

bool tPagingMechanism::mRemoveAllLocksOnHandle(tMemHandle handle) {
  tBlockHeader* block = mLockTarget(handle);
  if (block == nullptr) return false;
  block->fLockCount = 0;
  return true;
}

// ---- delete, resize, duplicate

bool tPagingMechanism::mDeleteHandle(tMemHandle handle) {
  tPage* page;
  tBlockHeader* block;
  int32_t unit;
  bool wasFree;
  if (!mFindBlock(handle, page, block, unit, wasFree)) {
    // A second delete is reported but counts as done. If the page has since been closed the lookup
    // itself fails, and the answer is false.
    if (wasFree) {
      fOwner.mReport("You are deleting a Handle for the 2nd time: %ld", long(handle));
      return true;
    }
    fOwner.mReport("Unable to Delete Handle %ld", long(handle));
    return false;
  }
  while (block->fLockCount > 0) {
    if (!mUnlockHandle(handle)) return false;
    fOwner.mReport("You are attempting to Delete A Locked Handle -- I'm removing 1 Lock!");
  }
  mFreeUnits(page, unit, block->fUnits);
  // One run covering the whole page must be free, since units were just released on it. The page
  // is closed at once, after which block and page pointers are dead.
  if (page->fTags[0] == kUnits) mClosePage(page);
  return true;
}

// Moves the name to its place behind the resized data and zeroes everything between the kept data
// and the end of the span. Going from 3 to 5 words, the zeroing starts at data byte 12 and the
// name lands at 20.
void tPagingMechanism::mRewriteTail(tBlockHeader* block, int32_t oldWords, int32_t newWords, int32_t spanUnits) {
  char name[kMaxBlockUnits * kUnitBytes];
  const size_t nameBytes = block->fNameLength;
  // Saved first, because the zeroing below runs over its old place.
  std::memcpy(name, gNameOf(block), nameBytes);
  uint8_t* data = gDataOf(block);
  uint8_t* end = reinterpret_cast<uint8_t*>(block) + size_t(spanUnits) * kUnitBytes;
  uint8_t* keep = data + 4 * size_t(std::min(oldWords, newWords));
  std::memset(keep, 0, size_t(end - keep));
  block->fWords = newWords;
  std::memcpy(gNameOf(block), name, nameBytes);
}

tMemHandle tPagingMechanism::mResizeHandle(tMemHandle handle, int32_t newSize) {
  tPage* page;
  tBlockHeader* block;
  int32_t unit;
  bool wasFree;
  if (handle == 0) {
    fOwner.mReport("Trying to Reaize an invalid page handle");
    return 0;
  }
  if (fPages == nullptr) {
    fOwner.mReport("Trying to resize an invalid page handle");
    return 0;
  }
  if (!mFindBlock(handle, page, block, unit, wasFree)) {
    fOwner.mReport("Trying to resize an invalid page handle %ld", long(handle));
    return 0;
  }
  if (newSize < 0) {
    fOwner.mReport("You are trying to ReAllocate a block to %ld size!", long(newSize));
    return 0;
  }
  // The table's resize refuses a locked handle, but here the locks are taken off, each with a
  // report. An address obtained before the call must not be used afterwards; lock the returned
  // handle instead.
  while (block->fLockCount > 0) {
    if (!mUnlockHandle(handle)) return 0;
    fOwner.mReport("You are attempting to Resize A Locked Handle -- I'm removing 1 Lock!");
  }
  const int32_t oldWords = block->fWords;
  const int32_t oldUnits = block->fUnits;
  const int32_t newWords = int32_t((int64_t(newSize) + 3) / 4);
  // A stored length of 1 is just the terminator, which means no name.
  const char* name = block->fNameLength > 1 ? gNameOf(block) : nullptr;
  const int32_t newUnits = mUnitsNeeded(newWords, name);
  if (newUnits == oldUnits) {
    mRewriteTail(block, oldWords, newWords, oldUnits);
    return handle;
  }
  if (newUnits < oldUnits) {
    // The tail is rewritten while the block still owns all its old units; only then is the count
    // lowered and the rest freed. The name is thus already inside the part that stays.
    mRewriteTail(block, oldWords, newWords, oldUnits);
    block->fUnits = uint16_t(newUnits);
    mFreeUnits(page, unit + newUnits, oldUnits - newUnits);
    return handle;
  }
  const int32_t extra = newUnits - oldUnits;
  const int32_t next = unit + oldUnits;
  if (newUnits <= kMaxBlockUnits && unit + newUnits < kUnits && next < kUnits && mRunIsFree(page, next) &&
      page->fTags[next] >= extra) {
    const int32_t nextRun = page->fTags[next];
    if (next + nextRun > kUnits) {
      fOwner.mReport("MAJOR BUG -- startNumber=%ld,pageSize=%ld,oldRunLength=%ld,nextRunLength=%ld at %s %ld",
                     long(unit), long(kUnits), long(oldUnits), long(nextRun), kSource, long(__LINE__));
      return 0;
    }
    // The units must be claimed before mRewriteTail writes into them. Taken from the front of the
    // next free run, they adjoin the block, so data and handle stay where they are.
    mTakeUnits(page, next, extra);
    block->fUnits = uint16_t(newUnits);
    mRewriteTail(block, oldWords, newWords, newUnits);
    return handle;
  }
  // No room to grow in place: the owner makes a new block, which may be a table handle if the size
  // no longer fits a page. The name still points into the old block, so that block is deleted only
  // after the copy.
  const tMemHandle moved = fOwner.mNewHandleClear(newSize, block->fLine, name);
  if (moved == 0) return 0;
  void* to = fOwner.mLockHandle(moved);
  // Copying the old word count fits, as this path is reached only when more units, and so more
  // words, are needed.
  if (to != nullptr) std::memcpy(to, gDataOf(block), 4 * size_t(oldWords));
  fOwner.mDeleteHandle(handle);
  fOwner.mUnlockHandle(moved);
  return moved;
}

tMemHandle tPagingMechanism::mResizeHandleClear(tMemHandle handle, int32_t newSize) {
  return mResizeHandle(handle, newSize);
}

tMemHandle tPagingMechanism::mDuplicateHandle(tMemHandle handle) {
  tPage* page;
  tBlockHeader* block;
  int32_t unit;
  bool wasFree;
  if (handle == 0 || fPages == nullptr) {
    fOwner.mReport("Trying to duplicate an invalid page handle");
    return 0;
  }
  if (!mFindBlock(handle, page, block, unit, wasFree)) {
    fOwner.mReport("Trying to duplicate an invalid page handle %ld", long(handle));
    return 0;
  }
  const int32_t words = block->fWords;
  // The copy carries this file's tag and line in reports, not the name and line of the original.
  const tMemHandle copy = fOwner.mNewHandleClear(4 * words, __LINE__, kSource);
  if (copy == 0) return 0;
  void* to = fOwner.mLockHandle(copy);
  void* from = fOwner.mLockHandle(handle);
  if (to != nullptr && from != nullptr) std::memcpy(to, from, 4 * size_t(words));
  // Lock and unlock go in pairs, so the original keeps the lock count it had before.
  fOwner.mUnlockHandle(copy);
  fOwner.mUnlockHandle(handle);
  return copy;
}

// ---- pointer forms

bool tPagingMechanism::mDeletePtr(void* address) {
  const tMemHandle handle = mHandleForPointer(address);
  if (handle == 0) {
    fOwner.mReport("Trying to delete a nonexistant paging block");
    return false;
  }
  // Takes off the lock that mNewPtr left, so mDeleteHandle reports only locks beyond it. The call
  // goes through the owner, which routes paging handles back here.
  if (!fOwner.mUnlockHandle(handle))
    fOwner.mReport("Couldn't remove locks while trying to delete a nonexistant paging block");
  return mDeleteHandle(handle);
}

void* tPagingMechanism::mResizePtr(void* address, int32_t newSize) {
  const tMemHandle handle = mHandleForPointer(address);
  if (handle == 0) {
    fOwner.mReport("Trying to resize a nonexistant paging block");
    return nullptr;
  }
  if (!fOwner.mUnlockHandle(handle))
    fOwner.mReport("Couldn't remove locks while trying to resize a nonexistant paging block");
  const tMemHandle resized = mResizeHandle(handle, newSize);
  if (resized == 0) {
    fOwner.mReport("Couldn't resize a paging block");
    return nullptr;
  }
  // Locking again restores the one lock a pointer block carries, and yields the new address if the
  // block moved.
  return fOwner.mLockHandle(resized);
}

void* tPagingMechanism::mDuplicatePtr(void* address) {
  const tMemHandle handle = mHandleForPointer(address);
  if (handle == 0) {
    fOwner.mReport("Trying to duplicate a nonexistant paging block");
    return nullptr;
  }
  const tMemHandle copy = mDuplicateHandle(handle);
  if (copy == 0) {
    fOwner.mReport("Couldn't duplicate a paging block");
    return nullptr;
  }
  // The copy starts unlocked and gets its one lock here, so it can later be passed to mDeletePtr
  // like a block from mNewPtr.
  return fOwner.mLockHandle(copy);
}

// ---- checks and reports

bool tPagingMechanism::mCheckBlocks() {
  if (fPages == nullptr) return false;
  for (tPage* page = fFirstPage; page != nullptr; page = page->fNext) {
    for (int32_t unit = 0; unit < kUnits;) {
      const tBlockHeader* block = mHeaderAt(page, unit);
      if (block->fUnits > 0)
        unit += block->fUnits;
      else
        unit += page->fTags[unit] > 0 ? page->fTags[unit] : 1;
    }
  }
  return false;
}

void tPagingMechanism::mReportPages() {
  gWriteDebugger("Paging: fNumberOfPages=%ld,fMaximumNumberOfPages=%ld\n", long(fNumberOfPages),
                 long(fMaximumNumberOfPages));
  // Without pages the capacity is 0 too, so leaving here also keeps a zero divisor out of the
  // coverage figure.
  if (fNumberOfPages == 0) return;
  struct tSeen {
    tBlockHeader* fBlock;
    bool fCounted;
  };
  std::vector<tSeen> blocks;
  for (tPage* page = fFirstPage; page != nullptr; page = page->fNext) {
    for (int32_t unit = 0; unit < kUnits;) {
      tBlockHeader* block = mHeaderAt(page, unit);
      if (block->fUnits > 0) {
        blocks.push_back({block, false});
        unit += block->fUnits;
      } else {
        unit += page->fTags[unit] > 0 ? page->fTags[unit] : 1;
      }
    }
  }
  int64_t usedUnits = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].fCounted) continue;
    tBlockHeader* block = blocks[i].fBlock;
    int64_t count = 0;
    for (size_t j = i; j < blocks.size(); ++j) {
      tBlockHeader* other = blocks[j].fBlock;
      // Blocks count as alike when line, word count and name all agree. Such blocks also span the
      // same number of units, so the first one's units times the count gives the group's total.
      if (blocks[j].fCounted || other->fLine != block->fLine || other->fWords != block->fWords ||
          std::strcmp(gNameOf(other), gNameOf(block)) != 0)
        continue;
      blocks[j].fCounted = true;
      ++count;
    }
    gWriteDebugger("num\t%ld\tRequestedSize=\t%ld\tfFileName=\t%s\tfLineNum=\t%ld\n", long(count),
                   long(4 * block->fWords), gNameOf(block), long(block->fLine));
    usedUnits += int64_t(block->fUnits) * count;
  }
  gWriteDebugger("totalNumberOfBlocksUsed\t%ld\totalBlocks=\t%ld\tcoverage=%f\n", long(usedUnits),
                 long(fNumberOfPages) * kUnits, double(usedUnits) / (double(fMaximumNumberOfPages) * kUnits));
}
