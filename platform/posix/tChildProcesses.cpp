#include "platform/tChildProcesses.h"

#include <errno.h>
#include <sys/wait.h>

int gReapEndedChildren() {
  int reaped = 0;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(-1, &status, WNOHANG);
    if (ended > 0) {
      ++reaped;
      continue;
    }
    if (ended < 0 && errno == EINTR) continue;
    return reaped;  // 0: children left, all running; -1 with ECHILD: none left
  }
}
