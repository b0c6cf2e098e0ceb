/*
 * Collects assets under named cast files and lays them out as bytes in mBuild. A file must be
 * started before assets are added, and additions and lookups concern the file started last. Each
 * cast gets a provisional header, its blobs, a directory and its records, while the same records
 * are appended to the index, whose list of files comes last.
 */
#include "engine/castformat/tCastWriter.h"

#include "engine/castformat/tCastContainer.h"
#include "engine/foundation/tJ8EngineErr.h"

namespace {

// Called twice per stream: first with 0 to reserve the header's room, then with the real directory
// offset. It leaves the position just after the header, so anything written after the second call
// would overwrite the contents.
void gWriteHeader(tCastStream& stream, uint32_t directory) {
  tCastHeader header;
  header.fDirectory = directory;
  stream.mSeek(0);
  tCastCoder writer(stream, true);
  header.mCode(writer);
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
  J8_ASSERT(!fFiles.empty() && asset, "an asset is added to a cast file");
  tFile& file = fFiles.back();
  if (auto* item = dynamic_cast<tCastItem*>(asset.get())) item->fSize = static_cast<uint32_t>(blob.size());
  file.fEntries.push_back({std::move(asset), std::move(blob)});
  // Local ids start at 1, so the first asset gets 1 and 0 stays free to mean not found.
  const uint32_t local = static_cast<uint32_t>(file.fEntries.size());
  file.fEntries.back().fAsset->fId = local;
  return local;
}

uint32_t tCastWriter::mFindLocal(const std::string& name) const {
  if (fFiles.empty()) return 0;
  const tString wanted = tString::mFromUTF8(name);
  const auto& entries = fFiles.back().fEntries;
  // Searching from the back makes the latest of several equal names win. The counter is already
  // the id: a match at index 2 answers 3.
  for (size_t i = entries.size(); i > 0; --i) {
    if (entries[i - 1].fAsset->fName == wanted) return static_cast<uint32_t>(i);
  }
  return 0;
}

tAsset* tCastWriter::mGetLocal(uint32_t localId) const {
  if (fFiles.empty() || localId == 0 || localId > fFiles.back().fEntries.size()) return nullptr;
  return fFiles.back().fEntries[localId - 1].fAsset.get();
}

std::vector<tCastWriter::tOutput> tCastWriter::mBuild(const std::string& indexName) {
  std::vector<tOutput> outputs;
  tCastMemStream index;
  gWriteHeader(index, 0);
  std::vector<tCastIndexEntry> directory;
  for (tFile& file : fFiles) {
    tCastMemStream cast;
    gWriteHeader(cast, 0);
    for (tEntry& entry : file.fEntries) {
      if (auto* item = dynamic_cast<tCastItem*>(entry.fAsset.get())) {
        // All blobs are placed before any record is written, so offset and size are settled when
        // mWrite runs for the cast and the index alike.
        item->fOffset = cast.mTell();
        item->fSize = static_cast<uint32_t>(entry.fBlob.size());
        if (!entry.fBlob.empty()) cast.mWriteBytes(entry.fBlob.data(), item->fSize);
      }
    }
    const uint32_t records = cast.mTell();
    cast.mWriteU32(0);
    cast.mWriteU32(static_cast<uint32_t>(file.fEntries.size()));
    tCastIndexEntry listed;
    listed.fName = tString::mFromUTF8(file.fName);
    // Taken before this file's records are appended, so it points at the first of them within the
    // index, not within the cast.
    listed.fRecordOffset = index.mTell();
    listed.fCount = static_cast<uint32_t>(file.fEntries.size());
    directory.push_back(listed);
    for (const tEntry& entry : file.fEntries) {
      for (tCastStream* stream : {static_cast<tCastStream*>(&cast), static_cast<tCastStream*>(&index)}) {
        entry.fAsset->mWrite(*stream);
        entry.fAsset->mWriteTrailingName(*stream);
      }
    }
    gWriteHeader(cast, records);
    outputs.push_back({file.fName + ".j8", cast.mTakeBytes()});
  }
  const uint32_t listAt = index.mTell();
  tCastCoder writer(index, true);
  uint32_t count = static_cast<uint32_t>(directory.size());
  writer.mCount(count, 0);
  for (tCastIndexEntry& entry : directory) entry.mCode(writer);
  gWriteHeader(index, listAt);
  outputs.push_back({indexName, index.mTakeBytes()});
  return outputs;
}
