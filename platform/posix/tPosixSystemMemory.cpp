/*
 * Backs tSystemMemory with the C library's heap and lets gSetSystemMemory put another allocator in
 * its place. gSystemMemory looks up the choice on each call, so a switch takes effect at once, but
 * a block must still go back to the allocator it came from.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/tSystemMemory.h"

namespace {

class tPosixSystemMemory : public tSystemMemory {
 public:
  void* mAllocate(size_t bytes, bool zeroFill) override {
    // A zero-byte block is still a distinct block.
    if (bytes == 0) bytes = 1;
    return zeroFill ? std::calloc(1, bytes) : std::malloc(bytes);
  }
  // Asking for one byte instead of none keeps realloc from possibly freeing the block. On failure
  // it returns null and the old block stays valid.
  void* mReallocate(void* block, size_t bytes) override { return std::realloc(block, bytes == 0 ? 1 : bytes); }
  void mFree(void* block) override { std::free(block); }
  int64_t mAvailablePhysicalBytes() override {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages < 0 || pageSize < 0) return 0;
    return int64_t(pages) * int64_t(pageSize);
  }
  std::string mLastErrorText() override { return std::strerror(errno != 0 ? errno : ENOMEM); }
};

// Never destroyed: static objects free their blocks in their destructors at exit.
tPosixSystemMemory& gPosixSystemMemory() {
  static tPosixSystemMemory* sMemory = new tPosixSystemMemory;
  return *sMemory;
}

tSystemMemory* gInstalledSystemMemory = nullptr;

}  // namespace

tSystemMemory& gSystemMemory() {
  return gInstalledSystemMemory != nullptr ? *gInstalledSystemMemory : gPosixSystemMemory();
}

// Only the pointer is kept, so the object must outlive its use; null brings the POSIX one back.
void gSetSystemMemory(tSystemMemory* memory) { gInstalledSystemMemory = memory; }

void gFreeCLibraryBlock(void* block) { std::free(block); }
