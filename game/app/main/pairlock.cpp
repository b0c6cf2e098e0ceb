// The game's executable: the stage, the parts, the platform's window, then the window shell.
#include <cstdio>
#include <string>

#include "engine/shell/tAppShell.h"
#include "game/app/tPartManifest.h"
#include "game/app/tMyStage.h"
#include "platform/tDebugDevices.h"
#include "platform/tWindowBackend.h"

namespace {

// The game's one stage, built before the entry point as the shell expects.
tMyStage gMyStage;

}  // namespace

int main() {
  gConstructStaticParts();
  std::string reason;
  if (!gInstallPlatformBackends(reason)) {
    gDebugDevices().mWriteStandardError(
        ("pairlock: the window could not be opened (" + reason + "); J8_HEADLESS=1 runs without one\n").c_str());
    return 1;
  }
  const int32_t code = gWinMain();
  gRemovePlatformBackends();
  return code;
}
