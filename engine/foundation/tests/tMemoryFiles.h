// Test helpers: a basic file over named byte blobs in memory, and a writer of stored ZIP archives.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tBasicFile.h"
#include "engine/core/tByteOrder.h"

using tBytes = std::vector<uint8_t>;
using tMemoryDisk = std::map<std::string, tBytes>;

// Open state and position belong to the object, the bytes to the shared disk, so several files can
// work on the same blobs and the data stays after a file is closed.
class tMemoryBasicFile : public tBasicFile {
 public:
  explicit tMemoryBasicFile(std::shared_ptr<tMemoryDisk> disk) : fDisk(std::move(disk)) {}

  using tBasicFile::mCreateNamed;
  using tBasicFile::mOpen;
  bool mOpen(const char* name) override {
    // Closing first puts the position back to 0, and a name that is not on the disk leaves the
    // file closed.
    mClose();
    if (fDisk->count(name) == 0) return false;
    fName = name;
    fOpen = true;
    ++fOpens;
    return true;
  }
  // An existing blob of that name is emptied. The open that follows counts in fOpens too.
  bool mCreateNamed(const char* name) override {
    (*fDisk)[name] = tBytes();
    return mOpen(name);
  }
  bool mExists() override { return fOpen; }
  bool mClose() override {
    fOpen = false;
    fPosition = 0;
    return true;
  }
  bool mIsAtEnd() override { return !fOpen || fPosition >= mData().size(); }
  int32_t mRead(void* buffer, int32_t count) override {
    if (!fOpen || count <= 0) return 0;
    // At position 8 of a 10-byte blob a request for 5 gives 2. The inner min keeps the unsigned
    // subtraction from wrapping when the blob has become shorter than the position.
    const size_t n = std::min<size_t>(count, mData().size() - std::min(fPosition, mData().size()));
    std::copy_n(mData().begin() + fPosition, n, static_cast<uint8_t*>(buffer));
    fPosition += n;
    return static_cast<int32_t>(n);
  }
  int32_t mWrite(const void* buffer, int32_t count) override {
    if (!fOpen || count <= 0) return 0;
    tBytes& data = (*fDisk)[fName];
    // Writing past the end grows the blob: 5 bytes at position 8 of 10 make it 13. A write that
    // fits inside leaves the size alone.
    if (data.size() < fPosition + count) data.resize(fPosition + count);
    std::copy_n(static_cast<const uint8_t*>(buffer), count, data.begin() + fPosition);
    fPosition += count;
    return count;
  }
  uint32_t mGetPosition() override { return static_cast<uint32_t>(fPosition); }
  uint32_t mGetSize() override { return fOpen ? static_cast<uint32_t>(mData().size()) : 0; }
  bool mSeek(uint32_t offset) override {
    if (!fOpen || offset > mData().size()) return false;
    fPosition = offset;
    return true;
  }
  // A negative delta works through unsigned wrap-around: 10 and -4 give 6. A target before the
  // start becomes a huge offset, which mSeek refuses as past the end.
  bool mSeekRelative(int32_t delta) override { return mSeek(static_cast<uint32_t>(fPosition + delta)); }
  bool mSeekFromEnd(int32_t delta) override { return mSeek(static_cast<uint32_t>(mData().size() + delta)); }

  int32_t fOpens = 0;

 private:
  // Looked up by name at each call, so a blob replaced through another file is seen at once.
  const tBytes& mData() { return (*fDisk)[fName]; }

  std::shared_ptr<tMemoryDisk> fDisk;
  std::string fName;
  bool fOpen = false;
  size_t fPosition = 0;
};

// Writes archives of stored entries; each entry's method and sizes can be forced to test refusals.
class tZipWriter {
 public:
  struct tEntry {
    std::string fName;
    tBytes fData;
    uint16_t fMethod = 0;
    int64_t fCompressedSize = -1;  // -1: the data's size
  };

  void mAdd(std::string name, std::string data, uint16_t method = 0, int64_t compressedSize = -1) {
    fEntries.push_back({std::move(name), tBytes(data.begin(), data.end()), method, compressedSize});
  }

  // Lays out the local entries, then the central directory, then the end record. A disk other than
  // 0, or an entry count for this disk that differs from the total, makes the archive look like
  // part of a split one.
  tBytes mBytes(const std::string& comment = "", uint16_t disk = 0, int32_t entriesOnDisk = -1) const {
    tBytes out, central;
    for (const tEntry& e : fEntries) {
      // Taken before the local header is written, because the central directory has to point at
      // that header.
      const uint32_t offset = static_cast<uint32_t>(out.size());
      const uint32_t size = static_cast<uint32_t>(e.fData.size());
      // A forced size changes the headers only; the data is still written in full.
      const uint32_t compressed = e.fCompressedSize < 0 ? size : static_cast<uint32_t>(e.fCompressedSize);
      m32(out, 0x04034b50);
      m16(out, 10), m16(out, 0), m16(out, e.fMethod), m16(out, 0), m16(out, 0);
      // The checksum field stays 0 whatever the data is, so a reader that compares it would refuse
      // these entries.
      m32(out, 0), m32(out, compressed), m32(out, size);
      // The 3 is the length of the extra field below and must change with it, as the 2 in the
      // central header must with the entry comment.
      m16(out, static_cast<uint16_t>(e.fName.size())), m16(out, 3);
      out.insert(out.end(), e.fName.begin(), e.fName.end());
      out.insert(out.end(), {'x', 'y', 'z'});  // a local extra field the reader must step over
      out.insert(out.end(), e.fData.begin(), e.fData.end());

      m32(central, 0x02014b50);
      m16(central, 20), m16(central, 10), m16(central, 0), m16(central, e.fMethod), m16(central, 0), m16(central, 0);
      m32(central, 0), m32(central, compressed), m32(central, size);
      m16(central, static_cast<uint16_t>(e.fName.size())), m16(central, 0), m16(central, 2);
      m16(central, 0), m16(central, 0), m32(central, 0), m32(central, offset);
      central.insert(central.end(), e.fName.begin(), e.fName.end());
      central.insert(central.end(), {'c', 'c'});  // an entry comment
    }
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    const uint16_t count = static_cast<uint16_t>(fEntries.size());
    m32(out, 0x06054b50);
    m16(out, disk), m16(out, 0);
    m16(out, entriesOnDisk < 0 ? count : static_cast<uint16_t>(entriesOnDisk)), m16(out, count);
    m32(out, static_cast<uint32_t>(central.size())), m32(out, centralOffset);
    m16(out, static_cast<uint16_t>(comment.size()));
    out.insert(out.end(), comment.begin(), comment.end());
    return out;
  }

 private:
  static void m16(tBytes& out, uint16_t v) { gAppendLE16(out, v); }
  static void m32(tBytes& out, uint32_t v) { gAppendLE32(out, v); }

  std::vector<tEntry> fEntries;
};

// The archive of the ZIP tests: two pages, a deflated entry, a stored one whose two sizes differ
// and an empty file.
inline tZipWriter gSampleZipWriter() {
  tZipWriter writer;
  writer.mAdd("Help/Index.htm", "<html>index</html>");
  writer.mAdd("help/page.htm", "page");
  // Only the header says deflated; the two bytes are plain text.
  writer.mAdd("deflated.htm", "zz", 8);
  writer.mAdd("odd.htm", "abcd", 0, 3);
  writer.mAdd("empty.txt", "");
  return writer;
}

// A small archive of its own ("inside.txt"), to be stored inside another.
inline tBytes gInnerArchive() {
  tZipWriter inner;
  inner.mAdd("inside.txt", "inner data");
  return inner.mBytes();
}

// "a.txt", then "inner.zip" holding gInnerArchive(): its end record lies in the outer one's tail.
inline tZipWriter gNestedZipWriter() {
  const tBytes inner = gInnerArchive();
  tZipWriter outer;
  outer.mAdd("a.txt", "outer data");
  // Built from iterators, since the archive holds zero bytes, which would end a C string early.
  outer.mAdd("inner.zip", std::string(inner.begin(), inner.end()));
  return outer;
}
