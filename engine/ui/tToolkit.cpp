/*
 * Maps an asset's type code to a new visual object and carries out what scripts ask of toolkit
 * controls. The script side holds its objects as tObjBase, so the host casts to the class an
 * operation needs and does nothing to an object of another class. gInstallToolkit hands the engine
 * the factory and the one host object, and runs the class registrations; gRemoveToolkit takes back
 * the factory and the host.
 */
#include "engine/ui/tToolkit.h"

#include <memory>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/castformat/tAssetTypes.h"
#include "engine/script/tScriptHost.h"
#include "engine/ui/tBrowser.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tDragBar.h"
#include "engine/ui/tDropList.h"
#include "engine/ui/tNavigatorBox.h"
#include "engine/ui/tScrollBox.h"
#include "engine/ui/tSeqScene.h"
#include "engine/ui/tSlider.h"
#include "engine/ui/tSpinner.h"
#include "engine/ui/tStaticText.h"
#include "engine/ui/tTableBox.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tTextEdit.h"
#include "engine/ui/tTextListBox.h"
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
  // The result tells whether the object was a scroll box at all, not whether its content moved.
  // mScrollBy and mAppendToScrollBox answer the same way.
  bool mScrollTo(tObjBase* object, int32_t x, int32_t y) override {
    auto* box = dynamic_cast<tScrollBox*>(object);
    if (box != nullptr) box->mScrollTo(x, y);
    return box != nullptr;
  }
  bool mScrollBy(tObjBase* object, int32_t dx, int32_t dy) override {
    auto* box = dynamic_cast<tScrollBox*>(object);
    if (box != nullptr) box->mScrollBy(dx, dy);
    return box != nullptr;
  }
  // The owner travels as a plain integer. A frame that is not a tBrowser is passed on as null.
  void mOpenPage(tObjBase* owner, const tString& name, tObjBase* frame) override {
    tBrowser::gOpenPage(reinterpret_cast<intptr_t>(owner), name, dynamic_cast<tBrowser*>(frame));
  }
  bool mIsSeqScene(tObjBase* object) override { return dynamic_cast<tSeqScene*>(object) != nullptr; }
  void mSeqSceneOp(tObjBase* object, eScriptMediaOp op) override {
    auto* scene = dynamic_cast<tSeqScene*>(object);
    if (scene == nullptr) return;
    if (op == kMediaStop) scene->mFinish();
    if (op == kMediaPause) scene->mPause();
    if (op == kMediaResume) scene->mResume();
  }
  bool mAppendToScrollBox(tObjBase* object, int32_t childId) override {
    auto* box = dynamic_cast<tScrollBox*>(object);
    if (box != nullptr) box->mAppendObject(childId);
    return box != nullptr;
  }
};

tToolkitScriptHost gHost;

}  // namespace

// The object comes back raw and without its asset's data, so the caller must take charge of it and
// initialise it. Id 0 gives null whatever the type code.
tObjBase* gCreateToolkitObject(uint16_t typeCode, uint32_t assetId) {
  if (assetId == 0) return nullptr;
  switch (typeCode) {
    case kAssetBitmap: return new tVisSprite;
    case kAssetGroup: return new tVisGroup;
    case kAssetPushButton: return new tPushBtn;
    case kAssetValueButton: return new tValueBtn;
    case kAssetRect: return new tRectShape;
    case kAssetSlider: return new tSlider;
    case kAssetBrowser: return new tBrowser;
    case kAssetScrollBox: return new tScrollBox;
    case kAssetNavigator: return new tNavigatorBox;
    case kAssetRadioGroup: return new tRadioGroup;
    case kAssetPushRect: return new tPushRect;
    case kAssetStaticText: return new tStaticText;
    case kAssetTextButton: return new tTextButton;
    case kAssetSequence: return new tSeqScene;
    case kAssetTable: return new tTableBox;
    case kAssetTextEdit: return new tTextEdit;
    case kAssetGenericRect: return new tGenericRect;
    case kAssetGenericBitmap: return new tGenericBitmap;
    default: return nullptr;
  }
}

void gInstallToolkit() {
  gSetVisObjectFactory(gCreateToolkitObject);
  gRegisterSpinnerClasses();
  gRegisterDragBarClasses();
  gRegisterDropListClass();
  gRegisterTextEditClass();
  gRegisterTextListClasses();
  // The engine keeps a pointer to gHost, which has static storage and so outlives the
  // installation.
  gSetScriptHost(&gHost);
}

void gRemoveToolkit() {
  gSetVisObjectFactory(nullptr);
  // The host is cleared only while it is still this one, so another host set in the meantime stays
  // in place.
  if (gGetScriptHost() == &gHost) gSetScriptHost(nullptr);
}
