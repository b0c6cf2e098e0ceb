/*
 * Supplies the basic files the archive code works through: one to load a directory, and one inside
 * each archive-aware file handed out.
 */
#include <memory>

#include "engine/foundation/tBasicFileSearch.h"
#include "engine/foundation/tZipFile.h"

bool tZipDirectory::mLoad(const char* archivePath) {
  std::unique_ptr<tBasicFile> archive(gNewBasicFile());
  if (!archive) {
    fEntries.clear();
    fState = kFailed;
    return false;
  }
  return mLoad(archivePath, *archive);
}

tBasicFileZip* gNewZipFile(const tZipDirectory* directory) { return new tBasicFileZip(gNewBasicFile(), directory); }

tZipFileMgr::tZipFileMgr(const char* archivePath)
    : fArchivePath(archivePath != nullptr ? std::make_unique<std::string>(archivePath) : nullptr) {}

tZipFileMgr::~tZipFileMgr() = default;

tBasicFileZip* tZipFileMgr::mNewFile() {
  if (!fLoaded) {
    fLoaded = true;
    // With a null path the state stays kNotRead and the directory empty, so the file handed out
    // opens plain files only.
    if (fArchivePath) fDirectory.mLoad(fArchivePath->c_str());
  }
  return gNewZipFile(&fDirectory);
}
