// Actions that game code publishes for buttons and scripts to fire: a member of a dialog
// (tAction<T>), a game-UI action that also hears every script handler its button runs
// (tUIActionBase), or a plain function (tGlobalAction).
//
// An action is a notifier: bound buttons hear code 1 when they bind and code 3 when the action's
// state changes, and enable themselves while the low 16 bits of its blocked word are 0. Main
// thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tNotifier.h"
#include "engine/foundation/tString.h"

class tActionBase : public tNotifier {
 public:
  virtual uint32_t mInvoke(intptr_t a, intptr_t b) {
    (void)a;
    (void)b;
    return 0;
  }

  uint32_t mGetBlocked() const { return fBlocked; }
  bool mIsBlocked() const { return (fBlocked & 0xFFFF) != 0; }
  // Bound buttons hear the change.
  void mSetBlocked(uint32_t blocked);

 private:
  uint32_t fBlocked = 0;
};

// A member of one class: the handler is a static function of T that calls the member.
template <typename T>
class tAction : public tActionBase {
 public:
  using tHandler = uint32_t (*)(T* target, intptr_t a, intptr_t b);

  tAction() = default;
  tAction(tHandler handler, T* target) : fHandler(handler), fTarget(target) {}
  void mSet(tHandler handler, T* target) {
    fHandler = handler;
    fTarget = target;
  }
  uint32_t mInvoke(intptr_t a, intptr_t b) override { return fHandler != nullptr ? fHandler(fTarget, a, b) : 0; }

 private:
  tHandler fHandler = nullptr;
  T* fTarget = nullptr;
};

// The two-argument handler when set, else the five-argument one with c = 2 and an empty text.
// mInvokeEx reaches the five-argument handler alone; its button's script machine calls it with
// the number of every handler it runs.
class tUIActionBase : public tActionBase {
 public:
  using tHandler2 = uint32_t (*)(void* target, intptr_t a, intptr_t b);
  using tHandler5 = uint32_t (*)(void* target, intptr_t a, intptr_t b, intptr_t c, const tString& text);

  tUIActionBase() = default;
  tUIActionBase(tHandler2 handler2, tHandler5 handler5, void* target)
      : fHandler2(handler2), fHandler5(handler5), fTarget(target) {}

  uint32_t mInvoke(intptr_t a, intptr_t b) override { return gInvokeUI(fHandler2, fHandler5, fTarget, a, b); }
  virtual uint32_t mInvokeEx(intptr_t a, intptr_t b, intptr_t c, const tString& text) {
    return fHandler5 != nullptr ? fHandler5(fTarget, a, b, c, text) : 0;
  }

 protected:
  template <typename H2, typename H5, typename T>
  static uint32_t gInvokeUI(H2 handler2, H5 handler5, T* target, intptr_t a, intptr_t b) {
    if (handler2 != nullptr) return handler2(target, a, b);
    return handler5 != nullptr ? handler5(target, a, b, 2, tString()) : 0;
  }

 private:
  tHandler2 fHandler2 = nullptr;
  tHandler5 fHandler5 = nullptr;
  void* fTarget = nullptr;
};

// The typed form: handlers that take the target as T.
template <typename T>
class tUIAction : public tUIActionBase {
 public:
  using tTyped2 = uint32_t (*)(T* target, intptr_t a, intptr_t b);
  using tTyped5 = uint32_t (*)(T* target, intptr_t a, intptr_t b, intptr_t c, const tString& text);

  tUIAction(tTyped2 handler2, tTyped5 handler5, T* target)
      : fTyped2(handler2), fTyped5(handler5), fTypedTarget(target) {}

  uint32_t mInvoke(intptr_t a, intptr_t b) override { return gInvokeUI(fTyped2, fTyped5, fTypedTarget, a, b); }
  uint32_t mInvokeEx(intptr_t a, intptr_t b, intptr_t c, const tString& text) override {
    return fTyped5 != nullptr ? fTyped5(fTypedTarget, a, b, c, text) : 0;
  }

 private:
  tTyped2 fTyped2;
  tTyped5 fTyped5;
  T* fTypedTarget;
};

class tGlobalAction : public tActionBase {
 public:
  using tHandler = uint32_t (*)(intptr_t a, intptr_t b);

  explicit tGlobalAction(tHandler handler = nullptr) : fHandler(handler) {}
  uint32_t mInvoke(intptr_t a, intptr_t b) override { return fHandler != nullptr ? fHandler(a, b) : 0; }

 private:
  tHandler fHandler;
};

// The notifiee through which a button or a script fires an action bound to it by name.
class tActionUser : public tVisNotifiee {
 public:
  // The bound notifier when it is an action.
  tActionBase* mGetAction() const { return dynamic_cast<tActionBase*>(mGetNotifier()); }
  // The action's mInvoke with this user and 1; 0 when no action is bound.
  uint32_t mFireAction() {
    tActionBase* action = mGetAction();
    return action != nullptr ? action->mInvoke(reinterpret_cast<intptr_t>(this), 1) : 0;
  }
};
