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

class tToolkitScriptHost : public tScriptHost {
 public:
  void mOnNotifiedRun(tObjBase* owner, int32_t handler) override {
    if (auto* button = dynamic_cast<tPushBtnBase*>(owner)) button->mOnScriptRun(handler);
  }
  bool mIsStateObject(tObjBase* object) override { return dynamic_cast<tVisStateObject*>(object) != nullptr; }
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
