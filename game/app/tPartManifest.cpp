#include "game/app/tPartManifest.h"

#include "engine/foundation/tClock.h"
#include "engine/foundation/tPreemptThreadPart.h"

namespace {

// Members are constructed in declaration order, which is the parts' registration order.
struct tStaticParts {
  twPreemptThreadPart fThreads;
  twClock fClock;
};

}  // namespace

void gConstructStaticParts() {
  static tStaticParts sParts;
  (void)sParts;
}
