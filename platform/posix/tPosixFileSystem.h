/*
 * Puts the tFileSystemBackend calls onto POSIX and lets two paths be replaced for tests. Each read
 * and write names its own offset, so a caller passes the position with the handle from mOpen and
 * does not rely on a current one. gPosixFileSystem hands out a reference, which callers do not
 * delete.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tFileSystemBackend.h"

// The POSIX backend. Tests may point the program file and the current folder elsewhere.
class tPosixFileSystem : public tFileSystemBackend {
 public:
  std::string mMapPath(const std::string& path) override;
  tInfo mGetInfo(const std::string& path) override;
  int64_t mOpen(const std::string& path, eOpenLevel level) override;
  int64_t mRead(int64_t handle, uint64_t offset, void* buffer, uint32_t count) override;
  int64_t mWrite(int64_t handle, uint64_t offset, const void* buffer, uint32_t count) override;
  bool mClose(int64_t handle) override;
  bool mList(const std::string& path, std::vector<tEntry>& entries) override;
  bool mMakeFolder(const std::string& path) override;
  bool mRemoveFolder(const std::string& path) override;
  bool mRemoveFile(const std::string& path) override;
  bool mRemoveTree(const std::string& path) override;
  bool mRename(const std::string& from, const std::string& to) override;
  bool mSetModified(const std::string& path, int64_t microseconds) override;
  bool mSetReadOnly(const std::string& path, bool on) override;
  bool mGetVolumeLabel(const std::string& root, std::string& label) override;
  bool mGetDiskSpace(const std::string& root, uint32_t& clusterSize, uint64_t& clusters,
                     uint64_t& freeClusters) override;
  bool mIsBelowOwnFolders(const std::string& path) override;
  std::string mProgramFile() override;
  std::string mCurrentFolder() override;
  int mLastError() const override;
  std::string mErrorText(int code) const override;

  // Empty texts put the defaults back.
  void mSetProgramFile(const std::string& path) { fProgramFile = path; }
  // The text is stored as given, with no check that the folder exists or is absolute. There is no
  // lock, so set it before other threads use the backend.
  void mSetCurrentFolder(const std::string& path) { fCurrentFolder = path; }

 private:
  bool mFail(int code);
  // Empty in a new object, so the defaults hold until a setter is called.
  std::string fProgramFile;
  std::string fCurrentFolder;
};

tPosixFileSystem& gPosixFileSystem();
