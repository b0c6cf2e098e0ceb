/*
 * Finds stored entries in a ZIP archive and serves them as files. mLoad opens the archive, lets
 * mRead collect the entries, sorts them by name and closes the archive; mFind then searches that
 * order by halves. tBasicFileZip::mOpen tries the plain file first and otherwise opens the whole
 * archive through the same inner file. From then on fInArchive selects the path of reads, writes,
 * seeks, sizes and positions: straight to the inner file, or within the entry's range that starts
 * at fEntryBase.
 */
#include "engine/foundation/tZipFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint32_t kLocalHeaderSize = 30;
// 22 + 65535 = 65557 bytes: an end record with the longest comment lies wholly in a tail of this
// size.
constexpr uint32_t kEndWindow = kEndRecordSize + tZipDirectory::kMaxComment;

// Folds ASCII capitals and backslashes only, so "Help\INDEX.htm" becomes "help/index.htm" and
// bytes above 127 stay as they are. Stored names and searched names both pass through here, so
// they can meet in mFind.
std::string gNormalizedName(const char* name, size_t length) {
  std::string result(name, length);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
    else if (c == '\\')
      c = '/';
  }
  return result;
}

// A short read counts as a failure. A count of zero succeeds without touching the file, which
// covers empty names and an empty central directory.
bool gReadExactly(tBasicFile& file, void* buffer, uint32_t count) {
  return count == 0 || file.mRead(buffer, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
}

}  // namespace

// Bytes compare unsigned, so those above 127 sort after ASCII. "page.htm" against "page.html"
// gives -1, as the shorter name ends first. Backslashes are not folded here; callers normalize
// them beforehand.
int32_t gCompareZipNames(const std::string& a, const std::string& b) {
  const size_t shorter = std::min(a.size(), b.size());
  for (size_t i = 0; i < shorter; ++i) {
    uint8_t x = static_cast<uint8_t>(a[i]), y = static_cast<uint8_t>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<uint8_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<uint8_t>(y + 32);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// ---- directory --------------------------------------------------------------------------------

bool tZipDirectory::mLoad(const char* archivePath, tBasicFile& archive) {
  std::vector<tZipEntry> entries;
  bool ok = archivePath != nullptr && archive.mOpen(archivePath);
  // The path is kept even when the archive did not open.
  gStrCpy(fPath, sizeof fPath, archivePath != nullptr ? archivePath : "");
  if (ok) ok = mRead(archive, entries);
  archive.mClose();
  if (!ok) {
    fEntries.clear();
    fState = kFailed;
    return false;
  }
  // mFind's binary search relies on this very comparison; changing the order in one place alone
  // would make entries unfindable. Entries of equal names end up in no defined order among
  // themselves.
  std::sort(entries.begin(), entries.end(),
            [](const tZipEntry& a, const tZipEntry& b) { return gCompareZipNames(a.fName, b.fName) < 0; });
  fEntries = std::move(entries);
  fState = kRead;
  return true;
}

bool tZipDirectory::mRead(tBasicFile& archive, std::vector<tZipEntry>& entries) {
  const uint32_t size = archive.mGetSize();
  // Also keeps the later subtractions of kEndRecordSize from size and window from wrapping below
  // zero.
  if (size < kEndRecordSize) return false;

  // The end record, searched from the end of the last bytes that can hold it and the longest
  // comment: first for one whose comment ends the file, then for one whose comment fits in it.
  // Searching from the front would take the end record of a stored inner archive, or a signature
  // in the comment, for the archive's own.
  const uint32_t window = std::min(kEndWindow, size);
  std::vector<uint8_t> tailBytes(window);
  const uint8_t* const tail = tailBytes.data();
  if (!archive.mSeek(size - window) || !gReadExactly(archive, tailBytes.data(), window)) return false;
  const uint8_t* end = nullptr;
  for (int pass = 0; pass < 2 && end == nullptr; ++pass) {
    // The counter starts one past the last place a record fits and drops in the test, so offsets
    // window - 22 down to 0 are tried without the unsigned value wrapping inside the body.
    for (uint32_t at = window - kEndRecordSize + 1; at-- > 0 && end == nullptr;) {
      const uint8_t* record = tail + at;
      if (record[0] != 0x50 || record[1] != 0x4B || record[2] != 0x05 || record[3] != 0x06) continue;
      const uint32_t commentEnd = at + kEndRecordSize + gReadLE16(record + 20);
      // With a window of 100, a record at 70 with an 8-byte comment ends at 100 and is taken in
      // the first pass; with a 5-byte comment it ends at 97 and must wait for the second.
      if (pass == 0 ? commentEnd == window : commentEnd <= window) end = record;
    }
  }
  if (end == nullptr) return false;
  const uint16_t count = gReadLE16(end + 8);
  const uint32_t centralSize = gReadLE32(end + 12);
  const uint32_t centralOffset = gReadLE32(end + 16);
  // Both disk numbers must be 0 and the entry count of this disk must equal the total, which
  // leaves out archives split over several disks.
  if (gReadLE16(end + 4) != 0 || gReadLE16(end + 6) != 0 || count != gReadLE16(end + 10)) return false;
  if (centralSize > size - kEndRecordSize || centralOffset > size - kEndRecordSize) return false;
  // Added in 64 bits, as two 32-bit values could wrap to a small sum. It also bounds the
  // allocation below by the size of the file.
  if (static_cast<uint64_t>(centralOffset) + centralSize > size) return false;

  std::vector<uint8_t> central(centralSize);
  if (!archive.mSeek(centralOffset) || !gReadExactly(archive, central.data(), centralSize)) return false;

  entries.resize(count);
  uint64_t header = 0;
  for (tZipEntry& entry : entries) {
    if (header + kCentralHeaderSize > centralSize) return false;
    const uint8_t* h = central.data() + header;
    if (h[0] != 0x50 || h[1] != 0x4B || h[2] != 0x01 || h[3] != 0x02) return false;
    // The header is followed by the name, the extra field and the comment, each with its own
    // length. The end is checked before the entry is used, so the next round starts within the
    // buffer or exactly at its end.
    const uint64_t next = header + kCentralHeaderSize + gReadLE16(h + 28) + gReadLE16(h + 30) + gReadLE16(h + 32);
    if (next > centralSize) return false;

    const uint32_t localOffset = gReadLE32(h + 42);
    uint8_t local[kLocalHeaderSize];
    // The data offset needs the local header, because its extra field may differ in length from
    // the central one.
    if (!archive.mSeek(localOffset) || !gReadExactly(archive, local, kLocalHeaderSize)) return false;
    const uint16_t nameLength = gReadLE16(local + 26);
    std::string name(nameLength, '\0');
    // No seek is needed: the name directly follows the 30 bytes just read.
    if (!gReadExactly(archive, name.data(), nameLength)) return false;
    // A local header at 100 with an 8-byte name and no extra field puts the data at 100 + 30 + 8 =
    // 138.
    const uint64_t dataOffset =
        static_cast<uint64_t>(localOffset) + kLocalHeaderSize + nameLength + gReadLE16(local + 28);
    if (dataOffset > UINT32_MAX) return false;

    entry.fName = gNormalizedName(name.data(), name.size());
    entry.fDataOffset = static_cast<uint32_t>(dataOffset);
    entry.fMethod = gReadLE16(h + 10);
    entry.fCompressedSize = gReadLE32(h + 20);
    entry.fUncompressedSize = gReadLE32(h + 24);
    header = next;
  }
  return true;
}

// The answer points into fEntries and holds only until the directory is loaded again. A name is
// read up to kMaxPath bytes, so a longer one is compared by its first 259.
const tZipEntry* tZipDirectory::mFind(const char* name) const {
  if (fEntries.empty() || name == nullptr) return nullptr;
  const std::string wanted = gNormalizedName(name, strnlen(name, kMaxPath));
  auto found = std::lower_bound(
      fEntries.begin(), fEntries.end(), wanted,
      [](const tZipEntry& entry, const std::string& key) { return gCompareZipNames(entry.fName, key) < 0; });
  // The search gives the first entry not below the wanted name, which may be a different one.
  if (found == fEntries.end() || gCompareZipNames(found->fName, wanted) != 0) return nullptr;
  return &*found;
}

// ---- archive-aware file -----------------------------------------------------------------------

tBasicFileZip::tBasicFileZip(tBasicFile* inner, const tZipDirectory* directory)
    : fInner(inner), fDirectory(directory) {}

tBasicFileZip::~tBasicFileZip() {
  if (fInner) fInner->mClose();
}

bool tBasicFileZip::mOpen(const char* name) {
  // Drops the former file and its entry state first, so a failed open cannot leave the old entry
  // readable.
  mClose();
  if (!fInner) return false;
  if (fInner->mOpen(name)) {
    fInArchive = false;  // a plain file always wins over an archive entry
    return true;
  }
  if (fDirectory == nullptr) return false;
  const tZipEntry* entry = fDirectory->mFind(name);
  if (entry == nullptr) return false;
  if (entry->fMethod != 0 || entry->fCompressedSize != entry->fUncompressedSize) {
    // A plain "not found" would hide why a page that is in the archive does not open.
    if (entry->fMethod != 0)
      gDebugPrintf("ZIP: %s in %s is compressed (method %u%s); only stored entries can be opened\n",
                   entry->fName.c_str(), fDirectory->mGetPath(), entry->fMethod,
                   entry->fMethod == 8 ? ", deflated" : "");
    else
      gDebugPrintf("ZIP: %s in %s is stored but its two sizes differ (%u and %u); it is not opened\n",
                   entry->fName.c_str(), fDirectory->mGetPath(), entry->fCompressedSize, entry->fUncompressedSize);
    return false;
  }
  if (!fInner->mOpen(fDirectory->mGetPath())) return false;
  // The range and fInArchive must be set before mSeek(0): it goes through mSeekInEntry, which
  // checks against fEntrySize and adds fEntryBase.
  fEntrySize = entry->fUncompressedSize;
  fEntryPos = 0;
  fEntryBase = entry->fDataOffset;
  fInArchive = true;
  if (!mSeek(0)) {
    mClose();
    return false;
  }
  return true;
}

bool tBasicFileZip::mCreateNamed(const char* name) {
  mClose();
  if (!fInner || !fInner->mCreateNamed(name)) return false;
  fInArchive = false;
  return true;
}

bool tBasicFileZip::mExists() { return fInner && fInner->mExists(); }

bool tBasicFileZip::mClose() {
  fInArchive = false;
  return !fInner || fInner->mClose();
}

bool tBasicFileZip::mIsAtEnd() {
  if (!fInner) return false;
  return fInArchive ? fEntryPos >= fEntrySize : fInner->mIsAtEnd();
}

int32_t tBasicFileZip::mRead(void* buffer, int32_t count) {
  if (!fInner) return 0;
  if (!fInArchive) return fInner->mRead(buffer, count);
  if (count <= 0) return 0;
  uint32_t n = static_cast<uint32_t>(count);
  // Cuts the request at the entry's end, so the bytes of the next archive member are not
  // delivered. In an entry of 10 bytes at position 8, a request for 5 becomes 2.
  if (static_cast<uint64_t>(fEntryPos) + n > fEntrySize) n = fEntrySize - fEntryPos;
  if (n == 0) return 0;
  const int32_t read = fInner->mRead(buffer, static_cast<int32_t>(n));
  // Advances by what was delivered, which keeps fEntryPos in step with the inner file after a
  // short read. A negative answer of the inner file is turned into 0.
  if (read > 0) fEntryPos += static_cast<uint32_t>(read);
  return read > 0 ? read : 0;
}

int32_t tBasicFileZip::mWrite(const void* buffer, int32_t count) {
  if (!fInner || fInArchive) return 0;
  return fInner->mWrite(buffer, count);
}

uint32_t tBasicFileZip::mGetPosition() {
  if (!fInner) return 0;
  return fInArchive ? fEntryPos : fInner->mGetPosition();
}

uint32_t tBasicFileZip::mGetSize() {
  if (!fInner) return 0;
  return fInArchive ? fEntrySize : fInner->mGetSize();
}

// Accepts 0 up to and including fEntrySize, the end position. A target outside that range is
// refused with nothing moved.
bool tBasicFileZip::mSeekInEntry(int64_t target) {
  if (target < 0 || target > fEntrySize) return false;
  const uint64_t absolute = static_cast<uint64_t>(fEntryBase) + static_cast<uint64_t>(target);
  if (absolute <= UINT32_MAX && fInner->mSeek(static_cast<uint32_t>(absolute))) {
    fEntryPos = static_cast<uint32_t>(target);
    return true;
  }
  // A failed inner seek may have moved the file, so the entry position is taken anew from where it
  // stands, held between 0 and fEntrySize.
  const uint32_t position = fInner->mGetPosition();
  fEntryPos = position >= fEntryBase ? std::min(position - fEntryBase, fEntrySize) : 0;
  return false;
}

bool tBasicFileZip::mSeek(uint32_t offset) {
  if (!fInner) return false;
  return fInArchive ? mSeekInEntry(offset) : fInner->mSeek(offset);
}

bool tBasicFileZip::mSeekRelative(int32_t delta) {
  if (!fInner) return false;
  // Widened before adding, so a large delta cannot wrap into the valid range.
  return fInArchive ? mSeekInEntry(static_cast<int64_t>(fEntryPos) + delta) : fInner->mSeekRelative(delta);
}

bool tBasicFileZip::mSeekFromEnd(int32_t delta) {
  if (!fInner) return false;
  // With 100 bytes, -10 leads to 90; a positive delta lies past the end and is refused.
  return fInArchive ? mSeekInEntry(static_cast<int64_t>(fEntrySize) + delta) : fInner->mSeekFromEnd(delta);
}
