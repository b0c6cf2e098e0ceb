/*
 * Pairs each hold with one release through the installed hook, keeping the token from the pause
 * for the resume; fHeld makes repeated calls harmless.
 */
#include "engine/ui/tDialogPause.h"

namespace {

tDialogPauseHook* gHook = nullptr;

}  // namespace

void gSetDialogPauseHook(tDialogPauseHook* hook) { gHook = hook; }

void tDialogPauseHold::mHold() {
  if (fHeld) return;
  fHeld = true;
  fToken = gHook != nullptr ? gHook->mPause() : 0;
}

void tDialogPauseHold::mRelease() {
  if (!fHeld) return;
  fHeld = false;
  if (gHook != nullptr) gHook->mResume(fToken);
  fToken = 0;
}
