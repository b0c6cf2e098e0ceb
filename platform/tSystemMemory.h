// The system's memory as the engine's memory manager asks for it: blocks that can be resized
// (their content kept up to the smaller size), freed, and the amount of physical memory free.
//
// The memory manager (twMemoryPart) is the only caller. Tests install their own to make
// allocations fail; until then the system's heap is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class tSystemMemory {
 public:
  virtual ~tSystemMemory() = default;
  // Null on failure.
  virtual void* mAllocate(size_t bytes, bool zeroFill) = 0;
  // Null on failure, and the block is left as it was.
  virtual void* mReallocate(void* block, size_t bytes) = 0;
  virtual void mFree(void* block) = 0;
  virtual int64_t mAvailablePhysicalBytes() = 0;
  // The text of the last failure, for reports.
  virtual std::string mLastErrorText() = 0;
};

tSystemMemory& gSystemMemory();
// Installs a memory source (tests); null puts the system's own back.
void gSetSystemMemory(tSystemMemory* memory);
// Frees a block a C library allocated on the C heap and handed over (the JPEG encoder's output).
void gFreeCLibraryBlock(void* block);
