// tControlsTestDialog: the handler of the dialog that holds one of every control of the toolkit
// (the test scene's J8_TEST_SCENE=controls): buttons and static texts, a slider, a scroll box
// with its scroll bars, arrows and navigator, a table, a drop list, a numeric and a list spinner,
// a drag bar with a gauge that follows it, and a sequence button.
//
// It publishes the values the controls bind to under "tControlsTestDialog"; a chosen list entry
// (0x1000, 20, index, list id) becomes the selection of that list, the arrows scroll the box by
// a tile, and OK closes the dialog. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"

class tControlsTestDialog : public tCorvaneDialogHandler {
 public:
  enum : uint32_t { kLayoutList = 1, kTileSetList = 2 };
  static constexpr int32_t kScrollStep = 32;

  tControlsTestDialog();

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dControlsDialog"); }
  void mAfterLoad(tVisObject* group) override { mCentreOnStage(group); }
  bool mHandleEvent(tEvtRecord& event) override;

  tMinMaxInt fVolume{0, 10, 7};
  tMinMaxFloat fSpeed;
  tMinMaxIncInt fPlayers{1, 4, 1, 2, 3};
  tDropListData fLayout;
  tDropListData fTileSet;

 private:
  template <int32_t kDx, int32_t kDy>
  static uint32_t mOnScroll(tControlsTestDialog* dialog, intptr_t, intptr_t) {
    dialog->mScroll(kDx, kDy);
    return 0;
  }
  static uint32_t mOnExit(tControlsTestDialog* dialog, intptr_t, intptr_t);
  void mScroll(int32_t dx, int32_t dy);

  std::vector<tString> fLayouts;
  std::vector<tString> fTileSets;
  tAction<tControlsTestDialog> fScrollUp, fScrollDown, fScrollLeft, fScrollRight, fExit;
};
