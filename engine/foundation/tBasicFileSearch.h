// tBasicFileSearch: a basic file found by name through the search folders, over a buffered file;
// and the basic-file layer's start and stop.
//
// gNewBasicFile starts the layer on first use (the file system must be able to start) and answers
// null when it cannot; the caller deletes the file. Creating works in the current (writable)
// folder and starts the file empty. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tBasicFile.h"
#include "engine/foundation/tBufFile.h"

class tBasicFileSearch : public tBasicFile {
 public:
  static constexpr uint32_t kBufferSize = 4096;

  tBasicFileSearch();
  ~tBasicFileSearch() override;

  using tBasicFile::mCreateNamed;
  using tBasicFile::mOpen;
  bool mOpen(const char* name) override;
  bool mCreateNamed(const char* name) override;
  bool mExists() override;
  bool mClose() override;
  bool mIsAtEnd() override;
  int32_t mRead(void* buffer, int32_t count) override;
  int32_t mWrite(const void* buffer, int32_t count) override;
  uint32_t mGetPosition() override;
  uint32_t mGetSize() override;
  bool mSeek(uint32_t offset) override;
  bool mSeekRelative(int32_t delta) override;
  bool mSeekFromEnd(int32_t delta) override;
  // A quiet file answers a missing name plainly, without the file callback (optional files).
  void mSetQuiet(bool quiet) { fBufFile.mSetQuiet(quiet); }

 private:
  tBufFile fBufFile;
};

tBasicFile* gNewBasicFile();
bool gStartBasicFiles();
void gStopBasicFiles();
