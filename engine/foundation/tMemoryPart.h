// The memory manager: the engine service for memory that is not an ordinary object.
//
// Pointer blocks are heap blocks with a hidden size word in front; they never move. Handle blocks
// are known by a number and must be locked for an address: 0 is failure, 1 to 65,535 are records
// of the manager's table (1024 records at start, grown by 1024, never past 65,535), 0x10000 and
// above belong to the embedded paging allocator (tPaging.h), which is offered every handle request
// first. A 64 KB reserve is held from the start and given back at the first allocation that
// fails, which is then tried once more. Data addresses are 16-byte aligned.
// Every failure is reported through mReportError (discarded unless a report hook is installed)
// and answered with 0, null or false; running out of memory for good is fatal: it is reported and
// thrown as tJ8EngineErr, for the start-up and frame guards to show. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/foundation/tPaging.h"
#include "engine/foundation/tPart.h"

class tMemoryPart : public tPart {
 public:
  virtual int32_t mGetFreeMemory() = 0;
  virtual void* mNewPtr(int32_t size, int32_t line, const char* name) = 0;
  virtual void* mResizePtr(void* address, int32_t newSize) = 0;
  virtual void* mDuplicatePtr(void* address) = 0;
  virtual bool mDeletePtr(void* address) = 0;
  virtual void* mPointerNoOpA(void* address, int32_t) = 0;
  virtual void* mPointerNoOpB(void* address, int32_t) = 0;
  virtual bool mTrueNoOpA(int32_t, int32_t) = 0;
  virtual bool mTrueNoOpB(int32_t, int32_t) = 0;
  virtual tMemHandle mNewHandle(int32_t size, int32_t line, const char* name) = 0;
  virtual tMemHandle mNewHandleClear(int32_t size, int32_t line, const char* name) = 0;
  virtual tMemHandle mResizeHandle(tMemHandle handle, int32_t newSize) = 0;
  virtual tMemHandle mResizeHandleClear(tMemHandle handle, int32_t newSize) = 0;
  virtual tMemHandle mDuplicateHandle(tMemHandle handle) = 0;
  virtual bool mDeleteHandle(tMemHandle handle) = 0;
  virtual void* mLockHandle(tMemHandle handle) = 0;
  virtual bool mUnlockHandle(tMemHandle handle) = 0;
  virtual bool mRemoveAllLocksOnHandle(tMemHandle handle) = 0;
  virtual bool mFalseNoOp() = 0;
  virtual void mReportError(const char* text) = 0;
  virtual void mReportBlocks() = 0;

  // Formats a report (printf rules, cut to 256 bytes) and passes it to mReportError.
  void mReport(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// One record of the handle table; free exactly when fMemoryHandle is null, and then all zero.
struct tMemoryBlock {
  int32_t fSizeInLongs;
  int32_t fBlockBytes;
  int32_t fLockCount;
  uint8_t* fDataPtr;
  uint8_t* fEndPtr;
  char* fFileName;
  int32_t fLineNum;
  void* fMemoryHandle;
};

class twMemoryPart : public tMemoryPart {
 public:
  static constexpr int32_t kTableStep = 1024;
  static constexpr int32_t kMaxRecords = 65535;  // handles above it belong to the paging allocator
  static constexpr int32_t kReserveBytes = 65536;
  static constexpr int32_t kHeaderBytes = 16;  // the record index, then padding for alignment
  static constexpr uint16_t kOutOfMemoryCode = 8;

  using tReportHook = std::function<void(const char* text)>;

  twMemoryPart();
  ~twMemoryPart() override;

  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override;
  void mStop() override;

  int32_t mGetFreeMemory() override;
  void* mNewPtr(int32_t size, int32_t line, const char* name) override;
  void* mResizePtr(void* address, int32_t newSize) override;
  void* mDuplicatePtr(void* address) override;
  bool mDeletePtr(void* address) override;
  void* mPointerNoOpA(void* address, int32_t) override { return address; }
  void* mPointerNoOpB(void* address, int32_t) override { return address; }
  bool mTrueNoOpA(int32_t, int32_t) override { return true; }
  bool mTrueNoOpB(int32_t, int32_t) override { return true; }
  tMemHandle mNewHandle(int32_t size, int32_t line, const char* name) override;
  tMemHandle mNewHandleClear(int32_t size, int32_t line, const char* name) override;
  tMemHandle mResizeHandle(tMemHandle handle, int32_t newSize) override;
  tMemHandle mResizeHandleClear(tMemHandle handle, int32_t newSize) override;
  tMemHandle mDuplicateHandle(tMemHandle handle) override;
  bool mDeleteHandle(tMemHandle handle) override;
  void* mLockHandle(tMemHandle handle) override;
  bool mUnlockHandle(tMemHandle handle) override;
  bool mRemoveAllLocksOnHandle(tMemHandle handle) override;
  bool mFalseNoOp() override { return false; }
  void mReportError(const char* text) override;
  void mReportBlocks() override;

  // Reports go to the hook when one is installed (tests), else nowhere.
  void mSetReportHook(tReportHook hook) { fReportHook = std::move(hook); }

  tPagingMechanism& mPaging() { return fPaging; }
  int32_t mGetTotalPossibleBlocks() const { return fTotalPossibleBlocks; }
  int32_t mGetNumberBlocksUsed() const { return NumberBlocksUsed; }
  int32_t mGetNextAvailableBlock() const { return fNextAvailableBlock; }
  bool mHoldsReserve() const { return fEmergencyHandle != nullptr; }
  const tMemoryBlock* mRecord(tMemHandle handle) const;

 private:
  enum class eResize { kDone, kLocked, kNoMemory };

  tMemHandle mAllocateHandle(int32_t size, int32_t line, const char* name, bool clear);
  bool mAddMoreBlocks();
  bool mFillRecord(int32_t index, int32_t size, const char* name, bool clear);
  eResize mResizeRecord(tMemoryBlock& record, int32_t newSize);
  bool mReleaseRecord(tMemoryBlock& record, bool report);
  bool mReleaseReserve();
  void mReportSystemError();
  [[noreturn]] void mFailOutOfMemory(const char* format, int64_t bytes);
  void* mAllocatePointerBlock(size_t bytes, bool clear);
  bool mInRange(tMemHandle handle) const { return handle >= 1 && handle <= fTotalPossibleBlocks; }

  tPagingMechanism fPaging;
  int32_t fTotalPossibleBlocks = 0;
  int32_t NumberBlocksUsed = 0;
  int32_t fNextAvailableBlock = 0;
  void* fMemoryBlocksHandle = nullptr;
  void* fEmergencyHandle = nullptr;
  tMemoryBlock* fMemoryBlocks = nullptr;
  tReportHook fReportHook;
};

// The started memory part; throws tPart::tPartBindingException when there is none.
tMemoryPart* gGetMemoryPart();
