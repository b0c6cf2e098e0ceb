/*
 * Keeps both ends of each link in step: a notifier lists its notifiees and the connectors that
 * publish it, and a notifiee points back at its one notifier. Attaching, detaching and destruction
 * update both sides, and the loops that call out walk copies because those calls can change the
 * lists.
 */
#include "engine/bind/tNotifier.h"

#include <algorithm>

#include "engine/bind/tConnector.h"

tNotifier::~tNotifier() {
  const std::vector<tNotifiee*> attached = fNotifiees;
  for (tNotifiee* notifiee : attached)
    if (mIsAttached(notifiee)) notifiee->mOnNotify(kNotifyDetached);
  // The back pointers stay set until here because mIsAttached tests them in the loop above.
  for (tNotifiee* notifiee : fNotifiees) notifiee->fNotifier = nullptr;
  fNotifiees.clear();
  // Copied because mForgetMember calls mRemovePublisher, which erases from fPublishers during the
  // walk.
  const std::vector<tConnector*> publishers = fPublishers;
  for (tConnector* connector : publishers) connector->mForgetMember(this);
}

void tNotifier::mAttach(tNotifiee* notifiee) {
  if (notifiee == nullptr) return;
  if (notifiee->fNotifier != this) {
    // The old notifier sends code 2 before this one sends code 1. Attaching again to the same
    // notifier adds no second entry but repeats code 1.
    if (notifiee->fNotifier != nullptr) notifiee->fNotifier->mDetach(notifiee);
    notifiee->fNotifier = this;
    fNotifiees.push_back(notifiee);
  }
  notifiee->mOnNotify(kNotifyAttached);
}

void tNotifier::mDetach(tNotifiee* notifiee) {
  if (!mIsAttached(notifiee)) return;
  notifiee->mOnNotify(kNotifyDetached);
  // The notifiee may have let go from inside its notification.
  const auto at = std::find(fNotifiees.begin(), fNotifiees.end(), notifiee);
  if (at != fNotifiees.end()) fNotifiees.erase(at);
  notifiee->fNotifier = nullptr;
}

void tNotifier::mNotify(int32_t code) {
  const std::vector<tNotifiee*> attached = fNotifiees;
  for (tNotifiee* notifiee : attached)
    if (mIsAttached(notifiee)) notifiee->mOnNotify(code);
}

bool tNotifier::mIsAttached(const tNotifiee* notifiee) const {
  // Membership first: a notifiee destroyed during a notification is no longer listed and must
  // not be touched.
  return std::find(fNotifiees.begin(), fNotifiees.end(), notifiee) != fNotifiees.end() && notifiee->fNotifier == this;
}

void tNotifier::mAddPublisher(tConnector* connector) {
  if (std::find(fPublishers.begin(), fPublishers.end(), connector) == fPublishers.end())
    fPublishers.push_back(connector);
}

void tNotifier::mRemovePublisher(tConnector* connector) {
  fPublishers.erase(std::remove(fPublishers.begin(), fPublishers.end(), connector), fPublishers.end());
}

// Overrides in derived classes are already gone here, so code 2 reaches only the empty base
// mOnNotify.
tNotifiee::~tNotifiee() { mDisconnect(); }

void tNotifiee::mDisconnect() {
  if (fNotifier != nullptr) fNotifier->mDetach(this);
  fNotifier = nullptr;
}

tVisNotifiee::~tVisNotifiee() {
  tConnectManager* manager = tConnectManager::mFind();
  if (manager != nullptr && !fConnectionName.mIsEmpty()) manager->mDisconnect(this, fConnectionName);
  mDisconnect();
}
