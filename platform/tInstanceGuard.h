// One running copy of the program per writable folder.
//
// The first copy holds an exclusive lock on "pairlock.lock" in the folder and listens on the
// local socket "pairlock.sock" beside it; a later copy finds the lock taken and asks the holder,
// through the socket, to bring its window forward. The lock goes with the process that holds it,
// so a copy that crashed leaves nothing that blocks the next start. Only processes of the same
// user are answered, and the only request is the one word "raise". Main thread only.
#pragma once

#include <cstdint>
#include <string>

class tInstanceGuard {
 public:
  enum eClaim : int32_t {
    kClaimed,        // this copy holds the lock (and answers requests, when it could listen)
    kAnotherRaised,  // another copy holds it and is raising its window
    kAnotherSilent,  // another copy holds it but did not answer; `reason` says why
    kUnguarded,      // the lock could not be had at all; `reason` says why
  };

  tInstanceGuard() = default;
  tInstanceGuard(const tInstanceGuard&) = delete;
  tInstanceGuard& operator=(const tInstanceGuard&) = delete;
  ~tInstanceGuard() { mRelease(); }

  // Claims the folder; an answer from another copy is waited for at most `waitMs`.
  eClaim mClaim(const std::string& folder, std::string& reason, int32_t waitMs = 2000);
  // The holder: true when a raise request came since the last call; never waits for one.
  bool mTakeRaiseRequest();
  // Gives the lock up (and removes the socket).
  void mRelease();
  bool mHolds() const { return fLock >= 0; }

 private:
  int fLock = -1;
  int fListen = -1;
  std::string fSocketPath;
};
