#include "engine/ui/tToolkit.h"

#include <memory>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/script/tScriptHost.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tStaticText.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tValueBtn.h"
#include "engine/ui/tVisGroup.h"
#include "engine/ui/tVisSprite.h"

namespace {

// What a script reached by name, held through a notifiee of its own for one access.
class tNamedBinding : public tScriptBinding {
 public:
  eKind mKind() const override {
    tNotifier* notifier = fUser.mGetNotifier();
    if (dynamic_cast<tValue<int32_t>*>(notifier) != nullptr) return kInteger;
    if (dynamic_cast<tValueI<tString>*>(notifier) != nullptr) return kString;
    if (dynamic_cast<tActionBase*>(notifier) != nullptr) return kAction;
    return kOther;
  }
  int32_t mGetInt() override {
    const auto* value = dynamic_cast<tValue<int32_t>*>(fUser.mGetNotifier());
    return value != nullptr ? value->mGet() : 0;
  }
  void mSetInt(int32_t number) override {
    if (auto* value = dynamic_cast<tValue<int32_t>*>(fUser.mGetNotifier())) value->mSet(number);
  }
  tString mGetText() override {
    const auto* value = dynamic_cast<tValueI<tString>*>(fUser.mGetNotifier());
    return value != nullptr ? value->mGet() : tString();
  }
  void mSetText(const tString& text) override {
    if (auto* value = dynamic_cast<tValueI<tString>*>(fUser.mGetNotifier())) value->mSet(text);
  }
  bool mIsBlocked() override {
    const tActionBase* action = fUser.mGetAction();
    return action == nullptr || action->mIsBlocked();
  }
  void mInvoke() override { fUser.mFireAction(); }

  tActionUser fUser;
};

class tToolkitScriptHost : public tScriptHost {
 public:
  void mRunScript(tObjBase* object, int32_t handler, uint32_t argument) override {
    if (auto* visual = dynamic_cast<tVisObject*>(object)) visual->mRunScript(handler, argument);
  }
  void mOnNotifiedRun(tObjBase* owner, int32_t handler) override {
    if (auto* button = dynamic_cast<tPushBtnBase*>(owner)) button->mOnScriptRun(handler);
  }
  bool mIsStateObject(tObjBase* object) override { return dynamic_cast<tVisStateObject*>(object) != nullptr; }
  std::unique_ptr<tScriptBinding> mConnect(const tString& name) override {
    auto binding = std::make_unique<tNamedBinding>();
    gConnectObject(&binding->fUser, name);
    if (binding->fUser.mGetNotifier() == nullptr) return nullptr;
    return binding;
  }
};

tToolkitScriptHost gHost;

}  // namespace

tObjBase* gCreateToolkitObject(uint16_t typeCode, uint32_t assetId) {
  if (assetId == 0) return nullptr;
  switch (typeCode) {
    case 1: return new tVisSprite;
    case 3: return new tVisGroup;
    case 8: return new tPushBtn;
    case 10: return new tValueBtn;
    case 13: return new tRectShape;
    case 17: return new tRadioGroup;
    case 18: return new tPushRect;
    case 21: return new tStaticText;
    case 23: return new tTextButton;
    case 25: return new tGenericRect;
    case 26: return new tGenericBitmap;
    default: return nullptr;
  }
}

void gInstallToolkit() {
  gSetVisObjectFactory(gCreateToolkitObject);
  gSetScriptHost(&gHost);
}

void gRemoveToolkit() {
  gSetVisObjectFactory(nullptr);
  if (gGetScriptHost() == &gHost) gSetScriptHost(nullptr);
}
