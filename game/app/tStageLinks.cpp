#include "game/app/tStageLinks.h"

#include "game/app/tTestSceneIntro.h"

namespace {

tStageLinks* gInstalledLinks = nullptr;

}  // namespace

tObjBase* tStageLinks::mMakeIntro() { return new tTestSceneIntro(); }

tStageLinks& gStageLinks() {
  static tStageLinks sNullLinks;
  return gInstalledLinks != nullptr ? *gInstalledLinks : sNullLinks;
}

void gSetStageLinks(tStageLinks* links) { gInstalledLinks = links; }
