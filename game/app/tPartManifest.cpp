#include "game/app/tPartManifest.h"

#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tMemoryPart.h"

namespace {

// Members are constructed in declaration order, which is the parts' registration order.
struct tStaticParts {
  twClock fClock;
  twMemoryPart fMemory;
  twDebugPart fDebug;
};

}  // namespace

void gConstructStaticParts() {
  static tStaticParts sParts;
  (void)sParts;
}
