// The instructions that reach beyond the script: property access by name, named actions,
// notifications and simulated events.
#include "engine/script/tInterpreter.h"

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tObjBase.h"
#include "engine/script/tOpcodes.h"
#include "engine/script/tScriptBinding.h"
#include "engine/foundation/tDebug.h"
#include "engine/shell/tMainStage.h"

// One property access: the operation (a get or set of an integer or a string, or a typed get; a
// typed set becomes the set of its tag's kind) and the value a set stores.
struct tInterpreter::tAccess {
  // For a typed set this starts as kValueSet and becomes kValueSetInt or kValueSetStr once the tag
  // is popped, so the code that stores values sees only the two plain sets.
  uint8_t fOp = 0;
  int32_t fInteger = 0;
  std::unique_ptr<tString> fText;

  bool mIsGet() const { return fOp == kValueGetInt || fOp == kValueGetStr || fOp == kValueGet; }
  bool mIsTyped() const { return fOp == kValueGet; }
  // A typed get answers false both here and in mWantsString, because its kind is known only once
  // the property or binding is found.
  bool mWantsInteger() const { return fOp == kValueGetInt || fOp == kValueSetInt; }
  bool mWantsString() const { return fOp == kValueGetStr || fOp == kValueSetStr; }
};

void tInterpreter::mPushGot(const tAccess& access, int32_t value) {
  if (access.mIsTyped()) {
    mPushTyped(value);
  } else {
    mPushInt(value);
  }
}

void tInterpreter::mPushGot(const tAccess& access, std::unique_ptr<tString> text) {
  if (access.mIsTyped()) {
    mPushTyped(std::move(text));
  } else {
    mPushString(std::move(text));
  }
}

// Pops the value of a set, then the name, and tries the running object, a named asset's object or
// a script binding in turn. The value lies above the name, so this order matters.
void tInterpreter::mPropertyOp(uint8_t op) {
  tAccess access;
  access.fOp = op;
  if (op == kValueSetInt) {
    access.fInteger = mPopInt();
  } else if (op == kValueSetStr) {
    access.fText = mPopString();
  } else if (op == kValueSet) {
    // The tag lies above the value and decides how to pop it: with 1 on top of 5, the access
    // becomes kValueSetInt with fInteger 5.
    const int32_t tag = mPopInt();
    if (tag == int32_t(kTagInteger)) {
      access.fOp = kValueSetInt;
      access.fInteger = mPopInt();
    } else if (tag == int32_t(kTagString)) {
      access.fOp = kValueSetStr;
      access.fText = mPopString();
    } else {
      mMalformed("typed set of a tag that is neither 1 nor 7");
    }
  }
  const std::unique_ptr<tString> name = mPopString();
  bool done = false;
  tString objectName, member;
  if (name != nullptr && gSplitMemberName(*name, objectName, member)) {
    if (objectName == "my") {
      done = fOwner != nullptr && mObjectProperty(fOwner, access, member);
    } else if (const uint32_t id = gFindAssetId(objectName); id != 0) {
      // Once the name is that of an asset, a missing stage or object fails the access; the
      // bindings are not tried as well.
      tMainStage* stage = gGetMainStage();
      tObjBase* object = stage != nullptr ? stage->mFindObject(int32_t(id)) : nullptr;
      done = object != nullptr && mObjectProperty(object, access, member);
    } else if (std::unique_ptr<tScriptBinding> binding = tScriptBinding::mConnect(*name)) {
      // The binding was looked up by the whole name, not by its two halves.
      done = mConnectorOp(*binding, access);
    }
  }
  // A failed set leaves nothing behind, but a failed get must still push a result, or the script's
  // later pops would take the wrong slots. This relies on the helpers returning false only before
  // they push.
  if (done || !access.mIsGet()) return;
  if (access.mWantsString()) {
    mPushString(std::make_unique<tString>());
  } else {
    // A typed get that fails gives a typed integer 0, since no kind was found.
    mPushGot(access, 0);
  }
}

bool tInterpreter::mObjectProperty(tObjBase* object, tAccess& access, const tString& member) {
  bool integer = access.mWantsInteger();
  if (access.mIsTyped()) {
    // For a typed get the object itself settles the kind: "value" and "text" are asked about
    // first, and other members go by their property type.
    if (member == "value" && object->mHasValue()) {
      integer = true;
    } else if (member == "text" && object->mHasText()) {
      integer = false;
    } else {
      const int32_t type = object->mGetPropertyType(member);
      if (type != int32_t(kTagInteger) && type != int32_t(kTagString)) {
        gDebugReport("bad object type!\n");
        return false;
      }
      integer = type == int32_t(kTagInteger);
    }
  }
  if (integer) {
    // "text" exists only as a string and "value" only as an integer, so a mismatched access fails
    // here or at the matching test below.
    if (member == "text") return false;
    if (access.mIsGet()) {
      int32_t value = 0;
      if (member == "value") {
        value = object->mGetValue();
      } else if (!object->mGetIntProperty(member, value)) {
        return false;
      }
      mPushGot(access, value);
      return true;
    }
    if (member != "value") return object->mSetIntProperty(member, access.fInteger);
    object->mSetValue(access.fInteger);
    return true;
  }
  if (member == "value") return false;
  if (access.mIsGet()) {
    auto text = std::make_unique<tString>();
    if (member == "text") {
      *text = object->mGetText();
    } else if (!object->mGetStringProperty(member, *text)) {
      return false;
    }
    mPushGot(access, std::move(text));
    return true;
  }
  // A null string stores nothing, while an empty one is a real value and is stored.
  if (access.fText == nullptr) return false;
  if (member != "text") return object->mSetStringProperty(member, *access.fText);
  object->mSetText(*access.fText);
  return true;
}

bool tInterpreter::mConnectorOp(tScriptBinding& binding, tAccess& access) {
  const tScriptBinding::eKind kind = binding.mKind();
  if (kind != tScriptBinding::kInteger && kind != tScriptBinding::kString) {
    gDebugReport("bad connector type!\n");
    return false;
  }
  const bool integer = kind == tScriptBinding::kInteger;
  // A typed get passes this test for either kind. A string get on an integer binding fails, and
  // mPropertyOp then pushes an empty string.
  if ((integer && access.mWantsString()) || (!integer && access.mWantsInteger())) return false;
  if (access.mIsGet()) {
    if (integer) {
      mPushGot(access, binding.mGetInt());
    } else {
      mPushGot(access, std::make_unique<tString>(binding.mGetText()));
    }
    return true;
  }
  if (integer) {
    binding.mSetInt(access.fInteger);
  } else if (access.fText != nullptr) {
    binding.mSetText(*access.fText);
  }
  return true;
}

void tInterpreter::mInvokeAction() {
  const std::unique_ptr<tString> name = mPopString();
  if (name == nullptr || name->mIsEmpty()) return;
  const std::unique_ptr<tScriptBinding> binding = tScriptBinding::mConnect(*name);
  if (binding == nullptr) {
    gDebugReport("'%s' is not understood\n", name->mToUTF8().c_str());
  } else if (binding->mKind() != tScriptBinding::kAction || binding->mIsBlocked()) {
    gDebugReport("'%s' is not an action or not active\n", name->mToUTF8().c_str());
  } else {
    binding->mInvoke();
  }
}

// Operands come from two places: the code gives the kind (simulate only) and the tag byte, then
// the stack gives target, real tag if needed, value and name, in that order.
void tInterpreter::mNotifyOp(uint8_t opcode) {
  const uint8_t kind = opcode == kOpSimulate ? mFetchU8() : 0;
  uint32_t tag = mFetchU8();
  tObjBase* target = opcode != kOpNotify ? mPopObject() : nullptr;
  // Tag byte 8 means the tag is on the stack: with 1 above 42, the tag becomes 1 and number 42.
  if (tag == 8) tag = uint32_t(mPopInt());
  int32_t number = 0;
  std::unique_ptr<tString> text;
  if (tag == kTagInteger) number = mPopInt();
  if (tag == kTagString) text = mPopString();
  if (opcode != kOpSimulate) {
    std::unique_ptr<tString> name = mPopString();
    if (name == nullptr) name = std::make_unique<tString>();
    if (tag == kTagString && text == nullptr) text = std::make_unique<tString>();
    // The event manager owns the name and a text value from here on.
    const void* value = tag == kTagInteger  ? static_cast<const void*>(&number)
                        : tag == kTagString ? static_cast<const void*>(text.release())
                                            : nullptr;
    // An integer travels as the address of a local, so it is valid only until this method returns.
    // Tags other than 1 and 7 send a null value.
    gGetEvtMgr().mSendNotification(reinterpret_cast<intptr_t>(fOwner), name.release(), target, int32_t(tag), value);
    return;
  }
  // Everything has been popped by now, so a null target or an unknown kind does nothing yet leaves
  // the stack balanced.
  if (target == nullptr) return;
  const tRect& bounds = target->mGetBounds();
  // The event lands at the middle of the target, rounded by integer division: edges 10 and 31 give
  // 20.
  const int32_t x = (bounds.fLeft + bounds.fRight) / 2, y = (bounds.fTop + bounds.fBottom) / 2;
  tEvtRecord event;
  switch (kind) {
    case 2: event = tControlEvent{x, y, target->mGetObjectId(), target, 1}.mRecord(); break;
    case 6: event = tMouseEvent{kEvtLeftDown, x, y, 0}.mRecord(); break;
    case 7: event = tMouseEvent{kEvtLeftUp, x, y, 0}.mRecord(); break;
    default: return;
  }
  target->mHandleEvent(event);
}
