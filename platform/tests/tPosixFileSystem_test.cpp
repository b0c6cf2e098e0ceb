/*
 * Exercises the POSIX file system backend on a real temporary folder, then the web address check
 * behind the shell opener. The fixture builds a small tree with mixed-case names, and the tests
 * compare mapped paths with the spelling on disk. One backend object serves a whole test, so a
 * lookup can be repeated after the folder has changed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/tFileSystemBackend.h"
#include "platform/posix/tPosixFileSystem.h"
#include "platform/tShellOpen.h"

namespace {

class tPosixFileSystemTest : public testing::Test {
 protected:
  // mkdtemp writes the final name into its argument, hence the writable array. The file holds five
  // bytes, the size checked later.
  void SetUp() override {
    char pattern[] = "/tmp/j8posix-XXXXXX";
    fRoot = mkdtemp(pattern);
    std::filesystem::create_directories(fRoot / "Data" / "Art");
    std::ofstream(fRoot / "Data" / "Art" / "Tiles.BMP") << "tiles";
  }
  void TearDown() override { std::filesystem::remove_all(fRoot); }
  std::filesystem::path fRoot;
  tPosixFileSystem fSystem;
};

TEST_F(tPosixFileSystemTest, NamesMatchWithoutCaseSegmentBySegment) {
  const std::string real = (fRoot / "Data" / "Art" / "Tiles.BMP").string();
  const std::string root = fRoot.string();
  EXPECT_EQ(fSystem.mMapPath(root + "/data/ART/tiles.bmp"), real);
  EXPECT_EQ(fSystem.mMapPath(root + "\\DATA\\art\\TILES.bmp"), real);
  // Data exists and takes its spelling from disk; new does not, so the rest stays as written.
  EXPECT_EQ(fSystem.mMapPath(root + "/data/new/file.txt"), root + "/Data/new/file.txt");
  // A drive prefix is dropped.
  EXPECT_EQ(fSystem.mMapPath("C:" + root + "/Data"), root + "/Data");
  EXPECT_TRUE(fSystem.mGetInfo(root + "/DATA/art").fIsFolder);
  EXPECT_EQ(fSystem.mGetInfo(root + "/data/art/tiles.bmp").fSize, 5u);
  // A name of 5000 characters is too long for a path, and the answer is empty rather than the
  // input.
  EXPECT_TRUE(fSystem.mMapPath(root + "/" + std::string(5000, 'x')).empty());
}

// The folders searched are kept between searches: a name another program adds, renames or
// removes later is seen (the folder's change time moves), and so is one this program writes at
// once, within the same tick of that clock.
TEST_F(tPosixFileSystemTest, AKeptFolderListingFollowsTheFolder) {
  const std::string art = (fRoot / "Data" / "Art").string();
  // This miss comes first on purpose: the file created next must be found even though the folder
  // was just searched.
  EXPECT_EQ(fSystem.mMapPath(art + "/sheet.bmp"), art + "/sheet.bmp");  // missing: kept as written
  const int64_t handle = fSystem.mOpen(art + "/Sheet.BMP", tFileSystemBackend::kOpenReadWrite);
  ASSERT_GE(handle, 0);
  fSystem.mClose(handle);
  EXPECT_EQ(fSystem.mMapPath(art + "/sheet.bmp"), art + "/Sheet.BMP");
  ASSERT_TRUE(fSystem.mRename(art + "/Sheet.BMP", art + "/Sheet2.BMP"));
  EXPECT_EQ(fSystem.mMapPath(art + "/sheet.bmp"), art + "/sheet.bmp");
  EXPECT_EQ(fSystem.mMapPath(art + "/SHEET2.bmp"), art + "/Sheet2.BMP");
  // Changed behind its back: the change time tells.
  std::filesystem::rename(fRoot / "Data" / "Art" / "Sheet2.BMP", fRoot / "Data" / "Art" / "Other.bmp");
  // The rename above bypasses fSystem. Moving the folder's time two seconds on makes the change
  // visible even when the clock has not ticked since the last search.
  std::filesystem::last_write_time(fRoot / "Data" / "Art",
                                   std::filesystem::last_write_time(fRoot / "Data" / "Art") + std::chrono::seconds(2));
  EXPECT_EQ(fSystem.mMapPath(art + "/SHEET2.bmp"), art + "/SHEET2.bmp");
  EXPECT_EQ(fSystem.mMapPath(art + "/OTHER.BMP"), art + "/Other.bmp");
}

TEST_F(tPosixFileSystemTest, TreeRemovalRemovesLinksWithoutFollowing) {
  std::filesystem::create_directories(fRoot / "keep");
  std::ofstream(fRoot / "keep" / "k.txt") << "k";
  // This link lies inside the tree to be removed and points out of it; k.txt surviving shows that
  // only the link went.
  std::filesystem::create_directory_symlink(fRoot / "keep", fRoot / "Data" / "link");
  std::filesystem::create_directory_symlink(fRoot / "Data", fRoot / "alias");
  EXPECT_FALSE(fSystem.mRemoveTree((fRoot / "alias").string()));  // a link itself is refused
  EXPECT_TRUE(fSystem.mRemoveTree((fRoot / "Data").string()));
  EXPECT_FALSE(std::filesystem::exists(fRoot / "Data"));
  EXPECT_TRUE(std::filesystem::exists(fRoot / "keep" / "k.txt"));
}

TEST(tShellOpenTest, OnlyWebAddressesAreOpened) {
  // The scheme is matched without regard to case.
  for (const char* address : {"http://example.org/", "HTTPS://example.org/a?b=c"})
    EXPECT_TRUE(gIsWebAddress(address)) << address;
  // Refused are other schemes, a missing host, and blanks or line breaks inside the address.
  for (const char* address :
       {"file:///etc/passwd", "https://", "http:///x", "https://a b", "-x", "javascript:1", "https://a\nb", ""})
    EXPECT_FALSE(gIsWebAddress(address)) << address;
  EXPECT_FALSE(gShellOpen("file:///etc/passwd"));
  // Must be set before the call below, which would otherwise try to open the address.
  setenv("J8_HEADLESS", "1", 1);
  EXPECT_TRUE(gShellOpen("https://example.org/"));  // headless: logged, nothing started
}

}  // namespace
