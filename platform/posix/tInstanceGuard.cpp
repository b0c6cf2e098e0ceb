/*
 * Lets one copy of the program hold a folder, and lets a later copy ask the holder to raise its
 * window. mClaim takes a file lock; the winner then listens on a local socket beside it, while the
 * loser connects to that socket, sends the request and waits for the answer. The holder has to
 * call mTakeRaiseRequest regularly, because requests are answered there. The lock decides who
 * holds the folder and the socket merely carries the message, so a claim stands even when the
 * socket cannot be set up.
 */
#include "platform/tInstanceGuard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char kRequest[] = "raise\n";
// sizeof counts the closing zero, so as a read limit it leaves one byte of room beyond the line: 8
// for the 7 bytes of this answer.
constexpr char kAnswer[] = "raised\n";

std::string gErrorText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool gFillAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // sun_path must also hold the closing zero, so a path exactly as long as the array is refused.
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The other end runs as this user.
bool gPeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::getuid();
}

// Reads up to a line feed (or `capacity` bytes) within `waitMs`; the bytes read.
std::string gReadLine(int fd, size_t capacity, int32_t waitMs) {
  std::string line;
  while (line.size() < capacity && (line.empty() || line.back() != '\n')) {
    pollfd ready{fd, POLLIN, 0};
    int polled;
    do {
      polled = ::poll(&ready, 1, waitMs);
    } while (polled < 0 && errno == EINTR);
    if (polled <= 0) break;
    char byte;
    ssize_t got;
    do {
      got = ::recv(fd, &byte, 1, 0);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) break;
    line.push_back(byte);
  }
  return line;
}

bool gSendAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    // MSG_NOSIGNAL turns a peer that has hung up into an error here; without it SIGPIPE would by
    // default end the process.
    const ssize_t sent = ::send(fd, text, left, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    text += sent;
    left -= size_t(sent);
  }
  return true;
}

// Asks the holder of the lock to raise its window.
tInstanceGuard::eClaim gAskHolder(const std::string& socketPath, std::string& reason, int32_t waitMs) {
  sockaddr_un address;
  if (!gFillAddress(socketPath, address)) {
    reason = "the path of " + socketPath + " is too long for a local socket";
    return tInstanceGuard::kAnotherSilent;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    reason = gErrorText("socket");
    return tInstanceGuard::kAnotherSilent;
  }
  // The first step that fails leaves its reason and keeps this value; a full exchange is needed to
  // change it.
  tInstanceGuard::eClaim claim = tInstanceGuard::kAnotherSilent;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    reason = gErrorText(("connecting to " + socketPath).c_str());
  } else if (!gPeerIsThisUser(fd)) {
    reason = socketPath + " belongs to another user";
  } else if (!gSendAll(fd, kRequest)) {
    reason = gErrorText("sending the request");
  } else if (gReadLine(fd, sizeof(kAnswer), waitMs) != kAnswer) {
    reason = "it did not answer";
  } else {
    claim = tInstanceGuard::kAnotherRaised;
  }
  ::close(fd);
  return claim;
}

}  // namespace

tInstanceGuard::eClaim tInstanceGuard::mClaim(const std::string& folder, std::string& reason, int32_t waitMs) {
  // The old lock must go first: flock treats a second open of the same file as a rival, even
  // within one process.
  mRelease();
  reason.clear();
  if (folder.empty()) {
    reason = "there is no writable folder to hold the lock";
    return kUnguarded;
  }
  const std::string lockPath = folder + "/pairlock.lock";
  const std::string socketPath = folder + "/pairlock.sock";
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) {
    reason = gErrorText(("opening " + lockPath).c_str());
    return kUnguarded;
  }
  int locked;
  do {
    locked = ::flock(lock, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // close may change errno, so the cause is put aside first.
    const int error = errno;
    ::close(lock);
    if (error == EWOULDBLOCK) return gAskHolder(socketPath, reason, waitMs);
    errno = error;
    reason = gErrorText(("locking " + lockPath).c_str());
    return kUnguarded;
  }
  fLock = lock;

  // Holding the lock, any socket file left is a dead copy's.
  sockaddr_un address;
  if (!gFillAddress(socketPath, address)) {
    // The lock is already held, so the claim succeeds and the reason serves as a warning.
    reason = "the path of " + socketPath + " is too long for a local socket: a second start cannot reach this one";
    return kClaimed;
  }
  ::unlink(socketPath.c_str());
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // The mode is narrowed before listen, since connections are refused until then.
  if (listening < 0 || ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(listening, 4) != 0) {
    reason = gErrorText(("listening on " + socketPath).c_str()) + ": a second start cannot reach this one";
    if (listening >= 0) ::close(listening);
    ::unlink(socketPath.c_str());
    return kClaimed;
  }
  fListen = listening;
  fSocketPath = socketPath;
  return kClaimed;
}

bool tInstanceGuard::mTakeRaiseRequest() {
  if (fListen < 0) return false;
  bool raise = false;
  for (;;) {
    // The listening socket does not block, so the loop ends once the waiting askers are served;
    // several of them make one raise.
    const int fd = ::accept4(fListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;  // nobody waiting (or a failed connection): nothing to do
    }
    // The asker writes its word right after connecting; a short wait covers the gap.
    if (gPeerIsThisUser(fd) && gReadLine(fd, sizeof(kRequest), 200) == kRequest) {
      gSendAll(fd, kAnswer);
      raise = true;
    }
    ::close(fd);
  }
  return raise;
}

void tInstanceGuard::mRelease() {
  // The socket file goes while the lock is still held; once the lock is dropped, another copy may
  // have put its own socket at that path.
  if (fListen >= 0) {
    ::close(fListen);
    ::unlink(fSocketPath.c_str());
  }
  fListen = -1;
  fSocketPath.clear();
  // Closing the descriptor gives up the lock; the lock file itself stays in the folder.
  if (fLock >= 0) ::close(fLock);
  fLock = -1;
}
