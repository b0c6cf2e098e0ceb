/*
 * Gives scripts typed access to a published value or action. mConnect attaches fUser to the
 * notifier of that name, and each accessor then casts the notifier to the type it needs. A
 * mismatch is harmless: reads return 0 or an empty text and writes do nothing, so mKind is what
 * tells a real 0 from a wrong type.
 */
#include "engine/script/tScriptBinding.h"

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"

namespace {

tValue<int32_t>* gAsInteger(tNotifier* notifier) { return dynamic_cast<tValue<int32_t>*>(notifier); }
tValueI<tString>* gAsText(tNotifier* notifier) { return dynamic_cast<tValueI<tString>*>(notifier); }

}  // namespace

std::unique_ptr<tScriptBinding> tScriptBinding::mConnect(const tString& name) {
  auto binding = std::make_unique<tScriptBinding>();
  gConnectObject(&binding->fUser, name);
  if (binding->fUser.mGetNotifier() == nullptr) return nullptr;
  return binding;
}

// The value types are tried before the action, so a notifier that matches several gets the first
// kind.
tScriptBinding::eKind tScriptBinding::mKind() const {
  tNotifier* notifier = fUser.mGetNotifier();
  if (gAsInteger(notifier) != nullptr) return kInteger;
  if (gAsText(notifier) != nullptr) return kString;
  if (fUser.mGetAction() != nullptr) return kAction;
  return kOther;
}

int32_t tScriptBinding::mGetInt() const {
  const tValue<int32_t>* value = gAsInteger(fUser.mGetNotifier());
  return value != nullptr ? value->mGet() : 0;
}

void tScriptBinding::mSetInt(int32_t number) {
  if (tValue<int32_t>* value = gAsInteger(fUser.mGetNotifier())) value->mSet(number);
}

tString tScriptBinding::mGetText() const {
  const tValueI<tString>* value = gAsText(fUser.mGetNotifier());
  return value != nullptr ? value->mGet() : tString();
}

void tScriptBinding::mSetText(const tString& text) {
  if (tValueI<tString>* value = gAsText(fUser.mGetNotifier())) value->mSet(text);
}

// A binding without an action counts as blocked, so callers need no separate test for one.
bool tScriptBinding::mIsBlocked() const {
  const tActionBase* action = fUser.mGetAction();
  return action == nullptr || action->mIsBlocked();
}

void tScriptBinding::mInvoke() { fUser.mFireAction(); }
