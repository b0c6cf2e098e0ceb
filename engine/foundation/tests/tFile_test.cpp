/*
 * Covers opening, reading, writing and replacing files, from the standard search folders up to the
 * stream and buffered layers. A name is looked up through the search folders in order, and a
 * failed lookup goes to the global file callback, which may ask for another search. tFileStream
 * and tBufFile sit on top of the same file and add string formats and a read buffer. The tests
 * check contents on disk as well as return values, and those that install a callback remove it
 * again, since it is a local object.
 */
#include "engine/foundation/tFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/tBufFile.h"
#include "engine/foundation/tStream.h"
#include "platform/tFileDialogBackend.h"
#include "platform/headless/tHeadlessFileDialogs.h"
#include "testsupport/tFileSystemFixture.h"

namespace {

// The digit at offset i is i % 10, so a read from the wrong place shows in its content.
std::string gHundred() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}

class tCountingCallback : public tFileCallback {
 public:
  bool mOnOpenFailed(const tString&) override {
    ++fOpenFailed;
    // The test comes before the decrement: with fRetries at 1 the first failure asks for another
    // search and the second gives up. At 0 the answer is no from the start.
    return fRetries-- > 0;
  }
  void mOnOpened(tPath, bool readOnly) override { fOpened.push_back(readOnly); }
  int fOpenFailed = 0;
  int fRetries = 0;
  std::vector<bool> fOpened;
};

using tStandardFoldersTest = tFileSystemTest;

TEST_F(tStandardFoldersTest, SearchFoldersKeepTheirOrderAndSkipMissingOnes) {
  struct tCase {
    std::vector<std::string> fFolders;  // made below the program folder
    std::vector<std::string> fExpected;
  };
  const std::vector<tCase> cases = {
      {{}, {"home", "prog"}},
      {{"J8", "Sounds"}, {"home", "prog", "J8"}},  // Sounds outside Assets does not count
      {{"Assets/Sounds", "Assets/Movies", "J8"}, {"home", "prog", "J8", "Assets", "Sounds", "Movies"}},
      {{"assets/art", "j8"}, {"home", "prog", "J8", "Assets", "Art"}},  // folders in any case
  };
  for (const tCase& test : cases) {
    // The fixture has already run SetUp once and will run TearDown once after the body. Tearing
    // down first keeps the calls paired and gives each case an empty tree.
    TearDown();
    SetUp();
    for (const std::string& folder : test.fFolders) mMakeFolder("prog/" + folder);
    mStart();
    std::vector<std::string> names;
    for (const tDir& folder : gGetSearchFolders()) {
      const std::string path = mOSPath(folder);
      // Keeps the last part of the path. In the last case the folders on disk are in lower case,
      // yet the list is expected to show the names in the standard spelling.
      names.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(names, test.fExpected);
  }
}

TEST_F(tStandardFoldersTest, FirstFolderHoldingTheNameWins) {
  mMakeFolder("prog/J8");
  mWrite("prog/Assets/Art/x.dat", "art");
  mWrite("prog/Assets/x.dat", "assets");
  mWrite("prog/J8/y.dat", "engine");
  mWrite("prog/Assets/Sounds/y.dat", "sounds");
  mWrite("prog/Assets/Sounds/Z.DAT", "upper");
  mStart();
  // x.dat is found in Assets before Art, and y.dat in J8 before Sounds, as in the order above.
  // z.dat exists only as Z.DAT, so it also needs the search that ignores case.
  for (const auto& [name, content] :
       std::vector<std::pair<std::string, std::string>>{{"x.dat", "assets"}, {"y.dat", "engine"}, {"z.dat", "upper"}}) {
    tFile file;
    ASSERT_TRUE(file.mOpen(tString::mFromUTF8(name), 0)) << name;
    std::string read(static_cast<size_t>(file.mGetSize()), '\0');
    EXPECT_EQ(file.mRead(read.data(), file.mGetSize()), file.mGetSize());
    EXPECT_EQ(read, content) << name;
  }
}

TEST_F(tStandardFoldersTest, StartOnceAndStop) {
  mStart();
  tFileSession* session = gGetDefaultFileSession();
  const std::vector<tDir> folders = gGetSearchFolders();
  gInitFileSystem();
  // A second start keeps the session, so handles taken before it stay valid.
  EXPECT_EQ(gGetDefaultFileSession(), session);
  EXPECT_EQ(gGetSearchFolders().size(), folders.size());
  gPartsShutdown();
  EXPECT_EQ(gGetDefaultFileSession(), nullptr);
  EXPECT_EQ(fCookies->mManager().fOutstanding, 0u);  // every handle went back with the session
}

class tFileTest : public tFileSystemTest {
 protected:
  void SetUp() override {
    tFileSystemTest::SetUp();
    // Written before mStart, so the file is in place when the file system comes up.
    mWrite("prog/hundred.bin", gHundred());
    mStart();
  }
};

TEST_F(tFileTest, ReadsClampAtTheEnd) {
  tFile file;
  ASSERT_TRUE(file.mOpen("hundred.bin", 0));
  EXPECT_EQ(file.mGetSize(), 100);
  ASSERT_TRUE(file.mSeek(95));
  char buffer[10];
  // From 95 there are 5 bytes left of 100, so the request for 10 is cut to 5 without an error.
  EXPECT_EQ(file.mRead(buffer, 10), 5);
  EXPECT_EQ(file.mGetPosition(), 100);
  EXPECT_TRUE(file.mIsAtEnd());
  EXPECT_EQ(file.mRead(buffer, 10), 0);
  EXPECT_EQ(file.mWrite("x", 1), -1);  // opened read-only
  // The end itself is a valid position, one past it is not.
  EXPECT_TRUE(file.mSeek(100));
  EXPECT_FALSE(file.mSeek(101));
  EXPECT_FALSE(file.mSeekFromEnd(1));
  // 100 back from the end is position 0, so the step of -1 is refused and leaves the position
  // alone. The step of +100 then lands on the end, where no 4 bytes are left for mReadLong.
  EXPECT_TRUE(file.mSeekFromEnd(-100));
  EXPECT_FALSE(file.mSeekRelative(-1));
  EXPECT_TRUE(file.mSeekRelative(100));
  int32_t value = 0;
  EXPECT_FALSE(file.mReadLong(&value));
  EXPECT_TRUE(file.mClose());
  EXPECT_EQ(file.mRead(buffer, 1), 0);  // closed: the size is 0
  EXPECT_EQ(mReadBack("prog/hundred.bin"), gHundred());
}

TEST_F(tFileTest, WritesGoToTheCurrentFolderAndGrowTheSize) {
  tFile file;
  // An update needs an existing file; it does not create one.
  EXPECT_FALSE(file.mOpenForUpdate("new.bin"));
  ASSERT_TRUE(file.mCreateNamed("new.bin", 0));
  const std::string data = gHundred();
  EXPECT_EQ(file.mWrite(data.data(), 100), 100);
  ASSERT_TRUE(file.mClose());
  ASSERT_TRUE(file.mOpenForUpdate("new.bin"));
  EXPECT_EQ(file.mGetSize(), 100);
  ASSERT_TRUE(file.mSeek(90));
  EXPECT_EQ(file.mWrite(data.data(), 20), 20);
  // 20 bytes from position 90 overwrite the last 10 and add 10, which makes 110. The 4 bytes of
  // the number below follow them, giving 114 on disk.
  EXPECT_EQ(file.mGetSize(), 110);
  const uint32_t tail = 0x01020304;
  EXPECT_TRUE(file.mWriteULong(tail));
  file.mClose();
  EXPECT_EQ(mReadBack("home/new.bin").size(), 114u);
  // A create starts the existing file empty.
  ASSERT_TRUE(file.mCreateNamed("new.bin", 0));
  EXPECT_EQ(file.mGetSize(), 0);
  file.mClose();
  EXPECT_EQ(mReadBack("home/new.bin"), "");
}

TEST_F(tFileTest, MissingNamesAskTheCallback) {
  tCountingCallback callback;
  gSetFileCallback(&callback);
  tFile file;
  EXPECT_FALSE(file.mOpen("nowhere.bin", 0));
  EXPECT_FALSE(file.mGetPath().mIsValid());
  // A failed open leaves no path and the position -1, which differs from position 0 of an open
  // file.
  EXPECT_EQ(file.mGetPosition(), -1);
  EXPECT_EQ(callback.fOpenFailed, 1);
  // The callback may let the search run again, for instance once the file is there.
  callback.fRetries = 1;
  mWrite("home/later.bin", "abc");
  // Moves the file out of the search folders, so that the first search misses it.
  std::filesystem::rename(fHome / "later.bin", fRoot / "later.bin");
  struct tMover : tCountingCallback {
    bool mOnOpenFailed(const tString& name) override {
      // Puts the file in place between the two searches: the first has failed, and the answer
      // returned below lets the second one find it.
      std::filesystem::rename(fFrom, fTo);
      return tCountingCallback::mOnOpenFailed(name);
    }
    std::filesystem::path fFrom, fTo;
  } mover;
  mover.fRetries = 1;
  mover.fFrom = fRoot / "later.bin";
  mover.fTo = fHome / "later.bin";
  gSetFileCallback(&mover);
  EXPECT_TRUE(file.mOpen("later.bin", 0));
  EXPECT_EQ(mover.fOpenFailed, 1);
  // Opened with 0 as its second argument, the file is reported as read-only.
  EXPECT_EQ(mover.fOpened, std::vector<bool>{true});
  EXPECT_EQ(file.mGetSize(), 3);
  gSetFileCallback(nullptr);
}

TEST_F(tFileTest, AQuietFileNeverAsksTheCallback) {
  tCountingCallback callback;
  // With retries to spare, a callback that was asked by mistake would show up in fOpenFailed. The
  // three opens below go by name, by path and through the buffered file.
  callback.fRetries = 5;
  gSetFileCallback(&callback);
  tFile file;
  file.mSetQuiet(true);
  EXPECT_FALSE(file.mOpen("nowhere.bin", 0));
  EXPECT_FALSE(file.mOpenPath(mFolder("home").mGetChildPath("nowhere.bin"), 0));
  tBufFile buffered(64);
  buffered.mSetQuiet(true);
  EXPECT_FALSE(buffered.mOpen(tString("nowhere.bin")));
  EXPECT_EQ(callback.fOpenFailed, 0);
  // Found files are told of as usual, and a loud file still asks.
  EXPECT_TRUE(file.mOpen("hundred.bin", 0));
  EXPECT_EQ(callback.fOpened, std::vector<bool>{true});
  callback.fRetries = 0;
  tFile loud;
  EXPECT_FALSE(loud.mOpen("nowhere.bin", 0));
  EXPECT_EQ(callback.fOpenFailed, 1);
  gSetFileCallback(nullptr);
}

TEST_F(tFileTest, FindPathFallsBackToTheName) {
  const tPath elsewhere = mFolder("home").mGetChildPath("hundred.bin");
  ASSERT_FALSE(elsewhere.mExists());
  tFile file;
  // Nothing exists at the given path, so its name alone is searched for and turns up in the
  // program folder. The call also leaves the file open, as the size below shows.
  const tPath found = file.mFindPath(elsewhere, false);
  ASSERT_TRUE(found.mIsValid());
  EXPECT_EQ(mOSPath(found), (fProgram / "hundred.bin").string());
  EXPECT_EQ(file.mGetSize(), 100);
  // Given as a full path, a name is found outside the search folders too.
  mWrite("loose.bin", "xy");
  EXPECT_TRUE(file.mOpen(tString::mFromUTF8((fRoot / "loose.bin").string()), 0));
  EXPECT_EQ(file.mGetSize(), 2);
}

TEST_F(tFileTest, ReplaceKeepsTheOldFileWhenTheNewOneFailsToFlush) {
  tFailingCloses backend(fProgram / "pairlock", fHome);
  mWrite("home/kept.txt", "old");
  const tPath target = mFolder("home").mGetChildPath("kept.txt");
  const tPath fresh = mFolder("home").mGetChildPath("kept.txt.tmp");
  ASSERT_TRUE(fresh.mCreate());
  fresh.mWrite("new", 0, 3, nullptr);
  // From here closing a file fails, which stands for data that never reached the disk. The old
  // file must survive, and so must the new one, because the second call uses it again.
  backend.fFail = true;
  EXPECT_FALSE(gReplaceFile(fresh, target));
  backend.fFail = false;
  EXPECT_EQ(mReadBack("home/kept.txt"), "old");
  EXPECT_TRUE(gReplaceFile(fresh, target));
  EXPECT_EQ(mReadBack("home/kept.txt"), "new");
}

TEST_F(tFileTest, TruncatedFileFailsCleanly) {
  tFile file;
  ASSERT_TRUE(file.mOpen("hundred.bin", 0));
  // The file shrinks while it is open. The size noted at opening is still 100, so the read is not
  // cut to 50 but runs short and throws.
  std::filesystem::resize_file(fProgram / "hundred.bin", 50);
  char buffer[100];
  const std::string text = gThrownText([&] { file.mRead(buffer, 100); });
  EXPECT_EQ(text.rfind("Error in\tfile read for hundred.bin of 100 read 50", 0), 0u) << text;
  // A stream over a file that ends before a length says: the read error, nothing changed.
  mWrite("prog/short.bin", std::string("\x10\x00\x00\x00"
                                       "abc",
                                       7));
  tFile shortFile;
  ASSERT_TRUE(shortFile.mOpen("short.bin", 0));
  tFileStream stream(&shortFile);
  tString kept("kept");
  // The first four bytes announce 16 characters, but 3 follow. The string is assigned after a
  // complete read, so kept holds its old text.
  EXPECT_EQ(gThrownText([&] { stream.mReadString(kept); }), "file read error");
  EXPECT_EQ(kept, "kept");
  // Skips the length, so that exactly the 3 characters are left: reading them works, and one byte
  // more throws.
  shortFile.mSeek(4);
  char three[4] = {};
  stream.mRead(three, 3);
  EXPECT_EQ(gThrownText([&] { stream.mRead(three, 1); }), "file read error");  // end of file
}

TEST_F(tFileTest, StreamStringsRoundTripThroughAFile) {
  tFile file;
  ASSERT_TRUE(file.mCreateNamed("stream.bin", 0));
  tFileStream stream(&file);
  stream.mWriteString("abc");
  // Lengths and numbers are written low byte first until fSwap is set, then high byte first. The
  // characters of a string are not affected.
  stream.fSwap = true;
  stream.mWriteString("abc");
  stream.mWriteU16(0x1234);
  file.mClose();
  // The literal contains zero bytes, so its size must be given: 4 + 3 + 4 + 3 + 2 = 16.
  EXPECT_EQ(mReadBack("home/stream.bin"), std::string("\x03\x00\x00\x00"
                                                      "abc"
                                                      "\x00\x00\x00\x03"
                                                      "abc"
                                                      "\x12\x34",
                                                      16));
  tFile in;
  ASSERT_TRUE(in.mOpen("stream.bin", 0));
  tFileStream reader(&in);
  tString a, b;
  uint16_t number = 0;
  reader.mReadString(a);
  // The format does not record the byte order, so the reader has to switch at the same point as
  // the writer did.
  reader.fSwap = true;
  reader.mReadString(b).mReadU16(number);
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, "abc");
  EXPECT_EQ(number, 0x1234);
  EXPECT_EQ(gThrownText([&] { reader.mSeek(17); }), "file seek error");
}

TEST_F(tFileTest, BufferedReadsRefillAndSeekWithinTheBuffer) {
  tBufFile file(64);
  ASSERT_TRUE(file.mOpen("hundred.bin"));
  const std::string expected = gHundred();
  char buffer[100] = {};
  EXPECT_EQ(file.mRead(buffer, 60), 60);
  EXPECT_EQ(file.mGetRefillCount(), 1u);
  // The first fill holds 64 bytes. 4 of these 10 come from what is left of it and 6 from a second
  // fill.
  EXPECT_EQ(file.mRead(buffer + 60, 10), 10);  // crosses the end of the buffer
  EXPECT_EQ(file.mGetRefillCount(), 2u);
  EXPECT_EQ(std::string(buffer, 70), expected.substr(0, 70));
  EXPECT_TRUE(file.mSeek(66));  // back, within the bytes of the second fill
  EXPECT_EQ(file.mRead(buffer, 4), 4);
  EXPECT_EQ(file.mGetRefillCount(), 2u);
  EXPECT_EQ(std::string(buffer, 4), expected.substr(66, 4));
  EXPECT_TRUE(file.mSeek(10));  // before the buffer: read again
  uint16_t two = 0;
  EXPECT_TRUE(file.mReadUShort(&two));
  EXPECT_EQ(file.mGetRefillCount(), 3u);
  // Offsets 10 and 11 hold '0' and '1'; the first byte is the low one.
  EXPECT_EQ(two, uint16_t('0' | ('1' << 8)));
  EXPECT_TRUE(file.mSeekFromEnd(-5));
  EXPECT_EQ(file.mRead(buffer, 10), 5);
  EXPECT_TRUE(file.mIsAtEnd());
  EXPECT_EQ(file.mGetPosition(), 100);
}

TEST_F(tFileTest, BufferedWritesLandWhereTheLogicalPositionIs) {
  tBufFile file(16);
  ASSERT_TRUE(file.mCreateNamed(tString("buf.bin")));
  EXPECT_EQ(file.mWrite("0123456789", 10), 10);
  EXPECT_TRUE(file.mSeek(2));
  char two[2];
  // Filling the buffer moves the inner file further than the 2 bytes handed out. The write must
  // therefore go back to the logical position, 2 + 2 = 4, and replaces "45".
  EXPECT_EQ(file.mRead(two, 2), 2);
  EXPECT_EQ(file.mWrite("xy", 2), 2);  // at 4, not where the buffer's fill left the inner file
  file.mClose();
  EXPECT_EQ(mReadBack("home/buf.bin"), "0123xy6789");
}

TEST_F(tFileTest, ChoosersAnswerFromTheirScript) {
  // The script is shared by the whole program, so answers and counts from earlier use must go
  // first.
  gHeadlessFileDialogs().mClear();
  tFile file;
  EXPECT_FALSE(file.mChooseAndOpen(false, "bin", "hundred"));  // an empty script cancels
  gHeadlessFileDialogs().mPushAnswer((fProgram / "hundred.bin").string());
  EXPECT_TRUE(file.mChooseAndOpen(false, "bin", "hundred"));
  EXPECT_EQ(file.mGetSize(), 100);
  gHeadlessFileDialogs().mPushAnswer((fHome / "saved.bin").string());
  // With true the chooser asks for a file to save, which is created and can be written.
  EXPECT_TRUE(file.mChooseAndOpen(true, "bin", "saved"));
  EXPECT_EQ(file.mWrite("s", 1), 1);
  file.mClose();
  EXPECT_EQ(mReadBack("home/saved.bin"), "s");
  // The cancelled question counts as well.
  EXPECT_EQ(gHeadlessFileDialogs().mAsked(), 3);
}

}  // namespace
