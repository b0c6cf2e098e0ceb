/*
 * Gathers assets and their blobs per cast file in memory and lays them out as the bytes of a cast.
 * mAddFile opens a file, mAdd appends to the last one, and lookups search that one alone. mBuild
 * writes each file as header, blobs, directory and records, repeating the records in a shared
 * index, and mWrite puts the results on disk.
 */
#include "tools/castc/tCastWriter.h"

#include <cassert>
#include <filesystem>

namespace {

// Takes 14 bytes at the start of the stream. It is written once with 0 to reserve the room and
// again when the directory's offset is known.
void gWriteHeader(tCastStream& stream, uint32_t directory) {
  stream.mSeek(0);
  stream.mWriteBytes("MDM!", 4);
  stream.mWriteU16(0);
  stream.mWriteU16(0);
  stream.mWriteU16(8);
  stream.mWriteU32(directory);
}

}  // namespace

bool tCastWriter::mAddFile(const std::string& name) {
  if (!fFiles.empty() && fFiles.back().fName == name) return true;
  for (const tFile& file : fFiles)
    if (file.fName == name) return false;
  fFiles.push_back({name, {}});
  return true;
}

uint32_t tCastWriter::mAdd(std::unique_ptr<tAsset> asset, std::vector<uint8_t> blob) {
  assert(!fFiles.empty() && asset);
  tFile& file = fFiles.back();
  if (auto* item = dynamic_cast<tCastItem*>(asset.get())) item->fSize = static_cast<uint32_t>(blob.size());
  file.fEntries.push_back({std::move(asset), std::move(blob)});
  // Taken after the append, so ids count from 1 and 0 is free to mean "not found".
  const uint32_t local = static_cast<uint32_t>(file.fEntries.size());
  file.fEntries.back().fAsset->fId = local;
  return local;
}

uint32_t tCastWriter::mFindLocal(const std::string& name) const {
  if (fFiles.empty()) return 0;
  const tString wanted = tString::mFromUTF8(name);
  const auto& entries = fFiles.back().fEntries;
  // Searches from the end, so the latest of several equal names is found.
  for (size_t i = entries.size(); i > 0; --i) {
    if (entries[i - 1].fAsset->fName == wanted) return static_cast<uint32_t>(i);
  }
  return 0;
}

tAsset* tCastWriter::mGetLocal(uint32_t localId) const {
  if (fFiles.empty() || localId == 0 || localId > fFiles.back().fEntries.size()) return nullptr;
  return fFiles.back().fEntries[localId - 1].fAsset.get();
}

void tCastWriter::mBuild(std::vector<std::vector<uint8_t>>& files, std::vector<uint8_t>& indexBytes) {
  files.clear();
  tCastMemStream index;
  gWriteHeader(index, 0);
  struct tPlaced {
    uint32_t fRecordOffset;
    uint32_t fCount;
  };
  std::vector<tPlaced> placed;
  for (tFile& file : fFiles) {
    tCastMemStream cast;
    gWriteHeader(cast, 0);
    for (tEntry& entry : file.fEntries) {
      if (auto* item = dynamic_cast<tCastItem*>(entry.fAsset.get())) {
        // Blobs go first because the records written below need each item's final offset and size.
        // The first blob lies at 14, right behind the header.
        item->fOffset = cast.mTell();
        item->fSize = static_cast<uint32_t>(entry.fBlob.size());
        if (!entry.fBlob.empty()) cast.mWriteBytes(entry.fBlob.data(), item->fSize);
      }
    }
    const uint32_t directory = cast.mTell();
    cast.mWriteU32(0);
    cast.mWriteU32(static_cast<uint32_t>(file.fEntries.size()));
    // The index position must be noted before the loop below moves it on.
    placed.push_back({index.mTell(), static_cast<uint32_t>(file.fEntries.size())});
    for (const tEntry& entry : file.fEntries) {
      entry.fAsset->mWrite(cast);
      entry.fAsset->mWriteTrailingName(cast);
      entry.fAsset->mWrite(index);
      entry.fAsset->mWriteTrailingName(index);
    }
    gWriteHeader(cast, directory);
    files.push_back(cast.mBytes());
  }
  const uint32_t directory = index.mTell();
  index.mWriteU32(static_cast<uint32_t>(fFiles.size()));
  for (size_t i = 0; i < fFiles.size(); ++i) {
    index.mWriteString(tString::mFromUTF8(fFiles[i].fName));
    index.mWriteU32(placed[i].fRecordOffset);
    index.mWriteU32(0);
    index.mWriteU32(placed[i].fCount);
  }
  gWriteHeader(index, directory);
  indexBytes = index.mBytes();
}

bool tCastWriter::mWrite(const std::string& folder, const std::string& indexName, std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::vector<std::vector<uint8_t>> files;
  std::vector<uint8_t> index;
  mBuild(files, index);
  for (size_t i = 0; i < files.size(); ++i) {
    if (!gWriteFileAtomically(folder + "/" + fFiles[i].fName + ".j8", files[i])) {
      error = "cannot write " + folder + "/" + fFiles[i].fName + ".j8";
      return false;
    }
  }
  // The index goes last, so when a cast file cannot be written the index on disk is not touched.
  if (!gWriteFileAtomically(folder + "/" + indexName, index)) {
    error = "cannot write " + folder + "/" + indexName;
    return false;
  }
  return true;
}
