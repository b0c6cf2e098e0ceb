// tCastWriter: writes a cast (the index "main.jdx" and one ".j8" file per cast file) through the
// engine's own asset classes, so the engine reads back exactly what was written.
//
// Each ".j8" holds its blobs and, after them, its own directory and records, so it can also be
// loaded alone; the index repeats the records, grouped per cast file. Files are replaced
// atomically (written beside, then renamed).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tAsset.h"
#include "tools/toolfiles/tToolFiles.h"

class tCastWriter {
 public:
  // Starts a new cast file; assets added after it belong to it. The name of the current file
  // continues it (a description adding to the file an earlier one began); the name of an earlier
  // file is refused (false).
  bool mAddFile(const std::string& name);
  // Adds an asset (a data item takes the blob) and answers its id local to the current file.
  uint32_t mAdd(std::unique_ptr<tAsset> asset, std::vector<uint8_t> blob = {});
  // The local id of a name in the current file, 0 when unknown.
  uint32_t mFindLocal(const std::string& name) const;
  tAsset* mGetLocal(uint32_t localId) const;

  // Writes every cast file and the index into the folder; false with a reason on failure.
  bool mWrite(const std::string& folder, const std::string& indexName, std::string& error);
  // The same bytes in memory: one buffer a cast file, in order, and the index.
  void mBuild(std::vector<std::vector<uint8_t>>& files, std::vector<uint8_t>& index);

 private:
  struct tEntry {
    std::unique_ptr<tAsset> fAsset;
    std::vector<uint8_t> fBlob;
  };
  struct tFile {
    std::string fName;
    std::vector<tEntry> fEntries;
  };
  std::vector<tFile> fFiles;
};
