/*
 * Hands out two kinds of heap memory, plain pointer blocks and numbered handle blocks. A handle
 * request goes to the embedded paging allocator first; what that declines gets a record in the
 * table and a heap block laid out as 16-byte header, zero-filled data and name. Locking turns the
 * record into a data address, which holds until the last unlock because a locked record is not
 * resized. The paging allocator in turn takes its pages from the pointer blocks made here. mStart
 * must run before table handles can be made, and mStop gives back pages, leaked blocks, table and
 * reserve.
 */
#include "engine/foundation/tMemoryPart.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/tDebug.h"
#include "platform/tDebugDevices.h"
#include "platform/tSystemMemory.h"

namespace {

constexpr size_t kPointerHeader = 16;  // the size word, then padding for alignment
constexpr size_t kReportBytes = 256;

// Reads the word 16 bytes before the data, so the address must be one that mNewPtr, mResizePtr or
// mDuplicatePtr returned.
int32_t& gSizeWord(void* address) {
  return *reinterpret_cast<int32_t*>(static_cast<uint8_t*>(address) - kPointerHeader);
}
uint8_t* gBlockOf(void* address) { return static_cast<uint8_t*>(address) - kPointerHeader; }

void gWriteDebugger(const char* format, ...) __attribute__((format(printf, 1, 2)));
void gWriteDebugger(const char* format, ...) {
  char text[kReportBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  gDebugDevices().mWriteDebugger(text);
}

}  // namespace

void tMemoryPart::mReport(const char* format, ...) {
  char text[kReportBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  mReportError(text);
}

// The paging allocator keeps its owner, because its pages and page table are pointer blocks of
// this part and its reports go through mReport.
twMemoryPart::twMemoryPart() : fPaging(*this) {}

twMemoryPart::~twMemoryPart() {
  // Pages go back while this object is still whole. Left to the destructor of fPaging, which runs
  // after this body, closing a page would report through a hook that is already destroyed.
  fPaging.mReleaseAllPages();
  if (fMemoryBlocksHandle != nullptr)
    gDebugDevices().mWriteDebugger("MEMORY ERROR: Deleting the memoryPart and fMemoryBlocksHandle was not NULL!");
  if (fEmergencyHandle != nullptr) {
    gDebugDevices().mWriteDebugger("MEMORY ERROR: Deleting the memoryPart and fEmergencyHandle was not NULL!");
    gSystemMemory().mFree(fEmergencyHandle);
    fEmergencyHandle = nullptr;
  }
  if (fMemoryBlocks != nullptr)
    gDebugDevices().mWriteDebugger("MEMORY ERROR: Deleting the memoryPart and fMemoryBlocks was not NULL!");
  if (fMemoryBlocksHandle != nullptr) {
    // After a regular mStop the table is null and this is skipped. Otherwise the blocks are freed
    // before the table, which holds the only addresses of them.
    for (int32_t i = 0; i < fTotalPossibleBlocks; ++i)
      if (fMemoryBlocks[i].fMemoryHandle != nullptr) gSystemMemory().mFree(fMemoryBlocks[i].fMemoryHandle);
    gSystemMemory().mFree(fMemoryBlocksHandle);
  }
  fMemoryBlocksHandle = nullptr;
  fMemoryBlocks = nullptr;
}

void twMemoryPart::mReportError(const char* text) {
  if (fReportHook) fReportHook(text);
}

void twMemoryPart::mReportSystemError() { mReport("%s", gSystemMemory().mLastErrorText().c_str()); }

// The format needs exactly one %ld, which receives the byte count. The text is reported before the
// throw, so an installed hook sees it even when the exception is caught elsewhere.
void twMemoryPart::mFailOutOfMemory(const char* format, int64_t bytes) {
  char text[kReportBytes];
  std::snprintf(text, sizeof(text), format, long(bytes));
  mReportError(text);
  throw tJ8EngineErr(text, kOutOfMemoryCode);
}

// Returns true only for the call that really gives the reserve back; it is not taken again until
// the next mStart. Pointer allocation retries only on true, while the handle paths ignore the
// answer and retry anyway.
bool twMemoryPart::mReleaseReserve() {
  if (fEmergencyHandle == nullptr) return false;
  gSystemMemory().mFree(fEmergencyHandle);
  fEmergencyHandle = nullptr;
  return true;
}

// Handle 1 is record 0. A handle in range yields its record even when that record is free, and the
// pointer goes stale once mAddMoreBlocks moves the table.
const tMemoryBlock* twMemoryPart::mRecord(tMemHandle handle) const {
  return (fMemoryBlocks != nullptr && mInRange(handle)) ? &fMemoryBlocks[handle - 1] : nullptr;
}

tMemoryPart* gGetMemoryPart() { return tPart::mGetPart<tMemoryPart>(); }

// ---- start and stop

void twMemoryPart::mStart() {
  NumberBlocksUsed = 0;
  fNextAvailableBlock = 0;
  fMemoryBlocks = nullptr;
  // The cleared allocation matters: a null fMemoryHandle marks a record as free, so all 1024
  // records start out usable. Without a table the part still runs, but only the paging allocator
  // can then serve handles.
  fMemoryBlocksHandle = gSystemMemory().mAllocate(sizeof(tMemoryBlock) * kTableStep, true);
  if (fMemoryBlocksHandle == nullptr) {
    mReportSystemError();
    return;
  }
  fTotalPossibleBlocks = kTableStep;
  fMemoryBlocks = static_cast<tMemoryBlock*>(fMemoryBlocksHandle);
  fEmergencyHandle = gSystemMemory().mAllocate(kReserveBytes, false);
  // A missing reserve is only reported. mReleaseReserve then answers false and pointer allocations
  // go without their second try.
  if (fEmergencyHandle == nullptr) mReportSystemError();
}

void twMemoryPart::mStop() {
  fPaging.mReleaseAllPages();
  if (NumberBlocksUsed > 0) {
    // What is still counted here was never deleted by its owner. Each such block is reported with
    // its size, name and line as it is released below.
    mReport("You seem to have %ld memory blocks which were not properly deallocated!", long(NumberBlocksUsed));
    if (fMemoryBlocks == nullptr) {
      mReport("fMemoryBlocks was NULL!");
      return;
    }
    for (int32_t i = 0; i < fTotalPossibleBlocks; ++i) {
      if (fMemoryBlocks[i].fMemoryHandle == nullptr) continue;
      // mReleaseRecord leaves the count alone, so each caller lowers it.
      if (mReleaseRecord(fMemoryBlocks[i], true)) --NumberBlocksUsed;
    }
  }
  if (fMemoryBlocksHandle != nullptr) gSystemMemory().mFree(fMemoryBlocksHandle);
  fMemoryBlocksHandle = nullptr;
  fMemoryBlocks = nullptr;
  // A total of 0 makes mInRange refuse every table handle from here on, so a handle kept past the
  // stop cannot reach the freed table.
  fTotalPossibleBlocks = 0;
  mReleaseReserve();
}

int32_t twMemoryPart::mGetFreeMemory() {
  // The result is capped to what 32 bits hold: with 16 GB available the answer is 2147483647, not
  // a wrapped number.
  return int32_t(std::min<int64_t>(gSystemMemory().mAvailablePhysicalBytes(), INT32_MAX));
}

// ---- pointer blocks

void* twMemoryPart::mAllocatePointerBlock(size_t bytes, bool clear) {
  void* block = gSystemMemory().mAllocate(bytes, clear);
  // The reserve is released only after a real failure, and the second try happens only if there
  // was one to release. Null is passed back to the caller, which turns it into the fatal error.
  if (block == nullptr && mReleaseReserve()) {
    mReport("Running Out Of Memory!");
    block = gSystemMemory().mAllocate(bytes, clear);
  }
  return block;
}

// Null comes back only for a negative size; lack of memory throws instead. Size 0 is valid and
// gives an address with no usable bytes behind it.
void* twMemoryPart::mNewPtr(int32_t size, int32_t, const char*) {
  if (size < 0) {
    mReport("You are trying to allocate a block of %ld size!", long(size));
    return nullptr;
  }
  // For size 100 this takes 116 bytes: the size goes into the first word and the caller gets the
  // address 16 bytes in.
  uint8_t* block = static_cast<uint8_t*>(mAllocatePointerBlock(kPointerHeader + size_t(size), true));
  if (block == nullptr) mFailOutOfMemory("Could not allocate %ld bytes!", size);
  *reinterpret_cast<int32_t*>(block) = size;
  return block + kPointerHeader;
}

void* twMemoryPart::mResizePtr(void* address, int32_t newSize) {
  // Null is refused rather than treated as a fresh allocation, unlike realloc.
  if (address == nullptr) return nullptr;
  if (newSize < 0) {
    mReport("You are trying to ReAllocate a block to %ld size!", long(newSize));
    return nullptr;
  }
  // The old size is read first, because the reallocation may move the block and end the life of
  // the old address.
  const int32_t oldSize = gSizeWord(address);
  void* block = gSystemMemory().mReallocate(gBlockOf(address), kPointerHeader + size_t(newSize));
  if (block == nullptr && mReleaseReserve()) {
    mReport("Running Out Of Memory!");
    // The second try passes the same old block, so it relies on a failed mReallocate having left
    // that block in place.
    block = gSystemMemory().mReallocate(gBlockOf(address), kPointerHeader + size_t(newSize));
  }
  if (block == nullptr) mFailOutOfMemory("Could not Reallocate to %ld bytes!", newSize);
  uint8_t* data = static_cast<uint8_t*>(block) + kPointerHeader;
  // The size word came along with the old value and has to be corrected, since later resizes and
  // duplicates read it. Growing from 100 to 160 then clears bytes 100 to 159.
  gSizeWord(data) = newSize;
  // Added bytes are zero, also after a block of size 0.
  if (newSize > oldSize) std::memset(data + oldSize, 0, size_t(newSize - oldSize));
  return data;
}

void* twMemoryPart::mDuplicatePtr(void* address) {
  if (address == nullptr) return nullptr;
  const int32_t size = gSizeWord(address);
  // No clearing is needed, as the copy below overwrites the whole block, including the header with
  // its size word.
  uint8_t* block = static_cast<uint8_t*>(mAllocatePointerBlock(kPointerHeader + size_t(size), false));
  if (block == nullptr) mFailOutOfMemory("Could not allocate %ld bytes!", size);
  std::memcpy(block, gBlockOf(address), kPointerHeader + size_t(size));
  return block + kPointerHeader;
}

// Null is accepted and does nothing. The answer is true in either case.
bool twMemoryPart::mDeletePtr(void* address) {
  if (address != nullptr) gSystemMemory().mFree(gBlockOf(address));
  return true;
}

// ---- the handle table

bool twMemoryPart::mAddMoreBlocks() {
  if (fMemoryBlocksHandle == nullptr) {
    mReport("Trying to add memory to a Null Handle!");
    return false;
  }
  if (fTotalPossibleBlocks >= kMaxRecords) {
    mReport("The handle table is full at %ld records!", long(kMaxRecords));
    return false;
  }
  // The cap shortens the last step: 64512 records grow to 65535, not 65536, so that no table
  // handle reaches 0x10000, where the paging handles begin.
  const int32_t total = std::min(fTotalPossibleBlocks + kTableStep, kMaxRecords);
  void* grown = gSystemMemory().mReallocate(fMemoryBlocksHandle, sizeof(tMemoryBlock) * size_t(total));
  if (grown == nullptr) {
    mReportSystemError();
    return false;
  }
  // The table may have moved, so a tMemoryBlock reference taken before this call is dead.
  // mAllocateHandle therefore works with an index and looks the record up again.
  fMemoryBlocksHandle = grown;
  fMemoryBlocks = static_cast<tMemoryBlock*>(grown);
  // Reallocated memory has arbitrary contents, and a stray non-null fMemoryHandle would make a new
  // record look used.
  std::memset(static_cast<void*>(fMemoryBlocks + fTotalPossibleBlocks), 0,
              sizeof(tMemoryBlock) * size_t(total - fTotalPossibleBlocks));
  // The first new record is certainly free, so the search in mAllocateHandle ends there at once.
  fNextAvailableBlock = fTotalPossibleBlocks;
  fTotalPossibleBlocks = total;
  return true;
}

// Builds the heap block for one record and leaves the record all zero, thus free, if that fails.
// It neither counts the block nor sets its line; the caller does both on success.
bool twMemoryPart::mFillRecord(int32_t index, int32_t size, const char* name, bool clear) {
  tMemoryBlock& record = fMemoryBlocks[index];
  record = tMemoryBlock{};
  // Sizes are rounded up to whole 4-byte words, in 64 bits so that sizes near INT32_MAX do not
  // overflow. Size 10 with the name "abc" gives 3 words and a block of 16 + 12 + 4 = 32 bytes.
  record.fSizeInLongs = int32_t((int64_t(size) + 3) / 4);
  const size_t nameBytes = name != nullptr ? std::strlen(name) + 1 : 1;
  const size_t bytes = size_t(kHeaderBytes) + 4 * size_t(record.fSizeInLongs) + nameBytes;
  record.fBlockBytes = int32_t(std::min<size_t>(bytes, INT32_MAX));
  // Always zero-filled, like the paging allocator's blocks: no caller ever sees stale bytes.
  (void)clear;
  uint8_t* block = static_cast<uint8_t*>(gSystemMemory().mAllocate(bytes, true));
  if (block == nullptr) {
    mReportSystemError();
    record = tMemoryBlock{};
    return false;
  }
  std::memset(block, 0, kHeaderBytes);
  *reinterpret_cast<int32_t*>(block) = index;
  // The name is copied behind the data, so the caller's string need not outlive the call. Even
  // without a name a terminator is stored, which lets mResizeRecord and mReleaseRecord read a
  // string there.
  uint8_t* nameArea = block + kHeaderBytes + 4 * size_t(record.fSizeInLongs);
  if (name != nullptr)
    std::memcpy(nameArea, name, nameBytes);
  else
    nameArea[0] = '\0';
  record.fMemoryHandle = block;
  return true;
}

tMemHandle twMemoryPart::mNewHandle(int32_t size, int32_t line, const char* name) {
  return mAllocateHandle(size, line, name, false);
}

// The clear flag only chooses which paging method is asked; a table block is zero-filled either
// way.
tMemHandle twMemoryPart::mNewHandleClear(int32_t size, int32_t line, const char* name) {
  return mAllocateHandle(size, line, name, true);
}

// Tries the paging allocator, then finds a free table record by a circular search from
// fNextAvailableBlock and fills it.
tMemHandle twMemoryPart::mAllocateHandle(int32_t size, int32_t line, const char* name, bool clear) {
  const tMemHandle paged = clear ? fPaging.mNewHandleClear(size, line, name) : fPaging.mNewHandle(size, line, name);
  if (paged > 0) return paged;
  // Checked before the search, which would otherwise go round a full table without finding a free
  // record.
  if (fMemoryBlocks != nullptr && NumberBlocksUsed == fTotalPossibleBlocks && !mAddMoreBlocks()) {
    mReport("Could not add more memory blocks!");
    return 0;
  }
  if (size < 0) {
    mReport("You are trying to allocate a block of %ld size!", long(size));
    return 0;
  }
  if (fMemoryBlocks == nullptr) {
    mReport("fMemoryBlocks was NULL!");
    return 0;
  }
  const int32_t start = fNextAvailableBlock;
  while (fMemoryBlocks[fNextAvailableBlock].fMemoryHandle != nullptr) {
    if (++fNextAvailableBlock >= fTotalPossibleBlocks) {
      // At the end of the table the search grows it if more than half is in use, and otherwise
      // wraps to the front. Of 1024 records, 600 used means growth (1200 > 1024), while 400 used
      // means starting again at 0, where free records are plentiful.
      if (2 * NumberBlocksUsed > fTotalPossibleBlocks) {
        if (!mAddMoreBlocks()) {
          mReport("Could not add more memory blocks!");
          return 0;
        }
      } else {
        fNextAvailableBlock = 0;
      }
    }
    // Back at the starting record, every record has been seen in use although the count said
    // otherwise.
    if (fNextAvailableBlock == start) {
      mReport("Internal Error finding available block!");
      return 0;
    }
  }
  const int32_t index = fNextAvailableBlock;
  if (!mFillRecord(index, size, name, clear)) {
    mReleaseReserve();
    mReport("Running Out Of Memory!");
    // The second try drops the name, so it asks for fewer bytes; the block is then reported
    // without one. If this fails too, the exception ends the call with the record still free.
    if (!mFillRecord(index, size, nullptr, clear)) mFailOutOfMemory("Could not allocate %ld bytes!", size);
  }
  // Set only now, because mFillRecord resets the whole record first.
  fMemoryBlocks[index].fLineNum = line;
  ++NumberBlocksUsed;
  if (++fNextAvailableBlock >= fTotalPossibleBlocks) fNextAvailableBlock = 0;
  // Handles are the index plus one, which keeps 0 free to mean failure.
  return index + 1;
}

twMemoryPart::eResize twMemoryPart::mResizeRecord(tMemoryBlock& record, int32_t newSize) {
  // Resizing may move the block, which would leave the address given out by mLockHandle pointing
  // at freed memory.
  if (record.fLockCount > 0) {
    mReport("Trying to ReAllocate a Locked Handle!");
    return eResize::kLocked;
  }
  const size_t oldData = 4 * size_t(record.fSizeInLongs);
  const int32_t newLongs = int32_t((int64_t(newSize) + 3) / 4);
  const size_t newData = 4 * size_t(newLongs);
  // Sizes that round to the same word count need no work: going from 9 to 12 bytes stays at 3
  // words.
  if (newData == oldData) return eResize::kDone;
  uint8_t* block = static_cast<uint8_t*>(record.fMemoryHandle);
  // The record does not store the name's length, so it is measured in the block, at the end of the
  // old data.
  const size_t nameBytes = std::strlen(reinterpret_cast<char*>(block + kHeaderBytes + oldData)) + 1;
  const size_t newBytes = size_t(kHeaderBytes) + newData + nameBytes;
  if (newData > oldData) {
    uint8_t* grown = static_cast<uint8_t*>(gSystemMemory().mReallocate(block, newBytes));
    if (grown == nullptr) {
      mReportSystemError();
      return eResize::kNoMemory;
    }
    block = grown;
    // The name moves up before the gap is cleared, because its old place lies in that gap. Growing
    // from 3 to 5 words moves it from offset 28 to 36, then clears bytes 28 to 35.
    std::memmove(block + kHeaderBytes + newData, block + kHeaderBytes + oldData, nameBytes);
    std::memset(block + kHeaderBytes + oldData, 0, newData - oldData);
  } else {
    // When shrinking the order turns round: the name moves down first, since the reallocation may
    // cut off the place where it was.
    std::memmove(block + kHeaderBytes + newData, block + kHeaderBytes + oldData, nameBytes);
    uint8_t* shrunk = static_cast<uint8_t*>(gSystemMemory().mReallocate(block, newBytes));
    // A refused shrink keeps the larger block, which still holds everything.
    if (shrunk != nullptr) block = shrunk;
  }
  record.fMemoryHandle = block;
  record.fSizeInLongs = newLongs;
  record.fBlockBytes = int32_t(std::min<size_t>(newBytes, INT32_MAX));
  record.fDataPtr = record.fEndPtr = nullptr;
  record.fFileName = nullptr;
  return eResize::kDone;
}

// A table handle keeps its number when its block moves, whereas a paging handle may come back as a
// different one. Callers must go on with the returned handle.
tMemHandle twMemoryPart::mResizeHandle(tMemHandle handle, int32_t newSize) {
  if (handle >= tPagingMechanism::kFirstHandle) return fPaging.mResizeHandle(handle, newSize);
  if (newSize < 0) {
    mReport("You are trying to ReAllocate a block to %ld size!", long(newSize));
    return 0;
  }
  if (fMemoryBlocks == nullptr) {
    mReport("fMemoryBlocks was NULL!");
    return 0;
  }
  if (!mInRange(handle)) return 0;
  tMemoryBlock& record = fMemoryBlocks[handle - 1];
  if (record.fMemoryHandle == nullptr) {
    mReport("Trying to ReAllocate a deleted Handle!");
    return 0;
  }
  eResize result = mResizeRecord(record, newSize);
  if (result == eResize::kDone) return handle;
  mReleaseReserve();
  mReport("Running Out Of Memory!");
  result = mResizeRecord(record, newSize);
  if (result == eResize::kDone) return handle;
  // Only real lack of memory is fatal. A handle that is still locked is answered with 0 and keeps
  // its block.
  if (result == eResize::kNoMemory) mFailOutOfMemory("Could not Reallocate to %ld bytes!", newSize);
  mReport("Could not Reallocate to %ld bytes!", long(newSize));
  return 0;
}

tMemHandle twMemoryPart::mResizeHandleClear(tMemHandle handle, int32_t newSize) {
  // Added bytes are always zero-filled.
  return mResizeHandle(handle, newSize);
}

tMemHandle twMemoryPart::mDuplicateHandle(tMemHandle handle) {
  if (handle >= tPagingMechanism::kFirstHandle) return fPaging.mDuplicateHandle(handle);
  if (fMemoryBlocks == nullptr) {
    mReport("fMemoryBlocks was NULL!");
    return 0;
  }
  if (!mInRange(handle) || fMemoryBlocks[handle - 1].fMemoryHandle == nullptr) {
    mReport("Trying to Duplicate an invalid Handle!");
    return 0;
  }
  const int32_t bytes = 4 * fMemoryBlocks[handle - 1].fSizeInLongs;
  const tMemHandle copy = mNewHandle(bytes, 0, nullptr);
  if (copy == 0) {
    mReport("Could not Duplicate to %ld bytes!", long(bytes));
    return 0;
  }
  void* to = mLockHandle(copy);
  const void* from = mLockHandle(handle);
  if (to != nullptr && from != nullptr) std::memcpy(to, from, size_t(bytes));
  // Each unlock undoes just the lock taken above, so a source that the caller had locked stays
  // locked.
  mUnlockHandle(copy);
  mUnlockHandle(handle);
  return copy;
}

bool twMemoryPart::mReleaseRecord(tMemoryBlock& record, bool report) {
  if (record.fMemoryHandle == nullptr) {
    record = tMemoryBlock{};
    return true;
  }
  uint8_t* block = static_cast<uint8_t*>(record.fMemoryHandle);
  // Computed from the size, because fFileName is set only while the block is locked. The reports
  // below must come before the free, as the name lives in the block itself.
  const char* name = reinterpret_cast<const char*>(block + kHeaderBytes + 4 * size_t(record.fSizeInLongs));
  const long size = long(4 * int64_t(record.fSizeInLongs));
  if (report) {
    if (*name != '\0')
      mReport("Attempting to Free a block of memory of size %ld. %s %ld", size, name, long(record.fLineNum));
    else
      mReport("Attempting to Free a block of memory of size %ld. %ld", size, long(record.fLineNum));
  }
  if (record.fLockCount > 0)
    mReport("While freeing a block of memory of size %ld, we encountered %ld outstanding locks. Allocated:%s %ld.",
            size, long(record.fLockCount), name, long(record.fLineNum));
  gSystemMemory().mFree(block);
  record = tMemoryBlock{};
  return true;
}

bool twMemoryPart::mDeleteHandle(tMemHandle handle) {
  if (handle >= tPagingMechanism::kFirstHandle) return fPaging.mDeleteHandle(handle);
  if (fMemoryBlocksHandle == nullptr) {
    mReport("Trying to Delete -- MemoryManager is not Active");
    return false;
  }
  if (!mInRange(handle)) {
    mReport("You have an Invalid Handle!");
    return false;
  }
  tMemoryBlock& record = fMemoryBlocks[handle - 1];
  if (record.fMemoryHandle == nullptr) {
    mReport("You are trying to delete a Handle that was already deleted!");
    // Deleting twice is reported but answered with true, and the count is not lowered again.
    return true;
  }
  while (record.fLockCount > 0) {
    // Locks come off one at a time, each with its own report, so mReleaseRecord finds none
    // outstanding.
    if (!mUnlockHandle(handle)) return false;
    mReport("You are attempting to Delete A Locked Handle -- I'm removing 1 Lock!");
  }
  mReleaseRecord(record, false);
  --NumberBlocksUsed;
  return true;
}

void* twMemoryPart::mLockHandle(tMemHandle handle) {
  if (handle >= tPagingMechanism::kFirstHandle) return fPaging.mLockHandle(handle);
  if (!mInRange(handle)) {
    mReport("You are trying to lock a Handle that is out of range!");
    return nullptr;
  }
  if (fMemoryBlocks == nullptr) {
    mReport("mLockHandle: fMemoryBlocks is NULL!");
    return nullptr;
  }
  tMemoryBlock& record = fMemoryBlocks[handle - 1];
  if (record.fMemoryHandle == nullptr) {
    mReport("You are trying to lock a handle that doesn't exist.");
    return nullptr;
  }
  // Nested locks share the address worked out by the first one; it stays good until the matching
  // number of unlocks.
  if (record.fLockCount > 0) {
    ++record.fLockCount;
    return record.fDataPtr;
  }
  record.fDataPtr = static_cast<uint8_t*>(record.fMemoryHandle) + kHeaderBytes;
  record.fLockCount = 1;
  // The end of the data is also where the name starts, so both fields hold the same address.
  record.fEndPtr = record.fDataPtr + 4 * size_t(record.fSizeInLongs);
  record.fFileName = reinterpret_cast<char*>(record.fEndPtr);
  return record.fDataPtr;
}

bool twMemoryPart::mUnlockHandle(tMemHandle handle) {
  if (handle >= tPagingMechanism::kFirstHandle) return fPaging.mUnlockHandle(handle);
  if (!mInRange(handle)) {
    mReport("You are trying to unlock a Handle that is out of range!");
    return false;
  }
  if (fMemoryBlocks == nullptr) {
    mReport("mUnlockHandle: fMemoryBlocks is NULL!");
    return true;
  }
  tMemoryBlock& record = fMemoryBlocks[handle - 1];
  if (record.fMemoryHandle == nullptr) {
    mReport("You are trying to unlock a handle that doesn't exist.");
    return false;
  }
  if (record.fLockCount <= 0) {
    mReport("You are trying to unlock a handle that isn't locked.");
    return false;
  }
  // Only the last unlock clears the pointers, after which the block may be moved by a resize.
  if (--record.fLockCount == 0) {
    record.fDataPtr = record.fEndPtr = nullptr;
    record.fFileName = nullptr;
  }
  return true;
}

bool twMemoryPart::mRemoveAllLocksOnHandle(tMemHandle handle) {
  if (handle >= tPagingMechanism::kFirstHandle) return fPaging.mRemoveAllLocksOnHandle(handle);
  if (!mInRange(handle)) {
    mReport("You are trying to unlock a Handle that is out of range!");
    return false;
  }
  if (fMemoryBlocks == nullptr) {
    mReport("mRemoveAllLocksOnHandle: fMemoryBlocks is NULL!");
    return false;
  }
  // Goes through mUnlockHandle so that the last step also clears the pointers. A record that is
  // free or unlocked has count 0 and gives true at once.
  while (fMemoryBlocks[handle - 1].fLockCount > 0)
    if (!mUnlockHandle(handle)) return false;
  return true;
}

void twMemoryPart::mReportBlocks() {
  gWriteDebugger("NumberBlocksUsed=%ld,fTotalPossibleBlocks=%ld,fNextAvailableBlock=%ld\n", long(NumberBlocksUsed),
                 long(fTotalPossibleBlocks), long(fNextAvailableBlock));
  int64_t requestedLongs = 0;
  int64_t usedBytes = 0;
  if (fMemoryBlocks != nullptr && fTotalPossibleBlocks > 0) {
    // Marks the records already added to an earlier group, so each block is counted once.
    std::string counted(size_t(fTotalPossibleBlocks), '\0');
    const auto nameOf = [&](const tMemoryBlock& record) -> const char* {
      // fFileName is null while a block is unlocked, so unlocked blocks are printed as "(null)"
      // and group by size and line alone.
      if (record.fLockCount <= 0 || record.fFileName == nullptr) return nullptr;
      return record.fFileName;
    };
    for (int32_t i = 0; i < fTotalPossibleBlocks; ++i) {
      const tMemoryBlock& record = fMemoryBlocks[i];
      if (record.fMemoryHandle == nullptr || counted[size_t(i)] != 0) continue;
      const char* name = nameOf(record);
      int64_t count = 1;
      for (int32_t j = i + 1; j < fTotalPossibleBlocks; ++j) {
        const tMemoryBlock& other = fMemoryBlocks[j];
        if (other.fMemoryHandle == nullptr || counted[size_t(j)] != 0) continue;
        if (other.fSizeInLongs != record.fSizeInLongs || other.fLineNum != record.fLineNum) continue;
        const char* otherName = nameOf(other);
        // A named record never matches an unnamed one; past this test both names are null or both
        // can be compared.
        if ((name == nullptr) != (otherName == nullptr)) continue;
        if (name != nullptr && std::strcmp(name, otherName) != 0) continue;
        counted[size_t(j)] = 1;
        ++count;
      }
      gWriteDebugger("num\t%ld\tRequestedSize=\t%ld\tfFileName=\t%s\tfLineNum=\t%ld\n", long(count),
                     long(4 * int64_t(record.fSizeInLongs)), name != nullptr ? name : "(null)", long(record.fLineNum));
      requestedLongs += int64_t(record.fSizeInLongs) * count;
      usedBytes += int64_t(record.fBlockBytes) * count;
    }
  }
  fPaging.mReportPages();
  // These totals cover table blocks only; mReportPages has just printed the figures for the pages.
  gWriteDebugger("totalAmountRequested=%ld,actualAmountUsed=%ld\n", long(4 * requestedLongs), long(usedBytes));
}
