// Where help pages and their pictures come from: the help folder beside the program ("Help"),
// else the help archive "html.uz" (a ZIP file of stored entries found through the search folders,
// its directory read on first use). Help files are optional: a missing page, picture or archive is
// reported by the caller, never taken for a damaged installation.
//
// Names come from pages, so they are checked before anything is opened: a help name is relative
// ('/' or '\' between its parts), with no empty, "." or ".." part, no part that begins with '.',
// no ':' (drive letters, URL schemes) and no control character. A name that fails reads nothing.
// On disk a name resolves in the given folder (a page's own folder, which lies inside the help
// folder) or else in the help folder; in the archive it is the entry of that name. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"
#include "engine/foundation/tZipFile.h"

constexpr const char* kHtmlArchiveName = "html.uz";
// Far above any help page or picture: a larger one is damage.
constexpr size_t kMaxHelpFileBytes = size_t(4) << 20;

// The archive's directory, read on the first call (a failure is not retried).
const tZipDirectory& gHtmlArchive();
// Forgets the directory, so that the next call reads it again; for tests.
void gResetHtmlArchive();

bool gIsHelpName(const tString& name);
// The program's "Help" folder; invalid without a file session.
tDir gHelpFolder();

enum class eHelpRead : int32_t {
  kRead = 0,
  kRefusedName,   // not a help name
  kNoFileObject,  // the archive cannot be reached at all
  kNotFound,      // neither on disk nor in the archive
  kShortRead,     // found, but not read to its end
};

struct tHelpFile {
  std::vector<uint8_t> fBytes;
  tPath fPath;  // on disk: the file's path (valid); from the archive: invalid
  bool fFromArchive = false;
};

// The file of that help name: from disk in `folder` (invalid: the help folder) when it exists and
// reads, else from the archive.
eHelpRead gReadHelpFile(const tString& name, const tDir& folder, tHelpFile& out);
