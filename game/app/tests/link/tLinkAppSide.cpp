// The application's side of the whole-program link: one stage object.
#include "game/app/tMyStage.h"
#include "game/app/tStageObjects.h"

bool gLinkAppSideStands() {
  tMyStage stage;
  return gGetMyStage() == &stage && gMJManager == nullptr;
}
