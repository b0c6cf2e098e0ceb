// A started file system over a temporary program folder and writable folder.
//
//   <root>/prog/pairlock (the program file), J8/, Assets/{Sounds,Art,Movies}/ as the test asks
//   <root>/home/ (the writable folder, the current folder)
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <thread>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tMainThreadWork.h"
#include "engine/foundation/twFileSystem.h"
#include "platform/tFileSystemBackend.h"
#include "platform/posix/tPosixFileSystem.h"

class tFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    tPartRegistry::mGet().mResetForTests();
    gResetFileSystemForTests();
    char pattern[] = "/tmp/j8fs-XXXXXX";
    fRoot = mkdtemp(pattern);
    fProgram = fRoot / "prog";
    fHome = fRoot / "home";
    std::filesystem::create_directories(fProgram);
    std::filesystem::create_directories(fHome);
    mWrite("prog/pairlock", "program");
    gPosixFileSystem().mSetProgramFile((fProgram / "pairlock").string());
    gPosixFileSystem().mSetCurrentFolder(fHome.string());
    fCookies = std::make_unique<tFSCookiePart>();
    fFileSystem = std::make_unique<twFileSystemPart>();
    fFileInit = std::make_unique<tFileInitPart>();
  }

  void TearDown() override {
    gResetFileSystemForTests();
    gPartsShutdown();
    fFileInit.reset();
    fFileSystem.reset();
    fCookies.reset();
    tPartRegistry::mGet().mResetForTests();
    gPosixFileSystem().mSetProgramFile("");
    gPosixFileSystem().mSetCurrentFolder("");
    std::error_code ignored;
    std::filesystem::permissions(fRoot, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(fRoot, ignored);
  }

  // Starts the parts, which runs the file start-up over the folders made so far.
  void mStart() {
    gPartsCheckAvailable();
    gPartsInit();
  }

  void mWrite(const std::string& relative, const std::string& content) {
    const std::filesystem::path path = fRoot / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string mReadBack(const std::string& relative) {
    std::ifstream in(fRoot / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void mMakeFolder(const std::string& relative) { std::filesystem::create_directories(fRoot / relative); }

  // Runs the main thread's share of the work until an asynchronous transfer has been told.
  static void mWaitFor(const tPathCallback& completion) {
    while (!completion.mIsDone()) {
      gPumpMainThreadWork();
      std::this_thread::yield();
    }
  }

  static tFileSession& mSession() { return *gGetDefaultFileSession(); }
  static tFSCookieManager& mManager() { return gGetFSCookiePart().mManager(); }
  static std::string mOSPath(const tPath& path) { return gGetFileSystemPart()->mGetOSPath(path).mToUTF8(); }
  static std::string mOSPath(const tDir& dir) { return mManager().fDirs.mResolve(dir).fOSPath.mToUTF8(); }
  tDir mFolder(const std::string& relative) {
    tString text = tString::mFromUTF8((fRoot / relative).string() + "/");
    return WinParseDir(mSession().mGetSession(), text);
  }

  std::filesystem::path fRoot, fProgram, fHome;
  std::unique_ptr<tFSCookiePart> fCookies;
  std::unique_ptr<twFileSystemPart> fFileSystem;
  std::unique_ptr<tFileInitPart> fFileInit;
};

// The POSIX backend, installed for the test's life, whose closes report a failed flush while
// fFail is set (a full disk, a lost server).
class tFailingCloses : public tPosixFileSystem {
 public:
  tFailingCloses(const std::filesystem::path& program, const std::filesystem::path& current) {
    mSetProgramFile(program.string());
    mSetCurrentFolder(current.string());
    gSetFileSystemBackend(this);
  }
  ~tFailingCloses() override { gSetFileSystemBackend(nullptr); }
  bool mClose(int64_t handle) override {
    const bool closed = tPosixFileSystem::mClose(handle);
    return fFail ? false : closed;
  }
  bool fFail = false;
};

// The text of what a call throws: a data error, a broken rule or an engine error.
template <class tCall>
std::string gThrownText(tCall call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(nothing thrown)";
}
