#include "engine/ui/tModalLoop.h"

#include "engine/shell/tMainStage.h"

bool gModalStep(tMainStage& stage, tWindowMessage& message) {
  tWindowBackend& window = gWindowBackend();
  if (window.mPeekMessage(message) || window.mWaitForFrame(message)) return true;
  stage.mRedraw(false);
  window.mFrameDone();
  return false;
}
