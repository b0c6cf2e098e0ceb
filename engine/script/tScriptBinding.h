// tScriptBinding: what a script reaches by name in the name-connection registry: a value or an
// action that game code published (engine/bind), attached to a notifiee of its own for one
// access and let go when the binding is destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/bind/tAction.h"
#include "engine/foundation/tString.h"

class tScriptBinding {
 public:
  enum eKind : int32_t {
    kOther = 0,    // some other notifier
    kInteger = 1,  // a tValue<int32_t>
    kString = 7,   // a tValueI<tString>
    kAction = 8,   // a tActionBase
  };

  // The notifier published under the dotted name; null (after the registry's own message) when
  // nothing answers to it.
  static std::unique_ptr<tScriptBinding> mConnect(const tString& name);

  eKind mKind() const;
  int32_t mGetInt() const;
  void mSetInt(int32_t value);
  tString mGetText() const;
  void mSetText(const tString& text);
  // Actions: blocked (the low 16 bits of the blocked word are not 0), and firing it once.
  bool mIsBlocked() const;
  void mInvoke();

 private:
  tActionUser fUser;
};
