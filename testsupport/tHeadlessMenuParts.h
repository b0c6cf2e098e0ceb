// A started menu part (and the cursor part) over the headless window and menus, on a fake
// clock, for the tests of the menus: built in the constructor, stopped and undone in the
// destructor. The part is the window's (twMenuPart) unless the test names another. Test code
// only; main thread.
#pragma once

#include <memory>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tPart.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/twMenuPart.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessMenus.h"
#include "platform/headless/tHeadlessWindow.h"

template <class tMenuPartType>
class tHeadlessMenuPartsOf {
 public:
  tHeadlessMenuPartsOf() {
    tPartRegistry::mGet().mResetForTests();
    gResetAppShellForTests();
    gSetSystemClock(&fClock);
    gHeadlessWindow().mReset(-1);
    gHeadlessMenus().mReset();
    gSetWindowBackend(nullptr);
    gSetMenuBackend(nullptr);
    gGetEvtMgr().mInit();
    gHeadlessWindow().mCreateWindow("test", kStageWidth, kStageHeight, false);
    fPart = std::make_unique<tMenuPartType>();
    fCursor = std::make_unique<twCursorPart>();
    gPartsCheckAvailable();
    gPartsInit();
  }
  ~tHeadlessMenuPartsOf() {
    gPartsShutdown();
    fCursor.reset();
    fPart.reset();
    tPartRegistry::mGet().mResetForTests();
    gSetMenuWindowProcedure(nullptr);
    gHeadlessMenus().mReset();
    gHeadlessWindow().mReset(-1);
    gResetAppShellForTests();
    gGetEvtMgr().mInit();
    gSetSystemClock(nullptr);
  }
  tHeadlessMenuPartsOf(const tHeadlessMenuPartsOf&) = delete;
  tHeadlessMenuPartsOf& operator=(const tHeadlessMenuPartsOf&) = delete;

  tFakeSystemClock fClock;
  std::unique_ptr<tMenuPartType> fPart;
  std::unique_ptr<twCursorPart> fCursor;
};

using tHeadlessMenuParts = tHeadlessMenuPartsOf<twMenuPart>;
