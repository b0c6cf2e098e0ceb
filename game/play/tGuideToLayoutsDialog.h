// tGuideToLayoutsDialog: the guide to layouts, a dialog over the whole stage that shows one page of
// the catalogue's layouts as pictures (the page's dialog group, named by its page code) and plays
// the one the player clicks. Turning a page closes the dialog and opens the next page in its place;
// Close and Esc go back to the game. The game is paused while a page is up: the menu's opening
// pauses with a new layout of the tiles, a turned page pauses again without one. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/board/tLayoutCatalogue.h"

class tGuideToLayoutsDialog;

// Plays catalogue layout `index` (command id 101 + index) from the guide: into the board, or, when
// a Corvane race is shown, as a new race; then the guide closes.
void gChooseGuideLayout(tGuideToLayoutsDialog& dialog, int32_t index, int32_t command);

class tGuideToLayoutsDialog : public tCorvaneDialogHandler {
 public:
  tGuideToLayoutsDialog(int32_t page, int32_t sceneAtOpening, uint8_t pauseFlag);

  bool mHandleEvent(tEvtRecord& event) override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mAfterLoad(tVisObject* group) override { mSetup(group); }
  void mSetup(tVisObject* group);

  int32_t mGetPage() const { return fPage; }
  int32_t mGetSceneAtOpening() const { return fSceneAtOpening; }
  static constexpr int32_t kGuideScene = 7;  // the guide's own scene while it shows
  // The page's turns and Close, as the buttons run them.
  void mTurn(bool next);
  void mCancel();
  // Closes the dialog and lets its handler go.
  void mClose();

 private:
  class tLayoutAction : public tActionBase {
   public:
    uint32_t mInvoke(intptr_t, intptr_t) override {
      gChooseGuideLayout(*fDialog, fIndex, gCatalogueCommand(fIndex));
      return 0;
    }
    tGuideToLayoutsDialog* fDialog = nullptr;
    int32_t fIndex = 0;
  };
  static uint32_t mOnPrev(tGuideToLayoutsDialog* dialog, intptr_t, intptr_t);
  static uint32_t mOnNext(tGuideToLayoutsDialog* dialog, intptr_t, intptr_t);
  static uint32_t mOnCancel(tGuideToLayoutsDialog* dialog, intptr_t, intptr_t);

  tAction<tGuideToLayoutsDialog> fPrev, fNext, fCancelAction;
  std::array<tLayoutAction, kCatalogueLayouts> fLayouts;
  int32_t fSceneAtOpening;
  int32_t fPage;
  uint8_t fPauseFlag;
  bool fPaused = false;
};
