/*
 * Opens, changes, saves and closes preferences files in a temporary folder, then compares the
 * exact bytes on disk. An empty tPath stands for "home/Prefs", and mHomePath names other files.
 * Handles to one file share its state, and changes reach the disk on a save, an explicit mWrite or
 * shutdown. Several tests block a helper file or make a close fail, to show that an unsuccessful
 * save leaves the old contents in place.
 */
#include "engine/foundation/tgPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/tPrefsFixture.h"

namespace {

class tPrefsFileTest : public tPrefsPartTest {};

// The explicit length of 12 is needed because the text holds zero bytes, at which a plain C string
// would end.
const std::string kWideName("Name\xFE\x00\x41\x00\x42\x00\r\n", 12);

TEST_F(tPrefsFileTest, SavesTheExactBytesAndReadsThemBack) {
  mStart();
  tPreferences prefs = mPart().mOpenPrefs(tPath());
  prefs.mSetString("Name", "AB");
  prefs.mSetInt("b", 2);
  prefs.mSetPlainString("a", "1");
  mPart().mSaveAndClosePrefs(prefs);
  // The records were set as Name, b, a but are written as Name, a, b, so the file is ordered by
  // key and not by insertion. mSetString produces the wide form, while the integer and the plain
  // string become key=value lines.
  EXPECT_EQ(mReadBack("home/Prefs"), "Name" + kWideName.substr(4) + "a=1\r\nb=2\r\n");
  EXPECT_FALSE(mExists("home/Prefs.tmp"));

  tPreferences again = mPart().mOpenPrefs(tPath());
  EXPECT_EQ(again.mGetStringItem("Name", "x"), tString("AB"));
  EXPECT_EQ(again.mGetInt("b", 0), 2);
  mPart().mClosePrefs(again);
}

TEST_F(tPrefsFileTest, DefaultsReadAreStoredAndCloseWithoutSavingKeepsTheFile) {
  mWrite("home/Prefs", "a=1\r\n");
  mStart();
  tPreferences prefs = mPart().mOpenPrefs(tPath());
  EXPECT_EQ(prefs.mGetInt("count", 7), 7);
  EXPECT_EQ(prefs.mGetString("player", "Ann"), tString("Ann"));
  mPart().mClosePrefs(prefs);
  EXPECT_EQ(mReadBack("home/Prefs"), "a=1\r\n");

  prefs = mPart().mOpenPrefs(tPath());
  EXPECT_EQ(prefs.mGetInt("count", 7), 7);
  mPart().mSaveAndClosePrefs(prefs);
  // Only "count" was asked for after reopening. The "player" default is absent because the earlier
  // close discarded it with the other unsaved changes.
  EXPECT_EQ(mReadBack("home/Prefs"), "a=1\r\ncount=7\r\n");
}

TEST_F(tPrefsFileTest, OpensAreSharedAndOneCloseInvalidatesEveryHandle) {
  mStart();
  tPreferences first = mPart().mOpenPrefs(mHomePath("Scores"));
  tPreferences second = mPart().mOpenPrefs(mHomePath("Scores"));
  EXPECT_TRUE(first == second);
  EXPECT_FALSE(first == mPart().mOpenPrefs(tPath()));
  // Opens are not counted: two opens of Scores are ended by this single close, and the other
  // handle becomes invalid too.
  mPart().mClosePrefs(second);
  EXPECT_FALSE(first.mIsOpen());
  EXPECT_EQ(gThrownText([&] { first.mGetInt("a", 0); }), "Error, attempting to access invalid preferences object.");
  EXPECT_EQ(gThrownText([&] { tPreferences().mSetInt("a", 0); }),
            "Error, attempting to access invalid preferences object.");
  mPart().mClosePrefs(mPart().mOpenPrefs(tPath()));
  // The handle still exists but its file is closed, so a second close throws instead of being
  // ignored.
  EXPECT_EQ(gThrownText([&] { mPart().mClosePrefs(first); }),
            "Attempt to close a preferences object for a file that isn't opened?");
  EXPECT_FALSE(mExists("home/Scores"));
}

TEST_F(tPrefsFileTest, StopWritesEveryOpenFile) {
  // The program's order: the preferences stop after the file system and the file start-up.
  fFileInit.reset();
  fFileSystem.reset();
  fFileSystem = std::make_unique<twFileSystemPart>();
  fFileInit = std::make_unique<tFileInitPart>();
  mStart();
  mPart().mOpenPrefs(tPath()).mSetInt("volume", 5);
  mPart().mOpenPrefs(mHomePath("Scores")).mSetString("Name", "AB");
  // Neither file was saved or closed, and the handles were temporaries, so shutdown alone has to
  // write both.
  gPartsShutdown();
  EXPECT_EQ(mReadBack("home/Prefs"), "volume=5\r\n");
  EXPECT_EQ(mReadBack("home/Scores"), kWideName);
}

TEST_F(tPrefsFileTest, DamagedRecordsAreDroppedAndTheRestRead) {
  mWrite("home/Prefs", "a=1\r\nbad=\xFF\r\nc=3\r\n");
  mStart();
  tPreferences prefs;
  ASSERT_NO_THROW(prefs = mPart().mOpenPrefs(tPath()));
  EXPECT_EQ(prefs.mGetInt("a", 0), 1);
  EXPECT_EQ(prefs.mGetInt("c", 0), 3);
  mPart().mSaveAndClosePrefs(prefs);
  EXPECT_EQ(mReadBack("home/Prefs"), "a=1\r\nc=3\r\n");
}

// A file that lost damaged records is kept whole beside it before it is first rewritten; a clean
// file, or one closed without saving, gets no backup.
TEST_F(tPrefsFileTest, ADamagedFileIsBackedUpBeforeItIsRewritten) {
  // Only the first record is damaged; b and c after it must still be readable.
  const std::string damaged = "a=1\xFE\x32\r\nb=2\r\nc=3\r\n";
  mWrite("home/Prefs", damaged);
  mStart();
  tPreferences prefs = mPart().mOpenPrefs(tPath());
  EXPECT_EQ(prefs.mGetInt("b", 0), 2);
  EXPECT_EQ(prefs.mGetInt("c", 0), 3);
  mPart().mClosePrefs(prefs);
  EXPECT_FALSE(mExists("home/Prefs.bak"));
  EXPECT_EQ(mReadBack("home/Prefs"), damaged);

  prefs = mPart().mOpenPrefs(tPath());
  prefs.mSetInt("d", 4);
  // Writes without closing, which keeps the handle usable for the second write below.
  prefs.mGetObject()->mWrite();
  EXPECT_EQ(mReadBack("home/Prefs.bak"), damaged);
  EXPECT_EQ(mReadBack("home/Prefs"), "b=2\r\nc=3\r\nd=4\r\n");
  // Changing the backup's text makes a second backup visible, since that would overwrite "kept".
  mWrite("home/Prefs.bak", "kept");  // the backup is made once, not at every write
  mPart().mSaveAndClosePrefs(prefs);
  EXPECT_EQ(mReadBack("home/Prefs.bak"), "kept");

  std::filesystem::remove(fRoot / "home/Prefs.bak");
  // The file was rewritten without the damaged record, so reopening and saving it has nothing to
  // back up.
  mPart().mSaveAndClosePrefs(mPart().mOpenPrefs(tPath()));
  EXPECT_FALSE(mExists("home/Prefs.bak"));
}

// When the backup cannot be written the damaged file is not replaced either.
TEST_F(tPrefsFileTest, NoBackupNoRewrite) {
  const std::string damaged = "a=\xFE\r\nb=2\r\n";
  mWrite("home/Prefs", damaged);
  // A folder with something in it occupies the backup's name, so no file can be created or renamed
  // there.
  mMakeFolder("home/Prefs.bak/blocked");
  mStart();
  tPreferences prefs = mPart().mOpenPrefs(tPath());
  prefs.mSetInt("b", 5);
  EXPECT_NO_THROW(mPart().mSaveAndClosePrefs(prefs));
  EXPECT_EQ(mReadBack("home/Prefs"), damaged);
}

// The writable folder's path holds a byte that is not UTF-8: the file goes into that folder, not
// into one whose name was cut at the byte.
TEST_F(tPrefsFileTest, AWritableFolderWithAnyBytesInItsName) {
  const std::string folder = "home\xE9\xFF";
  mMakeFolder(folder);
  gPosixFileSystem().mSetCurrentFolder((fRoot / folder).string());
  mStart();
  tPreferences prefs = mPart().mOpenPrefs(tPath());
  prefs.mSetInt("a", 1);
  mPart().mSaveAndClosePrefs(prefs);
  EXPECT_EQ(mReadBack(folder + "/Prefs"), "a=1\r\n");
  // "home" is what the folder's name would become if it were cut at its first non-UTF-8 byte.
  EXPECT_FALSE(mExists("home/Prefs"));
  EXPECT_EQ(mPart().mOpenPrefs(tPath()).mGetInt("a", 0), 1);
}

TEST_F(tPrefsFileTest, AFailedWriteKeepsTheOldFile) {
  mWrite("home/Prefs", "a=1\r\n");
  mMakeFolder("home/Prefs.tmp/blocked");  // the temporary cannot be made
  mStart();
  tPreferences prefs = mPart().mOpenPrefs(tPath());
  prefs.mSetInt("a", 2);
  EXPECT_NO_THROW(mPart().mSaveAndClosePrefs(prefs));
  EXPECT_EQ(mReadBack("home/Prefs"), "a=1\r\n");

  // The blocking folder is not empty, so it takes remove_all to free the name for the next save.
  std::filesystem::remove_all(fRoot / "home/Prefs.tmp");
  mWrite("home/Prefs.tmp", "stale");  // a temporary left by a crash is replaced
  prefs = mPart().mOpenPrefs(tPath());
  prefs.mSetInt("a", 3);
  mPart().mSaveAndClosePrefs(prefs);
  EXPECT_EQ(mReadBack("home/Prefs"), "a=3\r\n");
  EXPECT_FALSE(mExists("home/Prefs.tmp"));
}

TEST_F(tPrefsFileTest, AFailedFlushKeepsTheOldFile) {
  tFailingCloses backend(fProgram / "pairlock", fHome);
  mWrite("home/Prefs", "a=1\r\n");
  mStart();
  tPreferences prefs = mPart().mOpenPrefs(tPath());
  prefs.mSetInt("a", 2);
  // Closes fail only during the save; opening the file before it and checking the result after it
  // run normally.
  backend.fFail = true;
  EXPECT_NO_THROW(mPart().mSaveAndClosePrefs(prefs));
  backend.fFail = false;
  EXPECT_EQ(mReadBack("home/Prefs"), "a=1\r\n");
  // The temporary was created this time, so the failed save must also remove it.
  EXPECT_FALSE(mExists("home/Prefs.tmp"));
}

}  // namespace
