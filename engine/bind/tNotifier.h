// The observer pair that binds screens to game data: a notifier (an action or a value) and the
// notifiees attached to it (the controls that show or fire it).
//
// A notifiee is attached to at most one notifier. Attaching tells it at once (code 1), so a
// control takes the bound state when it binds; detaching and the notifier's destruction tell it
// code 2; a changed value or action state is code 3. A notification walks a snapshot of the
// notifiees in the order they were attached and skips any that left meanwhile, so a notifiee may
// detach itself or others (or be destroyed) from inside mOnNotify. Either side may be destroyed
// first: the survivor forgets it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tConnector;
class tNotifiee;

enum eNotifyCode : int32_t {
  kNotifyAttached = 1,
  kNotifyDetached = 2,
  kNotifyChanged = 3,
  kNotifyListReplaced = 6,
};

class tNotifier {
 public:
  tNotifier() = default;
  tNotifier(const tNotifier&) = delete;
  tNotifier& operator=(const tNotifier&) = delete;
  // Tells every notifiee code 2 and forgets it; connectors that publish this notifier drop it.
  virtual ~tNotifier();

  // Detaches the notifiee from its earlier notifier, attaches it here and tells it code 1.
  void mAttach(tNotifiee* notifiee);
  // Tells the notifiee code 2 and lets it go; nothing when it is not attached here.
  void mDetach(tNotifiee* notifiee);
  void mNotify(int32_t code);

  bool mIsAttached(const tNotifiee* notifiee) const;
  size_t mNotifieeCount() const { return fNotifiees.size(); }

 private:
  friend class tConnector;
  void mAddPublisher(tConnector* connector);
  void mRemovePublisher(tConnector* connector);

  std::vector<tNotifiee*> fNotifiees;
  std::vector<tConnector*> fPublishers;
};

class tNotifiee {
 public:
  tNotifiee() = default;
  tNotifiee(const tNotifiee&) = delete;
  tNotifiee& operator=(const tNotifiee&) = delete;
  virtual ~tNotifiee();

  virtual void mOnNotify(int32_t code) { (void)code; }

  // Detaches from the notifier, if any.
  void mDisconnect();
  tNotifier* mGetNotifier() const { return fNotifier; }

 private:
  friend class tNotifier;
  tNotifier* fNotifier = nullptr;
};

// A notifiee of a screen object, bound by a dotted connection name (scope, a dot, member).
class tVisNotifiee : public tNotifiee {
 public:
  // Tells the connect manager it goes, then detaches.
  ~tVisNotifiee() override;

  const tString& mGetConnectionName() const { return fConnectionName; }
  void mSetConnectionName(const tString& name) { fConnectionName = name; }

 private:
  tString fConnectionName;
};
