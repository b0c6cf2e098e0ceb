/*
 * Binds a notifiee to a notifier through a dotted name: the manager's registry turns the scope
 * into a connector, whose member map turns the rest into the notifier to attach to. Both maps hold
 * plain pointers, so destruction has to keep them true: a connector removes itself from the
 * registry, and a connector and its member notifiers record each other and drop that record when
 * either goes.
 */
#include "engine/bind/tConnector.h"

#include <algorithm>

#include "engine/foundation/tDebug.h"

namespace {

tConnectManager* gInstance = nullptr;

}  // namespace

tConnector::~tConnector() {
  // Owned members leave the map through mForgetMember as they go.
  std::vector<std::unique_ptr<tNotifier>> owned = std::move(fOwned);
  // Runs before the loop below, so that loop meets only notifiers owned elsewhere.
  owned.clear();
  // Without this the surviving notifiers would call mForgetMember on a dead connector when they
  // are destroyed.
  for (const auto& [name, notifier] : fMembers) notifier->mRemovePublisher(this);
  fMembers.clear();
  if (tConnectManager* manager = tConnectManager::mFind()) manager->mForget(this);
}

void tConnector::mConnect(tNotifiee* notifiee, const tString& member) {
  if (tNotifier* notifier = mFindMember(member)) {
    notifier->mAttach(notifiee);
    return;
  }
  gDebugReport("connector does not know notifier '%s'\n", member.mToUTF8().c_str());
}

void tConnector::mAddMember(tNotifier* notifier, const tString& member) {
  if (notifier == nullptr) return;
  const auto found = fMembers.find(member);
  if (found != fMembers.end()) {
    tNotifier* const old = found->second;
    found->second = notifier;
    // One notifier may stand under several names but lists this connector once. With it under both
    // 'a' and 'b', replacing 'a' keeps the link because 'b' still needs it.
    const bool stillHere =
        std::any_of(fMembers.begin(), fMembers.end(), [old](const auto& entry) { return entry.second == old; });
    if (!stillHere) old->mRemovePublisher(this);
  } else {
    fMembers.emplace(member, notifier);
  }
  notifier->mAddPublisher(this);
}

tNotifier* tConnector::mFindMember(const tString& member) const {
  const auto found = fMembers.find(member);
  return found != fMembers.end() ? found->second : nullptr;
}

void tConnector::mAdopt(std::unique_ptr<tNotifier> object) {
  if (object) fOwned.push_back(std::move(object));
}

void tConnector::mForgetMember(tNotifier* notifier) {
  // Erases by notifier, not by name, since several names can map to it.
  std::erase_if(fMembers, [notifier](const auto& entry) { return entry.second == notifier; });
  notifier->mRemovePublisher(this);
}

tConnectManager::tConnectManager() {
  // The first manager built stays the instance; a later one neither replaces it nor clears it on
  // destruction.
  if (gInstance == nullptr) gInstance = this;
}

tConnectManager::~tConnectManager() {
  if (gInstance == this) gInstance = nullptr;
}

tConnectManager* tConnectManager::mFind() { return gInstance; }

bool tConnectManager::mConnect(tNotifiee* notifiee, const tString& dottedName) {
  tString scope, member;
  gSplitDottedName(dottedName, scope, member);
  tConnector* connector = mFindScope(scope);
  if (connector == nullptr) return false;
  connector->mConnect(notifiee, member);
  return true;
}

void tConnectManager::mDisconnect(tNotifiee* notifiee, const tString& dottedName) {
  tString scope, member;
  gSplitDottedName(dottedName, scope, member);
  if (tConnector* connector = mFindScope(scope)) connector->mDisconnect(notifiee);
}

void tConnectManager::mRegister(tConnector* connector, const tString& scope) {
  if (connector == nullptr) return;
  // A replaced connector is not told. mForget compares pointers, so its later destruction leaves
  // the successor's entry alone.
  fRegistry[scope] = connector;
}

tConnector* tConnectManager::mFindScope(const tString& scope) const {
  const auto found = fRegistry.find(scope);
  return found != fRegistry.end() ? found->second : nullptr;
}

void tConnectManager::mForget(tConnector* connector) {
  std::erase_if(fRegistry, [connector](const auto& entry) { return entry.second == connector; });
}

tConnectManager& gGetConnectManager() {
  static tConnectManager sManager;
  return sManager;
}

void gSplitDottedName(const tString& name, tString& scope, tString& member) {
  // 'tOkDialog.mText' has its dot at 9, giving 'tOkDialog' and 'mText'; 'a.b.c' gives 'a' and
  // 'b.c'.
  const int32_t dot = name.mFindChar('.');
  if (dot < 0) {
    scope = name;
    member = tString();
    return;
  }
  scope = name.mSubString(0, dot);
  member = name.mSubStringFrom(dot + 1);
}

void gRegisterConnectable(tConnector* connector, const tString& scope) {
  gGetConnectManager().mRegister(connector, scope);
}

bool gConnectObject(tNotifiee* notifiee, const tString& dottedName) {
  tConnectManager& manager = gGetConnectManager();
  if (manager.mConnect(notifiee, dottedName)) return true;
  // Reached only for an unregistered scope: a registered one that lacks the member has already
  // returned true.
  if (const tPathConnector stage = manager.mGetPathConnector(); stage != nullptr && stage(notifiee, dottedName))
    return true;
  gDebugReport("App could not find '%s' to do connection\n", dottedName.mToUTF8().c_str());
  return false;
}

bool gConnectByName(tVisNotifiee* notifiee, const tString& name) { return gConnectObject(notifiee, name); }

void gSetPathConnector(tPathConnector connector) { gGetConnectManager().mSetPathConnector(connector); }
