// The screen of the mah-jongg table's picture and data tests and its benchmark: the engine's parts
// over the built data tree (the cast, the string tables and the fonts) and a headless main stage of
// the given width (640 or 960); with `fakeClock` the system clock moves only when the test says
// (the tick clock of the table's animations with it). The includer defines J8_DATA_OUT. Test code
// only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/foundation/twFileSystem.h"
#include "engine/gfx/twBlt.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tFontManager.h"
#include "engine/foundation/tClock.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/tSystemClock.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/posix/tPosixFileSystem.h"
#include "platform/tDisplayBackend.h"
#include "testsupport/tFontTestFiles.h"

class tMJScreen {
 public:
  explicit tMJScreen(int32_t width, bool fakeClock = false) : fFakeClock(fakeClock) {
    tPartRegistry::mGet().mResetForTests();
    gResetFileSystemForTests();
    gHeadlessDisplay().mReset();
    gSetDisplayBackend(nullptr);
    gGetEvtMgr().mInit();
    if (fFakeClock) {
      gSetSystemClock(&fClock);
      gResetTicksForTests();
    }
    char pattern[] = "/tmp/j8mjtable-XXXXXX";
    fHome = mkdtemp(pattern);
    gPosixFileSystem().mSetProgramFile(std::string(J8_DATA_OUT) + "/pairlock");
    gPosixFileSystem().mSetCurrentFolder(fHome.string());
    fCookies = std::make_unique<tFSCookiePart>();
    fFileSystem = std::make_unique<twFileSystemPart>();
    fFileInit = std::make_unique<tFileInitPart>();
    fPrefs = std::make_unique<tgPrefsPart>();
    fBlt = std::make_unique<twBlt>();
    gPartsCheckAvailable();
    gPartsInit();
    fBlt->mCreate(0, 0, width, width * 3 / 4);
    fQuiet = gDebugQuiet;
    gDebugQuiet = 1;
    fStage = std::make_unique<tMainStage>();
    EXPECT_TRUE(fStage->mSetup());
    EXPECT_TRUE(gGetCastMgr().mLoadCast("main.jdx"));
    for (const char* table : {"J8/uj8.txt", "J8/utitle.txt", "Strings/ustrings.txt", "Strings/uscoring.txt"}) {
      std::ifstream in(std::string(J8_DATA_OUT) + "/" + table, std::ios::binary);
      EXPECT_TRUE(in) << table;
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      fStage->mGetStringTags().mLoadFromBytes(bytes.data(), bytes.size());
    }
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(std::make_unique<tDataTreeFontFiles>());
    EXPECT_EQ(gLoadFontIndex(), 1u);
  }
  ~tMJScreen() {
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(nullptr);
    for (tObjBase* child = fStage->mGetFirstChild(); child != nullptr; child = fStage->mGetFirstChild())
      fStage->mRemoveChild(child, false);
    fStage.reset();
    gGetCastMgr().mRelease();
    gDebugQuiet = fQuiet;
    gResetFileSystemForTests();
    gPartsShutdown();
    fBlt.reset();
    fPrefs.reset();
    fFileInit.reset();
    fFileSystem.reset();
    fCookies.reset();
    tPartRegistry::mGet().mResetForTests();
    gPosixFileSystem().mSetProgramFile("");
    gPosixFileSystem().mSetCurrentFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(fHome, ignored);
    if (fFakeClock) {
      gSetSystemClock(nullptr);
      gResetTicksForTests();
    }
  }
  tMainStage& mStage() { return *fStage; }
  // The clock moves on (the sequences' frames fall due by it).
  void mAdvance(uint32_t milliseconds) { fClock.mAdvanceMilliseconds(milliseconds); }

 private:
  bool fFakeClock;
  tFakeSystemClock fClock;
  std::filesystem::path fHome;
  std::unique_ptr<tFSCookiePart> fCookies;
  std::unique_ptr<twFileSystemPart> fFileSystem;
  std::unique_ptr<tFileInitPart> fFileInit;
  std::unique_ptr<tgPrefsPart> fPrefs;
  std::unique_ptr<twBlt> fBlt;
  std::unique_ptr<tMainStage> fStage;
  uint8_t fQuiet = 0;
};
