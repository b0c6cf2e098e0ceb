// Files and folders as the engine's file-system part uses them.
//
// Paths are UTF-8 texts as the engine builds them: "/" is the one volume and stands for every
// drive; both '/' and '\' separate names (a backslash in a name from data is a separator); a
// leading drive form "C:" is dropped. When the exact name of a segment is missing, it is looked
// up without regard to case, segment by segment. A path longer than kMaxPathBytes is refused
// (error code "name too long") rather than cut, so no call ever reaches a different file.
//
// Every call answers a plain result and leaves the error code of the last failure for
// mLastErrorText, kept per thread (workers transfer files too); nothing here throws. The
// program file comes from /proc/self/exe, the current folder (where the game writes its files)
// is the writable folder of platform/tUserFolders.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class tFileSystemBackend {
 public:
  static constexpr size_t kMaxPathBytes = 4095;

  enum eOpenLevel : int { kOpenRead = 2, kOpenReadWrite = 3 };  // read-write creates a missing file

  struct tInfo {
    bool fExists = false;
    bool fIsFolder = false;
    bool fIsLink = false;  // the entry itself is a symbolic link
    uint64_t fSize = 0;
    int64_t fModifiedMicroseconds = 0;  // since 1970-01-01 UTC
    bool fReadOnly = false;
    bool fHidden = false;  // a name that begins with '.'
  };

  struct tEntry {
    std::string fName;
    bool fIsFolder = false;
  };

  virtual ~tFileSystemBackend() = default;

  // The real path a name maps to (case-insensitive where the exact name is missing); empty when
  // the path is refused.
  virtual std::string mMapPath(const std::string& path) = 0;

  virtual tInfo mGetInfo(const std::string& path) = 0;
  // An open file: a handle of 0 or more, or -1.
  virtual int64_t mOpen(const std::string& path, eOpenLevel level) = 0;
  // Bytes moved, or -1 on failure.
  virtual int64_t mRead(int64_t handle, uint64_t offset, void* buffer, uint32_t count) = 0;
  virtual int64_t mWrite(int64_t handle, uint64_t offset, const void* buffer, uint32_t count) = 0;
  // Flushes and closes.
  virtual bool mClose(int64_t handle) = 0;

  // The entries of a folder without "." and ".."; false when it cannot be listed.
  virtual bool mList(const std::string& path, std::vector<tEntry>& entries) = 0;
  virtual bool mMakeFolder(const std::string& path) = 0;
  virtual bool mRemoveFolder(const std::string& path) = 0;  // an empty folder
  virtual bool mRemoveFile(const std::string& path) = 0;
  // Removes a folder and everything below it without following symbolic links (a link is
  // removed as a link); refuses a folder that is itself a link.
  virtual bool mRemoveTree(const std::string& path) = 0;
  // Replaces `to` by `from` in one step.
  virtual bool mRename(const std::string& from, const std::string& to) = 0;
  virtual bool mSetModified(const std::string& path, int64_t microseconds) = 0;
  virtual bool mSetReadOnly(const std::string& path, bool on) = 0;
  // The label of a volume root ("/" is the only one); false when there is no such volume.
  virtual bool mGetVolumeLabel(const std::string& root, std::string& label) = 0;
  virtual bool mGetDiskSpace(const std::string& root, uint32_t& clusterSize, uint64_t& clusters,
                             uint64_t& freeClusters) = 0;
  // True when the real path lies strictly below one of the game's own folders (the program
  // folder and the writable folder).
  virtual bool mIsBelowOwnFolders(const std::string& path) = 0;

  virtual std::string mProgramFile() = 0;
  virtual std::string mCurrentFolder() = 0;

  virtual int mLastError() const = 0;
  virtual std::string mErrorText(int code) const = 0;
  std::string mLastErrorText() const { return mErrorText(mLastError()); }
};

tFileSystemBackend& gFileSystemBackend();
// Installs a backend (tests); null puts the POSIX one back.
void gSetFileSystemBackend(tFileSystemBackend* backend);
