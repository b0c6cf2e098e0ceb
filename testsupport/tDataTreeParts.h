// The engine's parts over the built data tree, for the tests that draw the game's own art: the part
// registry, the file system and the headless display started afresh, a fresh temporary folder as
// the current one, the program file in the given folder (the data tree's, so the search folders
// reach the generated art, fonts and cast), the file parts, the preference part (pattern files are
// preference files), a headless blitter of the given width (and three quarters of it high),
// optionally the dialog manager, then a main stage and the cast. The string tables and the fonts
// load when the test asks. The destructor unloads the fonts, takes the stage's children off without
// deleting them and undoes the rest in reverse. Test code only; main thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/foundation/twFileSystem.h"
#include "engine/gfx/twBlt.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tFontManager.h"
#include "engine/ui/tJ8DialogManager.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/posix/tPosixFileSystem.h"
#include "platform/tDisplayBackend.h"
#include "testsupport/tFontTestFiles.h"

class tDataTreeParts {
 public:
  struct tOptions {
    std::string fProgramFolder;        // the data tree's
    const char* fHomeStem = "j8test";  // the temporary folder is /tmp/<stem>-XXXXXX
    int32_t fWidth = 960;
    bool fPrefs = true;
    bool fDialogs = false;  // the dialog manager, through which dialogs bind their controls
  };

  explicit tDataTreeParts(const tOptions& options) : fProgramFolder(options.fProgramFolder) {
    tPartRegistry::mGet().mResetForTests();
    gResetFileSystemForTests();
    gHeadlessDisplay().mReset();
    gSetDisplayBackend(nullptr);
    gGetEvtMgr().mInit();
    std::string pattern = std::string("/tmp/") + options.fHomeStem + "-XXXXXX";
    fHome = mkdtemp(pattern.data());
    gPosixFileSystem().mSetProgramFile(fProgramFolder + "/pairlock");
    gPosixFileSystem().mSetCurrentFolder(fHome.string());
    fCookies = std::make_unique<tFSCookiePart>();
    fFileSystem = std::make_unique<twFileSystemPart>();
    fFileInit = std::make_unique<tFileInitPart>();
    if (options.fPrefs) fPrefs = std::make_unique<tgPrefsPart>();
    fBlt = std::make_unique<twBlt>();
    if (options.fDialogs) fDialogs = std::make_unique<tJ8DialogManager>();
    gPartsCheckAvailable();
    gPartsInit();
    fBlt->mCreate(0, 0, options.fWidth, options.fWidth * 3 / 4);
    fQuiet = gDebugQuiet;
    gDebugQuiet = 1;
    fStage = std::make_unique<tMainStage>();
    fStageReady = fStage->mSetup();
    fCastLoaded = gGetCastMgr().mLoadCast("main.jdx");
  }
  ~tDataTreeParts() {
    if (fFonts) {
      gFontManager().mUnload();
      gFontManager().mSetFileAccess(nullptr);
    }
    for (tObjBase* child = fStage->mGetFirstChild(); child != nullptr; child = fStage->mGetFirstChild())
      fStage->mRemoveChild(child, false);
    fStage.reset();
    gGetCastMgr().mRelease();
    gDebugQuiet = fQuiet;
    gResetFileSystemForTests();
    gPartsShutdown();
    fDialogs.reset();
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
  }
  tDataTreeParts(const tDataTreeParts&) = delete;
  tDataTreeParts& operator=(const tDataTreeParts&) = delete;

  // Whether the stage was set up and the cast loaded.
  bool mStageReady() const { return fStageReady; }
  bool mCastLoaded() const { return fCastLoaded; }
  // A string table of the data tree ("J8/uj8.txt") into the stage's tags.
  testing::AssertionResult mLoadTable(const char* table) {
    std::ifstream in(fProgramFolder + "/" + table, std::ios::binary);
    if (!in) return testing::AssertionFailure() << table;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fStage->mGetStringTags().mLoadFromBytes(bytes.data(), bytes.size());
    return testing::AssertionSuccess();
  }
  // The fonts of the data tree, through its font index (which names one font file).
  testing::AssertionResult mLoadFonts() {
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(std::make_unique<tDataTreeFontFiles>());
    fFonts = true;
    const uint32_t loaded = gLoadFontIndex();
    if (loaded != 1u) return testing::AssertionFailure() << "the font index loaded " << loaded << ", not 1";
    return testing::AssertionSuccess();
  }
  tMainStage& mStage() { return *fStage; }

 private:
  std::string fProgramFolder;
  std::filesystem::path fHome;
  std::unique_ptr<tFSCookiePart> fCookies;
  std::unique_ptr<twFileSystemPart> fFileSystem;
  std::unique_ptr<tFileInitPart> fFileInit;
  std::unique_ptr<tgPrefsPart> fPrefs;
  std::unique_ptr<twBlt> fBlt;
  std::unique_ptr<tJ8DialogManager> fDialogs;
  std::unique_ptr<tMainStage> fStage;
  uint8_t fQuiet = 0;
  bool fStageReady = false, fCastLoaded = false, fFonts = false;
};
