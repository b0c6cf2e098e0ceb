/*
 * Checks the file system handles: small cookies for paths, folders, volumes and iterators that a
 * session hands out and a shared manager resolves. A handle is usable while its session lives, and
 * the manager counts what is outstanding so that a leak can be reported at the end. The tests go
 * from the cookies themselves through iteration and path parsing to real reads, writes and deletes
 * in the fixture's temporary tree. Most of them call mStart first, because the default session
 * comes from there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tUnicode.h"
#include "testsupport/tDebugCapture.h"
#include "testsupport/tFileSystemFixture.h"

namespace {

using tHandlesTest = tFileSystemTest;

TEST_F(tHandlesTest, DefaultHandleIsInvalidAndThrowsOnUse) {
  mStart();
  const tPath path;
  EXPECT_FALSE(path.mIsValid());
  EXPECT_EQ(gThrownText([&] { path.mExists(); }), "Use of invalid cookie to resolve an item");
}

TEST_F(tHandlesTest, CookiesCountPerSessionAndDieWithIt) {
  mStart();
  mWrite("prog/a.txt", "a");
  const tDir program = mFolder("prog");
  const tPath first = program.mGetChildPath("a.txt");
  const tPath second = program.mGetChildPath("a.txt");
  // Asking twice for the same child gives the same cookie with a count of 2, so each handle has to
  // give back its own share.
  EXPECT_EQ(first.mGetCookieId(), second.mGetCookieId());
  EXPECT_EQ(mManager().fPaths.mGetCount(first), 2u);

  const uint32_t before = mManager().fOutstanding;
  // Declared outside the block so that it outlives its session: the handle object still exists
  // below, but its cookie has died with the session.
  tPath other;
  uint32_t firstId = 0, secondId = 0;
  {
    tFileSession session;
    tFileSession later;
    firstId = session.mGetSession().mGetId();
    secondId = later.mGetSession().mGetId();
    other = session.mResolvePath(first);
    EXPECT_NE(other.mGetCookieId(), first.mGetCookieId());  // the session is part of the identity
    EXPECT_EQ(other.mGetSession().mGetId(), firstId);
    EXPECT_TRUE(other.mExists());
    EXPECT_GT(mManager().fOutstanding, before);
  }
  EXPECT_EQ(secondId, firstId + 1);
  EXPECT_FALSE(other.mIsValid());
  EXPECT_TRUE(first.mIsValid());
  // The count is back at its old value although other is still in scope, so ending the session
  // released its cookies without waiting for the handles.
  EXPECT_EQ(mManager().fOutstanding, before);
  tFileSession third;
  EXPECT_EQ(third.mGetSession().mGetId(), secondId + 1);  // ids are not reused
}

TEST(tCookieTableTest, RemovingTwiceIsRefused) {
  tCookieTable<tDir, twDir> table;
  const tDir handle(7, tSession(0));
  // Fills the table directly, with no session or manager behind it, so the entry disappears
  // through mRemove alone.
  table.fMap[handle].fName = "x";
  EXPECT_EQ(table.mResolve(handle).fName, "x");
  table.mRemove(handle);
  EXPECT_EQ(gThrownText([&] { table.mRemove(handle); }), "Use of invalid cookie to remove an item");
  EXPECT_EQ(gThrownText([&] { table.mResolve(handle); }), "Use of invalid cookie to resolve an item");
}

TEST_F(tHandlesTest, IteratorsWalkFilesAndFolders) {
  mWrite("prog/data/b.txt", "b");
  mWrite("prog/data/a.txt", "a");
  mMakeFolder("prog/data/sub");
  mMakeFolder("prog/empty");
  mStart();
  const tDir data = mFolder("prog/data");
  std::vector<std::string> files;
  const tPathIterator iterator = data.mGetPathIterator();
  for (tPath p = iterator.mGetFirst(); p.mIsValid(); p = iterator.mGetNext(p)) files.push_back(p.mGetName().mToUTF8());
  // b.txt was written first, so this order comes from sorting by name, not from creation. The
  // folder sub is not among the files.
  EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt"}));
  const tDirIterator folders = data.mGetIterator();
  const tDir sub = folders.mGetFirst();
  EXPECT_EQ(sub.mGetInfo(), "sub");
  EXPECT_FALSE(folders.mGetNext(sub).mIsValid());
  // Iterators are not shared as paths are: a second request gives a new cookie.
  EXPECT_NE(data.mGetIterator().mGetCookieId(), folders.mGetCookieId());
  EXPECT_FALSE(mFolder("prog/empty").mGetPathIterator().mGetFirst().mIsValid());
  // mGetNext finds its place by looking for the handle it is given. data is the folder being
  // walked, not one of its children, so there is no place to continue from.
  EXPECT_EQ(gThrownText([&] { folders.mGetNext(data); }), "Unable to find the requested object");
}

// Names that are not UTF-8 come out of a listing whole, and open as the files they name.
TEST_F(tHandlesTest, ListingsKeepNamesThatAreNotUTF8) {
  // The first two names are not valid UTF-8; the third is, and shows that ordinary names pass
  // through the same conversion unchanged.
  const std::vector<std::string> names = {"a\xE9.txt", "b\xFF\xFE.txt", "c\xC3\xA9.txt"};
  for (const std::string& name : names) mWrite("prog/odd/" + name, name);
  mMakeFolder("prog/odd/d\xE9");
  mStart();
  const tDir odd = mFolder("prog/odd");
  std::vector<std::string> found;
  const tPathIterator iterator = odd.mGetPathIterator();
  for (tPath p = iterator.mGetFirst(); p.mIsValid(); p = iterator.mGetNext(p)) {
    const std::string name = gSystemBytesFromText(p.mGetName());
    found.push_back(name);
    char buffer[32] = {};
    // Each file holds its own name as content, so a right answer proves that the listed name
    // opened the right file. The buffer is zeroed and larger than the names, which leaves the text
    // terminated.
    ASSERT_EQ(p.mRead(buffer, 0, static_cast<uint32_t>(name.size()), nullptr), static_cast<int32_t>(name.size()));
    EXPECT_EQ(std::string(buffer), name);
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, names);
  const tDir sub = odd.mGetIterator().mGetFirst();
  EXPECT_EQ(gSystemBytesFromText(mManager().fDirs.mResolve(sub).fOSPath), (fRoot / "prog/odd/d\xE9").string());
}

TEST_F(tHandlesTest, VolumesAnswerToTheRootAndToDrives) {
  mStart();
  const tVolIterator volumes = mSession().mGetVolIterator();
  const tVolume root = volumes.mGetFirst();
  ASSERT_TRUE(root.mIsValid());
  EXPECT_EQ(root.mGetInfo(), "/");
  EXPECT_FALSE(volumes.mGetNext(root).mIsValid());
  EXPECT_TRUE(mSession().mGetVolume("c:\\").mIsValid());
  // A drive name leads to the one root volume, but a volume label that does not exist gives an
  // invalid handle instead of falling back to the root.
  EXPECT_FALSE(mSession().mGetVolume("DATA").mIsValid());
  EXPECT_EQ(root.mGetVolumeType(), 1u);
  EXPECT_TRUE(root.mGetRootDir().mExists());
}

TEST_F(tHandlesTest, FullPathParsing) {
  mStart();
  const tSession session = mSession().mGetSession();
  const std::string program = fProgram.string();
  // A path needs a file name at its end. The root alone and a folder with a trailing slash have
  // none, and both throw, while a relative name below just gives an invalid handle.
  EXPECT_EQ(gThrownText([&] { WinParsePath(session, "/"); }), "Invalid named object requested for filesystem binding.");
  EXPECT_EQ(gThrownText([&] { WinParsePath(session, tString::mFromUTF8(program + "/")); }),
            "Invalid named object requested for filesystem binding.");
  EXPECT_FALSE(WinParsePath(session, "Games\\a.txt").mIsValid());
  const tPath missing = WinParsePath(session, tString::mFromUTF8(program + "\\NoSuchFolder\\a.txt"));
  ASSERT_TRUE(missing.mIsValid());
  // Parsing stops at the deepest folder that exists and keeps the rest as the name. The handle is
  // therefore valid, and the failure comes later, when the file is written.
  EXPECT_EQ(missing.mGetName(), "NoSuchFolder\\a.txt");
  EXPECT_FALSE(missing.mExists());
  const std::string text = gThrownText([&] { missing.mWrite("x", 0, 1, nullptr); });
  // rfind with position 0 tests how the text begins, so whatever follows the name in the message
  // is left open.
  EXPECT_EQ(text.rfind("Error in file open for write onNoSuchFolder\\a.txt", 0), 0u) << text;
  // A backslash separates, and a name in the wrong case finds its file.
  mWrite("prog/Data/File.TXT", "12345");
  const tPath found = WinParsePath(session, tString::mFromUTF8(program + "\\data\\file.txt"));
  EXPECT_TRUE(found.mExists());
  EXPECT_EQ(found.mGetSize(), 5u);
}

TEST_F(tHandlesTest, ReadsAndWritesThroughPaths) {
  mStart();
  const tPath path = mFolder("home").mGetChildPath("out.bin");
  EXPECT_TRUE(path.mCreate());
  EXPECT_FALSE(path.mCreate());
  EXPECT_EQ(path.mWrite("hello", 0, 5, nullptr), 5);
  char buffer[8] = {};
  EXPECT_EQ(path.mRead(buffer, 1, 4, nullptr), 4);
  EXPECT_EQ(std::string(buffer), "ello");
  // The file holds 5 bytes, so from offset 3 there are 2 left for the 4 requested. A path read
  // throws on that instead of returning a short count.
  const std::string shortRead = gThrownText([&] { path.mRead(buffer, 3, 4, nullptr); });
  EXPECT_EQ(shortRead.rfind("Error in\tfile read for out.bin of 4 read 2: ", 0), 0u) << shortRead;
  tPathCallback done;
  EXPECT_EQ(path.mRead(buffer, 0, 2, &done), 2);  // queued on the volume's worker
  // The worker writes into buffer, so the test must wait before it looks at the count or leaves
  // the function.
  mWaitFor(done);
  EXPECT_EQ(done.mGetCount(), 2u);
  const tDate date(133500000000000000ULL);
  EXPECT_EQ(path.mSetDate(date), date);
  EXPECT_EQ(path.mGetDate(), date);
  EXPECT_TRUE(path.mTouch());
  EXPECT_TRUE(path.mSetReadOnly(true));
  EXPECT_TRUE(path.mIsReadOnly());
  // The file is made writable again before the delete that follows.
  EXPECT_TRUE(path.mSetReadOnly(false));
  EXPECT_TRUE(path.mDelete());
  EXPECT_FALSE(path.mDelete());
  EXPECT_EQ(mReadBack("home/out.bin"), "");
}

TEST_F(tHandlesTest, OverlongPathsAreRefusedNotCut) {
  mStart();
  const std::string longName(5000, 'x');
  const tPath path = mFolder("home").mGetChildPath(tString::mFromUTF8(longName));
  EXPECT_FALSE(path.mExists());
  EXPECT_FALSE(path.mCreate());
  // gThrownText answers with this text when nothing was thrown, so the comparison demands an
  // exception without fixing its wording.
  EXPECT_NE(gThrownText([&] { path.mWrite("x", 0, 1, nullptr); }), "(nothing thrown)");
  // An empty folder proves that no file was made under a shortened name.
  EXPECT_TRUE(std::filesystem::is_empty(fHome));
}

TEST_F(tHandlesTest, FolderDeleteStaysBelowOwnFoldersAndDoesNotFollowLinks) {
  mWrite("home/tree/a.txt", "a");
  mWrite("home/tree/sub/b.txt", "b");
  mWrite("outside/keep.txt", "keep");
  std::filesystem::create_directory_symlink(fRoot / "outside", fHome / "tree" / "link");
  mStart();
  EXPECT_FALSE(mFolder("outside").mDelete());
  EXPECT_TRUE(std::filesystem::exists(fRoot / "outside" / "keep.txt"));
  const tDir tree = mFolder("home/tree");
  // The two one-byte files make 2; the four bytes of keep.txt behind the link are not counted.
  EXPECT_EQ(tree.mGetSize(), 2u);
  EXPECT_TRUE(tree.mDelete());
  EXPECT_FALSE(std::filesystem::exists(fHome / "tree"));
  // The link went with the tree, but the file it led to is still there.
  EXPECT_TRUE(std::filesystem::exists(fRoot / "outside" / "keep.txt"));
  EXPECT_FALSE(tree.mDelete());
  const tDir made = mFolder("home").mGetChildDir("made");
  EXPECT_TRUE(made.mCreate());
  EXPECT_FALSE(made.mCreate());
  EXPECT_TRUE(made.mExists());
}

TEST(tCookieManagerTest, LeakIsReportedNotThrown) {
  tCaptureDebugDevices devices;
  setenv("MLDEBUG", "DBWIN", 1);
  gParseDebugOptions();
  // The options have been parsed by now, so the variable can go at once. The parse at the end of
  // the test then finds it unset and turns the channel off.
  unsetenv("MLDEBUG");
  devices.fDebugger.clear();
  {
    tFSCookieManager manager;
    manager.mDeleteSession(manager.mNewSession());
  }
  EXPECT_EQ(devices.fDebugger, "");  // everything given back: nothing to say
  // The session is left open on purpose. The report comes while the manager is being destroyed,
  // where an exception would end the program.
  EXPECT_NO_THROW({
    tFSCookieManager manager;
    manager.mNewSession();
  });
  gParseDebugOptions();  // the debugger channel off again
  EXPECT_EQ(devices.fDebugger, "Hey! you're leaking!\n");
}

}  // namespace
