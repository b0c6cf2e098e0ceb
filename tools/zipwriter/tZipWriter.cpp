/*
 * Collects page names from a folder and builds a stored ZIP archive wholly in memory.
 * gCollectFiles yields sorted names, while tStoredZip takes name and data pairs through mAdd,
 * which checks limits and computes the CRC. mBytes then walks the entries once, filling the local
 * records and the central directory side by side, and joins them at the end. The limits enforced
 * in mAdd are what let mBytes narrow lengths and counts without losing bits.
 */
#include "tools/zipwriter/tZipWriter.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

constexpr uint16_t kVersion = 10;      // stored entries need version 1.0
// The date packs years since 1980, month and day as year << 9 | month << 5 | day, so 0 << 9 | 1 <<
// 5 | 1 = 0x21. Zero would mean month 0, day 0.
constexpr uint16_t kDosDate = 0x0021;  // 1980-01-01
constexpr uint64_t kFormatLimit = 0xFFFFFFFFull;

// Little-endian, low byte first; bits above 16 are dropped silently, so callers must pass a value
// that fits.
void gPut16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void gPut32(std::vector<uint8_t>& out, uint32_t value) {
  gPut16(out, value & 0xFFFF);
  gPut16(out, value >> 16);
}

// Folds ASCII letters only, independent of locale; bytes of multi-byte characters pass unchanged.
std::string gLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return text;
}

}  // namespace

uint32_t gCrc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // With size 0 the loop never touches data and the two inversions cancel, giving 0, so an empty
  // vector's pointer is fine.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

bool tStoredZip::mAdd(const std::string& name, const std::vector<uint8_t>& data) {
  // Name length and entry count go into 16-bit fields, data size into 32-bit ones. Duplicate names
  // are not checked: both entries are kept.
  if (name.empty() || name.size() > 0xFFFF || data.size() >= kFormatLimit || fEntries.size() >= 0xFFFF) return false;
  fEntries.push_back({name, data, gCrc32(data.data(), data.size())});
  return true;
}

std::vector<uint8_t> tStoredZip::mBytes() const {
  std::vector<uint8_t> out, central;
  for (const tEntry& entry : fEntries) {
    // Tested before the cast, so the offset of this local record cannot wrap.
    if (out.size() > kFormatLimit) return {};
    const uint32_t offset = uint32_t(out.size());
    const uint32_t size = uint32_t(entry.fData.size());
    gPut32(out, 0x04034b50);
    gPut16(out, kVersion);
    gPut16(out, 0);  // flags
    gPut16(out, 0);  // stored
    gPut16(out, 0);  // time
    gPut16(out, kDosDate);
    gPut32(out, entry.fCrc);
    gPut32(out, size);
    gPut32(out, size);
    gPut16(out, uint32_t(entry.fName.size()));
    gPut16(out, 0);  // no extra field
    out.insert(out.end(), entry.fName.begin(), entry.fName.end());
    out.insert(out.end(), entry.fData.begin(), entry.fData.end());

    gPut32(central, 0x02014b50);
    gPut16(central, kVersion);  // made by
    gPut16(central, kVersion);  // needed
    gPut16(central, 0);
    gPut16(central, 0);
    gPut16(central, 0);
    gPut16(central, kDosDate);
    gPut32(central, entry.fCrc);
    gPut32(central, size);
    gPut32(central, size);
    gPut16(central, uint32_t(entry.fName.size()));
    gPut16(central, 0);  // extra
    gPut16(central, 0);  // comment
    gPut16(central, 0);  // disk
    gPut16(central, 0);  // internal attributes
    gPut32(central, 0);  // external attributes
    gPut32(central, offset);
    central.insert(central.end(), entry.fName.begin(), entry.fName.end());
  }
  // Bounds both the directory's offset and its size, so the casts below are lossless.
  if (out.size() + central.size() > kFormatLimit) return {};
  const uint32_t centralOffset = uint32_t(out.size());
  out.insert(out.end(), central.begin(), central.end());
  gPut32(out, 0x06054b50);
  gPut16(out, 0);
  gPut16(out, 0);
  // The count is written twice, for this disk and for the whole archive; they match because there
  // is one disk. With no entries the result is still this 22-byte record, not an empty vector.
  gPut16(out, uint32_t(fEntries.size()));
  gPut16(out, uint32_t(fEntries.size()));
  gPut32(out, uint32_t(central.size()));
  gPut32(out, centralOffset);
  gPut16(out, 0);
  return out;
}

bool gCollectFiles(const std::string& folder, const std::vector<std::string>& extensions,
                   std::vector<std::string>& names, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = folder + " is not a folder";
    return false;
  }
  std::vector<std::string> found;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = fs::relative(it->path(), folder, ec).generic_string();
    // Leave before increment runs, since it would overwrite ec and lose the error.
    if (ec) break;
    const std::string lower = gLower(name);
    const bool wanted =
        extensions.empty() || std::any_of(extensions.begin(), extensions.end(), [&](const std::string& e) {
          const std::string ext = gLower(e);
          // The length test must come first: for name "a" and ".htm", 1 - 4 would wrap. For
          // "manual.htm" the comparison starts at 10 - 4 = 6.
          return lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
        });
    if (wanted) found.push_back(name);
  }
  if (ec) {
    error = folder + ": " + ec.message();
    return false;
  }
  // Directory iteration order is unspecified, so sorting is what makes the list repeatable.
  std::sort(found.begin(), found.end());
  // Replaces the caller's list, and only on success; a failed walk leaves names as it was.
  names = std::move(found);
  return true;
}
