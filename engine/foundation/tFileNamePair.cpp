/*
 * Turns a slash-separated name into a handle in two steps: mParse first picks the folder to start
 * from, a volume's root or the given base, then walks the name folder by folder, and what follows
 * the last separator becomes the file. The other makers only choose a base and hand over to
 * mParse. Those for the current folder start the file system themselves and answer an invalid
 * handle when there is no default session.
 */
#include "engine/foundation/tFileNamePair.h"

#include "engine/foundation/tFileInit.h"

namespace {

int32_t gFindFrom(const tString& text, char16_t unit, int32_t start) {
  for (int32_t i = start; i < text.mGetLength(); ++i) {
    if (text[i] == unit) return i;
  }
  return -1;
}

// A missing session gives an invalid volume, so callers need to test only mIsValid.
tVolume gDefaultVolume(const tString& name) {
  gInitFileSystem();
  tFileSession* session = gGetDefaultFileSession();
  return session == nullptr ? tVolume() : session->mGetVolume(name);
}

}  // namespace

const tFileNamePair& gFileNamePair() {
  static const tFileNamePair sPair("..", "/");
  return sPair;
}

void tFileNamePair::mParse(tPath* outPath, tDir* outDir, tString name, tDir base) const {
  if (outPath == nullptr && outDir == nullptr) return;
  auto invalidate = [&] {
    if (outPath != nullptr) *outPath = tPath();
    if (outDir != nullptr) *outDir = tDir();
  };
  const char16_t separator = fSeparator[0];
  const int32_t length = name.mGetLength();
  // Index of the first character not yet used up; the folder walk starts there.
  int32_t walk = 0;
  if (length > 2 && name[0] == separator && name[1] == separator) {
    // "//volume/...": the volume replaces the base.
    const int32_t end = gFindFrom(name, separator, 2);
    // For "//C:/x" end is 4 and the text is "C:", which gets a backslash as a drive's root; the
    // walk then starts at 5, on "x".
    tString volumeText = name.mSubString(2, end < 0 ? -1 : end - 2);
    if (volumeText.mGetLength() == 2 && (volumeText[1] == u':' || volumeText[1] == u'|')) volumeText += "\\";
    const tVolume volume = gDefaultVolume(volumeText);
    if (!volume.mIsValid()) return invalidate();
    base = volume.mGetRootDir();
    walk = end < 0 ? length : end + 1;
  } else if (length > 0 && name[0] == separator) {
    const int32_t end = gFindFrom(name, separator, 1);
    const tString first = name.mSubString(1, end < 0 ? -1 : end - 1);
    // In "/Data/x" the word "Data" is tried as a volume first. If there is none, it is a folder in
    // the root of the base's volume, so the walk starts at 1 and reads it again.
    const tVolume volume = first.mIsEmpty() ? tVolume() : gDefaultVolume(first);
    if (volume.mIsValid()) {
      base = volume.mGetRootDir();
      walk = end < 0 ? length : end + 1;
    } else {
      if (!base.mIsValid()) return invalidate();
      base = base.mGetVolume().mGetRootDir();
      walk = 1;
    }
  } else if (gFindFrom(name, u':', 0) == 1 && gFindFrom(name, separator, 0) == 2) {
    // "C:/x" comes here, but "C:x" has no separator at index 2 and is taken relative to the base.
    const tVolume volume = gDefaultVolume(name.mSubString(0, 2) + "\\");
    if (!volume.mIsValid()) return invalidate();
    base = volume.mGetRootDir();
    walk = 3;
  }
  if (!base.mIsValid()) return invalidate();
  // "Art/Tiles/a.bin" steps into "Art" (walk 4), then "Tiles" (walk 10), and leaves "a.bin" for
  // the path below.
  for (int32_t next = gFindFrom(name, separator, walk); next >= 0; next = gFindFrom(name, separator, walk)) {
    const tString segment = name.mSubString(walk, next - walk);
    const tDir step = segment == fParent ? base.mGetParent() : base.mGetChildDir(segment);
    if (!step.mIsValid()) return;  // the outputs stay as they were
    base = step;
    walk = next + 1;
  }
  if (outPath != nullptr) {
    *outPath = base.mGetChildPath(name.mSubStringFrom(walk));
  } else {
    *outDir = base;
  }
}

tDir tFileNamePair::mMakeDir(tString name, tDir base) const {
  // Starts invalid, which is what the caller gets when mParse stops at a bad step without writing
  // its output.
  tDir result;
  mParse(nullptr, &result, name, base);
  return result;
}

tPath tFileNamePair::mMakePathInCurrent(tString name) const {
  gInitFileSystem();
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tPath();
  tPath result;
  // The same folder that gInitFileSystem keeps as fWritable.
  mParse(&result, nullptr, name, session->mGetOSDirectory(6));
  return result;
}

tDir tFileNamePair::mMakeDirInCurrent(tString name) const {
  gInitFileSystem();
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tDir();
  return mMakeDir(name, session->mGetOSDirectory(6));
}

tPath tFileNamePair::mMakePathBeside(tString name, tPath baseFile) const {
  if (!baseFile.mIsValid()) return tPath();
  tPath result;
  // "b.bin" beside "Art/a.bin" is "Art/b.bin"; a name that starts at a volume leaves that folder.
  mParse(&result, nullptr, name, baseFile.mGetDir());
  return result;
}

tPath gMakeSessionPath(tString name, tDir base) {
  tPath result;
  gFileNamePair().mParse(&result, nullptr, name, base);
  return result;
}

bool gIsPlainFileName(const tString& name) {
  const int32_t length = name.mGetLength();
  if (length == 0 || length > kMaxPlainFileNameLength || name[0] == u'.') return false;
  for (int32_t i = 0; i < length; ++i) {
    const char16_t unit = name[i];
    if (unit == u'/' || unit == u'\\' || unit == u':' || unit < 0x20 || unit == 0x7F) return false;
    // Two dots in a row are refused anywhere, so "a..b" fails while "a.b" and "a." pass.
    if (unit == u'.' && i + 1 < length && name[i + 1] == u'.') return false;
  }
  return true;
}
