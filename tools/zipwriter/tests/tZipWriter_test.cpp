// The help archive's writer: what it writes the engine's archive reader reads back, entry for
// entry, the same bytes every time; and the folder walk that picks the pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/foundation/tZipFile.h"
#include "tools/zipwriter/tZipWriter.h"

namespace {

// An archive held in memory, as the reader opens files.
class tMemoryFile : public tBasicFile {
 public:
  // Holds its own copy of the archive, so the test can still index the original bytes while the
  // reader works on this one.
  explicit tMemoryFile(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}
  bool mOpen(const char*) override { return fOpen = true; }
  bool mCreateNamed(const char*) override { return false; }
  bool mExists() override { return true; }
  bool mClose() override { return !(fOpen = false); }
  bool mIsAtEnd() override { return fAt >= fBytes.size(); }
  int32_t mRead(void* buffer, int32_t count) override {
    // A negative count becomes 0 and a long one is cut to what remains. The subtraction cannot
    // wrap because fAt never passes the size.
    const size_t n = std::min(size_t(std::max(count, 0)), fBytes.size() - fAt);
    std::copy_n(fBytes.begin() + ptrdiff_t(fAt), n, static_cast<uint8_t*>(buffer));
    fAt += n;
    return int32_t(n);
  }
  int32_t mWrite(const void*, int32_t) override { return 0; }
  uint32_t mGetPosition() override { return uint32_t(fAt); }
  uint32_t mGetSize() override { return uint32_t(fBytes.size()); }
  // The end itself is a valid position; a refused seek leaves fAt unchanged.
  bool mSeek(uint32_t offset) override {
    if (offset > fBytes.size()) return false;
    fAt = offset;
    return true;
  }
  // The sum is taken in 64 bits. From position 2 a delta of -5 gives -3, which casts to 4294967293
  // and is refused by mSeek as past the end.
  bool mSeekRelative(int32_t delta) override { return mSeek(uint32_t(int64_t(fAt) + delta)); }
  bool mSeekFromEnd(int32_t delta) override { return mSeek(uint32_t(int64_t(fBytes.size()) + delta)); }

 private:
  std::vector<uint8_t> fBytes;
  size_t fAt = 0;
  bool fOpen = false;
};

std::vector<uint8_t> gBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

TEST(tZipWriterTest, TheReaderFindsEveryEntryWithItsBytes) {
  // 0xCBF43926 is the well-known CRC-32 check value for these nine digits.
  EXPECT_EQ(gCrc32(reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
  tStoredZip zip;
  ASSERT_TRUE(zip.mAdd("manual.htm", gBytes("<html>manual</html>")));
  ASSERT_TRUE(zip.mAdd("rules/Classic.htm", gBytes("classic")));
  // An entry without data still gets its headers, and must be found like the others.
  ASSERT_TRUE(zip.mAdd("empty.htm", {}));
  // The refused entry must leave no trace, which the count of 3 below confirms.
  EXPECT_FALSE(zip.mAdd("", gBytes("no name")));
  const std::vector<uint8_t> bytes = zip.mBytes();
  EXPECT_EQ(bytes, zip.mBytes());

  tZipDirectory directory;
  tMemoryFile file(bytes);
  ASSERT_TRUE(directory.mLoad("html.uz", file));
  ASSERT_EQ(directory.mGetCount(), 3);
  const struct {
    const char* name;
    // Names differ from the added ones in case and separator, so the lookup has to match
    // "rules\\classic.htm" to "rules/Classic.htm".
    const char* data;
  } cases[] = {{"MANUAL.HTM", "<html>manual</html>"}, {"rules\\classic.htm", "classic"}, {"empty.htm", ""}};
  for (const auto& c : cases) {
    const tZipEntry* entry = directory.mFind(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(entry->fMethod, 0u);
    EXPECT_EQ(entry->fCompressedSize, entry->fUncompressedSize);
    const std::string expected = c.data;
    // Fatal on mismatch, so the slice below is taken only with the right length.
    ASSERT_EQ(entry->fUncompressedSize, expected.size());
    // Data follows the 30-byte local header and the name. "manual.htm" starts at 30 + 10 = 40 and
    // ends at 59; the second entry's data starts at 59 + 30 + 17 = 106.
    EXPECT_EQ(std::string(bytes.begin() + entry->fDataOffset, bytes.begin() + entry->fDataOffset + expected.size()),
              expected)
        << c.name;
  }
}

TEST(tZipWriterTest, TheFolderWalkPicksThePagesInByteOrder) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "j8_zipwriter_walk";
  // A failed ASSERT returns before the cleanup at the end, so leftovers of an earlier run are
  // cleared here.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "rules");
  // Created out of order, with one upper-case extension, one unwanted file and one in a subfolder.
  for (const char* name : {"trouble.htm", "Manual.HTM", "notes.txt", "rules/classic.htm"})
    std::ofstream(folder / name) << name;
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(gCollectFiles(folder.string(), {".htm"}, names, error)) << error;
  // Upper-case 'M' (0x4D) sorts before 'r' (0x72) and 't' (0x74); the name keeps its case although
  // matching ignores it.
  EXPECT_EQ(names, (std::vector<std::string>{"Manual.HTM", "rules/classic.htm", "trouble.htm"}));
  EXPECT_FALSE(gCollectFiles((folder / "missing").string(), {}, names, error));
  // The three names from the successful walk survive the failed one.
  EXPECT_EQ(names.size(), 3u);
  std::filesystem::remove_all(folder);
}
