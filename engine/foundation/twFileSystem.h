// The file system of this platform behind the handles of tFSHandles.h: the volume, folder and
// file objects stored in the cookie tables, and the part twFileSystemPart.
//
// There is one volume, "/", which also answers to every drive name ("C:", "C:\"). Every object
// names its file or folder by a full path text (fOSPath) built once when it is made; nothing
// about the file is cached apart from an open handle. The system calls go through
// platform/tFileSystemBackend.h, which maps names case-insensitively when the exact name is
// missing and treats a backslash as a separator. System failures throw tJ8EngineErr with the
// engine's prefixes ("Error in\tfile read for ...") followed by the system's text, and the
// system's error number as code; misuse throws constant texts.
#pragma once

#include <cstdint>

#include "engine/foundation/tFSHandles.h"

class twVolume : public tgVolume {
 public:
  twVolume() = default;
  twVolume(const tString& name, const tString& root);

  tString mGetName() const override { return fIdentity; }
  uint32_t mGetClusterSize() override;
  uint32_t mGetNumClusters() override;
  uint32_t mGetFreeClusters() override;
  uint32_t mGetVolumeType() override;
  tDir mGetRootDir() override;
  // Same identity text and same session: the table hands out the existing cookie.
  bool operator==(const twVolume& other) const;

  tString fIdentity;
  tString fRoot;  // "/"
};

class twDir : public tgDir {
 public:
  twDir() = default;
  twDir(const tString& name, const tVolume& volume, const tDir& parent);

  tString mGetName() const override { return fIdentity; }
  tDate mGetDate() override;
  uint32_t mGetSize() override;
  bool mExists() override;
  tDirIterator mGetDirIterator() override;
  tPathIterator mGetPathIterator() override;
  tDir mGetChildDir(const tString& name) override;  // need not exist
  tPath mGetChildPath(const tString& name) override;
  bool mCreate() override;
  // Only below the game's own folders, and never through a symbolic link.
  bool mDelete() override;
  bool operator==(const twDir& other) const;

  tString fIdentity;
  tString fOSPath;  // root, then the names joined by '/', no trailing separator
};

class twPath : public tgPath {
 public:
  twPath() = default;
  twPath(const tString& name, const tDir& dir);
  ~twPath() override;
  // Move-only: the open handle has one owner.
  twPath(twPath&& other) noexcept;
  twPath& operator=(twPath&& other) noexcept;
  twPath(const twPath&) = delete;
  twPath& operator=(const twPath&) = delete;

  tString mGetName() const override { return fIdentity; }
  tDate mGetDate() override;
  tDate mSetDate(tDate date) override;
  bool mExists() override;
  uint32_t mGetSize() override;  // 0xFFFFFFFF from 4 GiB on
  bool mCreate() override;
  bool mDelete() override;
  bool mSetReadOnly(bool on) override;
  bool mIsReadOnly() override;
  bool mSetHidden(bool on) override;
  bool mIsHidden() override;
  // A short transfer throws; a completion object hands the transfer to the asynchronous layer.
  int32_t mRead(void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) override;
  int32_t mWrite(const void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) override;
  // 0, or 1 when the flush or the close failed.
  uint32_t mClose() override;
  // The shell's open: only web addresses are opened, so a file answers false.
  bool mLaunch(const tString& parameters) override;
  bool mSetTypeAndCreator(uint32_t, uint32_t) override { return true; }
  bool mSetCreator(uint32_t) override { return true; }
  bool mSetDefaultCreator() override { return true; }
  uint32_t mGetCreator() override { return 0; }
  bool mSetType(uint32_t) override { return true; }
  uint32_t mGetType() override { return 0; }
  bool operator==(const twPath& other) const;

  // Opens at least at `level` (2 read, 3 read and write); false when no handle was obtained.
  bool mOpenLevel(uint32_t level);

  tString fIdentity;
  tString fOSPath;
  int64_t fHandle = -1;
  uint32_t fOpenMode = 0;  // 0 closed, 2 reading, 3 reading and writing
};

class twFileSystemPart : public tgFileSystemPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override {}
  void mStop() override {}

  tVolIterator mGetVolIterator(const tSession& session) override;
  tVolume mGetVolume(const tSession& session, const tString& name) override;
  tPath mGetApplicationPath(const tSession& session) override;
  tDir mGetOSDirectory(const tSession& session, uint32_t kind) override;
  tPath mResolvePath(const tSession& session, const tPath& path) override;
  tDir mResolveDir(const tSession& session, const tDir& dir) override;
  tPath mChooseFileToOpen(const tSession& session, const tString& name, const tString& extension,
                          const tDir& folder) override;
  tPath mChooseFileToSave(const tSession& session, const tString& name, const tString& extension,
                          const tDir& folder) override;
  tPath mParsePath(const tSession& session, const tString& fullPath) override;
  tString mGetOSPath(const tPath& path) override;
  tString mGetOSPath(const tDir& dir) override;
  tPath mParsePathCopy(const tSession& session, tString fullPath);
  tString mGetOSPathCopy(tPath path);
};

// Parsing a full path text ("/a/b/c.txt", "C:\a\b.txt"; '/' and '\' both separate). A text
// without a volume gives an invalid handle and no error.
tPath WinParsePath(const tSession& session, const tString& text);
// The deepest existing folder of the text; `text` keeps what was not consumed.
tDir WinParseDir(const tSession& session, tString& text);
// The volume at the start of the text, removed from it; invalid when there is none.
tVolume WinParseVolume(const tSession& session, tString& text);
// The system's description of an error code.
tString gWinErrorText(int code);
// The current folder is the writable folder and is never changed, so there is nothing to reset.
void gResetCurrentDirectory();
// Replaces the file `to` by the file `from` in one step (writers write beside, then replace).
bool gReplaceFile(const tPath& from, const tPath& to);

// The hand-over of transfers with a completion object; null performs them at once and calls the
// completion before returning.
using tAsyncTransferHook = int32_t (*)(uint32_t kind, const tPath& path, void* buffer, uint32_t offset, uint32_t count,
                                       tPathCallback* completion);
void gSetAsyncTransferHook(tAsyncTransferHook hook);
