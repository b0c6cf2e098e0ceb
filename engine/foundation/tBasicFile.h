// tBasicFile: the small read-mostly file interface of the string tables, the help pages and the
// fonts.
//
// Two implementations: tBasicFileSearch (tBasicFileSearch.h), a file found by name through the
// search folders, and tBasicFileZip (tZipFile.h), the same plain file or else an entry stored in
// a ZIP archive. Reads answer the bytes delivered (0 at the end, never -1). Each file is owned by
// whoever asked for it.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

class tBasicFile {
 public:
  using tCallback = void (*)(void* context, int32_t status);

  tBasicFile() = default;
  tBasicFile(const tBasicFile&) = delete;
  tBasicFile& operator=(const tBasicFile&) = delete;
  virtual ~tBasicFile() = default;

  bool mOpen(const tString& name) { return mOpen(name.mGetCString()); }
  virtual bool mOpen(const char* name) = 0;
  bool mCreateNamed(const tString& name) { return mCreateNamed(name.mGetCString()); }
  virtual bool mCreateNamed(const char* name) = 0;
  virtual bool mExists() = 0;
  virtual bool mClose() = 0;
  virtual bool mIsAtEnd() = 0;
  virtual int32_t mRead(void* buffer, int32_t count) = 0;
  virtual int32_t mWrite(const void* buffer, int32_t count) = 0;
  virtual uint32_t mGetPosition() = 0;
  virtual uint32_t mGetSize() = 0;
  virtual bool mSeek(uint32_t offset) = 0;
  virtual bool mSeekRelative(int32_t delta) = 0;
  virtual bool mSeekFromEnd(int32_t delta) = 0;

  // Nothing relies on more than these answers: an empty text, and no transfer.
  virtual tString mGetDescription() { return tString(); }
  virtual bool mTransfer(uint32_t, uint32_t, tCallback callback, void* context) {
    if (callback != nullptr) callback(context, 0);
    return false;
  }
};
