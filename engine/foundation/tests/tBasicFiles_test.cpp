/*
 * Checks basic files, archive entries and string tables against real files in a temporary set of
 * search folders. Each test writes its files, calls mStart and only then opens them by bare name;
 * the first test leaves the start out to show that everything is refused without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/tBasicFileSearch.h"
#include "engine/foundation/tStrMgrCore.h"
#include "engine/foundation/tZipFile.h"
#include "engine/foundation/tests/tMemoryFiles.h"
#include "testsupport/tFileSystemFixture.h"
#include "engine/core/tByteOrder.h"

namespace {

class tBasicFilesTest : public tFileSystemTest {
 protected:
  // The basic files stop first, while the file system beneath them still runs.
  void TearDown() override {
    gStopBasicFiles();
    tFileSystemTest::TearDown();
  }
  void mWriteBytes(const std::string& relative, const tBytes& bytes) {
    mWrite(relative, std::string(bytes.begin(), bytes.end()));
  }
  static std::string mReadAll(tBasicFile& file) {
    std::string text;
    // Five bytes force several reads per file: the 18 bytes of the index page come as 5, 5, 5 and
    // 3, then 0 ends the loop.
    char buffer[5];
    for (int32_t n; (n = file.mRead(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }
};

// With no file system running there is no basic file to hand out, and a table load answers false
// instead of failing on the null pointer.
TEST_F(tBasicFilesTest, NoFilesBeforeTheFileSystemRuns) {
  EXPECT_FALSE(gStartBasicFiles());
  EXPECT_EQ(gNewBasicFile(), nullptr);
  tStrMgrCore manager(false);
  EXPECT_FALSE(manager.mLoadTableFile("uchtdeal.txt", true));
}

TEST_F(tBasicFilesTest, SearchFilesReadFromTheSearchFolders) {
  mWrite("prog/J8/notes.txt", "hello basic files");
  mStart();
  std::unique_ptr<tBasicFile> file(gNewBasicFile());
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->mOpen("missing.txt"));
  ASSERT_TRUE(file->mOpen(tString("notes.txt")));
  EXPECT_EQ(file->mGetSize(), 17u);
  // Offset 6 skips "hello ", leaving 11 of the 17 bytes.
  EXPECT_TRUE(file->mSeek(6));
  EXPECT_EQ(mReadAll(*file), "basic files");
  EXPECT_TRUE(file->mIsAtEnd());
  EXPECT_EQ(file->mRead(nullptr, 0), 0);
  EXPECT_TRUE(file->mClose());
}

TEST_F(tBasicFilesTest, ArchiveEntriesAndPlainFiles) {
  tZipWriter writer;
  writer.mAdd("Help/Index.htm", "<html>index</html>");
  writer.mAdd("page.htm", "from the archive");
  // Method 8 marks the entry as deflated. It is counted among the three entries of the directory
  // but cannot be opened.
  writer.mAdd("packed.htm", "zz", 8);
  mWriteBytes("prog/html.uz", writer.mBytes());
  mWrite("prog/Assets/page.htm", "plain");
  mStart();
  tZipFileMgr archive("html.uz");
  std::unique_ptr<tBasicFileZip> file(archive.mNewFile());
  ASSERT_TRUE(file->mOpen("Help\\INDEX.htm"));
  EXPECT_TRUE(file->mIsInArchive());
  EXPECT_EQ(mReadAll(*file), "<html>index</html>");
  // The name exists both on disk and in the archive; the text read shows which one was taken.
  ASSERT_TRUE(file->mOpen("page.htm"));
  EXPECT_FALSE(file->mIsInArchive());
  EXPECT_EQ(mReadAll(*file), "plain");
  EXPECT_FALSE(file->mOpen("packed.htm"));
  EXPECT_EQ(archive.mGetDirectory().mGetCount(), 3);

  tZipFileMgr missing("nothing.uz");
  // A file is handed out even though the archive is missing; the failure shows in its opens and in
  // the directory's state.
  std::unique_ptr<tBasicFileZip> none(missing.mNewFile());
  EXPECT_FALSE(none->mOpen("page2.htm"));
  EXPECT_EQ(missing.mGetDirectory().mGetState(), tZipDirectory::kFailed);
}

TEST_F(tBasicFilesTest, StringTablesLoadFromFiles) {
  const std::u16string text = u"|Deal1|East wins\r\n||South wins\r\n";
  std::string bytes;
  // The table file holds UTF-16 with the high byte first.
  for (char16_t unit : text) gAppendBE16(bytes, unit);
  mWrite("prog/J8/uchtdeal.txt", bytes);
  mStart();
  tStrMgrCore manager(false);
  ASSERT_TRUE(manager.mLoadTableFile("uchtdeal.txt", true));
  // The second line has an empty key and counts as a further text of Deal1, at index 1.
  EXPECT_EQ(manager.mGetCount("Deal1"), 2);
  EXPECT_EQ(manager.mGetNthText("Deal1", 1), tString("South wins"));
  EXPECT_FALSE(manager.mLoadTableFile("missing.txt", true));
  // A failed load leaves the table loaded before it in place.
  EXPECT_EQ(manager.mGetCount("Deal1"), 2);
}

}  // namespace
