/*
 * Supplies sample values and lists to a dialog's controls and reacts to their events. Attaching
 * binds the actions and fills the list data before publishing them by name. After that a list
 * choice arrives as an event, while the arrows go through template handlers to one scroll method.
 */
#include "game/app/tControlsTestDialog.h"

#include "engine/ui/tDialogObj.h"
#include "engine/ui/tScrollBox.h"
#include "engine/ui/tToolkitEvents.h"

namespace {

std::vector<tString> gTexts(std::initializer_list<const char*> texts) {
  std::vector<tString> out;
  for (const char* text : texts) out.push_back(tString(text));
  return out;
}

}  // namespace

tControlsTestDialog::tControlsTestDialog()
    : fLayouts(gTexts({"Turtle", "Dragon", "Fortress", "Pyramid", "Bridge"})),
      fTileSets(gTexts({"Classic", "Jade", "Ivory", "Bamboo", "Lacquer", "Festival", "Night"})) {}

void tControlsTestDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  // The step is a template argument, so one handler body serves four directions: up scrolls by (0,
  // -32), right by (32, 0).
  fScrollUp.mSet(&tControlsTestDialog::mOnScroll<0, -kScrollStep>, this);
  fScrollDown.mSet(&tControlsTestDialog::mOnScroll<0, kScrollStep>, this);
  fScrollLeft.mSet(&tControlsTestDialog::mOnScroll<-kScrollStep, 0>, this);
  fScrollRight.mSet(&tControlsTestDialog::mOnScroll<kScrollStep, 0>, this);
  fExit.mSet(&tControlsTestDialog::mOnExit, this);
  fSpeed.mSet(0.6f);
  // The list is passed by address, so it has to be a member and not a temporary.
  fLayout.mSet(1, 5, kLayoutList, &fLayouts);
  fTileSet.mSet(0, 5, kTileSetList, &fTileSets);
  mPublishScope("tControlsTestDialog");
  mPublish(fVolume, "fVolume");
  mPublish(fSpeed, "fSpeed");
  mPublish(fPlayers, "fPlayers");
  mPublish(fLayout, "fLayout");
  mPublish(fTileSet, "fTileSet");
  mPublish(fScrollUp, "mScrollUp");
  mPublish(fScrollDown, "mScrollDown");
  mPublish(fScrollLeft, "mScrollLeft");
  mPublish(fScrollRight, "mScrollRight");
  mPublish(fExit, "mExit");
}

bool tControlsTestDialog::mHandleEvent(tEvtRecord& event) {
  if (tListChosenEvent::mIs(event)) {
    const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
    // The cast lets one size test reject both ends: -1 becomes 4294967295, which is beyond the
    // list.
    const uint32_t index = uint32_t(chosen.fIndex);
    const uint32_t list = chosen.fListId;
    if (list == kLayoutList && index < fLayouts.size()) fLayout.mSetSelection(index);
    if (list == kTileSetList && index < fTileSets.size()) fTileSet.mSetSelection(index);
    // A bad index for one of these two lists is still consumed; other lists go on to the base
    // class.
    if (list == kLayoutList || list == kTileSetList) return true;
  }
  return tCorvaneDialogHandler::mHandleEvent(event);
}

void tControlsTestDialog::mScroll(int32_t dx, int32_t dy) {
  // A missing part, or one that is not a scroll box, gives null and the scroll is ignored.
  if (auto* box = dynamic_cast<tScrollBox*>(mFindPart(tString("cBox")))) box->mScrollBy(dx, dy);
}

uint32_t tControlsTestDialog::mOnExit(tControlsTestDialog* dialog, intptr_t, intptr_t) {
  dialog->mGetDialog()->mClose();
  dialog->mGetDialog()->mRemoveHandler();
  return 0;
}
