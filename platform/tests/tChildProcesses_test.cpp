#include "platform/tChildProcesses.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Waits, without taking it, until the child has ended and stands as a zombie.
void gAwaitEnded(pid_t child) {
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child) return;
    sched_yield();
  }
}

// A child that has ended is reaped; one still running is left alone until it ends.
TEST(tChildProcesses, EndedChildrenAreReapedAndRunningOnesLeft) {
  int gate[2];
  ASSERT_EQ(0, pipe(gate));
  const pid_t running = fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    char byte = 0;
    close(gate[1]);
    _exit(read(gate[0], &byte, 1) < 0 ? 1 : 0);  // ends when the parent closes the gate
  }
  close(gate[0]);
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  gAwaitEnded(ended);

  EXPECT_EQ(1, gReapEndedChildren());
  EXPECT_EQ(-1, waitpid(ended, nullptr, WNOHANG));
  EXPECT_EQ(ECHILD, errno);
  EXPECT_EQ(0, waitpid(running, nullptr, WNOHANG)) << "the running child must not be taken";

  close(gate[1]);
  gAwaitEnded(running);
  EXPECT_EQ(1, gReapEndedChildren());
  EXPECT_EQ(0, gReapEndedChildren());
}

}  // namespace
