#include "game/app/tPartManifest.h"

#include "engine/foundation/tBasicFileSearch.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tMemoryPart.h"
#include "engine/foundation/tPreemptThreadPart.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/foundation/twFileSystem.h"
#include "engine/gfx/twBlt.h"
#include "engine/sound/tCDControl.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tJ8DialogManager.h"
#include "engine/ui/twMenuPart.h"
#include "game/net/tInternetPart.h"
#include "game/net/tNetService.h"

namespace {

// Members are constructed in declaration order, which is the parts' registration order.
struct tStaticParts {
  tFSCookiePart fCookies;
  tgPrefsPart fPrefs;
  tJ8DialogManager fDialogManager;
  tNetService fNet;  // the net part with the session library's client
  twPreemptThreadPart fThreads;
  twFileSystemPart fFileSystem;
  twClock fClock;
  twMemoryPart fMemory;
  twBlt fBlt;
  twMenuPart fMenus;
  twCursorPart fCursor;
  twDebugPart fDebug;
  twCDControl fCDControl;
  tInternetPart fInternet;
  tFileInitPart fFileInit;

  std::vector<tPart*> mList() {
    return {&fCookies, &fPrefs, &fDialogManager, &fNet,   &fThreads,   &fFileSystem, &fClock,   &fMemory,
            &fBlt,     &fMenus, &fCursor,        &fDebug, &fCDControl, &fInternet,   &fFileInit};
  }
};

std::vector<tPart*>& gList() {
  static std::vector<tPart*> sList;
  return sList;
}

}  // namespace

void gConstructStaticParts() {
  static tStaticParts sParts;
  if (gList().empty()) gList() = sParts.mList();
  // The basic-file layer (string tables, archives) starts and stops with the file start-up.
  gSetBasicFileLayerHooks([] { gStartBasicFiles(); }, gStopBasicFiles);
}

const std::vector<tPart*>& gManifestParts() { return gList(); }
