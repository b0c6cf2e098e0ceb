/*
 * Serves file operations on a POSIX system for paths that may carry backslashes, a drive letter or
 * the wrong letter case. Operations on files and folders pass their path through mMapPath, which
 * looks for an existing name differing only in case; an empty result ends the call. That lookup
 * keeps folder listings in a table shared between threads, which operations that create, remove or
 * rename clear before they map. Failures go through mFail into a per-thread code, to be read with
 * mLastError right after the failed call. Handles are plain descriptors, so a successful mOpen
 * needs an mClose.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/tFileSystemBackend.h"
#include "platform/posix/tPosixFileSystem.h"
#include "platform/tUserFolders.h"

namespace {

tFileSystemBackend* gInstalled = nullptr;
// Per thread, so a worker's failure never overwrites the main thread's.
thread_local int tLastError = 0;

// Folds ASCII letters alone; other bytes, such as those of accented letters in UTF-8, have to
// match exactly.
char gFoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool gSameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (gFoldCase(a[i]) != gFoldCase(b[i])) return false;
  }
  return true;
}

bool gDriveForm(const std::string& text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// Backslashes become '/', a leading drive is dropped.
std::string gNormalise(const std::string& path) {
  std::string text = path;
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  if (gDriveForm(text)) {
    text.erase(0, 2);
    // There is no current folder per drive, so a path relative to one becomes absolute: "C:data\x"
    // gives "/data/x" and "C:" alone gives "/".
    if (text.empty() || text[0] != '/') text.insert(text.begin(), '/');
  }
  return text;
}

bool gExistsNoFollow(const std::string& path) {
  struct stat info {};
  // lstat, so a link whose target is gone still counts as an existing name.
  return lstat(path.c_str(), &info) == 0;
}

// The names of the folders searched lately, kept while the folder's change time and identity
// stay the same: the data folders are searched for many names that are not there (each search
// path in turn), and reading a folder of hundreds of entries for each costs more than the stat.
struct tListing {
  dev_t fDevice = 0;
  ino_t fInode = 0;
  timespec fChanged{};
  std::vector<std::string> fNames;
};
constexpr size_t kMostListings = 256;
std::mutex gListingsLock;
std::unordered_map<std::string, tListing> gListings;

// A folder changed here is read again at its next search even within one tick of its clock.
void gForgetListings() {
  const std::lock_guard<std::mutex> hold(gListingsLock);
  gListings.clear();
}

bool gSameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The entry of `folder` whose name equals `name` without regard to case, or empty.
std::string gFindNoCase(const std::string& folder, const std::string& name) {
  const std::string path = folder.empty() ? "." : folder;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::string();
  // Held through the reading and the search, since another thread may clear the table; for the
  // same reason the result is a copy.
  const std::lock_guard<std::mutex> hold(gListingsLock);
  auto kept = gListings.find(path);
  if (kept == gListings.end() || kept->second.fDevice != info.st_dev || kept->second.fInode != info.st_ino ||
      !gSameTime(kept->second.fChanged, info.st_mtim)) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return std::string();
    tListing listing;
    listing.fDevice = info.st_dev;
    listing.fInode = info.st_ino;
    // This time was taken before the folder is read: if a name added meanwhile moves the change
    // time on, the next search sees the difference and reads again.
    listing.fChanged = info.st_mtim;
    while (dirent* entry = readdir(dir)) listing.fNames.emplace_back(entry->d_name);
    closedir(dir);
    // At the limit the whole table goes, not just an old entry; it must happen before the
    // insertion, as kept is used below.
    if (gListings.size() >= kMostListings) gListings.clear();
    kept = gListings.insert_or_assign(path, std::move(listing)).first;
  }
  for (const std::string& entry : kept->second.fNames)
    if (gSameNoCase(entry, name)) return entry;
  return std::string();
}

std::string gRealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return std::string();
  return buffer;
}

// Empties the folder behind folderFd and owns that descriptor from here on: closedir closes it, or
// close when no stream could be made. The folder itself is left for the caller to remove. An entry
// that fails does not stop the rest, but makes the result false.
bool gRemoveBelow(int folderFd) {
  DIR* dir = fdopendir(folderFd);
  if (dir == nullptr) {
    close(folderFd);
    return false;
  }
  bool ok = true;
  // Names are gathered before anything is removed, because POSIX leaves open what readdir returns
  // for entries changed during the walk.
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  for (const std::string& name : names) {
    struct stat info {};
    if (fstatat(dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      // Opened relative to the parent's descriptor and with O_NOFOLLOW, so a folder replaced by a
      // link since the check fails to open instead of leading elsewhere. The recursive call closes
      // child.
      const int child = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0 || !gRemoveBelow(child) || unlinkat(dirfd(dir), name.c_str(), AT_REMOVEDIR) != 0) ok = false;
    } else if (unlinkat(dirfd(dir), name.c_str(), 0) != 0) {
      ok = false;  // files and links alike: a link is removed, never followed
    }
  }
  closedir(dir);
  return ok;
}

}  // namespace

tFileSystemBackend& gFileSystemBackend() { return gInstalled != nullptr ? *gInstalled : gPosixFileSystem(); }
void gSetFileSystemBackend(tFileSystemBackend* backend) { gInstalled = backend; }

tPosixFileSystem& gPosixFileSystem() {
  static tPosixFileSystem sSystem;
  return sSystem;
}

bool tPosixFileSystem::mFail(int code) {
  tLastError = code;
  return false;
}

int tPosixFileSystem::mLastError() const { return tLastError; }

std::string tPosixFileSystem::mMapPath(const std::string& path) {
  const std::string text = gNormalise(path);
  // A zero byte inside would cut the path short at c_str() and so name another file; it is
  // reported with the same code as an overlong path.
  if (text.size() > kMaxPathBytes || text.find('\0') != std::string::npos) {
    mFail(ENAMETOOLONG);
    return std::string();
  }
  if (text.empty() || gExistsNoFollow(text)) return text;
  // Most misses are a name missing from a folder that exists as written: only the last segment
  // is looked for.
  const size_t slash = text.rfind('/');
  // Paths with a doubled slash, a trailing one or a name directly in the root go to the walk
  // below. Otherwise "C:\Data\TILES.BMP" becomes "/Data/TILES.BMP" and, with tiles.bmp in /Data,
  // ends as "/Data/tiles.bmp".
  if (slash != std::string::npos && slash > 0 && slash + 1 < text.size() && text.find("//") == std::string::npos &&
      gExistsNoFollow(text.substr(0, slash))) {
    const std::string found = gFindNoCase(text.substr(0, slash), text.substr(slash + 1));
    // A name not found keeps its spelling, so a file created under it is named as the caller wrote
    // it.
    return found.empty() ? text : text.substr(0, slash + 1) + found;
  }
  // Segment by segment: the exact name when it exists, else one that differs only in case, else
  // the rest as written.
  std::string mapped = text[0] == '/' ? "/" : "";
  size_t start = text[0] == '/' ? 1 : 0;
  bool matching = true;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    const std::string segment = text.substr(start, end - start);
    const bool last = end == text.size();
    // Empty segments come from doubled or trailing slashes: "Data//x" comes out as "Data/x", and
    // "Data/" keeps its last slash.
    if (!segment.empty()) {
      std::string name = segment;
      if (matching && !gExistsNoFollow(mapped + segment)) {
        const std::string found = gFindNoCase(mapped, segment);
        if (found.empty()) {
          // Nothing can exist below a missing folder, so the remaining segments are copied without
          // looking.
          matching = false;
        } else {
          name = found;
        }
      }
      mapped += name;
      if (!last) mapped += '/';
    } else if (!last && !mapped.empty() && mapped.back() != '/') {
      mapped += '/';
    }
    start = end + 1;
  }
  if (mapped.size() > kMaxPathBytes) {
    mFail(ENAMETOOLONG);
    return std::string();
  }
  return mapped;
}

tFileSystemBackend::tInfo tPosixFileSystem::mGetInfo(const std::string& path) {
  tInfo result;
  const std::string real = mMapPath(path);
  if (real.empty()) return result;
  struct stat info {};
  if (lstat(real.c_str(), &info) != 0) {
    mFail(errno);
    return result;
  }
  result.fExists = true;
  if (S_ISLNK(info.st_mode)) {
    result.fIsLink = true;
    struct stat target {};
    // A link is described by its target; when that cannot be reached, the link's own size and time
    // stay.
    if (stat(real.c_str(), &target) == 0) info = target;
  }
  result.fIsFolder = S_ISDIR(info.st_mode);
  result.fSize = static_cast<uint64_t>(info.st_size);
  result.fModifiedMicroseconds = int64_t(info.st_mtim.tv_sec) * 1000000 + info.st_mtim.tv_nsec / 1000;
  // Looks at the owner's write bit alone and does not ask whether this user may write.
  result.fReadOnly = (info.st_mode & S_IWUSR) == 0;
  const size_t slash = real.rfind('/');
  const std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
  result.fHidden = !base.empty() && base[0] == '.';
  return result;
}

int64_t tPosixFileSystem::mOpen(const std::string& path, eOpenLevel level) {
  const std::string real = mMapPath(path);
  if (real.empty()) return -1;
  const int flags = level == kOpenReadWrite ? (O_RDWR | O_CREAT) : O_RDONLY;
  if (level == kOpenReadWrite) gForgetListings();
  const int fd = open(real.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) {
    mFail(errno);
    return -1;
  }
  struct stat info {};
  // open lets a folder through for reading, so it is turned away here.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    mFail(EISDIR);
    return -1;
  }
  return fd;
}

int64_t tPosixFileSystem::mRead(int64_t handle, uint64_t offset, void* buffer, uint32_t count) {
  // pread takes the offset with the call and leaves the descriptor's position alone, so no seek is
  // needed. Reading 4 bytes at offset 8 of a 10-byte file returns 2 and clears the last error,
  // which tells the end of the file from a failure, -1.
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = pread(static_cast<int>(handle), static_cast<char*>(buffer) + done, count - done,
                            static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      mFail(errno);
      return -1;
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  if (done < count) tLastError = 0;  // the end of the file, not an error of the system
  return done;
}

int64_t tPosixFileSystem::mWrite(int64_t handle, uint64_t offset, const void* buffer, uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = pwrite(static_cast<int>(handle), static_cast<const char*>(buffer) + done, count - done,
                             static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // The result is -1 even when earlier rounds have already put bytes into the file.
      mFail(errno);
      return -1;
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return done;
}

bool tPosixFileSystem::mClose(int64_t handle) {
  const int fd = static_cast<int>(handle);
  const int flags = fcntl(fd, F_GETFL);
  // A failed flush is reported: the caller must not take the bytes as written. EINVAL is a file
  // that cannot be synced at all.
  int flushError = 0;
  if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && fdatasync(fd) != 0 && errno != EINVAL) flushError = errno;
  // close runs whether or not the flush failed, so the descriptor is not leaked; its own error
  // takes precedence.
  if (close(fd) != 0) return mFail(errno);
  return flushError == 0 || mFail(flushError);
}

bool tPosixFileSystem::mList(const std::string& path, std::vector<tEntry>& entries) {
  entries.clear();
  const std::string real = mMapPath(path);
  if (real.empty()) return false;
  DIR* dir = opendir(real.c_str());
  if (dir == nullptr) return mFail(errno);
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    tEntry item;
    item.fName = name;
    struct stat info {};
    // stat follows links, so a link to a folder is listed as a folder; an entry that cannot be
    // examined is listed as no folder.
    item.fIsFolder = stat((real + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    entries.push_back(item);
  }
  closedir(dir);
  return true;
}

bool tPosixFileSystem::mMakeFolder(const std::string& path) {
  gForgetListings();
  const std::string real = mMapPath(path);
  if (real.empty()) return false;
  return mkdir(real.c_str(), 0755) == 0 || mFail(errno);
}

bool tPosixFileSystem::mRemoveFolder(const std::string& path) {
  gForgetListings();
  const std::string real = mMapPath(path);
  if (real.empty()) return false;
  return rmdir(real.c_str()) == 0 || mFail(errno);
}

bool tPosixFileSystem::mRemoveFile(const std::string& path) {
  gForgetListings();
  const std::string real = mMapPath(path);
  if (real.empty()) return false;
  return unlink(real.c_str()) == 0 || mFail(errno);
}

bool tPosixFileSystem::mRemoveTree(const std::string& path) {
  gForgetListings();
  const std::string real = mMapPath(path);
  if (real.empty()) return false;
  struct stat info {};
  if (lstat(real.c_str(), &info) != 0) return mFail(errno);
  // A link to a folder is refused, so the tree it points to stays untouched.
  if (S_ISLNK(info.st_mode)) return mFail(ELOOP);
  if (!S_ISDIR(info.st_mode)) return mFail(ENOTDIR);
  const int fd = open(real.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return mFail(errno);
  if (!gRemoveBelow(fd)) return mFail(errno != 0 ? errno : EIO);
  return rmdir(real.c_str()) == 0 || mFail(errno);
}

bool tPosixFileSystem::mRename(const std::string& from, const std::string& to) {
  gForgetListings();
  const std::string realFrom = mMapPath(from);
  const std::string realTo = mMapPath(to);
  if (realFrom.empty() || realTo.empty()) return false;
  // rename replaces an existing file at the new name without asking, and fails with EXDEV between
  // file systems.
  return rename(realFrom.c_str(), realTo.c_str()) == 0 || mFail(errno);
}

bool tPosixFileSystem::mSetModified(const std::string& path, int64_t microseconds) {
  const std::string real = mMapPath(path);
  if (real.empty()) return false;
  timespec times[2];
  times[0].tv_sec = microseconds / 1000000;
  times[0].tv_nsec = (microseconds % 1000000) * 1000;
  // Division rounds towards zero, so times before 1970 can leave negative nanoseconds: -1 gives 0
  // s and -1000 ns, turned into -1 s and 999999000 ns.
  if (times[0].tv_nsec < 0) {
    times[0].tv_sec -= 1;
    times[0].tv_nsec += 1000000000;
  }
  times[1] = times[0];
  return utimensat(AT_FDCWD, real.c_str(), times, 0) == 0 || mFail(errno);
}

bool tPosixFileSystem::mSetReadOnly(const std::string& path, bool on) {
  const std::string real = mMapPath(path);
  if (real.empty()) return false;
  struct stat info {};
  if (stat(real.c_str(), &info) != 0) return mFail(errno);
  mode_t mode = info.st_mode & 07777;
  // Switching on takes the write bits of owner, group and others; switching off returns the
  // owner's alone: 0664 becomes 0444 and then 0644.
  mode = on ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
  return chmod(real.c_str(), mode) == 0 || mFail(errno);
}

bool tPosixFileSystem::mGetVolumeLabel(const std::string& root, std::string& label) {
  label.clear();
  const std::string text = gNormalise(root);
  // The root has an empty label, and "C:\" normalises to it; other paths are answered with ENOENT.
  if (text == "/") return true;
  return mFail(ENOENT);
}

bool tPosixFileSystem::mGetDiskSpace(const std::string& root, uint32_t& clusterSize, uint64_t& clusters,
                                     uint64_t& freeClusters) {
  struct statvfs info {};
  if (statvfs(gNormalise(root).c_str(), &info) != 0) return mFail(errno);
  // f_frsize is the unit f_blocks is counted in; f_bavail leaves out blocks reserved for the
  // superuser.
  clusterSize = static_cast<uint32_t>(info.f_frsize);
  clusters = info.f_blocks;
  freeClusters = info.f_bavail;
  return true;
}

bool tPosixFileSystem::mIsBelowOwnFolders(const std::string& path) {
  const std::string real = mMapPath(path);
  if (real.empty()) return false;
  // Both sides are resolved, so neither a link nor ".." makes an outside path look inside; a path
  // that does not exist gives false.
  const std::string target = gRealPath(real);
  if (target.empty()) return false;
  const std::string program = mProgramFile();
  const size_t slash = program.rfind('/');
  const std::string roots[] = {slash == std::string::npos ? std::string() : program.substr(0, slash), mCurrentFolder()};
  for (const std::string& root : roots) {
    if (root.empty()) continue;
    std::string base = gRealPath(root);
    if (base.empty()) continue;
    // The closing slash keeps "/opt/game" from matching "/opt/gamedata"; the size test below
    // leaves out the folder itself.
    if (base.back() != '/') base += '/';
    if (target.size() > base.size() && target.compare(0, base.size(), base) == 0) return true;
  }
  return false;
}

std::string tPosixFileSystem::mProgramFile() {
  if (!fProgramFile.empty()) return fProgramFile;
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink adds no closing zero, so the length it returns marks the end.
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  return gProgramFolder() + "/pairlock";
}

std::string tPosixFileSystem::mCurrentFolder() {
  // A folder set explicitly wins, then the writable folder, then the process's own, with "/" as
  // the last resort.
  if (!fCurrentFolder.empty()) return fCurrentFolder;
  std::string folder = gWritableFolder();
  if (!folder.empty()) return folder;
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

std::string tPosixFileSystem::mErrorText(int code) const {
  if (code == 0) return "no error reported by the system";
  char buffer[256];
  // This form of strerror_r returns the text, which may lie outside buffer, so the returned
  // pointer is used and not the buffer.
  return strerror_r(code, buffer, sizeof buffer);
}
