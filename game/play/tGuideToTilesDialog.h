// tGuideToTilesDialog: the guide to tiles, a dialog over the whole stage with a button for each of
// the twenty tile sets (the small mah-jongg set among them, which the Tiles menu does not offer).
// A choice applies that set (gApplyTileSet); Close and Esc apply again the set that was shown when
// the guide opened, so the play screen comes back as it was. The game is paused while it is up.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/ui/tDialogHandlerBase.h"

// Remembers a tile set ("LastKidsTileset" in the kids' game, else "LastTileset") and shows it on
// the current play screen; without one only the preference is written.
void gApplyTileSet(int32_t id);

class tGuideToTilesDialog : public tCorvaneDialogHandler {
 public:
  static constexpr int32_t kTileSets = 20;
  struct tEntry {
    const char* fAction;
    int32_t fId;
  };
  // The actions in the order they are bound, with the tile-set ids they choose.
  static const std::array<tEntry, kTileSets> kEntries;

  tGuideToTilesDialog() = default;
  ~tGuideToTilesDialog() override;

  bool mHandleEvent(tEvtRecord& event) override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mAfterLoad(tVisObject* group) override { mSetup(group); }
  void mSetup(tVisObject* group);

  int32_t mGetSceneAtOpening() const { return fSceneAtOpening; }
  static constexpr int32_t kGuideScene = 6;  // the guide's own scene while it shows
  // Esc and Close: the set shown before; a tile set's button: that set.
  void mExit();
  void mChoose(int32_t entry);

 private:
  class tSetAction : public tActionBase {
   public:
    uint32_t mInvoke(intptr_t, intptr_t) override {
      fDialog->mChoose(fEntry);
      return 0;
    }
    tGuideToTilesDialog* fDialog = nullptr;
    int32_t fEntry = 0;
  };
  static uint32_t mOnExit(tGuideToTilesDialog* dialog, intptr_t, intptr_t);
  // Closes the dialog and ends its pause.
  void mClose();

  tAction<tGuideToTilesDialog> fExit;
  std::array<tSetAction, kTileSets> fSets;
  int32_t fSceneAtOpening = 9;
  bool fPaused = false;
};
