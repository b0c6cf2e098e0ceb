// tBufFile: a tFile that serves reads from a buffer of fixed size over an inner tFile, so the
// many small typed reads of the loaders do not each reach the system.
//
// Every operation is served by the inner file; the base part's own path, position and size are
// not used, and neither are the inherited opens and creates that take a mode (use the forms
// without one, which this class adds). The inner file is moved only when the logical position has
// left the buffer. A failed refill ends a read early with what was delivered.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/tFile.h"

class tBufFile : public tFile {
 public:
  explicit tBufFile(uint32_t capacity);
  ~tBufFile() override;
  tBufFile(const tBufFile&) = delete;
  tBufFile& operator=(const tBufFile&) = delete;

  tPath mCopyPath() const override { return fInner.mCopyPath(); }
  tPath mGetPath() const override { return fInner.mGetPath(); }
  bool mChooseAndOpen(bool forSaving, const tString& extension, const tString& name) override;
  bool mChooseAndOpen(bool forSaving, const char* extension, const char* name) override;
  bool mOpenForUpdate(const tString& name) override;
  tPath mFindPath(tPath path, bool keepOut) override;
  tPath mFindFile(const tString& name, bool keepOut) override;
  bool mExists() override { return fInner.mExists(); }
  bool mClose() override { return fInner.mClose(); }
  int32_t mRead(void* buffer, int32_t count) override;
  bool mSeekRelative(int32_t delta) override;
  bool mSeek(int32_t offset) override;
  bool mSeekFromEnd(int32_t offset) override;
  int32_t mGetPosition() const override { return static_cast<int32_t>(fPosition); }
  int32_t mGetSize() const override { return fInner.mGetSize(); }
  bool mIsAtEnd() const override;
  int32_t mWrite(const void* buffer, int32_t count) override;
  void mSetQuiet(bool quiet) override {
    tFile::mSetQuiet(quiet);
    fInner.mSetQuiet(quiet);
  }

  using tFile::mCreateNamed;
  using tFile::mCreatePath;
  using tFile::mOpen;
  using tFile::mOpenByName;
  using tFile::mOpenPath;
  virtual bool mOpenPath(tPath path);
  virtual bool mOpen(const tString& name);
  virtual bool mOpenByName(const char* name);
  virtual bool mCreatePath(tPath path);
  virtual bool mCreateNamed(const tString& name);
  virtual bool mCreateNamed(const char* name);

  uint32_t mGetCapacity() const { return fCapacity; }
  // How often the inner file was read; for tests of the buffering.
  uint32_t mGetRefillCount() const { return fRefills; }

 private:
  void mEmpty();
  bool mRefill();
  bool mSyncInner();
  template <class tSeek>
  bool mBufferedSeek(tSeek seek);

  mutable tFile fInner;
  std::unique_ptr<uint8_t[]> fBuffer;
  uint32_t fCapacity = 0;
  uint32_t fCount = 0;
  uint32_t fCursor = 0;
  uint32_t fPosition = 0;
  uint32_t fRefills = 0;
};
