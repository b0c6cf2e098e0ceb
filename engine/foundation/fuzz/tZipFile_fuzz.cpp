// ZIP archives (the help pages' archive) as another program may write them, or damaged. Properties:
// loading never throws; a loaded directory is sorted and every entry is found by its own name; an
// entry that opens reads back exactly the bytes at its data offset, and seeks stay inside it; a
// stored archive made of the input's bytes reads every entry back byte for byte.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/tZipFile.h"
#include "engine/foundation/tests/tMemoryFiles.h"
#include "fuzz/tFuzzSupport.h"

namespace {

// Every entry of the directory over the archive's bytes: what opens reads back what lies there.
void gCheckDirectory(const std::shared_ptr<tMemoryDisk>& disk, const tZipDirectory& directory) {
  const tBytes& archive = (*disk)["a.zip"];
  const std::vector<tZipEntry>& entries = directory.mEntries();
  for (size_t i = 1; i < entries.size(); ++i)
    J8_FUZZ_CHECK(gCompareZipNames(entries[i - 1].fName, entries[i].fName) <= 0);
  for (const tZipEntry& entry : entries) {
    const tZipEntry* found = directory.mFind(entry.fName.c_str());
    J8_FUZZ_CHECK(entry.fName.size() > tZipDirectory::kMaxPath || entry.fName.find('\0') != std::string::npos ||
                  (found != nullptr && gCompareZipNames(found->fName, entry.fName) == 0));
    if (entry.fName.empty() || entry.fName.find('\0') != std::string::npos || disk->count(entry.fName) != 0) continue;
    tBasicFileZip file(new tMemoryBasicFile(disk), &directory);
    if (!file.mOpen(entry.fName.c_str())) continue;
    const tZipEntry* opened = directory.mFind(entry.fName.c_str());
    J8_FUZZ_CHECK(opened != nullptr && opened->fMethod == 0 && opened->fCompressedSize == opened->fUncompressedSize);
    J8_FUZZ_CHECK(file.mGetSize() == opened->fUncompressedSize);
    const uint64_t base = opened->fDataOffset;
    const uint64_t available = base <= archive.size() ? archive.size() - base : 0;
    const uint64_t expected = std::min<uint64_t>(available, opened->fUncompressedSize);
    std::string read;
    char buffer[97];
    for (int32_t n; (n = file.mRead(buffer, sizeof buffer)) > 0;) read.append(buffer, n);
    J8_FUZZ_CHECK(read.size() == expected);
    J8_FUZZ_CHECK(std::equal(read.begin(), read.end(), archive.begin() + static_cast<ptrdiff_t>(base),
                             [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
    J8_FUZZ_CHECK(file.mGetPosition() <= file.mGetSize());
    if (file.mGetSize() < UINT32_MAX) J8_FUZZ_CHECK(!file.mSeek(file.mGetSize() + 1));
    J8_FUZZ_CHECK(!file.mSeekRelative(-static_cast<int32_t>(file.mGetPosition()) - 1));
    J8_FUZZ_CHECK(file.mWrite("x", 1) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto disk = std::make_shared<tMemoryDisk>();

  // The input as an archive.
  (*disk)["a.zip"] = tBytes(data, data + size);
  tZipDirectory directory;
  tMemoryBasicFile archive(disk);
  const bool loaded = directory.mLoad("a.zip", archive);
  J8_FUZZ_CHECK(loaded == (directory.mGetState() == tZipDirectory::kRead));
  J8_FUZZ_CHECK(loaded || directory.mGetCount() == 0);
  gCheckDirectory(disk, directory);

  // The input as the contents of a stored archive: entries cut from it (inner end records among
  // them), the rest the comment. A whole end record inside the comment that ends the file too
  // cannot be told from the real one, so the comment's signatures are broken.
  tZipWriter writer;
  std::vector<std::pair<std::string, std::string>> written;
  size_t at = 0;
  for (int index = 0; at < size && index < 6; ++index) {
    const size_t length = std::min<size_t>(data[at], size - at - 1);
    const std::string contents(reinterpret_cast<const char*>(data) + at + 1, length);
    const std::string name = "entry" + std::to_string(index);
    writer.mAdd(name, contents);
    written.emplace_back(name, contents);
    at += 1 + length;
  }
  std::string comment(reinterpret_cast<const char*>(data) + at,
                      std::min<size_t>(size - at, tZipDirectory::kMaxComment));
  for (size_t found; (found = comment.find("PK\x05\x06")) != std::string::npos;) comment[found] = 'p';
  (*disk)["a.zip"] = writer.mBytes(comment);
  tZipDirectory made;
  J8_FUZZ_CHECK(made.mLoad("a.zip", archive));
  J8_FUZZ_CHECK(made.mGetCount() == static_cast<int32_t>(written.size()));
  for (const auto& [name, contents] : written) {
    tBasicFileZip file(new tMemoryBasicFile(disk), &made);
    J8_FUZZ_CHECK(file.mOpen(name.c_str()));
    std::string read(contents.size() + 1, '\0');
    J8_FUZZ_CHECK(file.mRead(read.data(), static_cast<int32_t>(read.size())) == static_cast<int32_t>(contents.size()));
    read.resize(contents.size());
    J8_FUZZ_CHECK(read == contents);
  }
  gCheckDirectory(disk, made);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back({});
  const tZipWriter sample = gSampleZipWriter();
  aSeeds.push_back(sample.mBytes());
  aSeeds.push_back(sample.mBytes("an archive comment"));
  const tZipWriter nested = gNestedZipWriter();
  aSeeds.push_back(nested.mBytes());
  aSeeds.push_back(nested.mBytes(std::string("PK\x05\x06", 4) + std::string(16, '\0') + "\x07"));
  // Contents for the second half: lengths and bytes, then a comment.
  aSeeds.push_back({3, 'a', 'b', 'c', 0, 5, 'P', 'K', 5, 6, 0, 'c', 'o', 'm'});
}
