/*
 * Reads a help file whole into memory, first from disk and then from the archive. gReadHelpFile
 * checks the name before either source is tried, and the helpers rely on that check. The archive's
 * directory is kept in one static state, filled on first use and shared by later reads. The result
 * is written only after a complete read, so a failure leaves the caller's tHelpFile as it was.
 */
#include "engine/ui/tHelpFiles.h"

#include <algorithm>
#include <memory>

#include "engine/foundation/tBasicFileSearch.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tWholeFile.h"

namespace {

struct tHtmlArchiveState {
  tZipDirectory fDirectory;
  bool fLoaded = false;
};

tHtmlArchiveState& gArchiveState() {
  static tHtmlArchiveState state;
  return state;
}

// A file found by name through the search folders, quiet when missing; null before the file
// system can start.
tBasicFile* gNewQuietFile() {
  tBasicFile* file = gNewBasicFile();
  if (auto* search = dynamic_cast<tBasicFileSearch*>(file)) search->mSetQuiet(true);
  return file;
}

}  // namespace

const tZipDirectory& gHtmlArchive() {
  tHtmlArchiveState& state = gArchiveState();
  if (!state.fLoaded) {
    // Set before the attempt, so a missing file object or a failed load also counts as done and
    // leaves the directory as it is.
    state.fLoaded = true;
    std::unique_ptr<tBasicFile> file(gNewQuietFile());
    if (file) state.fDirectory.mLoad(kHtmlArchiveName, *file);
  }
  return state.fDirectory;
}

// Assigns over the static in place: references from gHtmlArchive stay bound, but entries looked up
// earlier must not be used any more.
void gResetHtmlArchive() { gArchiveState() = tHtmlArchiveState(); }

bool gIsHelpName(const tString& name) {
  const int32_t length = name.mGetLength();
  if (length == 0 || length > 255) return false;
  int32_t partStart = 0;
  for (int32_t i = 0; i <= length; ++i) {
    // A separator is assumed after the last character, so the last part gets the same checks.
    // "maps/" fails at i = 5, where the part would start and end at 5. The test for an empty part
    // comes first, which keeps name[partStart] inside the name.
    const char16_t unit = i < length ? name[i] : u'/';
    if (unit < 0x20 || unit == 0x7F || unit == u':') return false;
    if (unit != u'/' && unit != u'\\') continue;
    // An empty part (a leading separator, two in a row, a trailing one), ".", ".." or a hidden name.
    if (i == partStart || name[partStart] == u'.') return false;
    partStart = i + 1;
  }
  return true;
}

tDir gHelpFolder() {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tDir();
  const tDir program = session->mGetApplicationPath().mGetDir();
  return program.mIsValid() ? program.mGetChildDir("Help") : tDir();
}

namespace {

tString gWithSlashes(const tString& name) {
  tString out = name;
  for (int32_t i = 0; i < out.mGetLength(); ++i)
    if (out[i] == u'\\') out[i] = u'/';
  return out;
}

// Any failure here only returns false, and the caller goes on to the archive.
bool gReadFromDisk(const tString& name, const tDir& folder, tHelpFile& out) {
  if (gGetDefaultFileSession() == nullptr) return false;
  const tDir base = folder.mIsValid() ? folder : gHelpFolder();
  if (!base.mIsValid()) return false;
  const tPath path = gMakeDefaultSessionPath(gWithSlashes(name), base);
  if (!path.mIsValid() || !path.mExists()) return false;
  tFile file;
  file.mSetQuiet(true);
  if (!file.mOpenPath(path, 0)) return false;
  std::vector<uint8_t> bytes;
  const bool read = gReadWholeFile(file, kMaxHelpFileBytes, bytes);
  file.mClose();
  if (!read) return false;
  out.fBytes = std::move(bytes);
  out.fPath = path;
  out.fFromArchive = false;
  return true;
}

}  // namespace

eHelpRead gReadHelpFile(const tString& name, const tDir& folder, tHelpFile& out) {
  if (!gIsHelpName(name)) return eHelpRead::kRefusedName;
  if (gReadFromDisk(name, folder, out)) return eHelpRead::kRead;
  // Only the archive's own entry: a file of that name elsewhere in the search folders is no help page.
  const tZipDirectory& archive = gHtmlArchive();
  std::unique_ptr<tBasicFile> file(gNewQuietFile());
  if (!file) return eHelpRead::kNoFileObject;
  const tZipEntry* entry = archive.mFind(gWithSlashes(name).mGetCString());
  // Method 0 is a stored entry, whose bytes can be copied as they are. A compressed one counts as
  // not found.
  if (entry == nullptr || entry->fMethod != 0 || entry->fCompressedSize != entry->fUncompressedSize)
    return eHelpRead::kNotFound;
  // Checked before the buffer is allocated, so a damaged size cannot ask for more than 4 MiB; it
  // also keeps the int32_t cast below in range.
  if (entry->fUncompressedSize > kMaxHelpFileBytes) return eHelpRead::kShortRead;
  std::vector<uint8_t> bytes(entry->fUncompressedSize);
  bool read = file->mOpen(archive.mGetPath()) && file->mSeek(entry->fDataOffset);
  // A read may return fewer bytes than asked, so the loop goes on until the buffer is full. A
  // result of 0 or less ends it as a short read, and the max keeps a negative result from moving
  // `at` back.
  for (size_t at = 0; read && at < bytes.size();) {
    const int32_t got = file->mRead(bytes.data() + at, int32_t(bytes.size() - at));
    read = got > 0;
    at += size_t(std::max(got, 0));
  }
  file->mClose();
  if (!read) return eHelpRead::kShortRead;
  out.fBytes = std::move(bytes);
  out.fPath = tPath();
  out.fFromArchive = true;
  return eHelpRead::kRead;
}
