/*
 * Checks the file and PNG helpers against real files in a temporary folder. The tests write
 * through the helpers, read back, and then provoke failures to see that old files and output
 * variables keep their contents.
 */
#include "tools/toolfiles/tToolFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The folder carries the running test's name, so tests do not meet each other's files, and it is
// emptied before as well as after in case an earlier run was cut short.
struct tToolFiles : testing::Test {
  void SetUp() override {
    fFolder = fs::temp_directory_path() /
              ("j8_toolfiles_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(fFolder);
    fs::create_directories(fFolder);
  }
  void TearDown() override { fs::remove_all(fFolder); }
  std::string mPath(const char* name) const { return (fFolder / name).string(); }
  fs::path fFolder;
};

TEST_F(tToolFiles, WritesReplaceWholeAndReadBack) {
  const std::string path = mPath("out.bin");
  ASSERT_TRUE(gWriteFileAtomically(path, std::string("first, longer")));
  // The zero, the high byte and the line ending would show any text treatment of the bytes.
  const std::vector<uint8_t> bytes = {0, 1, 0xFF, '\r', '\n'};
  ASSERT_TRUE(gWriteFileAtomically(path, bytes));
  std::vector<uint8_t> back;
  ASSERT_TRUE(gReadToolFile(path, back));
  EXPECT_EQ(back, bytes);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  std::string text;
  ASSERT_TRUE(gReadToolFile(path, text));
  // The length is given because the leading zero would otherwise end the literal at once.
  EXPECT_EQ(text, std::string("\0\1\xFF\r\n", 5));
}

TEST_F(tToolFiles, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string path = mPath("beep.wav");
  ASSERT_TRUE(gWriteFileAtomically(path, std::string("old")));
  fs::create_symlink("/dev/full", path + ".tmp");  // every write to it fails
  // A hundred bytes may wait in the stream's buffer, so the failure may show only at the close.
  EXPECT_FALSE(gWriteFileAtomically(path, std::vector<uint8_t>(100, 1)));
  std::string text;
  ASSERT_TRUE(gReadToolFile(path, text));
  EXPECT_EQ(text, "old");
  // symlink_status looks at the link itself, not at the device it points to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
  EXPECT_FALSE(gWriteFileAtomically(mPath("no/such/folder/x"), std::string("x")));
}

TEST_F(tToolFiles, ReadsRefuseMissingFoldersAndFilesAboveTheBound) {
  const std::string path = mPath("source.txt");
  ASSERT_TRUE(gWriteFileAtomically(path, std::string(100000, 'a')));  // more than one chunk
  std::string text = "kept";
  EXPECT_FALSE(gReadToolFile(path, text, 99999));
  EXPECT_FALSE(gReadToolFile(mPath("missing.txt"), text));
  EXPECT_FALSE(gReadToolFile(fFolder.string(), text));
  EXPECT_EQ(text, "kept");
  ASSERT_TRUE(gReadToolFile(path, text, 100000));
  EXPECT_EQ(text.size(), 100000u);
}

TEST_F(tToolFiles, PngPicturesReadBackExactlyAndBadOnesLeaveTheOutputs) {
  const std::string path = mPath("picture.png");
  // Three by two pixels of three bytes make 18 bytes; the 3 by 3 picture below would need 27.
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 251, 252, 9, 8, 7};
  ASSERT_TRUE(gWritePngRgb(path, 3, 2, rgb));
  int width = 0, height = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(gReadPngRgb(path, width, height, back));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(back, rgb);
  EXPECT_FALSE(gWritePngRgb(mPath("short.png"), 3, 3, rgb));  // fewer bytes than the size says
  ASSERT_TRUE(gWriteFileAtomically(mPath("not.png"), std::string("not a picture")));
  EXPECT_FALSE(gReadPngRgb(mPath("not.png"), width, height, back));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(back, rgb);
}

}  // namespace
