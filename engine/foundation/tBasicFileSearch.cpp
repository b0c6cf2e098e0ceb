/*
 * Puts a tBufFile behind the tBasicFile interface, turning its signed answers into unsigned ones,
 * and keeps the started flag of the layer. gNewBasicFile goes through gStartBasicFiles, so the
 * file system has been initialised before a file object is made. gStopBasicFiles clears the same
 * flag, after which gNewBasicFile starts the layer again.
 */
#include "engine/foundation/tBasicFileSearch.h"

#include "engine/foundation/tFileInit.h"

namespace {

bool gBasicFilesStarted = false;

}  // namespace

tBasicFileSearch::tBasicFileSearch() : fBufFile(kBufferSize) {}

tBasicFileSearch::~tBasicFileSearch() { fBufFile.mClose(); }

bool tBasicFileSearch::mOpen(const char* name) {
  // Closing first means that a null or unknown name does not leave the former file in use.
  fBufFile.mClose();
  return name != nullptr && fBufFile.mOpenByName(name);
}

bool tBasicFileSearch::mCreateNamed(const char* name) {
  fBufFile.mClose();
  return name != nullptr && fBufFile.mCreateNamed(name);
}

bool tBasicFileSearch::mExists() { return fBufFile.mExists(); }
bool tBasicFileSearch::mClose() { return fBufFile.mClose(); }
bool tBasicFileSearch::mIsAtEnd() { return fBufFile.mIsAtEnd(); }

int32_t tBasicFileSearch::mRead(void* buffer, int32_t count) {
  const int32_t read = fBufFile.mRead(buffer, count);
  return read < 0 ? 0 : read;
}

int32_t tBasicFileSearch::mWrite(const void* buffer, int32_t count) {
  const int32_t written = fBufFile.mWrite(buffer, count);
  // tBufFile::mWrite passes on a -1 from the inner file; it becomes 0 here, so a caller adding up
  // results never counts backwards.
  return written < 0 ? 0 : written;
}

uint32_t tBasicFileSearch::mGetPosition() {
  const int32_t position = fBufFile.mGetPosition();
  return position < 0 ? 0 : static_cast<uint32_t>(position);
}

uint32_t tBasicFileSearch::mGetSize() {
  const int32_t size = fBufFile.mGetSize();
  return size < 0 ? 0 : static_cast<uint32_t>(size);
}

bool tBasicFileSearch::mSeek(uint32_t offset) {
  // The range test must precede the cast: 0x80000000 would become a negative offset, so it is
  // refused with false.
  return offset <= INT32_MAX && fBufFile.mSeek(static_cast<int32_t>(offset));
}
bool tBasicFileSearch::mSeekRelative(int32_t delta) { return fBufFile.mSeekRelative(delta); }
bool tBasicFileSearch::mSeekFromEnd(int32_t delta) { return fBufFile.mSeekFromEnd(delta); }

bool gStartBasicFiles() {
  if (gBasicFilesStarted) return true;
  tgFileSystemPart* fileSystem = tPart::mFindPart<tgFileSystemPart>();
  // A refusal changes nothing, so the next call tries again.
  if (fileSystem == nullptr || !fileSystem->mCanStartNow()) return false;
  gInitFileSystem();
  gBasicFilesStarted = true;
  return true;
}

void gStopBasicFiles() {
  if (!gBasicFilesStarted) return;
  gBasicFilesStarted = false;
  gDeleteDefaultFileSession();
}

tBasicFile* gNewBasicFile() {
  if (!gStartBasicFiles()) return nullptr;
  return new tBasicFileSearch;
}
