/*
 * Switches the disabled and hilite bits, setting the bit before children and look follow.
 */
#include "engine/ui/tVisStateObject.h"

void tVisStateObject::mSetDisabled(bool disabled) {
  if (disabled != mIsDisabled()) {
    mSetStateBits(kStateDisabled, disabled);
    for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext()) child->mSetDisabled(disabled);
    mUpdateStateSprite();
  }
  // Runs even when the bit did not change, unlike the early return in mSetHilited.
  tVisObject::mSetDisabled(disabled);
}

void tVisStateObject::mSetHilited(bool hilited) {
  if (hilited == mIsHilited()) return;
  mSetStateBits(kStateHilite, hilited);
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext()) child->mSetHilited(hilited);
  mUpdateStateSprite();
}
