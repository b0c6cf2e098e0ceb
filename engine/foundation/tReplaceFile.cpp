/*
 * Writes the new contents to a sibling temporary and renames it over the target only once the
 * write and the close have both succeeded. Until that rename the target is never touched, so each
 * failure path only has the temporary to clear up.
 */
#include "engine/foundation/tReplaceFile.h"

#include "engine/foundation/tPart.h"
#include "engine/foundation/tUnicode.h"
#include "platform/tFileSystemBackend.h"

namespace {

bool gRenameOver(const tPath& from, const tPath& to) {
  tgFileSystemPart* fileSystem = tPart::mFindPart<tgFileSystemPart>();
  if (fileSystem == nullptr) return false;
  const std::string source = gSystemBytesFromText(fileSystem->mGetOSPath(from));
  const std::string target = gSystemBytesFromText(fileSystem->mGetOSPath(to));
  if (source.empty() || target.empty()) return false;
  return gFileSystemBackend().mRename(source, target);
}

void gRemoveTemporary(const tPath& temporary) {
  if (temporary.mIsValid() && temporary.mExists()) temporary.mDelete();
}

}  // namespace

tPath gPathBeside(const tPath& path, const char* suffix) {
  return path.mGetDir().mGetChildPath(path.mGetName() + suffix);
}

bool gReplaceFileWith(const tPath& path, const uint8_t* bytes, size_t size, uint32_t fileType) {
  if (!path.mIsValid() || size > UINT32_MAX || (bytes == nullptr && size != 0)) return false;
  const tPath temporary = gPathBeside(path, ".tmp");
  if (!temporary.mIsValid()) return false;
  bool written = false;
  try {
    // A temporary left by an interrupted run goes first; if it cannot be deleted, nothing has been
    // changed yet.
    if (temporary.mExists() && !temporary.mDelete()) return false;
    if (temporary.mCreate()) {
      if (fileType != 0) temporary.mSetTypeAndCreator(fileType, 0);
      const uint32_t count = static_cast<uint32_t>(size);
      const int32_t put = count == 0 ? 0 : temporary.mWrite(bytes, 0, count, nullptr);
      const bool flushed = temporary.mClose() == 0;
      // The close above runs even after a short write, so the file is no longer open when it is
      // renamed or removed.
      written = put == static_cast<int32_t>(count) && flushed && gRenameOver(temporary, path);
    }
  } catch (...) {
    gRemoveTemporary(temporary);
    throw;
  }
  if (!written) gRemoveTemporary(temporary);
  return written;
}
