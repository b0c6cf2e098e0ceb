#include "game/app/tPartManifest.h"

#include "engine/display/tCDControl.h"
#include "engine/display/twBlt.h"
#include "engine/foundation/tClock.h"

namespace {

// Members are constructed in declaration order, which is the parts' registration order.
struct tStaticParts {
  twClock fClock;
  twBlt fBlt;
  twCDControl fCDControl;
};

}  // namespace

void gConstructStaticParts() {
  static tStaticParts sParts;
  (void)sParts;
}
