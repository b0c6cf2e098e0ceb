// tStoredZip: writes ZIP archives of stored (uncompressed) entries, as the help archive "html.uz"
// is read: one disk, no ZIP64, each entry with its CRC-32 and both sizes equal.
//
// The bytes depend only on the entries: names in the order given (the tool sorts them), every
// time stamp 1980-01-01 00:00, no extra fields, no comments. Entry names use '/' between folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

uint32_t gCrc32(const uint8_t* data, size_t size);

class tStoredZip {
 public:
  // False (nothing added) for an empty name, a name of more than 65535 bytes, data of 4 GB or
  // more, or the 65536th entry.
  bool mAdd(const std::string& name, const std::vector<uint8_t>& data);
  // The whole archive; empty when it would pass the format's 4 GB.
  std::vector<uint8_t> mBytes() const;
  size_t mCount() const { return fEntries.size(); }

 private:
  struct tEntry {
    std::string fName;
    std::vector<uint8_t> fData;
    uint32_t fCrc = 0;
  };
  std::vector<tEntry> fEntries;
};

// Every regular file under `folder` whose name ends with one of `extensions` (any case; empty:
// all), as archive names relative to the folder, in byte order; false with a reason on failure.
bool gCollectFiles(const std::string& folder, const std::vector<std::string>& extensions,
                   std::vector<std::string>& names, std::string& error);
