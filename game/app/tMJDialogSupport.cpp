/*
 * Gives the mah-jongg dialogs their preference access, their opening and closing on a shared
 * dialog layer, and a few layout helpers. The layer is a slot in gDialogLayers that is filled on
 * the first opening and reused afterwards; the open test reads the same slot.
 */
#include "game/app/tMJDialogSupport.h"

#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tStaticText.h"
#include "engine/ui/tTextButton.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"

int32_t tMJMainPrefs::mGetPref(const char* key, int32_t fallback) {
  return gMainPrefs.mIsOpen() ? gGetPref(gReaderKey(key), fallback) : fallback;
}

void tMJMainPrefs::mSetInt(const char* key, int32_t value) {
  if (gMainPrefs.mIsOpen()) gSetPref(gReaderKey(key), value);
}

void gOpenMJDialog(tDialogHandlerBase* handler) {
  // A reference to the slot, so the layer made below lands in gDialogLayers and the next call
  // finds it.
  tPairlockDialogObj*& layer = gDialogLayers[kGameDialogLayer];
  if (layer == nullptr) {
    tMyStage* stage = gGetMyStage();
    if (stage == nullptr) {
      // The handler belongs to this function from the call on, so the caller must not use it
      // afterwards.
      delete handler;
      return;
    }
    layer = new tPairlockDialogObj();
    stage->mAddChild(layer);
    layer->mResetBounds();
  }
  layer->mOpen(handler, false);
}

void gCloseMJDialog(tDialogHandlerBase& handler) {
  tDialogObj* dialog = handler.mGetDialog();
  // A dialog that has another handler by now is left alone.
  if (dialog == nullptr || dialog->mGetHandler() != &handler) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

bool gMJDialogOpen() {
  const tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  return layer != nullptr && layer->mIsOpen();
}

void gColourPlate(tObjBase* plate, uint32_t colour) {
  auto* text = dynamic_cast<tStaticText*>(plate);
  if (text == nullptr) return;
  tTextStyle style = text->mGetStyle();
  style.fColours[0] = colour;
  style.fColours[1] = colour;
  text->mSetFontFromRecord(style);
  text->mInvalidateBounds();
}

void gRowButtons(tDialogHandlerBase& handler, const char* marker, const char* const* buttons, int32_t count) {
  tObjBase* mark = marker != nullptr ? handler.mFindPart(tString(marker)) : nullptr;
  int32_t right = 0;
  int32_t bottom = 0;
  if (mark != nullptr) {
    right = mark->mGetBounds().fRight - 10;
    bottom = mark->mGetBounds().fBottom - 10;
  }
  for (int32_t i = 0; i < count; ++i) {
    tObjBase* button = handler.mFindPart(tString(buttons[i]));
    if (button == nullptr) continue;
    // Has to come before the bounds are read, since it changes the width used for the row.
    if (auto* text = dynamic_cast<tTextButton*>(button)) text->mSetWidth(6);
    if (mark == nullptr || !button->mIsShown()) continue;
    const tRect& bounds = button->mGetBounds();
    const int32_t width = bounds.fRight - bounds.fLeft;
    const int32_t height = bounds.fBottom - bounds.fTop;
    button->mMoveTo(right - width, bottom - height);
    // With the marker's right edge at 310, right starts at 300, and buttons 80 and 60 wide get
    // left edges 220 and 160. Hidden buttons never get here, so they leave no gap.
    right -= width;
  }
}

tString gMJText(const tString& tag) { return gTextForTag(tag.mGetCString()); }
