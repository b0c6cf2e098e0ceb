/*
 * Finds the folder of the running program and a per-user folder for writing. The writable one is
 * taken from the home override, then the XDG data folder, then the user's home, and is created if
 * needed; an empty result means none could be had.
 */
#include "platform/tUserFolders.h"
#include "platform/tEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool gMakeFolders(const std::string& path) {
  // Starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b".
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string prefix = path.substr(0, i);
      if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST also comes back for a plain file, so the end result must prove to be a folder.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string gWithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string gProgramFolder() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  // readlink adds no terminating zero, so the length has to be passed.
  const std::string exe(buffer, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string gWritableFolder() {
  std::string folder;
  const std::string home = gHomeOverrideFromEnvironment();
  const std::string xdg = gDataHomeFromEnvironment();
  const std::string user = gUserHomeFromEnvironment();
  if (!home.empty()) {
    folder = home;
  } else if (xdg[0] == '/') {
    folder = xdg + "/pairlock";
  } else if (user[0] == '/') {
    folder = user + "/.local/share/pairlock";
  } else {
    return std::string();
  }
  folder = gWithoutTrailingSlash(folder);
  return gMakeFolders(folder) ? folder : std::string();
}
