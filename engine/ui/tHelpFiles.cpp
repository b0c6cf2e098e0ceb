#include "engine/ui/tHelpFiles.h"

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
    state.fLoaded = true;
    std::unique_ptr<tBasicFile> file(gNewQuietFile());
    if (file) state.fDirectory.mLoad(kHtmlArchiveName, *file);
  }
  return state.fDirectory;
}

void gResetHtmlArchive() { gArchiveState() = tHtmlArchiveState(); }

bool gIsHelpName(const tString& name) {
  const int32_t length = name.mGetLength();
  if (length == 0 || length > 255) return false;
  int32_t partStart = 0;
  for (int32_t i = 0; i <= length; ++i) {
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
  const tZipDirectory& archive = gHtmlArchive();
  tBasicFile* inner = gNewQuietFile();
  if (inner == nullptr) return eHelpRead::kNoFileObject;
  auto file = std::make_unique<tBasicFileZip>(inner, &archive);
  if (!file->mOpen(gWithSlashes(name))) return eHelpRead::kNotFound;
  const uint32_t size = file->mGetSize();
  if (size > kMaxHelpFileBytes) {
    file->mClose();
    return eHelpRead::kShortRead;
  }
  std::vector<uint8_t> bytes(size);
  const int32_t read = size == 0 ? 0 : file->mRead(bytes.data(), int32_t(size));
  file->mClose();
  if (read != int32_t(size)) return eHelpRead::kShortRead;
  out.fBytes = std::move(bytes);
  out.fPath = tPath();
  out.fFromArchive = true;
  return eHelpRead::kRead;
}
