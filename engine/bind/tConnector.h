// Binding by name: game code publishes its actions and values in a connector under member names
// and registers the connector under a scope name; cast controls carry dotted connection names
// (scope, a dot, member) and bind themselves to what those name.
//
// The connect manager owns the program-wide registry of scopes. gConnectObject asks it first;
// a scope it does not know is offered to the stage (the path connector: the scope may be the
// asset name of a live screen object), and only then reported. A connector that is destroyed
// leaves the registry, and a member notifier that is destroyed leaves every connector's map, so
// a later binding by name never reaches a freed object. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/bind/tNotifier.h"
#include "engine/foundation/tString.h"

class tConnector {
 public:
  tConnector() = default;
  tConnector(const tConnector&) = delete;
  tConnector& operator=(const tConnector&) = delete;
  // Destroys the owned objects, leaves the registry and lets go of the members.
  virtual ~tConnector();

  // Attaches the notifiee to the member; an unknown member is reported.
  virtual void mConnect(tNotifiee* notifiee, const tString& member);
  virtual void mDisconnect(tNotifiee* notifiee) { (void)notifiee; }

  // Maps the member name to the notifier, replacing an earlier entry of that name.
  void mAddMember(tNotifier* notifier, const tString& member);
  tNotifier* mFindMember(const tString& member) const;
  // Objects destroyed with the connector.
  void mAdopt(std::unique_ptr<tNotifier> object);

 private:
  friend class tNotifier;
  void mForgetMember(tNotifier* notifier);

  std::map<tString, tNotifier*> fMembers;
  std::vector<std::unique_ptr<tNotifier>> fOwned;
};

// The stage's answer for a dotted name whose scope no connector has: true when the scope names
// a cast asset (whether or not a connection was made).
using tPathConnector = bool (*)(tNotifiee* notifiee, const tString& path);

class tConnectManager {
 public:
  tConnectManager();
  virtual ~tConnectManager();
  tConnectManager(const tConnectManager&) = delete;
  tConnectManager& operator=(const tConnectManager&) = delete;

  // True when a registered connector took the scope (also when it lacks the member).
  virtual bool mConnect(tNotifiee* notifiee, const tString& dottedName);
  virtual void mDisconnect(tNotifiee* notifiee, const tString& dottedName);

  // A later registration under the same scope replaces the earlier.
  void mRegister(tConnector* connector, const tString& scope);
  tConnector* mFindScope(const tString& scope) const;
  void mForget(tConnector* connector);
  void mSetPathConnector(tPathConnector connector) { fPathConnector = connector; }
  tPathConnector mGetPathConnector() const { return fPathConnector; }

  // The program's one instance; null once it is gone at exit.
  static tConnectManager* mFind();

 private:
  std::map<tString, tConnector*> fRegistry;
  tPathConnector fPathConnector = nullptr;
};

tConnectManager& gGetConnectManager();
// Splits at the first dot: the scope before it, the member after (empty without a dot).
void gSplitDottedName(const tString& name, tString& scope, tString& member);
void gRegisterConnectable(tConnector* connector, const tString& scope);
// The registry, then the stage's path connector; reported when neither knows the scope.
bool gConnectObject(tNotifiee* notifiee, const tString& dottedName);
bool gConnectByName(tVisNotifiee* notifiee, const tString& name);
// Installed by the main stage while it lives; null removes it.
void gSetPathConnector(tPathConnector connector);
