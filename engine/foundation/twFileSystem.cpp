/*
 * Implements volumes, folders and files as objects interned in the cookie manager and reached
 * through handles, with the system calls left to a backend. Parsing finds the root volume, walks
 * down the folders that exist and keeps the remainder as the file name. Objects carry their
 * session, and equality is decided by identity text plus session. A file opens its system handle
 * on demand and keeps it until closed; a transfer runs synchronously unless it has a completion
 * and a hook is installed. The single volume is rooted at "/", and drive letters map to it.
 */
#include "engine/foundation/twFileSystem.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tUnicode.h"
#include "platform/tFileDialogBackend.h"
#include "platform/tFileSystemBackend.h"
#include "platform/tShellOpen.h"

namespace {

constexpr const char* kBadName = "Invalid named object requested for filesystem binding.";
constexpr int64_t kMicrosecondsFrom1601To1970 = 11644473600LL * 1000000;

tAsyncTransferHook gAsyncHook = nullptr;

tFSCookieManager& gManager() { return gGetFSCookiePart().mManager(); }
tFileSystemBackend& gBackend() { return gFileSystemBackend(); }

// Every name and path crosses to and from the system here, byte-exact (tUnicode.h).
std::string gUtf8(const tString& text) { return gSystemBytesFromText(text); }
tString gText(const std::string& text) { return gTextFromSystemBytes(text); }
tString gNumber(int64_t value) { return tString(std::to_string(value).c_str()); }

// Shifts a microsecond count from 1970 to 1601 and then scales it to 100-nanosecond ticks: 0
// becomes 11644473600000000 microseconds, which is 116444736000000000 ticks.
tDate gToDate(int64_t microseconds) {
  return tDate(static_cast<uint64_t>(microseconds + kMicrosecondsFrom1601To1970) * 10);
}
// The inverse of gToDate; the division drops what is below a microsecond, so 116444736000000019
// ticks give 1.
int64_t gFromDate(tDate date) { return static_cast<int64_t>(date.fTicks / 10) - kMicrosecondsFrom1601To1970; }

// A system failure: the engine error with the system's text behind the given words.
[[noreturn]] void gThrowSystem(const tString& words) {
  // Read once, so that the text and the number describe the same failure; the error object gets
  // only the low 16 bits of the number.
  const int code = gBackend().mLastError();
  throw tJ8EngineErr(words + gWinErrorText(code), static_cast<uint16_t>(code));
}

bool gIsSeparator(char16_t unit) { return unit == u'/' || unit == u'\\'; }

int32_t gFindSeparator(const tString& text) {
  for (int32_t i = 0; i < text.mGetLength(); ++i) {
    if (gIsSeparator(text[i])) return i;
  }
  return -1;
}

// Adds a separator only where one is lacking: "/" and "saves" give "/saves", "/saves" and "a.txt"
// give "/saves/a.txt", and an empty folder gives the bare name.
tString gJoin(const tString& folder, const tString& name) {
  if (folder.mIsEmpty()) return name;
  if (gIsSeparator(folder[folder.mGetLength() - 1])) return folder + name;
  return folder + "/" + name;
}

// Accepts a letter and a colon with at most one separator behind them: "C:" and "C:/" pass, "C:x"
// and "C:/x" do not.
bool gIsDriveRoot(const tString& text) {
  const int32_t n = text.mGetLength();
  if (n < 2 || n > 3 || text[1] != u':') return false;
  const char16_t letter = text[0];
  if (!((letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z'))) return false;
  return n == 2 || gIsSeparator(text[2]);
}

tVolume gInternRootVolume(const tSession& session, const tString& name) {
  twVolume volume(name, "/");
  volume.fSession = session;
  return gManager().mIntern(std::move(volume));
}

// Adds up the files below a folder by recursion; a folder that cannot be listed counts as 0.
uint32_t gFolderSize(const std::string& folder) {
  std::vector<tFileSystemBackend::tEntry> entries;
  if (!gBackend().mList(folder, entries)) return 0;
  uint32_t total = 0;
  for (const tFileSystemBackend::tEntry& entry : entries) {
    const std::string child = folder + (folder.back() == '/' ? "" : "/") + entry.fName;
    const tFileSystemBackend::tInfo info = gBackend().mGetInfo(child);
    if (info.fIsLink) continue;  // never walk out of the tree
    total += info.fIsFolder ? gFolderSize(child) : static_cast<uint32_t>(info.fSize);
  }
  return total;
}

}  // namespace

tString gWinErrorText(int code) { return gText(gBackend().mErrorText(code)); }

void gResetCurrentDirectory() {}

void gSetAsyncTransferHook(tAsyncTransferHook hook) { gAsyncHook = hook; }

bool gReplaceFile(const tPath& from, const tPath& to) {
  twPath& source = gManager().fPaths.mResolve(from);
  twPath& target = gManager().fPaths.mResolve(to);
  // Closing comes before the rename because mClose is where a failed flush shows. The target is
  // closed too, so its object keeps no handle to the old file.
  const bool flushed = source.mClose() == 0;
  target.mClose();
  if (!flushed) return false;  // the old file is worth more than a new one that may be short
  return gBackend().mRename(gUtf8(source.fOSPath), gUtf8(target.fOSPath));
}

// ---- volumes ----

twVolume::twVolume(const tString& name, const tString& root) : fIdentity(name + root), fRoot(root) { fName = name; }

bool twVolume::operator==(const twVolume& other) const {
  return fIdentity == other.fIdentity && fSession.mGetId() == other.fSession.mGetId();
}

// One backend call gives cluster size, total and free count; this getter and the two below each
// keep one of them and throw when the call fails.
uint32_t twVolume::mGetClusterSize() {
  uint32_t size = 0;
  uint64_t total = 0, free = 0;
  if (!gBackend().mGetDiskSpace(gUtf8(fRoot), size, total, free)) gThrowSystem("Error in system getting cluster size");
  return size;
}

uint32_t twVolume::mGetNumClusters() {
  uint32_t size = 0;
  uint64_t total = 0, free = 0;
  if (!gBackend().mGetDiskSpace(gUtf8(fRoot), size, total, free)) gThrowSystem("Error in system getting num clusters");
  // Counts beyond 32 bits are held at the largest value instead of wrapping.
  return static_cast<uint32_t>(std::min<uint64_t>(total, 0xFFFFFFFFu));
}

uint32_t twVolume::mGetFreeClusters() {
  uint32_t size = 0;
  uint64_t total = 0, free = 0;
  if (!gBackend().mGetDiskSpace(gUtf8(fRoot), size, total, free)) gThrowSystem("Error in system getting free clusters");
  return static_cast<uint32_t>(std::min<uint64_t>(free, 0xFFFFFFFFu));
}

uint32_t twVolume::mGetVolumeType() { return 1; }  // the one volume is a fixed disk

// The root folder has an empty name and no parent, so its system path is the volume's root alone;
// twDir::mExists recognises it by the same marks.
tDir twVolume::mGetRootDir() {
  twDir root(tString(), fSelf, tDir());
  root.fSession = fSession;
  return gManager().mIntern(std::move(root));
}

// ---- folders ----

twDir::twDir(const tString& name, const tVolume& volume, const tDir& parent) {
  fName = name;
  fVolume = volume;
  fParent = parent;
  // A parent's path wins over the volume's root: below "/", the folder "saves" becomes "/saves"
  // and its child "slot1" becomes "/saves/slot1".
  if (parent.mIsValid()) {
    fOSPath = gJoin(gManager().fDirs.mResolve(parent).fOSPath, name);
  } else if (volume.mIsValid()) {
    fOSPath = gManager().fVolumes.mResolve(volume).fRoot + name;
  } else {
    fOSPath = name;
  }
  fIdentity = name + fOSPath;
}

bool twDir::operator==(const twDir& other) const {
  return fIdentity == other.fIdentity && fSession.mGetId() == other.fSession.mGetId();
}

bool twDir::mExists() {
  if (fName.mIsEmpty() && !fParent.mIsValid() && fVolume.mIsValid()) return true;
  const tFileSystemBackend::tInfo info = gBackend().mGetInfo(gUtf8(fOSPath));
  return info.fExists && info.fIsFolder;
}

tDate twDir::mGetDate() {
  if (!mExists()) return tDate();
  const tFileSystemBackend::tInfo info = gBackend().mGetInfo(gUtf8(fOSPath));
  // Reached only when the folder vanished after the check above; one that was missing from the
  // start gives a default date.
  if (!info.fExists) gThrowSystem("Failed to get file time");
  return gToDate(info.fModifiedMicroseconds);
}

uint32_t twDir::mGetSize() { return mExists() ? gFolderSize(gUtf8(fOSPath)) : 0; }

// The iterator is interned first and then filled through its handle; a folder that cannot be
// listed gives an empty one.
tDirIterator twDir::mGetDirIterator() {
  tDirIterParent state;
  state.fSession = fSession;
  const tDirIterator iterator = gManager().mIntern(std::move(state));
  std::vector<tFileSystemBackend::tEntry> entries;
  if (gBackend().mList(gUtf8(fOSPath), entries)) {
    // Sorted by the bytes of the names, so the order does not depend on how the system lists them.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.fName < b.fName; });
    for (const tFileSystemBackend::tEntry& entry : entries) {
      if (!entry.fIsFolder) continue;
      twDir child(gText(entry.fName), fVolume, fSelf);
      child.fSession = fSession;
      iterator.mAdd(gManager().mIntern(std::move(child)));
    }
  }
  return iterator;
}

tPathIterator twDir::mGetPathIterator() {
  tPathIterParent state;
  state.fSession = fSession;
  const tPathIterator iterator = gManager().mIntern(std::move(state));
  std::vector<tFileSystemBackend::tEntry> entries;
  if (gBackend().mList(gUtf8(fOSPath), entries)) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.fName < b.fName; });
    for (const tFileSystemBackend::tEntry& entry : entries) {
      if (entry.fIsFolder) continue;
      twPath child(gText(entry.fName), fSelf);
      child.fSession = fSession;
      iterator.mAdd(gManager().mIntern(std::move(child)));
    }
  }
  return iterator;
}

// Only builds the handle without looking at the disk, so the folder may be missing; mCreate needs
// such handles, and WinParseDir tests mExists itself.
tDir twDir::mGetChildDir(const tString& name) {
  J8_ASSERT(!name.mIsEmpty(), kBadName);
  twDir child(name, fVolume, fSelf);
  child.fSession = fSession;
  return gManager().mIntern(std::move(child));
}

tPath twDir::mGetChildPath(const tString& name) {
  J8_ASSERT(!name.mIsEmpty(), kBadName);
  twPath child(name, fSelf);
  child.fSession = fSession;
  return gManager().mIntern(std::move(child));
}

bool twDir::mCreate() {
  if (mExists()) return false;
  return gBackend().mMakeFolder(gUtf8(fOSPath));
}

bool twDir::mDelete() {
  if (!mExists()) return false;
  const std::string path = gUtf8(fOSPath);
  // mRemoveTree takes the whole tree, so this check must come before it and use the same path.
  if (!gBackend().mIsBelowOwnFolders(path)) {
    gDebugReport("Refusing to delete the folder %s: it is outside the game's own folders\n", path.c_str());
    return false;
  }
  return gBackend().mRemoveTree(path);
}

// ---- files ----

twPath::twPath(const tString& name, const tDir& dir) {
  fName = name;
  fDir = dir;
  fOSPath = dir.mIsValid() ? gJoin(gManager().fDirs.mResolve(dir).fOSPath, name) : name;
  fIdentity = name + fOSPath;
}

// The result of the close is lost here; whoever must know about a failed flush calls mClose first,
// as gReplaceFile does.
twPath::~twPath() { mClose(); }

// The assignment starts by closing this new object, which does nothing as long as fHandle has a
// negative default.
twPath::twPath(twPath&& other) noexcept { *this = std::move(other); }

// The system handle changes owner: this object's own is closed first, and the source is left
// without one, so its destructor cannot close the handle now held here.
twPath& twPath::operator=(twPath&& other) noexcept {
  if (this != &other) {
    mClose();
    fDir = other.fDir;
    fName = other.fName;
    fSession = other.fSession;
    fSelf = other.fSelf;
    fIdentity = other.fIdentity;
    fOSPath = other.fOSPath;
    fHandle = other.fHandle;
    fOpenMode = other.fOpenMode;
    other.fHandle = -1;
    other.fOpenMode = 0;
  }
  return *this;
}

bool twPath::operator==(const twPath& other) const {
  return fIdentity == other.fIdentity && fSession.mGetId() == other.fSession.mGetId();
}

// Level 2 opens for reading and 3 for reading and writing, and a higher level serves a lower
// request. A file open at 2 and asked for 3 is closed and reopened; one open at 3 is reused for
// reading. After a failure the level is 0.
bool twPath::mOpenLevel(uint32_t level) {
  if (fHandle >= 0 && fOpenMode >= level) return true;
  mClose();
  fHandle =
      gBackend().mOpen(gUtf8(fOSPath), level >= 3 ? tFileSystemBackend::kOpenReadWrite : tFileSystemBackend::kOpenRead);
  fOpenMode = fHandle >= 0 ? level : 0;
  return fHandle >= 0;
}

bool twPath::mExists() {
  const tFileSystemBackend::tInfo info = gBackend().mGetInfo(gUtf8(fOSPath));
  return info.fExists && !info.fIsFolder;
}

// A missing file and a folder both give 0; sizes of 4 GiB and more are held at 0xFFFFFFFF.
uint32_t twPath::mGetSize() {
  const tFileSystemBackend::tInfo info = gBackend().mGetInfo(gUtf8(fOSPath));
  if (!info.fExists || info.fIsFolder) return 0;
  return info.fSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(info.fSize);
}

tDate twPath::mGetDate() {
  if (!mExists()) return tDate();
  const tFileSystemBackend::tInfo info = gBackend().mGetInfo(gUtf8(fOSPath));
  if (!info.fExists) gThrowSystem("Error in system getting file time");
  return gToDate(info.fModifiedMicroseconds);
}

// A missing file is left alone and the date is still returned; the result is the argument, not a
// time read back.
tDate twPath::mSetDate(tDate date) {
  if (mExists() && !gBackend().mSetModified(gUtf8(fOSPath), gFromDate(date)))
    gThrowSystem("Error in system getting file time");
  return date;
}

// After success the handle stays open at level 3, so the first write need not open the file again.
bool twPath::mCreate() {
  if (mExists()) return false;
  return mOpenLevel(3);
}

bool twPath::mDelete() {
  if (!mExists()) return false;
  mClose();
  return gBackend().mRemoveFile(gUtf8(fOSPath));
}

bool twPath::mSetReadOnly(bool on) {
  if (!mExists()) return false;
  return gBackend().mSetReadOnly(gUtf8(fOSPath), on);
}

bool twPath::mIsReadOnly() {
  const tFileSystemBackend::tInfo info = gBackend().mGetInfo(gUtf8(fOSPath));
  return info.fExists && !info.fIsFolder && info.fReadOnly;
}

// Hidden files are those whose name begins with '.', which a flag cannot change.
bool twPath::mSetHidden(bool on) {
  (void)on;
  return false;
}

bool twPath::mIsHidden() {
  const tFileSystemBackend::tInfo info = gBackend().mGetInfo(gUtf8(fOSPath));
  return info.fExists && !info.fIsFolder && info.fHidden;
}

// Either all count bytes arrive and count is returned, or the call throws. With a completion and a
// hook the transfer is handed over instead, and the hook's answer is returned.
int32_t twPath::mRead(void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) {
  if (completion != nullptr && gAsyncHook != nullptr) {
    // The result is not looked at, because gQueueAsyncTransfer opens a handle of its own and
    // reports a failed open itself.
    mOpenLevel(2);
    return gAsyncHook(0, fSelf, buffer, offset, count, completion);
  }
  if (!mOpenLevel(2)) gThrowSystem(tString("Error in\tfile seek for ") + fName + " at " + gNumber(offset) + ": ");
  const int64_t n = gBackend().mRead(fHandle, offset, buffer, count);
  if (n < 0) gThrowSystem(tString("Error in\tfile read for ") + fName + " of " + gNumber(count) + ": ");
  // A short read is an error: 100 bytes asked and 30 moved ends in a text with "of 100 read 30".
  if (n < count)
    gThrowSystem(tString("Error in\tfile read for ") + fName + " of " + gNumber(count) + " read " + gNumber(n) + ": ");
  if (completion != nullptr) completion->mOnComplete(fSelf, 0, count);
  return static_cast<int32_t>(count);
}

int32_t twPath::mWrite(const void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) {
  if (completion != nullptr && gAsyncHook != nullptr) {
    mOpenLevel(3);
    // The hook has one buffer type for both directions; kind 1 only reads from the buffer, which
    // is why the const can be dropped.
    return gAsyncHook(1, fSelf, const_cast<void*>(buffer), offset, count, completion);
  }
  if (!mOpenLevel(3)) {
    // The open has already failed; this lookup only chooses the wording for a read-only file.
    const tFileSystemBackend::tInfo info = gBackend().mGetInfo(gUtf8(fOSPath));
    if (info.fExists && info.fReadOnly) gThrowSystem(tString("Lock error in file open for write on") + fName);
    gThrowSystem(tString("Error in file open for write on") + fName);
  }
  const int64_t n = gBackend().mWrite(fHandle, offset, buffer, count);
  if (n != count)
    gThrowSystem(tString("Error in\tfile write for ") + fName + " of " + gNumber(count) + " wrote " +
                 gNumber(n < 0 ? 0 : n) + ": ");
  if (completion != nullptr) completion->mOnComplete(fSelf, 0, count);
  return static_cast<int32_t>(count);
}

// Without an open handle this does nothing and answers 0. The handle is forgotten even when the
// close failed, so it is not closed twice.
uint32_t twPath::mClose() {
  bool closed = true;
  if (fHandle >= 0) {
    closed = gBackend().mClose(fHandle);
    fHandle = -1;
    fOpenMode = 0;
  }
  return closed ? 0 : 1;  // a failed flush means the bytes written may not be there
}

bool twPath::mLaunch(const tString& parameters) {
  (void)parameters;
  return gShellOpen(gUtf8(fOSPath));
}

// ---- parsing ----

tVolume WinParseVolume(const tSession& session, tString& text) {
  const int32_t n = text.mGetLength();
  int32_t rest = -1;
  // Finds how much of the text is the root: "/saves/a" will leave "saves/a" and "C:/saves" will
  // leave "saves". A text that starts with two backslashes, or with neither a separator nor a
  // drive root, gives an invalid volume and stays unchanged, as does a bare "C:".
  if (n >= 1 && gIsSeparator(text[0]) && !(n >= 2 && text[0] == u'\\' && text[1] == u'\\')) {
    rest = 1;  // the root of the one volume
  } else if (n >= 3 && gIsDriveRoot(text.mSubString(0, 3))) {
    rest = 3;  // a drive stands for the one volume
  }
  if (rest < 0) return tVolume();
  std::string label;
  if (!gBackend().mGetVolumeLabel("/", label)) gThrowSystem(tString());
  text = text.mSubStringFrom(rest);
  return gInternRootVolume(session, gText(label));
}

tDir WinParseDir(const tSession& session, tString& text) {
  const tVolume volume = WinParseVolume(session, text);
  if (!volume.mIsValid()) return tDir();
  tDir folder = volume.mGetRootDir();
  // Consumes one folder name per round while that folder exists. With "/saves" present and "slot1"
  // missing in it, "saves/slot1/a.txt" ends at "/saves" and leaves "slot1/a.txt" in the text. A
  // last name without a separator behind it is not taken as a folder.
  for (int32_t at = gFindSeparator(text); at >= 0; at = gFindSeparator(text)) {
    const tDir child = folder.mGetChildDir(text.mSubString(0, at));
    if (!child.mExists()) break;
    folder = child;
    text = text.mSubStringFrom(at + 1);
  }
  return folder;
}

tPath WinParsePath(const tSession& session, const tString& text) {
  // A copy, because WinParseDir removes what it has used. The remainder becomes the file name and
  // may still hold folders that do not exist yet; an empty remainder fails the assertion in
  // mGetChildPath.
  tString rest = text;
  const tDir folder = WinParseDir(session, rest);
  if (!folder.mIsValid()) return tPath();
  return folder.mGetChildPath(rest);
}

// ---- the part ----

tVolIterator twFileSystemPart::mGetVolIterator(const tSession& session) {
  tVolIterParent state;
  state.fSession = session;
  const tVolIterator iterator = gManager().mIntern(std::move(state));
  std::string label;
  // An empty label is replaced by "/" so that the volume listed here has a name; a failed lookup
  // leaves the iterator empty.
  if (gBackend().mGetVolumeLabel("/", label))
    iterator.mAdd(gInternRootVolume(session, label.empty() ? tString("/") : gText(label)));
  return iterator;
}

tVolume twFileSystemPart::mGetVolume(const tSession& session, const tString& name) {
  // The one volume answers to its own name and to every drive.
  if (name == "/" || gIsDriveRoot(name)) {
    std::string label;
    if (gBackend().mGetVolumeLabel("/", label))
      return gInternRootVolume(session, label.empty() ? tString("/") : gText(label));
  }
  return tVolume();
}

tPath twFileSystemPart::mGetApplicationPath(const tSession& session) {
  return WinParsePath(session, gText(gBackend().mProgramFile()));
}

tDir twFileSystemPart::mGetOSDirectory(const tSession& session, uint32_t kind) {
  tString text;
  if (kind == 6) {
    text = gText(gBackend().mCurrentFolder());
  } else if (kind == 4 || kind == 5) {
    text = "/";
  } else {
    J8_UNREACHABLE("Invalid OS-Specific Directory: ");
  }
  // WinParseDir takes a name as a folder only when a separator follows it: "/game" would give "/",
  // while "/game/" gives "/game" if that exists.
  if (text.mIsEmpty() || !gIsSeparator(text[text.mGetLength() - 1])) text += "/";
  return WinParseDir(session, text);
}

// Parses the stored system path anew, so the result belongs to the given session; a path that does
// not start at a root comes back invalid.
tPath twFileSystemPart::mResolvePath(const tSession& session, const tPath& path) {
  return WinParsePath(session, gManager().fPaths.mResolve(path).fOSPath);
}

tDir twFileSystemPart::mResolveDir(const tSession& session, const tDir& dir) {
  tString text = gManager().fDirs.mResolve(dir).fOSPath;
  if (text.mIsEmpty() || !gIsSeparator(text[text.mGetLength() - 1])) text += "/";
  return WinParseDir(session, text);
}

namespace {

tPath gChoose(const tSession& session, bool forSaving, const tString& name, const tString& extension,
              const tDir& folder) {
  const std::string start = folder.mIsValid() ? gUtf8(gManager().fDirs.mResolve(folder).fOSPath) : std::string();
  tString suggested = name;
  // The name "slot" with the extension "sav" is suggested as "slot.sav"; an empty name stays
  // empty.
  if (!name.mIsEmpty() && !extension.mIsEmpty()) suggested = name + "." + extension;
  std::string chosen;
  tPath result;
  // When mChoose answers false the result stays an invalid path, which callers have to test for.
  if (gFileDialogBackend().mChoose(forSaving, gUtf8(suggested), gUtf8(extension), start, chosen))
    result = WinParsePath(session, gText(chosen));
  gResetCurrentDirectory();
  return result;
}

}  // namespace

tPath twFileSystemPart::mChooseFileToOpen(const tSession& session, const tString& name, const tString& extension,
                                          const tDir& folder) {
  return gChoose(session, false, name, extension, folder);
}

tPath twFileSystemPart::mChooseFileToSave(const tSession& session, const tString& name, const tString& extension,
                                          const tDir& folder) {
  return gChoose(session, true, name, extension, folder);
}

tPath twFileSystemPart::mParsePath(const tSession& session, const tString& fullPath) {
  return mParsePathCopy(session, fullPath);
}

tString twFileSystemPart::mGetOSPath(const tPath& path) { return mGetOSPathCopy(path); }
tString twFileSystemPart::mGetOSPath(const tDir& dir) { return gManager().fDirs.mResolve(dir).fOSPath; }

// Does the work for mParsePath, which only passes its arguments on; a text without a root gives an
// invalid path.
tPath twFileSystemPart::mParsePathCopy(const tSession& session, tString fullPath) {
  return WinParsePath(session, fullPath);
}

tString twFileSystemPart::mGetOSPathCopy(tPath path) { return gManager().fPaths.mResolve(path).fOSPath; }
