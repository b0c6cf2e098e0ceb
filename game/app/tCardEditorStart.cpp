/*
 * Opens the card editor or viewer on the game's dialog layer and gives it a host, a set of
 * callbacks for questions, messages, sounds, menus and tile pictures. Missing layers are made just
 * before the editor or the table's message opens, and questions go to a free layer above.
 * gBackToTableMessage ties the two dialogs together: the message's button sets it when the editor
 * opens, and the host's leave callback reads it to bring the message back.
 */
#include "game/app/tCardEditorStart.h"

#include "engine/foundation/tFileInit.h"
#include "engine/ui/tBrowserDialog.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/tgMenuPart.h"
#include "engine/ui/tOkDialog.h"
#include "engine/ui/tYesNoDialog.h"
#include "game/app/tMJMenus.h"
#include "game/app/tMyStage.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tStageObjects.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/cardedit/tMJCardEditorDialog.h"
#include "mahjong/table/tMJDialogTile.h"
#include "mahjong/table/tMJManager.h"

namespace {

constexpr int32_t kMenuCardEditor = 120;
constexpr int32_t kMenuCardViewer = 163;
constexpr const char* kCardsFolder = "Cards";
// The editor was opened from the table's message, which comes back when it closes.
bool gBackToTableMessage = false;

// Answers the lowest layer above the game's that exists and is not open, or null when there is
// none.
tPairlockDialogObj* gLayerAbove() {
  for (int32_t layer = kGameDialogLayer + 1; layer < kDialogLayers; ++layer) {
    tPairlockDialogObj* dialog = gDialogLayers[layer];
    if (dialog != nullptr && !dialog->mIsOpen()) return dialog;
  }
  return nullptr;
}

// True when the handler opened over the editor.
bool gOpenAbove(tDialogHandlerBase* handler) {
  tPairlockDialogObj* layer = gLayerAbove();
  if (layer == nullptr) {
    // The handler is taken over in either case, so a caller must not use it after a false answer.
    delete handler;
    return false;
  }
  return layer->mOpen(handler, false) != nullptr;
}

// The mah-jongg table's message, with the card editor beside OK.
class tMJTableNotDrawnDialog : public tFatalOkDialog {
 public:
  tMJTableNotDrawnDialog() : tFatalOkDialog(tString("tNotBuiltMahJonggTable"), false, true) {}
  const tString& mGetGroupName() override { return mNameGroup("dMJTableNotDrawn"); }
  void mAttach(tDialogObj* dialog) override {
    tFatalOkDialog::mAttach(dialog);
    fCardEditor.mSet(&tMJTableNotDrawnDialog::mOnCardEditor, this);
    mPublish(fCardEditor, "mCardEditor");
  }

 protected:
  const char* mScopeName() const override { return "tMJTableNotDrawn"; }

 private:
  static uint32_t mOnCardEditor(tMJTableNotDrawnDialog* dialog, intptr_t, intptr_t) {
    // The message has to close first, since gOpenCardEditor refuses while the game layer is open.
    // The dialog is not touched after this call.
    dialog->mCloseAndRelease();
    // Holds the result, so the message is only brought back when the editor really opened.
    gBackToTableMessage = gOpenCardEditor(false);
    return 0;
  }
  tAction<tMJTableNotDrawnDialog> fCardEditor;
};

void gOpenTableMessage() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  // The handler is created after the test, so nothing is left over when the layer is missing or
  // busy.
  if (layer != nullptr && !layer->mIsOpen()) layer->mOpen(new tMJTableNotDrawnDialog(), false);
}

// The callbacks capture nothing and look up the manager, menu part and session at each call, so
// they keep working when a table comes or goes while the editor is open.
tMJCardEditorHost gStageHost() {
  tMJCardEditorHost host;
  host.fAsk = [](const char* tag, int32_t* answer) {
    auto* question = new tYesNoDialog(tString(tag), answer, false);
    question->mSetKeysAnswer();
    // Without a layer to ask on the editor stays open (the card can still be saved).
    if (!gOpenAbove(question)) *answer = tYesNoDialog::kNo;
  };
  host.fTell = [](const char* tag) { gOpenAbove(new tOkDialog(tString(tag), false)); };
  host.fShowManual = [] { gOpenAbove(new tBrowserDialog(tString("manual.htm"))); };
  // Leaving gives the table its game bar back.
  host.fLeft = [] {
    if (gMJManager == nullptr) return;
    if (gMJManager->fCardEditorMode != 0) {
      // Both modes are cleared before the rebuild, so the menus are made for the ordinary table.
      gMJManager->fCardEditorMode = 0;
      gMJManager->fCardViewMode = 0;
      gMJBuildMenus(*gMJManager, false);
      gMJUpdateMenus(*gMJManager);
    }
    // The message can only appear if the editor's layer is closed by now, as gOpenTableMessage
    // does nothing on an open one.
    if (gBackToTableMessage) gOpenTableMessage();
    gBackToTableMessage = false;
  };
  // The tiles in the art the player chose for the table, sized for the stage.
  host.fDrawTile = gMJCardCastTileDrawer([](int32_t kind) {
    // Without a table, default hooks that live for this one call supply the choices.
    tMJStageHooks fallback;
    tMJStageHooks& prefs = gMJManager != nullptr ? gMJManager->fStage : fallback;
    const tMJDialogTileImages images = gMJDialogTileImages(kind, prefs, gGetStageScreenRect().mWidth());
    return tMJCardTilePictures{images.fFace, images.fEdge, images.fShadow, images.fHilite};
  });
  host.fPlaySound = [](int32_t sound) { gPlaySound(sound, 1); };
  host.fGroupPopup = [](int32_t x, int32_t y, const tString& kind, const tString& suit) {
    tgMenuPart* part = gFindMenuPart();
    if (part == nullptr) return;
    for (const auto& menu : part->mMenus()) {
      if (menu->mGetID() != kMJMenuTilePopup) continue;
      // The texts are set before tracking, because a native pop-up is built from the entries when
      // it is shown.
      gMenuSetItemText(menu.get(), 167, kind);
      gMenuSetItemText(menu.get(), 168, suit);
      const int32_t command = part->mTrackPopupMenu(menu.get(), x, y);
      // An answer of -1 posts nothing: no entry was chosen, or the window reports the choice later
      // as its own event.
      if (command != -1) gPostEvent(tMenuEvent{command}.mRecord());
      return;
    }
  };
  host.fStatesChanged = [] {
    if (gMJManager != nullptr) gMJUpdateMenus(*gMJManager);
  };
  host.fCardsFolder = [] {
    tFileSession* session = gGetDefaultFileSession();
    if (session == nullptr) return tDir();
    const tDir folder = session->mGetOSDirectory(6).mGetChildDir(tString(kCardsFolder));
    if (folder.mIsValid() && !folder.mExists()) folder.mCreate();
    return folder;
  };
  return host;
}

// The game's layer, and the one above it for the editor's questions and messages.
void gMakeEditorLayers(tMyStage& stage) {
  for (int32_t i : {kGameDialogLayer, kGameDialogLayer + 1}) {
    // A reference to the slot, so the new layer lands in gDialogLayers; an existing layer is kept.
    tPairlockDialogObj*& layer = gDialogLayers[i];
    if (layer != nullptr) continue;
    layer = new tPairlockDialogObj();
    stage.mAddChild(layer);
    layer->mResetBounds();
  }
}

}  // namespace

bool gOpenCardEditor(bool viewer, const std::vector<tMJCloseHand>* close) {
  if (gCardEditor != nullptr) return false;
  if (tMyStage* stage = gGetMyStage()) gMakeEditorLayers(*stage);
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  if (layer == nullptr || layer->mIsOpen()) return false;
  tMJCardEditorDialog* editor = viewer ? new tMJCardViewDialog(gStageHost()) : new tMJCardEditorDialog(gStageHost());
  if (layer->mOpen(editor, false) == nullptr) return false;
  // The viewer shows the card in play.
  const std::vector<uint8_t>* card = gGame != nullptr ? gGame->mCardText() : nullptr;
  // The comparison makes sure the opened dialog is still the current one before its pointer is
  // used. Without a card in play the viewer stays open and the answer is still true.
  if (viewer && gCardEditor == editor && card != nullptr && !card->empty())
    editor->mLoadCardText(card->data(), card->size(), close);
  return true;
}

bool gCardEditorMenuCommand(int32_t command) {
  // An open editor gets each command first, including 120 and 163, so those do not try to open a
  // second one.
  if (gCardEditor != nullptr) return gCardEditor->mDoCommand(command);
  if (gMJManager == nullptr) return false;
  if (command == kMenuCardEditor || command == kMenuCardViewer) return gOpenCardEditor(command == kMenuCardViewer);
  return false;
}

void gShowTableNotDrawn(tMyStage& stage) {
  gMakeEditorLayers(stage);
  gOpenTableMessage();
}
