#include "engine/ui/tToolkit.h"

#include <memory>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/script/tScriptHost.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tDragBar.h"
#include "engine/ui/tSpinner.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tValueBtn.h"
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
    case 18: return new tPushRect;
    case 23: return new tTextButton;
    case 25: return new tGenericRect;
    case 26: return new tGenericBitmap;
    default: return nullptr;
  }
}

void gInstallToolkit() {
  gSetVisObjectFactory(gCreateToolkitObject);
  gRegisterSpinnerClasses();
  gRegisterDragBarClasses();
  gSetScriptHost(&gHost);
}

void gRemoveToolkit() {
  gSetVisObjectFactory(nullptr);
  if (gGetScriptHost() == &gHost) gSetScriptHost(nullptr);
}
