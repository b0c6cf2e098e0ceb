// ZIP archives with stored entries: tZipDirectory (an archive's central directory), tZipFileMgr
// (one archive, its directory read on first use) and tBasicFileZip (a file that is a plain file
// when one of that name exists, else an entry of the archive).
//
// Only single-disk archives without ZIP64, and only entries stored without compression, are
// read; a compressed entry cannot be opened, and says why in the debug output. The end record is
// the last one in the file's tail whose comment ends the file (else whose comment fits in it).
// Entry names match without regard to ASCII case and with '\' taken as '/'. A damaged archive
// has no entries; nothing is thrown. A tBasicFileZip points at its directory and must not
// outlive its tZipFileMgr. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tBasicFile.h"

struct tZipEntry {
  std::string fName;  // lower-cased, '\' turned into '/'
  uint32_t fDataOffset = 0;
  uint32_t fCompressedSize = 0;
  uint32_t fUncompressedSize = 0;
  uint32_t fMethod = 0;  // 0 stored
};

// Byte order of lower-cased names; a name that starts another comes first.
int32_t gCompareZipNames(const std::string& a, const std::string& b);

class tZipDirectory {
 public:
  enum eState : int32_t { kNotRead = 0, kRead = 1, kFailed = -1 };
  static constexpr int32_t kMaxPath = 259;
  static constexpr uint32_t kMaxComment = 65535;  // what the end record's 16-bit field can give

  // Reads the directory of the archive of that name through a new basic file.
  bool mLoad(const char* archivePath);
  // The same through the given file, which is opened on the archive and closed again.
  bool mLoad(const char* archivePath, tBasicFile& archive);

  const tZipEntry* mFind(const char* name) const;

  const char* mGetPath() const { return fPath; }
  int32_t mGetState() const { return fState; }
  int32_t mGetCount() const { return static_cast<int32_t>(fEntries.size()); }
  const std::vector<tZipEntry>& mEntries() const { return fEntries; }

 private:
  bool mRead(tBasicFile& archive, std::vector<tZipEntry>& entries);

  std::vector<tZipEntry> fEntries;
  char fPath[kMaxPath + 1] = {};
  int32_t fState = kNotRead;
};

class tBasicFileZip : public tBasicFile {
 public:
  // Takes ownership of inner (may be null: every operation then fails).
  tBasicFileZip(tBasicFile* inner, const tZipDirectory* directory);
  ~tBasicFileZip() override;

  using tBasicFile::mCreateNamed;
  using tBasicFile::mOpen;
  bool mOpen(const char* name) override;
  bool mCreateNamed(const char* name) override;
  bool mExists() override;
  bool mClose() override;
  bool mIsAtEnd() override;
  int32_t mRead(void* buffer, int32_t count) override;
  int32_t mWrite(const void* buffer, int32_t count) override;
  uint32_t mGetPosition() override;
  uint32_t mGetSize() override;
  bool mSeek(uint32_t offset) override;
  bool mSeekRelative(int32_t delta) override;
  bool mSeekFromEnd(int32_t delta) override;

  bool mIsInArchive() const { return fInArchive; }

 private:
  bool mSeekInEntry(int64_t target);

  std::unique_ptr<tBasicFile> fInner;
  uint32_t fEntrySize = 0;
  uint32_t fEntryPos = 0;
  uint32_t fEntryBase = 0;
  bool fInArchive = false;
  const tZipDirectory* fDirectory;
};

// A new archive-aware file bound to the directory; the caller deletes it.
tBasicFileZip* gNewZipFile(const tZipDirectory* directory);

class tZipFileMgr {
 public:
  explicit tZipFileMgr(const char* archivePath);
  tZipFileMgr(const tZipFileMgr&) = delete;
  tZipFileMgr& operator=(const tZipFileMgr&) = delete;
  virtual ~tZipFileMgr();

  // Reads the directory on the first call (a failure is not retried); the caller deletes the file.
  tBasicFileZip* mNewFile();

  const tZipDirectory& mGetDirectory() const { return fDirectory; }

 private:
  bool fLoaded = false;
  std::unique_ptr<std::string> fArchivePath;
  tZipDirectory fDirectory;
};
