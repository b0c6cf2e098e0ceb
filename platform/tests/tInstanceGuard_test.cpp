#include "platform/tInstanceGuard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

class tInstanceGuardTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/j8instanceXXXXXX";
    fFolder = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(fFolder); }
  std::string fFolder;
};

TEST_F(tInstanceGuardTest, ASecondStartAsksTheFirstToRaiseItsWindow) {
  tInstanceGuard first;
  std::string reason;
  ASSERT_EQ(first.mClaim(fFolder, reason), tInstanceGuard::kClaimed) << reason;
  EXPECT_FALSE(first.mTakeRaiseRequest());  // nobody asked yet

  // The second start waits for an answer the first gives from its own loop.
  std::atomic<int> claim{-1};
  std::string secondReason;
  std::thread second([&] {
    tInstanceGuard guard;
    claim = guard.mClaim(fFolder, secondReason);
    EXPECT_FALSE(guard.mHolds());
  });
  bool raised = false;
  while (claim.load() < 0) raised = first.mTakeRaiseRequest() || raised;
  second.join();
  EXPECT_EQ(claim.load(), tInstanceGuard::kAnotherRaised) << secondReason;
  EXPECT_TRUE(raised);

  // Once the first has gone, the next start holds the folder again.
  first.mRelease();
  tInstanceGuard third;
  EXPECT_EQ(third.mClaim(fFolder, reason), tInstanceGuard::kClaimed) << reason;
}

TEST_F(tInstanceGuardTest, AHolderThatCannotBeReachedIsReportedWithTheReason) {
  // A holder of the lock with no socket at all.
  const int lock = ::open((fFolder + "/pairlock.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  tInstanceGuard guard;
  std::string reason;
  EXPECT_EQ(guard.mClaim(fFolder, reason), tInstanceGuard::kAnotherSilent);
  EXPECT_NE(reason.find("connecting to " + fFolder + "/pairlock.sock"), std::string::npos) << reason;

  // A holder that listens but never answers.
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = fFolder + "/pairlock.sock";
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(listening, 4), 0);
  EXPECT_EQ(guard.mClaim(fFolder, reason, 20), tInstanceGuard::kAnotherSilent);
  EXPECT_EQ(reason, "it did not answer");
  ::close(listening);
  ::close(lock);

  // The lock gone with its holder, the stale socket file is cleared away.
  EXPECT_EQ(guard.mClaim(fFolder, reason), tInstanceGuard::kClaimed) << reason;
  EXPECT_TRUE(guard.mHolds());
}

TEST_F(tInstanceGuardTest, NoFolderLeavesTheProgramUnguarded) {
  tInstanceGuard guard;
  std::string reason;
  EXPECT_EQ(guard.mClaim("", reason), tInstanceGuard::kUnguarded);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(guard.mClaim(fFolder + "/missing", reason), tInstanceGuard::kUnguarded);
  EXPECT_NE(reason.find("opening"), std::string::npos);
}

}  // namespace
