// For the tests of screens with dialogs: the dialog manager started as the only part, and mouse
// and key events offered to a stage's tree as a frame's drain offers them.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tPart.h"
#include "engine/gfx/tObjBase.h"
#include "engine/ui/tJ8DialogManager.h"

// The registry emptied, the dialog manager registered and started; all stopped again at the end.
class tStartedDialogManager {
 public:
  tStartedDialogManager() {
    tPartRegistry::mGet().mResetForTests();
    fManager = std::make_unique<tJ8DialogManager>();
    gPartsCheckAvailable();
    gPartsInit();
  }
  ~tStartedDialogManager() {
    gPartsShutdown();
    fManager.reset();
    tPartRegistry::mGet().mResetForTests();
  }
  tJ8DialogManager* mGet() const { return fManager.get(); }

 private:
  std::unique_ptr<tJ8DialogManager> fManager;
};

inline bool gOfferMouse(tObjBase& stage, int32_t type, int32_t x, int32_t y) {
  tEvtRecord event = tMouseEvent{type, x, y, 0}.mRecord();
  return stage.mHandleEvent(event);
}

inline bool gOfferKey(tObjBase& stage, int32_t key) {
  tEvtRecord event = tKeyEvent{key}.mRecord();
  return stage.mHandleEvent(event);
}
