// The surroundings of a whole-game test of the real program in-process: a private writable folder,
// the fake clock, the parts, the headless window, the message boxes and the stage links the test
// gives (a folder of the caller's own when it names one); everything is put back when it goes. The parts start once a
// process, so a run has a process of its own (a death test). Test code only; main thread.
#pragma once

#include <stdlib.h>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tPartManifest.h"
#include "game/app/tStageLinks.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace road {

class tRoadRun {
 public:
  tRoadRun(tMessageBoxBackend& boxes, tStageLinks& links, const char* home = nullptr) {
    char pattern[] = "/tmp/j8road-XXXXXX";
    setenv("J8_HOME", home != nullptr ? home : mkdtemp(pattern), 1);
    gSetSystemClock(&fClock);
    gConstructStaticParts();
    gResetAppShellForTests();
    gResetFileSystemForTests();
    fWindow.mReset(-1);
    gSetWindowBackend(&fWindow);
    gGetEvtMgr().mInit();
    gSetMessageBoxBackend(&boxes);
    gSetStageLinks(&links);
  }
  ~tRoadRun() {
    gSetStageLinks(nullptr);
    gSetWindowBackend(nullptr);
    gSetMessageBoxBackend(nullptr);
    gResetAppShellForTests();
    gResetFileSystemForTests();
    gSetSystemClock(nullptr);
  }
  tRoadRun(const tRoadRun&) = delete;
  tRoadRun& operator=(const tRoadRun&) = delete;

  tFakeSystemClock fClock;
  tHeadlessWindow fWindow;
};

}  // namespace road
