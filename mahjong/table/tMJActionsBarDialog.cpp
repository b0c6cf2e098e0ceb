/*
 * Puts three table models on the screen: the actions bar, a claim notice and the joker choice.
 * Input runs one way, from a widget or key through a static callback into the model. State comes
 * back when the sync methods compare model and widgets and write only the differences. Each dialog
 * binds its actions and strings in mAttach. The bar's buttons and the joker tiles are set up in
 * mAfterLoad, which has to run before a sync has anything to update.
 */
#include "mahjong/table/tMJActionsBarDialog.h"

#include "engine/foundation/tEvtViews.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tTextButton.h"
#include "mahjong/table/tMJClaimNotices.h"
#include "mahjong/table/tMJJokerDialog.h"
#include "mahjong/table/tMJHintBox.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJTableDisplay.h"

namespace {
// The two margins place the row only when there is no hint box; kAboveHint and kBesideWallCount
// place it when there is one.
constexpr int32_t kGap = 4;
constexpr int32_t kRightMargin = 8;
constexpr int32_t kBottomMargin = 6;
constexpr int32_t kAboveHint = 1;
constexpr int32_t kBesideWallCount = 8;
// Right to left along the row.
constexpr int32_t kRightToLeft[] = {tMJActionsBar::kWin,       tMJActionsBar::kXRay, tMJActionsBar::kRightArrow,
                                    tMJActionsBar::kChow,      tMJActionsBar::kKong, tMJActionsBar::kPong,
                                    tMJActionsBar::kLeftArrow, tMJActionsBar::kUrge, tMJActionsBar::kDiscard,
                                    tMJActionsBar::kPass};

// Returns true for every key event, not only for Enter and Escape, so other keys count as handled
// while a notice or the joker dialog is open.
template <typename T>
bool gKeyConfirms(const tEvtRecord& event, T&& confirm) {
  if (event.fType != kEvtKey) return false;
  // Only the low byte is compared, so higher bits in fKey do not prevent a match.
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  if (key == kKeyEnter || key == kKeyEscape) confirm();
  return true;
}
}  // namespace

// The button number is a template argument, so each button gets its own plain function and the
// callback need not carry it. The bar is fetched at press time because it lives only as long as a
// game; without one the press is dropped.
template <int32_t B>
uint32_t tMJActionsDialog::mOnButton(tMJActionsDialog* dialog, intptr_t, intptr_t) {
  if (tMJActionsBar* bar = dialog->fTable.mGetActionsBar()) bar->mPress(B);
  return 0;
}

// The bindings are written out one by one because the template argument must be a compile-time
// constant, which a loop variable is not. fActions is indexed by eButton, and the publishing loop
// relies on that to pair each action with its name.
void tMJActionsDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fActions[tMJActionsBar::kPass].mSet(&mOnButton<tMJActionsBar::kPass>, this);
  fActions[tMJActionsBar::kDiscard].mSet(&mOnButton<tMJActionsBar::kDiscard>, this);
  fActions[tMJActionsBar::kUrge].mSet(&mOnButton<tMJActionsBar::kUrge>, this);
  fActions[tMJActionsBar::kPong].mSet(&mOnButton<tMJActionsBar::kPong>, this);
  fActions[tMJActionsBar::kKong].mSet(&mOnButton<tMJActionsBar::kKong>, this);
  fActions[tMJActionsBar::kLeftArrow].mSet(&mOnButton<tMJActionsBar::kLeftArrow>, this);
  fActions[tMJActionsBar::kChow].mSet(&mOnButton<tMJActionsBar::kChow>, this);
  fActions[tMJActionsBar::kRightArrow].mSet(&mOnButton<tMJActionsBar::kRightArrow>, this);
  fActions[tMJActionsBar::kXRay].mSet(&mOnButton<tMJActionsBar::kXRay>, this);
  fActions[tMJActionsBar::kWin].mSet(&mOnButton<tMJActionsBar::kWin>, this);
  mPublishScope("tMJAction");
  for (int32_t b = 0; b < tMJActionsBar::kButtonCount; ++b)
    mPublish(fActions[static_cast<size_t>(b)], tMJActionsBar::mActionName(b));
}

void tMJActionsDialog::mAfterLoad(tVisObject*) {
  const int32_t rules = fTable.mGetRuleSet();
  for (int32_t b = 0; b < tMJActionsBar::kButtonCount; ++b) {
    // A part that is absent or is not a text button leaves a null entry, which mSync skips.
    auto* button = dynamic_cast<tTextButton*>(mFindPart(tString(tMJActionsBar::mButtonName(b))));
    fButtons[static_cast<size_t>(b)] = button;
    if (button == nullptr) continue;
    // Wide enough for every label it can show, so that the row never jumps.
    const char* const* labels = nullptr;
    const int32_t count = tMJActionsBar::mPossibleLabels(b, rules, labels);
    // Starting from a tiny width lets the labels decide the final one: if they need 40, 55 and 48,
    // the button ends at 55.
    button->mSetWidth(6);
    for (int32_t i = 0; i < count; ++i) button->mSetTextAndFit(mText(labels[i]), true);
  }
  // The fitting loop leaves the last candidate label on each button. Forgetting the shown labels
  // makes mSync write the current ones.
  fShownLabels.fill(nullptr);
  mSync();
}

// Goes straight to tObjBase and so bypasses tCorvaneDialogHandler, which the other two dialogs
// here ask first.
bool tMJActionsDialog::mHandleEvent(tEvtRecord& event) { return tObjBase::mHandleEvent(event); }

// Null when the table's view is not a tMJTableDisplay, so callers must check the result.
const tMJTableDisplay* tMJActionsDialog::mDisplay() const {
  return dynamic_cast<const tMJTableDisplay*>(&fTable.fView);
}

tString tMJActionsDialog::mText(const char* tag) const {
  const tMJTableDisplay* display = mDisplay();
  return display != nullptr ? display->mText(tag) : fTable.fStage.mGetText(tag);
}

void tMJActionsDialog::mSync() {
  const tMJActionsBar* bar = fTable.mGetActionsBar();
  if (bar == nullptr || mGetDialog() == nullptr) return;
  // The row stands on the hint box, right to left from the tiles-left text beside it; without a
  // drawn table, along the bottom right of the screen (the dialog object covers it).
  const tRect& screen = mGetDialog()->mGetBounds();
  int32_t right = screen.fRight - kRightMargin;
  int32_t bottom = screen.fBottom - kBottomMargin;
  const tMJTableDisplay* display = mDisplay();
  if (display != nullptr && display->mHintBox() != nullptr) {
    const tRect& hint = display->mHintBox()->mGetBounds();
    const tRect& wall = display->mWallCountText().mGetBounds();
    bottom = hint.fTop - kAboveHint;
    // An empty wall count rectangle gives nothing to stand beside, so the row then starts from the
    // hint box's right edge.
    right = (wall.fRight > wall.fLeft ? wall.fLeft : hint.fRight) - kBesideWallCount;
  }
  for (const int32_t b : kRightToLeft) {
    tTextButton* button = fButtons[static_cast<size_t>(b)];
    if (button == nullptr) continue;
    const tMJActionsBar::tButton& state = bar->mButton(b);
    // Compares tag pointers, not their characters. Equal text at another address only costs a
    // refit, but a tag rewritten in place would go unnoticed.
    if (fShownLabels[static_cast<size_t>(b)] != state.fLabel) {
      fShownLabels[static_cast<size_t>(b)] = state.fLabel;
      button->mSetTextAndFit(mText(state.fLabel), true);
      button->mInvalidateRect(button->mGetBounds());
    }
    // Equality here means disagreement, since one flag says disabled and the other enabled.
    if (button->mIsDisabled() == state.fEnabled) button->mSetDisabled(!state.fEnabled);
    if (button->mIsShown() != state.fVisible) {
      if (state.fVisible)
        button->mShow();
      else
        button->mHide();
    }
    // A hidden button takes no room; those to its left close up.
    if (!state.fVisible) continue;
    // The bounds are read after the label is set, because fitting the text can change the width.
    const tRect& bounds = button->mGetBounds();
    const int32_t width = bounds.fRight - bounds.fLeft, height = bounds.fBottom - bounds.fTop;
    if (bounds.fLeft != right - width || bounds.fTop != bottom - height)
      button->mMoveTo(right - width, bottom - height);
    // With right at 492 and a width of 60, the button stands at 432 and the next one ends at 428.
    right -= width + kGap;
  }
}

// --- The claim notice.

void tMJClaimNoticeDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tMJClaimNoticeDialog::mOnOk, this);
  mPublishScope(tMJClaimNotice::mScopeName(fNotice.mKind()));
  mPublish(fOk, "mOK");
  mPublish(fString, "mString");
  fString.mSet(fNotice.mMessage());
}

// Group and scope both follow from the notice's kind, so one class serves every kind of notice.
const tString& tMJClaimNoticeDialog::mGetGroupName() { return mNameGroup(tMJClaimNotice::mGroupName(fNotice.mKind())); }

bool tMJClaimNoticeDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  return gKeyConfirms(event, [this] { fNotice.mOk(); });
}

uint32_t tMJClaimNoticeDialog::mOnOk(tMJClaimNoticeDialog* dialog, intptr_t, intptr_t) {
  dialog->fNotice.mOk();
  return 0;
}

// --- The joker dialog.

bool tMJJokerTile::mHandleEvent(tEvtRecord& event) {
  // A press on a candidate is consumed even when the model no longer takes it.
  if (event.fType == kEvtLeftDown && fCandidate &&
      mGetBounds().mContains(tMouseEvent::mFrom(event).fX, tMouseEvent::mFrom(event).fY)) {
    tMJJokerDialog* open = fTable.mGetJokerDialog();
    // The call goes through the table's open dialog; fJoker is only compared, so a tile that
    // outlives its model does not reach through a stale pointer.
    if (open == fJoker && !open->mIsClosed()) open->mClickCandidate(fKind);
    return true;
  }
  return tMJGenericTile::mHandleEvent(event);
}

tMJJokerChoiceDialog::~tMJJokerChoiceDialog() { mRemoveTiles(); }

// The sprites leave the dialog before they are destroyed.
void tMJJokerChoiceDialog::mRemoveTiles() {
  tDialogObj* dialog = mGetDialog();
  for (std::unique_ptr<tMJJokerTile>& tile : fTiles)
    if (dialog != nullptr) tile->mRemoveFrom(*dialog);
  fTiles.clear();
}

void tMJJokerChoiceDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  const tRect screen = gGetStageScreenRect();
  // The model places tiles in layout coordinates. On a 1024 by 768 screen the offsets are 192 and
  // 144.
  fDx = (screen.mWidth() - kLayoutWidth) / 2;
  fDy = (screen.mHeight() - kLayoutHeight) / 2;
  // Clearing first keeps a second load from doubling the tiles.
  mRemoveTiles();
  tDialogObj* dialog = mGetDialog();
  if (dialog == nullptr) return;
  for (const tMJDialogTile& tile : fJoker.mTiles()) {
    // Sprites are created in the model's order, because mSyncTiles pairs the two lists by index.
    fTiles.push_back(std::make_unique<tMJJokerTile>(fTable, &fJoker, tile.fKind, tile.fCandidate));
    tMJJokerTile& sprite = *fTiles.back();
    sprite.mLoadImages(tile.fKind, dialog, fTable.fStage, fTable.fServices.fStageWidth);
    sprite.fHomeX = tile.fHomeX + fDx;
    sprite.fHomeY = tile.fHomeY + fDy;
    sprite.mAddTo(*dialog);
  }
  mSyncTiles();
}

void tMJJokerChoiceDialog::mSyncTiles() {
  const std::vector<tMJDialogTile>& tiles = fJoker.mTiles();
  if (tiles.size() != fTiles.size()) return;  // the model closed: the dialog goes next
  for (size_t i = 0; i < tiles.size(); ++i) {
    tMJJokerTile& sprite = *fTiles[i];
    if (sprite.mGetX() != tiles[i].fX + fDx || sprite.mGetY() != tiles[i].fY + fDy)
      sprite.mMoveTo(tiles[i].fX + fDx, tiles[i].fY + fDy);
    // mShowTile and mHideTile follow the model's highlight flag here, and run only when it differs
    // from what is shown.
    if (sprite.fHiliteShown != tiles[i].fHilite) {
      if (tiles[i].fHilite)
        sprite.mShowTile();
      else
        sprite.mHideTile();
    }
  }
}

void tMJJokerChoiceDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tMJJokerChoiceDialog::mOnOk, this);
  mPublishScope("tMJJoker");
  mPublish(fOk, "mOK");
  mPublish(fString, "mString");
  fString.mSet(fJoker.mMessage());
}

bool tMJJokerChoiceDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  return gKeyConfirms(event, [this] { fJoker.mOnOk(); });
}

// The OK button and the confirming keys end in the same model call; the dialog does not close
// itself here.
uint32_t tMJJokerChoiceDialog::mOnOk(tMJJokerChoiceDialog* dialog, intptr_t, intptr_t) {
  dialog->fJoker.mOnOk();
  return 0;
}
