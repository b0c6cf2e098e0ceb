#include "engine/ui/tToolkit.h"

#include <memory>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/gfx/tAssetTypes.h"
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
    case kAssetBitmap: return new tVisSprite;
    case kAssetGroup: return new tVisGroup;
    case kAssetPushButton: return new tPushBtn;
    case kAssetValueButton: return new tValueBtn;
    case kAssetRect: return new tRectShape;
    case kAssetRadioGroup: return new tRadioGroup;
    case kAssetPushRect: return new tPushRect;
    case kAssetStaticText: return new tStaticText;
    case kAssetTextButton: return new tTextButton;
    case kAssetGenericRect: return new tGenericRect;
    case kAssetGenericBitmap: return new tGenericBitmap;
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
