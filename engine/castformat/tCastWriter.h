// tCastWriter: builds a cast, the index and one cast file (".j8") for each cast file added, through
// the asset records and the header and directory codes (tCastContainer.h) the cast manager reads
// with, so the engine reads back exactly what was written. It makes bytes; the caller writes the files.
//
// Each cast file holds its blobs and, after them, its own directory and records, so it can also
// be loaded alone; the index repeats the records, grouped per cast file, and lists the files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/castformat/tAsset.h"

class tCastWriter {
 public:
  struct tOutput {
    std::string fName;  // the file name: "<cast file>.j8", or the index's
    std::vector<uint8_t> fBytes;
  };

  // Starts a cast file (assets added after it belong to it); the name of the file last started
  // continues it (a description adding to the file an earlier one began); the name of an earlier
  // file is refused (false).
  bool mAddFile(const std::string& name);
  // Adds an asset (a data item takes the blob) and answers its id local to the current file.
  uint32_t mAdd(std::unique_ptr<tAsset> asset, std::vector<uint8_t> blob = {});
  // The local id of a name in the current file, 0 when unknown.
  uint32_t mFindLocal(const std::string& name) const;
  tAsset* mGetLocal(uint32_t localId) const;

  // Every cast file, then the index named `indexName`; the data items get their offsets.
  std::vector<tOutput> mBuild(const std::string& indexName);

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
