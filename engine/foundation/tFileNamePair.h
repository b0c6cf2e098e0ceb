// The path-name parser: slash-separated names with ".." made into tPath and tDir handles,
// relative to a folder or to the current folder, and the check for plain file names.
//
// Only "/" separates and ".." is the parent; "//C:/x" and "/x" start at a volume's root. A
// folder name must end with the separator to name its last folder ("Art/Tiles/" is Tiles,
// "Art/Tiles" is Art). Volumes are looked up in the default file session, folders and files in
// the base's session. An unknown volume, an invalid base or too many ".." give invalid handles.
#pragma once

#include <cstdint>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"

class tFileNamePair {
 public:
  tFileNamePair(const tString& parent, const tString& separator) : fParent(parent), fSeparator(separator) {}

  // Either output may be null; the path form wins when both are given.
  void mParse(tPath* outPath, tDir* outDir, tString name, tDir base) const;
  tDir mMakeDir(tString name, tDir base) const;
  tPath mMakePathInCurrent(tString name) const;
  tDir mMakeDirInCurrent(tString name) const;
  tPath mMakePathBeside(tString name, tPath baseFile) const;

  tString fParent;     // ".."
  tString fSeparator;  // "/"
};

// The program-wide pair of ".." and "/".
const tFileNamePair& gFileNamePair();

tPath gMakeSessionPath(tString name, tDir base);

// A name that may be opened when it comes from outside (a peer, the net-start file, a saved game,
// a preference): not empty, at most kMaxPlainFileNameLength bytes, no '/', '\', ':' or control
// character, not "..", and not beginning with '.'.
constexpr int32_t kMaxPlainFileNameLength = 255;
bool gIsPlainFileName(const tString& name);
