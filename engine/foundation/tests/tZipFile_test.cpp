/*
 * Builds zip archives in memory, loads their directory and opens entries through tBasicFileZip,
 * checking lookup, reading, seeking and the refusal of damaged input. The fixture shares one
 * memory disk between the loader and the files opened later, so an entry's data is read from the
 * same "html.uz" that mLoad stored. A test therefore calls mLoad before it opens an entry. The
 * damage tests patch header bytes at the fixed offsets of the zip format.
 */
#include "engine/foundation/tZipFile.h"

#include <gtest/gtest.h>

#include "engine/foundation/tests/tMemoryFiles.h"
#include "testsupport/tDebugCapture.h"
#include "engine/core/tByteOrder.h"

namespace {

class tZipFileTest : public testing::Test {
 protected:
  tZipFileTest() : fDisk(std::make_shared<tMemoryDisk>()), fWriter(gSampleZipWriter()) {}

  // Replaces "html.uz" on the shared disk and reads it into the one fDirectory, so a test may load
  // several archives in turn and a failed load has to clear what the previous one left.
  bool mLoad(const tBytes& archive) {
    (*fDisk)["html.uz"] = archive;
    tMemoryBasicFile file(fDisk);
    return fDirectory.mLoad("html.uz", file);
  }

  std::unique_ptr<tBasicFileZip> mNewFile() {
    return std::make_unique<tBasicFileZip>(new tMemoryBasicFile(fDisk), &fDirectory);
  }

  static std::string mReadAll(tBasicFile& file) {
    std::string text;
    // Deliberately small: the 18 bytes of "<html>index</html>" need at least six reads, which
    // shows that the position carries over between calls. A negative count ends the loop just as 0
    // does.
    char buffer[3];
    for (int32_t n; (n = file.mRead(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }

  std::shared_ptr<tMemoryDisk> fDisk;
  tZipWriter fWriter;
  tZipDirectory fDirectory;
};

TEST_F(tZipFileTest, ReadsTheDirectorySortedAndNormalized) {
  ASSERT_TRUE(mLoad(fWriter.mBytes("an archive comment")));
  EXPECT_EQ(fDirectory.mGetState(), tZipDirectory::kRead);
  ASSERT_EQ(fDirectory.mGetCount(), 5);
  std::vector<std::string> names;
  for (const tZipEntry& e : fDirectory.mEntries()) names.push_back(e.fName);
  EXPECT_EQ(names,
            (std::vector<std::string>{"deflated.htm", "empty.txt", "help/index.htm", "help/page.htm", "odd.htm"}));
  // A deflated entry is still listed with its method; it is refused only when opened.
  EXPECT_EQ(fDirectory.mFind("deflated.htm")->fMethod, 8u);
  EXPECT_STREQ(fDirectory.mGetPath(), "html.uz");
}

TEST_F(tZipFileTest, NamesMatchWithoutCaseAndWithBackslashes) {
  ASSERT_TRUE(mLoad(fWriter.mBytes()));
  for (const char* name : {"Help\\Index.HTM", "HELP/INDEX.htm", "help/index.htm"}) {
    auto file = mNewFile();
    ASSERT_TRUE(file->mOpen(name)) << name;
    EXPECT_TRUE(file->mIsInArchive());
    EXPECT_EQ(mReadAll(*file), "<html>index</html>");
  }
  // The whole name has to match: neither a prefix of an entry's name nor a name one character
  // longer finds it.
  EXPECT_EQ(fDirectory.mFind("help/index"), nullptr);
  EXPECT_EQ(fDirectory.mFind("help/index.htm2"), nullptr);
  EXPECT_FALSE(mNewFile()->mOpen("missing.htm"));
}

TEST_F(tZipFileTest, PlainFileWinsOverTheArchive) {
  ASSERT_TRUE(mLoad(fWriter.mBytes()));
  (*fDisk)["help/page.htm"] = tBytes{'p', 'l', 'a', 'i', 'n'};
  auto file = mNewFile();
  ASSERT_TRUE(file->mOpen("help/page.htm"));
  EXPECT_FALSE(file->mIsInArchive());
  EXPECT_EQ(mReadAll(*file), "plain");
  EXPECT_EQ(file->mWrite("!", 1), 1);  // a plain file takes writes
}

TEST_F(tZipFileTest, CompressedEntriesAreRefusedWithAReason) {
  ASSERT_TRUE(mLoad(fWriter.mBytes()));
  tCapturedDebugOutput output;
  EXPECT_FALSE(mNewFile()->mOpen("deflated.htm"));
  EXPECT_EQ(output.mText(),
            "ZIP: deflated.htm in html.uz is compressed (method 8, deflated); only stored entries can be opened\n");
  EXPECT_FALSE(mNewFile()->mOpen("odd.htm"));  // stored, but its two sizes differ
  EXPECT_NE(output.mText().find("odd.htm in html.uz is stored but its two sizes differ (3 and 4)"), std::string::npos);
}

// The end record is the archive's own, not the one of an archive stored in it, nor a signature
// inside the comment; and every entry reads back byte for byte.
TEST_F(tZipFileTest, TheEndRecordIsTheLastOneThatEndsTheFile) {
  const tBytes innerBytes = gInnerArchive();
  const tZipWriter outer = gNestedZipWriter();
  std::string fake("PK\x05\x06", 4);
  fake += std::string(16, '\0') + "\x07";  // a record whose comment would run past the file
  for (const std::string& comment : {std::string(), std::string("x"), fake + "\x00 and more"}) {
    ASSERT_TRUE(mLoad(outer.mBytes(comment))) << comment.size();
    ASSERT_EQ(fDirectory.mGetCount(), 2);
    auto file = mNewFile();
    ASSERT_TRUE(file->mOpen("inner.zip"));
    EXPECT_EQ(mReadAll(*file), std::string(innerBytes.begin(), innerBytes.end()));
    // The same object is opened again without a close, so the second open must replace the first
    // entry's range.
    ASSERT_TRUE(file->mOpen("a.txt"));
    EXPECT_EQ(mReadAll(*file), "outer data");
  }
  // Bytes after the comment: the last record whose comment fits is taken.
  tBytes trailing = outer.mBytes();
  // The end record now stops 4 bytes before the end of the file, so it fits without ending exactly
  // there.
  trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
  ASSERT_TRUE(mLoad(trailing));
  EXPECT_EQ(fDirectory.mGetCount(), 2);
}

TEST_F(tZipFileTest, ReadsAndSeeksStayInsideTheEntry) {
  ASSERT_TRUE(mLoad(fWriter.mBytes()));
  auto file = mNewFile();
  ASSERT_TRUE(file->mOpen("help/page.htm"));
  EXPECT_EQ(file->mGetSize(), 4u);
  char buffer[16] = {};
  EXPECT_EQ(file->mRead(buffer, 16), 4);  // only what remains of the entry
  EXPECT_EQ(std::string(buffer, 4), "page");
  EXPECT_EQ(file->mRead(buffer, 16), 0);
  EXPECT_TRUE(file->mIsAtEnd());
  EXPECT_EQ(file->mWrite("x", 1), 0);  // entries take no writes

  EXPECT_TRUE(file->mSeek(1));
  EXPECT_EQ(file->mGetPosition(), 1u);
  EXPECT_FALSE(file->mIsAtEnd());
  EXPECT_EQ(file->mRead(buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "ag");
  // The position just after the last byte is valid, here 4 in a 4-byte entry. Position 5 is
  // refused and leaves the file where it was.
  EXPECT_TRUE(file->mSeek(4));
  EXPECT_TRUE(file->mIsAtEnd());
  EXPECT_FALSE(file->mSeek(5));
  EXPECT_EQ(file->mGetPosition(), 4u);
  EXPECT_TRUE(file->mSeekRelative(-4));
  EXPECT_FALSE(file->mSeekRelative(-1));
  // One back from the end is position 3, so a request for 4 bytes gets only the final "e".
  EXPECT_TRUE(file->mSeekFromEnd(-1));
  EXPECT_EQ(file->mRead(buffer, 4), 1);
  EXPECT_EQ(buffer[0], 'e');
  EXPECT_FALSE(file->mSeekFromEnd(1));

  auto empty = mNewFile();
  ASSERT_TRUE(empty->mOpen("empty.txt"));
  EXPECT_TRUE(empty->mIsAtEnd());
  EXPECT_EQ(empty->mRead(buffer, 4), 0);
}

// The end record is found behind a comment of any length its 16-bit field can give.
TEST_F(tZipFileTest, CommentLimit) {
  for (const size_t length : {size_t(260), size_t(261), size_t(4096), size_t(65535)}) {
    EXPECT_TRUE(mLoad(fWriter.mBytes(std::string(length, 'c')))) << length;
    EXPECT_EQ(fDirectory.mGetCount(), 5) << length;
  }
  // Past that range no end record can be the archive's own.
  tBytes padded = fWriter.mBytes(std::string(65535, 'c'));
  // An end record is 22 bytes, so with the longest comment it starts 65557 bytes before the end.
  // The extra byte pushes it to 65558, although four stray bytes after a short archive are
  // accepted.
  padded.push_back('x');
  EXPECT_FALSE(mLoad(padded));
  // The five entries of the previous successful load must be gone.
  EXPECT_EQ(fDirectory.mGetCount(), 0);
  EXPECT_EQ(fDirectory.mGetState(), tZipDirectory::kFailed);
}

TEST_F(tZipFileTest, DamagedArchivesHaveNoEntries) {
  const tBytes good = fWriter.mBytes();
  std::vector<std::pair<const char*, tBytes>> cases;
  // One byte less than the 22 of an end record without a comment.
  cases.push_back({"shorter than an end record", tBytes(good.end() - 21, good.end())});
  cases.push_back({"spans disks", fWriter.mBytes("", 1)});
  cases.push_back({"entries on this disk differ", fWriter.mBytes("", 0, 4)});
  cases.push_back({"no end record", tBytes(good.begin(), good.end() - 22)});
  // Dropping 40 leading bytes leaves the end record intact but makes its offsets 40 too large.
  tBytes truncated(good.begin() + 40, good.end());  // offsets now point past the data
  cases.push_back({"offsets past the data", truncated});
  tBytes badSignature = good;
  // Without a comment the end record is the last 22 bytes, and its central directory offset sits
  // at byte 16, which is 6 from the end. Only the low 16 bits are read, so the sample must keep
  // its directory below 65536.
  const uint32_t centralOffset = gReadLE16(&good[good.size() - 6]);
  badSignature[centralOffset] = 0;
  cases.push_back({"central signature", badSignature});
  tBytes longName = good;
  // Byte 28 of a central header is the low byte of the name length, so the name now claims at
  // least 255 bytes.
  longName[centralOffset + 28] = 0xFF;  // a name running out of the central directory
  cases.push_back({"header outside the directory", longName});
  tBytes badLocal = good;
  // Bytes 42 and 43 are the low half of the local header offset, stored low byte first, which
  // becomes 0xFFF0, or 65520.
  badLocal[centralOffset + 42] = 0xF0, badLocal[centralOffset + 43] = 0xFF;
  cases.push_back({"local header past the end", badLocal});
  for (const auto& [what, bytes] : cases) {
    EXPECT_FALSE(mLoad(bytes)) << what;
    EXPECT_EQ(fDirectory.mGetCount(), 0) << what;
    EXPECT_EQ(fDirectory.mGetState(), tZipDirectory::kFailed) << what;
    EXPECT_FALSE(mNewFile()->mOpen("help/page.htm")) << what;
  }
  EXPECT_FALSE(fDirectory.mLoad("nothing.uz", *std::make_unique<tMemoryBasicFile>(fDisk)));
}

TEST_F(tZipFileTest, WithoutAnInnerFileEverythingFails) {
  // The directory loads properly and holds the entry, so the failures below come from the null
  // inner file alone. Closing still succeeds.
  ASSERT_TRUE(mLoad(fWriter.mBytes()));
  tBasicFileZip file(nullptr, &fDirectory);
  char buffer[4];
  EXPECT_FALSE(file.mOpen("help/page.htm"));
  EXPECT_EQ(file.mRead(buffer, 4), 0);
  EXPECT_FALSE(file.mSeek(0));
  EXPECT_TRUE(file.mClose());
  EXPECT_EQ(file.mGetSize(), 0u);
}

TEST(tZipNamesTest, CompareByLowerCasedBytesShorterFirst) {
  EXPECT_LT(gCompareZipNames("abc", "abd"), 0);
  EXPECT_EQ(gCompareZipNames("ABC", "abc"), 0);
  EXPECT_LT(gCompareZipNames("ab", "abc"), 0);
  // Length decides only when one name is a prefix of the other; here the first byte already
  // settles it.
  EXPECT_GT(gCompareZipNames("b", "abc"), 0);
}

}  // namespace
