// The saves' failing file systems for the tests: the POSIX files of a test with a full disk or a
// read-only folder switched on. Test code only.
#pragma once

#include <filesystem>
#include <string>

#include "platform/posix/tPosixFileSystem.h"
#include "platform/tFileSystemBackend.h"

// The POSIX files with writes that stop short (a full disk) or opens for writing refused (a
// read-only folder), while set.
class tFaultyFiles : public tPosixFileSystem {
 public:
  tFaultyFiles(const std::filesystem::path& program, const std::filesystem::path& current) {
    mSetProgramFile(program.string());
    mSetCurrentFolder(current.string());
    gSetFileSystemBackend(this);
  }
  ~tFaultyFiles() override { gSetFileSystemBackend(nullptr); }
  int64_t mWrite(int64_t handle, uint64_t offset, const void* buffer, uint32_t count) override {
    if (fDiskFull) return tPosixFileSystem::mWrite(handle, offset, buffer, count / 2);
    return tPosixFileSystem::mWrite(handle, offset, buffer, count);
  }
  int64_t mOpen(const std::string& path, eOpenLevel level) override {
    if (fReadOnly && level == kOpenReadWrite) return -1;
    return tPosixFileSystem::mOpen(path, level);
  }
  bool fDiskFull = false;
  bool fReadOnly = false;
};
