// The stage's start-up over a program folder of the test's own: the preference files, the search
// folders with and without an install folder, the string tables, the seed and the quiet flag;
// the road of a missing data file; and the shut-down, which writes the preference files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/tFile.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tRandom.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tInstallLocations.h"
#include "game/app/tPairlockFileCallback.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageFolders.h"
#include "game/app/tests/tStageFixture.h"

namespace {

namespace fs = std::filesystem;

TEST_F(tStageTest, TheSearchFoldersFollowTheProgramsFoldersInTheirOrder) {
  struct tCase {
    const char* fWhat;
    std::vector<std::string> fFolders;  // made below the program folder (besides "Strings")
    std::vector<std::string> fExpected;
  };
  const std::vector<tCase> cases = {
      {"the least", {}, {"home", "prog", "prog/Strings"}},
      {"every data folder",
       {"J8", "Fonts", "BMP", "Cards", "Assets/Sounds", "Assets/Art", "Assets/Movies", "Help/Images", "Images",
        "Custom Tilesets"},
       {"prog/J8", "prog/Fonts", "prog/BMP", "prog/Cards", "home", "prog", "prog/Strings", "prog/Assets",
        "prog/Assets/Sounds", "prog/Assets/Art", "prog/Assets/Movies", "prog/Help", "prog/Help/Images", "prog/Images",
        "prog/Custom Tilesets"}},
      {"layouts and their sub-folders in name order",
       {"Layouts/b", "Layouts/a", "Fonts"},
       {"prog/Fonts", "home", "prog", "prog/Layouts", "prog/Layouts/a", "prog/Layouts/b", "prog/Strings"}},
      {"images of help only inside help",
       {"Images/x", "Help"},
       {"home", "prog", "prog/Strings", "prog/Help", "prog/Images"}},
  };
  for (const tCase& test : cases) {
    TearDown();
    SetUp();
    for (const std::string& folder : test.fFolders) mMakeFolder("prog/" + folder);
    ASSERT_TRUE(mStartStage()) << test.fWhat;
    EXPECT_EQ(mSearchFolderNames(), test.fExpected) << test.fWhat;
  }
}

TEST_F(tStageTest, AnInstallFolderJoinsTheListAfterTheStringTablesAreLoaded) {
  mMakeFolder("prog/J8");
  mMakeFolder("inst/data/Layouts/x");
  mMakeFolder("inst/data/Custom Tilesets");
  mMakeFolder("inst/data/Fonts");
  // A table only the install folder holds is not found, since it joins afterwards.
  mWriteTable("inst/data/ustrings.txt", {{"tOnlyInstalled", "x"}});
  const std::vector<uint8_t> file =
      gEncodeInstallLocations(tString("/"), tString::mFromUTF8(fRoot.string().substr(1) + "/inst\\data"));
  mWrite("prog/J8/fenc.non", std::string(file.begin(), file.end()));
  ASSERT_TRUE(mStartStage());
  EXPECT_EQ(mSearchFolderNames(),
            (std::vector<std::string>{"prog/J8", "home", "prog", "prog/Strings", "inst/data/Fonts", "inst/data",
                                      "inst/data/Layouts", "inst/data/Layouts/x", "inst/data/Custom Tilesets"}));
  EXPECT_EQ(gGetStringId("tOnlyInstalled"), 0u);
  EXPECT_NE(gGetStringId("tFrom"), 0u);
}

TEST_F(tStageTest, InstallFoldersAreFoundOnTheVolumeStepByStep) {
  mMakeFolder("inst/data");
  mMakeFolder("other");
  mStart();
  const tVolume volume = mSession().mGetVolume(tString("/"));
  ASSERT_TRUE(volume.mIsValid());
  const std::string root = fRoot.string().substr(1);  // below the volume's root
  struct tCase {
    std::string fPath;
    std::string fExpected;  // the folder's path
  };
  const std::vector<tCase> cases = {
      {root + "/inst\\data", fRoot.string() + "/inst/data"},
      {root + "/inst\\missing", fRoot.string() + "/inst"},  // the missing last part is left out
      {root + "/nowhere\\data", "/"},                       // the parent missing: the root is kept
      {"", "/"},
  };
  for (const tCase& test : cases) {
    const tDir found = gFindInstallFolder(volume, tString::mFromUTF8(test.fPath));
    ASSERT_TRUE(found.mIsValid()) << test.fPath;
    EXPECT_EQ(mOSPath(found).empty() ? "/" : mOSPath(found), test.fExpected) << test.fPath;
  }
  EXPECT_FALSE(gFindInstallFolder(tVolume(), tString("x")).mIsValid());
}

TEST_F(tStageTest, TheInstallLocationFileCountsAsMissingUnlessItIsWholeAndGood) {
  const std::vector<uint8_t> good = gEncodeInstallLocations(tString("/"), tString("opt\\game"));
  struct tCase {
    const char* fWhat;
    std::string fBytes;
    bool fRead;
  };
  const std::vector<tCase> cases = {
      {"good", std::string(good.begin(), good.end()), true},
      {"empty", "", false},
      {"an odd byte count", std::string(good.begin(), good.end() - 1), false},
      {"one unit that restores to NUL", std::string("\x5A\x0E", 2), false},
      {"too long", std::string(kInstallLocationMaxBytes + 2, 'x'), false},
  };
  mMakeFolder("prog/J8");
  mStart();
  for (const tCase& test : cases) {
    mWrite("prog/J8/fenc.non", test.fBytes);
    tString volume("stale"), folder("stale");
    gReadInstallLocations(volume, folder);
    EXPECT_EQ(!volume.mIsEmpty(), test.fRead) << test.fWhat;
    if (test.fRead) {
      EXPECT_EQ(volume, tString("/")) << test.fWhat;
      EXPECT_EQ(folder, tString("opt\\game")) << test.fWhat;
    } else {
      EXPECT_TRUE(folder.mIsEmpty()) << test.fWhat;
    }
  }
  fs::remove(fProgram / "J8" / "fenc.non");
  tString volume("stale"), folder;
  gReadInstallLocations(volume, folder);
  EXPECT_TRUE(volume.mIsEmpty());
}

TEST_F(tStageTest, TheStartUpOpensThePreferenceFilesSeedsTheGeneratorAndGoesQuiet) {
  mWrite("home/Corvane2 Language Preferences", "Override Bold=256\r\n");
  gDebugQuiet = 0;
  ASSERT_TRUE(mStartStage());
  for (tPreferences* handle : {&gMainPrefs, &gLanguagePrefs, &gTileWOFPrefs, &gMJWOFPrefs})
    EXPECT_TRUE(handle->mIsOpen());
  EXPECT_EQ(mOSPath(gMainPrefs.mGetPath()), (fHome / "Corvane2 Preferences").string());
  EXPECT_EQ(gGetLanguagePref(kLangOverrideBold), 256);  // cut to a byte: no filter
  EXPECT_EQ(gDebugQuiet, 1);
  EXPECT_EQ(gTextForTag("tFrom"), tString("uscoring.txt"));  // the tables in their order, the last newest
  EXPECT_EQ(gGetFileCallback(), &gFileCallback);
  // The shut-down writes the four files and leaves the handles closed.
  gSetPref(kPrefTune, 4);
  fStage->mShutDown();
  fStarted = false;
  EXPECT_FALSE(gMainPrefs.mIsOpen());
  for (const char* name : {"Corvane2 Preferences", "Corvane2 Language Preferences", "Corvane2 Pk WOF Preferences",
                           "Corvane2 MJ WOF Preferences"})
    EXPECT_TRUE(fs::is_regular_file(fHome / name)) << name;
  // The start-up advanced the background counter.
  EXPECT_EQ(mReadBack("home/Corvane2 Preferences"), "GameIndex=1\r\nTune=4\r\n");
  // What the start-up read stays, and the switch it found absent is written with its default.
  EXPECT_EQ(mReadBack("home/Corvane2 Language Preferences"), "Override Bold=256\r\nOverride Italic=0\r\n");
  EXPECT_EQ(gGetFileCallback(), nullptr);
}

TEST_F(tStageTest, TheSeedIsTheClocksMicrosecondsModuloTheLargestWord) {
  ASSERT_TRUE(mStartStage());
  const double before = gGetClockPart()->mNow();
  fStage->mStartUp();  // again, for a reading between two of the test's own
  const double after = gGetClockPart()->mNow();
  const uint32_t low = uint32_t(int64_t(std::fmod(before, 4294967295.0)));
  const uint32_t high = uint32_t(int64_t(std::fmod(after, 4294967295.0)));
  EXPECT_GE(gRandomSeed, low);
  EXPECT_LE(gRandomSeed, high);
}

TEST_F(tStageTest, AMissingTableIsNamedToThePlayerAndEndsTheStartUp) {
  fs::remove(fProgram / "Strings" / "ukidsfort.txt");
  mWrite("home/Corvane2 Preferences", "Tune=5\r\n");
  mStart();
  fStage = std::make_unique<tMyStage>();
  fStarted = true;
  try {
    fStage->mStartUp();
    ADD_FAILURE() << "the start-up went on";
  } catch (const tFatalShutdown& fatal) {
    EXPECT_EQ(fatal.fCode, 1);
  }
  ASSERT_EQ(fBoxes.fBoxes.size(), 1u);
  // The tables read before it give the texts of the box.
  EXPECT_EQ(fBoxes.fBoxes[0], "???ukidsfort.txt|???");
  fStage->mShutDown();
  fStarted = false;
  EXPECT_EQ(mReadBack("home/Corvane2 Preferences"), "GameIndex=1\r\nTune=5\r\n");
}

TEST_F(tStageTest, OptionalFilesOpenQuietlyAndOtherFailedOpensAreFatal) {
  mWriteTable("prog/Strings/ustrings.txt", {{"tFileOpenFailure", "Missing: "}, {"tFatalError", "Bye."}});
  ASSERT_TRUE(mStartStage());
  tFile optional;
  optional.mSetQuiet(true);
  EXPECT_FALSE(optional.mOpen(tString("My Saved Game.sav"), 0));
  EXPECT_TRUE(fBoxes.fBoxes.empty());
  tFile needed;
  EXPECT_THROW(needed.mOpen(tString("main.jdx"), 0), tFatalShutdown);
  EXPECT_EQ(fBoxes.fBoxes, std::vector<std::string>{"Missing: main.jdx|Bye."});
  EXPECT_THROW(needed.mOpenPath(mFolder("prog").mGetChildPath("gone.dat"), 0), tFatalShutdown);
  EXPECT_EQ(fBoxes.fBoxes.back(), "Missing: gone.dat|Bye.");
  EXPECT_TRUE(gIsDataVolumePresent());
}

}  // namespace
