/*
 * Keeps preferences files in memory while they are open and writes each one back when its object
 * is destroyed. mOpenPrefs finds or makes a tPrefsClass and hands out a tPreferences with a bare
 * pointer to it, while the service's fOpenFiles list owns the object. Reading or setting a value
 * through a handle first looks the pointer up in that list, so closing a file disables its
 * handles. File system errors end in gFileCall, which turns them into false.
 */
#include "engine/foundation/tgPrefs.h"

#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tReplaceFile.h"
#include "engine/foundation/tUnicode.h"
#include "engine/foundation/tWholeFile.h"

const char* const kPrefsInvalidHandle = "Error, attempting to access invalid preferences object.";
const char* const kPrefsNotOpen = "Attempt to close a preferences object for a file that isn't opened?";

namespace {

// Runs inside the catch handlers of gFileCall, where an exception from the name lookup would
// escape, so these two error types become a fixed text.
std::string gDescribe(const tPath& path) {
  try {
    return path.mGetName().mToUTF8();
  } catch (const tJ8EngineErr&) {
    return "(no file)";
  } catch (const tDataError&) {
    return "(no file)";
  }
}

// What the file system throws: data errors, engine errors, or a missing part. A broken rule goes
// on to the frame boundary.
template <class tCall>
bool gFileCall(const char* what, const tPath& path, tCall call) {
  // A false from the call itself is passed on without a debug line; only a throw is logged here.
  try {
    return call();
  } catch (const tDataError& reason) {
    gDebugPrintf("Preferences: %s %s failed: %s\n", what, gDescribe(path).c_str(), reason.what());
  } catch (const tString& reason) {
    gDebugPrintf("Preferences: %s %s failed: %s\n", what, gDescribe(path).c_str(), reason.mToUTF8().c_str());
  } catch (const tPart::tPartBindingException&) {
    gDebugPrintf("Preferences: %s %s failed: the file system is not running\n", what, gDescribe(path).c_str());
  } catch (const tJ8EngineErr& error) {
    gDebugPrintf("Preferences: %s %s failed: %s\n", what, gDescribe(path).c_str(), error.what());
  }
  return false;
}

tPath gBeside(const tPath& path, const char* suffix) { return gPathBeside(path, suffix); }

// The bytes replace the file atomically; the file stays as it was on any failure.
bool gReplaceWith(const tPath& path, const std::vector<uint8_t>& bytes) {
  return gFileCall("writing", path,
                   [&] { return gReplaceFileWith(path, bytes.data(), bytes.size(), tPrefsClass::kFileType); });
}

}  // namespace

// ---- one open file ----------------------------------------------------------------------------

tPrefsClass::tPrefsClass(tPath path) : fPath(path) {
  // An invalid path, a missing file and an empty file all count as a successful read of an empty
  // store, which stays writable. False is kept for a file that is too large or read short, and for
  // a caught error.
  const bool read = gFileCall("reading", fPath, [&] {
    if (!fPath.mIsValid() || !fPath.mExists()) return true;
    const uint32_t size = fPath.mGetSize();
    if (size == 0) return true;
    if (size > kMaxWholeFileBytes) return false;
    // The vector is zero-filled and only size bytes are read and decoded, so the extra byte stays
    // zero. It is cut off again before the bytes are kept for the backup.
    std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
    const int32_t got = fPath.mRead(bytes.data(), 0, size, nullptr);
    fPath.mClose();
    if (got != static_cast<int32_t>(size)) return false;
    const int32_t dropped = mDecode(bytes.data(), size);
    if (dropped > 0) {
      gDebugPrintf("Preferences: %d damaged records dropped from %s\n", dropped, gDescribe(fPath).c_str());
      bytes.resize(size);
      fDamagedFile = std::move(bytes);
    }
    return true;
  });
  if (!read) {
    // Keep what is on disk: a file that could not be read is not replaced by an empty store.
    fItems.clear();
    // mWrite tests this flag first, so neither a close with saving nor a stop touches the file.
    fWritable = false;
  }
}

tPrefsClass::~tPrefsClass() {
  if (fPath.mIsValid()) mWrite();
}

bool tPrefsClass::mWrite() {
  if (!fWritable) {
    gDebugPrintf("Preferences: %s was not read, so it is not rewritten\n", gDescribe(fPath).c_str());
    return false;
  }
  // What the damaged records held is kept beside the file before the file first loses them.
  if (!fDamagedFile.empty()) {
    // On failure fDamagedFile is kept, so the next mWrite tries the backup again before it touches
    // the file.
    if (!gReplaceWith(gBeside(fPath, ".bak"), fDamagedFile)) {
      gDebugPrintf("Preferences: no backup of the damaged %s could be written, so it is kept as it was\n",
                   gDescribe(fPath).c_str());
      return false;
    }
    gDebugPrintf("Preferences: the damaged %s is kept as %s.bak\n", gDescribe(fPath).c_str(), gDescribe(fPath).c_str());
    // Emptied only once the backup is written, so later writes leave the .bak alone.
    fDamagedFile.clear();
  }
  if (!gReplaceWith(fPath, mEncode())) {
    gDebugPrintf("Preferences: %s kept as it was\n", gDescribe(fPath).c_str());
    return false;
  }
  return true;
}

// ---- handles ----------------------------------------------------------------------------------

bool tPreferences::mIsOpen() const {
  tgPrefsPart* part = tPart::mFindPart<tgPrefsPart>();
  return part != nullptr && part->mIsOpen(*this);
}

tPrefsClass& tPreferences::mChecked() const {
  // The pointer may belong to an object already destroyed, so it is dereferenced only after the
  // service has found it among its open files.
  J8_ASSERT(mIsOpen(), kPrefsInvalidHandle);
  return *fPrefs;
}

void tPreferences::mSetInt(const tString& key, int32_t value) const { mChecked().mSetLong(key, value); }
int32_t tPreferences::mGetInt(const tString& key, int32_t defaultValue) const {
  return mChecked().mGetLong(key, defaultValue);
}
// The handle's names do not match the store's: this setter uses mSetUnicodeString, while
// mSetPlainString uses the store's mSetString. On the reading side mGetString keeps its name and
// mGetStringItem becomes mGetUnicodeString.
tString tPreferences::mSetString(const tString& key, const tString& value) const {
  return mChecked().mSetUnicodeString(key, value);
}
tString tPreferences::mSetPlainString(const tString& key, const tString& value) const {
  return mChecked().mSetString(key, value);
}
tString tPreferences::mGetString(const tString& key, const tString& defaultValue) const {
  return mChecked().mGetString(key, defaultValue);
}
tString tPreferences::mGetStringItem(const tString& key, const tString& defaultValue) const {
  return mChecked().mGetUnicodeString(key, defaultValue);
}
tPath tPreferences::mGetPath() const { return mChecked().mGetPath(); }

// ---- the service ------------------------------------------------------------------------------

tgPrefsPart::tgPrefsPart() = default;

// An invalid path makes ~tPrefsClass skip its mWrite when the list is destroyed after this body.
tgPrefsPart::~tgPrefsPart() {
  // Stopping wrote the files; what is left here is only dropped.
  for (tOpenFile& open : fOpenFiles) open.fPrefs->mInvalidatePath();
}

void tgPrefsPart::mStart() { fFileSession.reset(); }

void tgPrefsPart::mStop() {
  // Each object is destroyed while its entry is still listed, and the session is dropped only
  // after the last file has had its write.
  while (!fOpenFiles.empty()) {
    fOpenFiles.front().fPrefs.reset();  // writes the file
    fOpenFiles.erase(fOpenFiles.begin());
  }
  fFileSession.reset();
}

tFileSession& tgPrefsPart::mSession() {
  if (!fFileSession) fFileSession = std::make_unique<tFileSession>();
  return *fFileSession;
}

tPath tgPrefsPart::mGetDefaultPrefsPath() {
  // The game's writable folder stands for the program's folder for the files it writes.
  return mSession().mGetOSDirectory(6).mGetChildPath("Prefs");
}

tPreferences tgPrefsPart::mOpenPrefs(tPath path) {
  tFileSession& session = mSession();
  // Resolved before the search, because the list is matched by resolved path and a match shares
  // the object already open.
  path = path.mIsValid() ? session.mResolvePath(path) : mGetDefaultPrefsPath();
  for (const tOpenFile& open : fOpenFiles)
    if (open.fPath == path) return tPreferences(open.fPrefs.get());
  tOpenFile entry;
  entry.fPath = path;
  entry.fPrefs = std::make_unique<tPrefsClass>(path);
  // The handle takes the address before the entry moves into the list; moving a unique_ptr does
  // not move its object, so the address stays good.
  tPreferences prefs(entry.fPrefs.get());
  fOpenFiles.insert(fOpenFiles.begin(), std::move(entry));
  return prefs;
}

// Only addresses are compared, so a handle to a destroyed object can be asked about without
// touching that object.
bool tgPrefsPart::mIsOpen(const tPreferences& prefs) const {
  if (prefs.mGetObject() == nullptr) return false;
  for (const tOpenFile& open : fOpenFiles)
    if (open.fPrefs.get() == prefs.mGetObject() && open.fCount != 0) return true;
  return false;
}

void tgPrefsPart::mClose(const tPreferences& prefs, bool save) {
  // A handle that is not open selects the default file; the assertion below then fails unless that
  // file is open.
  const tPath path = mIsOpen(prefs) ? prefs.mGetObject()->mGetPath() : mGetDefaultPrefsPath();
  auto found = fOpenFiles.begin();
  while (found != fOpenFiles.end() && !(found->fPath == path)) ++found;
  J8_ASSERT(found != fOpenFiles.end() && found->fCount != 0, kPrefsNotOpen);
  // Without a valid path, the destructor run by the reset below writes nothing.
  if (!save) found->fPrefs->mInvalidatePath();
  found->fPrefs.reset();
  fOpenFiles.erase(found);
}

void tgPrefsPart::mSaveAndClosePrefs(tPreferences prefs) { mClose(prefs, true); }
void tgPrefsPart::mClosePrefs(tPreferences prefs) { mClose(prefs, false); }

tgPrefsPart* gGetPrefsPart() { return tPart::mGetPart<tgPrefsPart>(); }
