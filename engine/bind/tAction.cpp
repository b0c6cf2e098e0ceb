/*
 * Stores an action's blocked word, notifying listeners only on real changes.
 */
#include "engine/bind/tAction.h"

void tActionBase::mSetBlocked(uint32_t blocked) {
  if (blocked == fBlocked) return;
  fBlocked = blocked;
  mNotify(kNotifyChanged);
}
