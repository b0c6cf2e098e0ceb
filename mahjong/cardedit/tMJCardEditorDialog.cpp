/*
 * Mirrors the card model fCard on the dialog's controls and turns button actions, menu commands,
 * list choices and tile presses into operations on it. An operation changes fCard and then
 * refreshes: mRefreshHand writes the current hand to the controls and ends in mRefreshButtons,
 * which in the editor reads name, score and concealed box back into the hand before it sets the
 * button states. Idle repeats that read-back, so typed text reaches the model without an event of
 * its own. Hand refreshes and read-backs do nothing until mAfterLoad sets fSetUp. The viewer
 * reuses this path but skips the read-back and ignores list choices other than the hand.
 */
#include "mahjong/cardedit/tMJCardEditorDialog.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tReplaceFile.h"
#include "engine/foundation/tWholeFile.h"
#include "engine/text/tStringTags.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tToolkitEvents.h"
#include "mahjong/cardedit/tMJCardEditorSave.h"
#include "mahjong/cardedit/tMJCardPage.h"
#include "platform/tKeys.h"

// The dialog that last finished mAttach, or null. The tile row's callbacks look it up at the time
// of the press instead of holding a dialog pointer.
tMJCardEditorDialog* gCardEditor = nullptr;

namespace {

constexpr uint32_t kCardFileType = 0x63617264;  // 'card'
constexpr uint32_t kPageFileType = 0x54455854;  // 'TEXT'
// Scores run in steps of 5, so position 0 is 5 and position 19 is 100.
constexpr int32_t kScorePositions = 20;
constexpr uint32_t kListRows = 8;

tString gTag(const std::string& tag) { return gTextForStringId(gGetStringId(tag.c_str())); }
std::u16string gTagWide(const std::string& tag) { return std::u16string(gTag(tag).mGetWideString()); }
tString gWide(const std::u16string& text) { return tString(text.c_str()); }
std::u16string gUnits(const tString& text) { return std::u16string(text.mGetWideString()); }

// The kinds a shown tile is named by on the hand's line.
tString gKindText(int32_t kind) {
  // Kinds 0 to 26 are three suits of nine: kind 13 gives 13 % 9 = 4, the digit '5', and 13 / 9 =
  // 1, the suit 'B', so "5B". Kinds 27 to 33 index kHonours, so 31 is "0". Kind 42 and whatever
  // else falls outside the ranges becomes "-".
  static const char* const kHonours[] = {"E", "S", "W", "N", "0", "G", "R"};
  static const char kSuits[] = {'C', 'B', 'D'};
  std::string text;
  if (kind >= 0 && kind < 27) {
    text = std::string(1, char('1' + kind % 9)) + kSuits[kind / 9];
  } else if (kind >= 27 && kind <= 33) {
    text = kHonours[kind - 27];
  } else if (kind >= 34 && kind <= 41) {
    text = "F";
  } else if (kind == 43) {
    text = "J";
  } else {
    text = "-";
  }
  return tString(text.c_str());
}

}  // namespace

tMJCardEditorDialog::tMJCardEditorDialog(tMJCardEditorHost host) : fHost(std::move(host)) {
  // Idle is needed for more than drawing: mIdle reads the controls back, updates the button states
  // and picks up the answer to the exit question.
  mSetWantsIdle(true);
  // The model's choice of another hand is posted as the event a click on the hand list would send,
  // so both arrive in mHandleEvent and share its refresh. The lambda captures nothing and so holds
  // no pointer to this dialog.
  fCard.fPostChoice = [](int32_t k) { gPostEvent(tListChosenEvent{k, kHandListId}.mRecord()); };
}

tMJCardEditorDialog::~tMJCardEditorDialog() {
  // The closing checks report and never throw: a damaged card read in is already mended.
  std::vector<int32_t> kinds;
  // Shown kinds are gathered for the current hand alone; without a current hand the checks get an
  // empty list.
  if (tMJCardEditorHand* hand = fCard.mCurrentHand())
    for (int32_t i = 0; i < hand->mGroupCount(); ++i) kinds.push_back(hand->mShownKind(i));
  for (const char* problem : fCard.mClosingChecks(kinds))
    if (gDebugQuiet == 0) gDebugReport("card editor: %s\n", problem);
  // Cleared only while it still points here, so destroying an old dialog cannot unregister a newer
  // one.
  if (gCardEditor == this) gCardEditor = nullptr;
}

void tMJCardEditorDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fCard.fNewHandExtra = gTagWide("tCENewHandExtra");
  fScores.clear();
  for (int32_t k = 0; k < kScorePositions; ++k) {
    // Padded on the left to three characters, so the numbers line up: "  5", " 10", "100".
    std::string score = std::to_string(5 * (k + 1));
    while (score.size() < 3) score.insert(score.begin(), ' ');
    fScores.push_back(tString(score.c_str()));
  }
  // The lists are given the addresses of member vectors. mShowLists refills the same vectors and
  // passes them again through mSetList; the score texts stay as built here.
  fHandList.mSet(0, kListRows, kHandListId, &fHandNames);
  fScoreList.mSet(4, kListRows, kScoreListId, &fScores);
  fSizeList.mSet(0, kListRows, kSizeListId, &fSizes);
  fTypeList.mSet(0, kListRows, kTypeListId, &fTypes);
  fSuitList.mSet(0, kListRows, kSuitListId, &fSuits);
  fOkAction.mSet(&mOn<&tMJCardEditorDialog::mOk>, this);
  fCopyAction.mSet(&mOn<&tMJCardEditorDialog::mCopy>, this);
  fPasteAction.mSet(&mOn<&tMJCardEditorDialog::mPaste>, this);
  fClearAction.mSet(&mOn<&tMJCardEditorDialog::mClear>, this);
  fUndoAction.mSet(&mOn<&tMJCardEditorDialog::mUndoHand>, this);
  fPrevAction.mSet(&mOn<&tMJCardEditorDialog::mPrev>, this);
  fNextAction.mSet(&mOn<&tMJCardEditorDialog::mNext>, this);
  fAddAction.mSet(&mOn<&tMJCardEditorDialog::mAdd>, this);
  fNewAction.mSet(&mOn<&tMJCardEditorDialog::mNewCard>, this);
  fOpenAction.mSet(&mOn<&tMJCardEditorDialog::mOpenCard>, this);
  fSaveAction.mSet(&mOn<&tMJCardEditorDialog::mSave>, this);
  fSaveAsAction.mSet(&mOn<&tMJCardEditorDialog::mSaveCardAs>, this);
  fSaveHtmlAction.mSet(&mOn<&tMJCardEditorDialog::mExportHtmlAs>, this);
  fSortAction.mSet(&mOn<&tMJCardEditorDialog::mSort>, this);
  // mOnGroup takes the group index as a template argument, so a run-time loop cannot bind it. The
  // index sequence expands to one mSet per tile place, giving action 0 group 0, action 1 group 1
  // and so on.
  [this]<size_t... kIs>(std::index_sequence<kIs...>) {
    ((fGroupActions[kIs].mSet(&mOnGroup<int32_t(kIs)>, this)), ...);
  }
  (std::make_index_sequence<kHandTiles>());
  mPublishScope("tMJCardEditor");
  mPublish(fOkAction, "mOk");
  mPublish(fCopyAction, "mCopyHand");
  mPublish(fPasteAction, "mPasteHand");
  mPublish(fClearAction, "mClearHand");
  mPublish(fUndoAction, "mUndoHand");
  mPublish(fPrevAction, "mPrevHand");
  mPublish(fNextAction, "mNextHand");
  mPublish(fAddAction, "mAddHand");
  mPublish(fNewAction, "mNewCard");
  mPublish(fOpenAction, "mOpenCard");
  mPublish(fSaveAction, "mSaveCard");
  mPublish(fSaveAsAction, "mSaveCardAs");
  mPublish(fSaveHtmlAction, "mSaveHtml");
  mPublish(fSortAction, "mSortHands");
  // Static storage keeps the characters behind each c_str() valid after mAttach returns, and the
  // names are built once for all dialogs. Action 0 is published as "mTileGroup1".
  static const std::array<std::string, kHandTiles> kGroupNames = [] {
    std::array<std::string, kHandTiles> names;
    for (int32_t i = 0; i < kHandTiles; ++i) names[size_t(i)] = "mTileGroup" + std::to_string(i + 1);
    return names;
  }();
  for (int32_t i = 0; i < kHandTiles; ++i) mPublish(fGroupActions[size_t(i)], kGroupNames[size_t(i)].c_str());
  mPublish(fHandName, "fHandName");
  mPublish(fHandList, "mHandName");
  mPublish(fScoreList, "mScoreSpinner");
  mPublish(fSizeList, "mMeldSize");
  mPublish(fTypeList, "mTileType");
  mPublish(fSuitList, "mSuitType");
  // Registered last, once the actions and lists are bound and published.
  gCardEditor = this;
}

void tMJCardEditorDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  // The hand's tiles centred over the picture that holds them: 39 x 54 tiles on a large stage,
  // 26 x 36 on a stage of 640.
  tObjBase* holder = mFindPart(tString("bBigBgnd"));
  if (fHost.fDrawTile && holder != nullptr && group != nullptr) {
    // A stage exactly 640 wide takes the small tiles.
    const bool large = gGetStageScreenRect().mWidth() > 640;
    const int32_t pitch = large ? 39 : 26;
    fTileRow = new tMJCardTileRow(fHost.fDrawTile, pitch, large ? 54 : 36);
    group->mAddChild(fTileRow);
    const tRect& area = holder->mGetBounds();
    // Half the width left over by kHandTiles tiles goes on the left, which centres the row in the
    // holder; the top sits 3 below the holder's edge.
    fTileRow->mPlaceAt(area.fLeft + (area.mWidth() - kHandTiles * pitch) / 2, area.fTop + 3);
    // Through the open editor: the row may outlive this handler until the end of the frame.
    fTileRow->fOnPress = [](int32_t place) {
      if (gCardEditor != nullptr) gCardEditor->mPressTile(place);
    };
    fTileRow->fOnContext = [](int32_t place, int32_t x, int32_t y) {
      if (gCardEditor != nullptr && gCardEditor->mTileRow() != nullptr)
        gCardEditor->mGroupText(x, y, gCardEditor->mTileRow()->mPlaces()[size_t(place)].fGroup);
    };
    // The text line is the fallback for a dialog without a drawn row. mShowTiles fills one or the
    // other, depending on whether fTileRow is set.
    mSetShown("fCEHandTiles", false);
  }
  // Order matters here: the changed flag is cleared after the fresh card is made, so an untouched
  // card does not raise the exit question, and fSetUp is set before mRefreshHand, which would
  // otherwise return at once.
  fCard.mNewCard();
  fCard.fCardChanged = false;
  mSetTitle(false);
  mSetShown("bCEMessage2", false);
  fSetUp = true;
  mRefreshHand(true);
}

// --- Showing the model

void tMJCardEditorDialog::mSetPartText(const char* part, const tString& text) {
  // Buttons carry their text as a label and other objects as plain text, so callers need not know
  // which a part is. A part the layout lacks is skipped.
  tObjBase* object = mFindPart(tString(part));
  if (object == nullptr) return;
  if (auto* button = dynamic_cast<tTextButton*>(object)) {
    button->mSetLabel(text);
  } else {
    object->mSetText(text);
  }
}

void tMJCardEditorDialog::mSetEnabled(const char* part, bool enabled) {
  if (tObjBase* object = mFindPart(tString(part))) object->mSetDisabled(!enabled);
}

void tMJCardEditorDialog::mSetShown(const char* part, bool shown) {
  tObjBase* object = mFindPart(tString(part));
  if (object == nullptr) return;
  if (shown) {
    object->mShow();
  } else {
    object->mHide();
  }
}

void tMJCardEditorDialog::mSetTitle(bool separatorAlways) {
  // With an empty card name and separatorAlways false the title stands alone; otherwise the
  // separator and the name follow, even if that name is empty.
  tString title = gTag(mIsViewer() ? "tCEViewTitle" : "tCEMainTitle");
  if (separatorAlways || !fCardName.empty()) title = title + gTag("tCEMainTitleSeperator") + gWide(fCardName);
  mSetPartText("bCEMainTitle", title);
}

// Turns the values the model offers into list texts and marks the current group's own values. The
// model must have rebuilt its offers first; mRefreshHand calls mFillLists beforehand for a new
// group, and other operations leave the offers as the model set them.
void tMJCardEditorDialog::mShowLists() {
  const auto fill = [](std::vector<tString>& texts, const std::vector<int32_t>& values, const char* family) {
    texts.clear();
    // The text tag is the family followed by the value, so an offered size 3 is looked up as
    // "tCEMeldSize3".
    for (int32_t v : values) texts.push_back(gTag(family + std::to_string(v)));
  };
  fill(fSizes, fCard.mOfferedSizes(), "tCEMeldSize");
  fill(fTypes, fCard.mOfferedTypes(), "tCETT");
  fill(fSuits, fCard.mOfferedSuits(), "tCEST");
  fSizeList.mSetList(&fSizes);
  fTypeList.mSetList(&fTypes);
  fSuitList.mSetList(&fSuits);
  if (const tMJCardEditorGroup* group = fCard.mCurrentGroupRecord()) {
    const auto at = [](const std::vector<int32_t>& offered, int32_t v) {
      // mPositionOf answers -1 for a value that is not offered. Without the clamp the unsigned
      // conversion would turn that into 4294967295, so the first row is selected instead.
      return uint32_t(std::max(0, tMJCardEditorCard::mPositionOf(offered, v)));
    };
    fSizeList.mSetSelection(at(fCard.mOfferedSizes(), group->fSize));
    fTypeList.mSetSelection(at(fCard.mOfferedTypes(), group->fType));
    fSuitList.mSetSelection(at(fCard.mOfferedSuits(), group->fSuit));
  }
  fHandNames.clear();
  for (const auto& hand : fCard.mHands()) fHandNames.push_back(gWide(hand->fName));
  fHandList.mSetList(&fHandNames);
  // With no current hand, fCurrent is -1, and the clamp selects row 0.
  fHandList.mSetSelection(uint32_t(std::max(0, fCard.mCurrent())));
}

void tMJCardEditorDialog::mShowGroupButtons() {
  const tMJCardEditorHand* hand = fCard.mCurrentHand();
  if (hand == nullptr) return;
  // One button beyond the existing groups stays enabled while the hand has room, because pressing
  // it starts the next group. With three groups and tiles still free, n is 4: three buttons show
  // their group's size, the fourth shows "0" and the rest are disabled and blank.
  int32_t n = hand->mGroupCount() + (hand->mTotalTiles() < kHandTiles ? 1 : 0);
  // Only kHandTiles buttons exist, so the extra one must not push n past them.
  n = std::min(n, kHandTiles);
  // Remembered, like fShownTotal below, so that mRefreshButtons can tell during idle whether this
  // row is out of date.
  fActiveGroupButtons = n;
  for (int32_t i = 0; i < kHandTiles; ++i) {
    const std::string button = "bCEGroup" + std::to_string(i + 1);
    const std::string label = "bCEGroupNum" + std::to_string(i + 1);
    mSetEnabled(button.c_str(), i < n);
    const std::string size = i < hand->mGroupCount() ? std::to_string(hand->fGroups[size_t(i)].fSize)
                             : i < n                 ? "0"
                                                     : "";
    mSetPartText(label.c_str(), tString(size.empty() ? " " : size.c_str()));
  }
  const int32_t total = hand->mTotalTiles();
  if (total != fShownTotal) {
    fShownTotal = total;
    mSetPartText("bTotalNumTiles2", tString(std::to_string(total).c_str()));
  }
  if (tObjBase* marker = mFindPart(tString("bGroupIndicator"))) {
    tObjBase* first = mFindPart(tString("bCEGroup1"));
    // The group buttons are taken to be 20 apart: for current group 2 the marker goes to the first
    // button's left edge plus 40. Its height is kept. A layout with another spacing needs this
    // number changed too.
    if (first != nullptr && fCard.mCurrentGroup() >= 0)
      marker->mMoveTo(int16_t(first->mGetBounds().fLeft + 20 * fCard.mCurrentGroup()), marker->mGetBounds().fTop);
  }
}

void tMJCardEditorDialog::mShowTiles() {
  const tMJCardEditorHand* hand = fCard.mCurrentHand();
  if (hand == nullptr) return;
  if (fTileRow != nullptr) {
    // The row gets a complete new set of places, so a place copied or indexed before this call may
    // describe the earlier layout.
    fTileRow->mSetPlaces(gLayOutHandTiles(*hand, fCard.mCurrentGroup()));
    return;
  }
  // Each group's tiles, the current group in brackets, the flowers one after another.
  tString line;
  for (int32_t i = 0; i < hand->mGroupCount(); ++i) {
    if (i > 0) line += "  ";
    if (i == fCard.mCurrentGroup()) line += "[";
    const int32_t kind = hand->mShownKind(i);
    for (int32_t n = 0; n < hand->fGroups[size_t(i)].fSize; ++n) {
      if (n > 0) line += " ";
      // Flowers count up from 34 within their group, while another group repeats one kind. A
      // flower group of three gives 34, 35 and 36, which gKindText prints as "F F F".
      line += gKindText(kind == 34 ? kind + n : kind);
    }
    if (i == fCard.mCurrentGroup()) line += "]";
  }
  mSetPartText("fCEHandTiles", line);
}

// Writes the current hand to every control that shows it. Pass true for newGroup when the lists
// must be filled for a newly made group; with false the model's present offers are shown.
void tMJCardEditorDialog::mRefreshHand(bool newGroup) {
  tMJCardEditorHand* hand = fCard.mCurrentHand();
  if (hand == nullptr || !fSetUp) return;
  // The concealed box, score and name must be set before mRefreshButtons below, which in the
  // editor reads these same controls back. In the other order the values still showing for the
  // previous hand would be stored in the new current hand.
  mSetButtonValue(tString("bJapCheckbox"), tString("gConcealedHand"), hand->fConcealedHand);
  fScoreList.mSetSelection(uint32_t(tMJCardEditorCard::mScorePosition(hand->fScore)));
  fHandName.mSet(gWide(hand->fName));
  if (newGroup) fCard.mFillLists(true);
  mShowLists();
  mShowTiles();
  mShowGroupButtons();
  mSetPartText("bHandNumberText2", tString(std::to_string(fCard.mHandCount()).c_str()));
  // Hands count from 0 in the model and from 1 on screen.
  mSetPartText("bHandNumberText1", tString(std::to_string(fCard.mCurrent() + 1).c_str()));
  mRefreshButtons(true);
}

void tMJCardEditorDialog::mReadBack() {
  tMJCardEditorHand* hand = fCard.mCurrentHand();
  if (hand == nullptr || !fSetUp) return;
  // A negative answer means the box gave no value; the hand then keeps its present flag.
  const int32_t concealed = mGetButtonValue(tString("bJapCheckbox"), tString("gConcealedHand"));
  // A copy, not a reference, because the read-back below overwrites hand->fName and the comparison
  // needs the old text.
  const std::u16string before = hand->fName;
  fCard.mReadBack(concealed < 0 ? hand->fConcealedHand != 0 : concealed != 0, gUnits(fHandName.mGet()),
                  int32_t(fScoreList.mGet().fSelection));
  // Only the changed entry is rewritten, so typing a name updates the hand list without rebuilding
  // the others. The size check covers a name list that does not yet hold the current hand.
  if (hand->fName != before && fCard.mCurrent() >= 0 && size_t(fCard.mCurrent()) < fHandNames.size()) {
    fHandNames[size_t(fCard.mCurrent())] = gWide(hand->fName);
    fHandList.mSetList(&fHandNames);
  }
}

// Runs from idle with force false, and after operations with force true. Without force it stops
// early when none of the nine answers changed, so idle does not set the controls again each time.
void tMJCardEditorDialog::mRefreshButtons(bool force) {
  if (!fSetUp) return;
  // Done first, so that the answers below are worked out from what the controls now hold. The
  // viewer does not read back, which keeps its hands as loaded.
  if (!mIsViewer()) mReadBack();
  const tMJCardEditorHand* hand = fCard.mCurrentHand();
  if (hand != nullptr) {
    // The same count as in mShowGroupButtons; change both together, or the row is either redrawn
    // at each idle or left out of date.
    const int32_t n = std::min(hand->mGroupCount() + (hand->mTotalTiles() < kHandTiles ? 1 : 0), kHandTiles);
    if (n != fActiveGroupButtons || hand->mTotalTiles() != fShownTotal) mShowGroupButtons();
  }
  // mButtonStatesChanged stands on the left on purpose: it recomputes the cached answers and must
  // run even when force is true. With the operands swapped, a forced refresh would show old
  // states.
  if (!fCard.mButtonStatesChanged() && !force) return;
  mSetEnabled("bCECopyHand", fCard.mButtonState(kCanCopyHand));
  // The save-as answer also governs adding a hand, the hand list and the HTML page, so all of
  // these are closed together while it is false.
  const bool saveAs = fCard.mButtonState(kCanSaveAs);
  mSetEnabled("bCEAddHand", saveAs);
  mSetEnabled("bCEHandNameDB", saveAs);
  mSetEnabled("bCESaveCardAs", saveAs);
  mSetEnabled("bCESaveHtml", saveAs);
  mSetEnabled("bCESaveCard", fCard.mButtonState(kCanSave));
  mSetEnabled("bCESortHands", fCard.mButtonState(kCanCopyHand));
  if (saveAs || hand == nullptr) {
    // While save-as is refused, a message is chosen by the current hand: a full tile count takes
    // tCEMessage4; an incomplete one takes tCEMessage6 if it is the only hand, and tCEMessage1 if
    // there are others.
    mSetShown("bCEMessage1", false);
  } else {
    const char* tag = hand->mTotalTiles() == kHandTiles ? "tCEMessage4"
                      : fCard.mHandCount() < 2          ? "tCEMessage6"
                                                        : "tCEMessage1";
    mSetPartText("bCEMessage1", gTag(tag));
    mSetShown("bCEMessage1", true);
  }
  const bool prev = fCard.mButtonState(kCanPrevHand), next = fCard.mButtonState(kCanNextHand);
  mSetEnabled("bCEPrevHand", prev);
  mSetEnabled("bCENextHand", next);
  // Shown when there are at least two hands and yet neither neighbour can be reached.
  mSetShown("bCEMessage2", !next && !prev && fCard.mHandCount() >= 2);
  mSetEnabled("bCEPasteHand", fCard.mButtonState(kCanPasteHand));
  mSetEnabled("bCEClearHand", fCard.mButtonState(kCanClearHand));
  mSetEnabled("bCEUndoHand", fCard.mButtonState(kCanUndo));
  mSetPartText("bCEUndoHand", gTag(fCard.fUndoIsRedo ? "tCERedoHand" : "tCEUndoHand"));
  // The host hears of it after the states are cached, so a menu it updates through mAllowsCommand
  // sees the new answers.
  if (fHost.fStatesChanged) fHost.fStatesChanged();
}

// --- The hand's tiles

void tMJCardEditorDialog::mPressTile(int32_t place) {
  if (fTileRow == nullptr || place < 0 || place >= kHandTiles) return;
  const auto sound = [this](int32_t id) {
    if (fHost.fPlaySound) fHost.fPlaySound(id);
  };
  // Copied, because mSelectGroup below refreshes the hand and replaces the row's places.
  const tMJCardTilePlace tile = fTileRow->mPlaces()[size_t(place)];
  if (tile.fKind != kBlankPlaceKind && tile.fGroup >= 0) {
    mSelectGroup(tile.fGroup);
    sound(0);
    return;
  }
  const tMJCardEditorHand* hand = fCard.mCurrentHand();
  // A blank place holds, as a negative group, how many tiles a new group needs to reach it. A
  // place with fGroup -3 gives k = 3, accepted if three more tiles fit in the hand. From 6 tiles
  // up, or past the hand's limit, the press gets sound 1 and changes nothing.
  const int32_t k = -tile.fGroup;
  if (hand == nullptr || tile.fGroup >= 0 || k >= 6 || hand->mTotalTiles() + k > kHandTiles) {
    sound(1);
    return;
  }
  // The index one past the last group asks the model for a new group.
  mSelectGroup(hand->mGroupCount());
  sound(0);
  // The new group reaches the place clicked: the size choice of k tiles follows as a list event.
  const int32_t position = tMJCardEditorCard::mPositionOf(fCard.mOfferedSizes(), k);
  // The position is looked up after the new group was selected, because the offered sizes belong
  // to the current group. A single tile needs no size event, and neither does a size that is not
  // offered.
  if (k >= 2 && position >= 0) gPostEvent(tListChosenEvent{position, kSizeListId}.mRecord());
}

void tMJCardEditorDialog::mGroupText(int32_t x, int32_t y, int32_t group) {
  const tMJCardEditorHand* hand = fCard.mCurrentHand();
  if (hand == nullptr || fCard.mCurrentGroup() < 0 || group < 0 || group >= hand->mGroupCount()) return;
  const tMJCardEditorGroup& g = hand->fGroups[size_t(group)];
  if (fHost.fGroupPopup)
    fHost.fGroupPopup(x, y, gTag("tCETT" + std::to_string(g.fType)), gTag("tCEST" + std::to_string(g.fSuit)));
}

// --- Operations

void tMJCardEditorDialog::mSelectGroup(int32_t i) {
  const bool made = fCard.mSelectGroup(i);
  // The model reports whether a group was made; only then are the lists filled afresh for it.
  mRefreshHand(made);
}

void tMJCardEditorDialog::mCopy() {
  fCard.mCopyHand();
  // Copying leaves the hand as it is, so the button states suffice; paste, for one, may now be
  // possible.
  mRefreshButtons(true);
}
void tMJCardEditorDialog::mPaste() {
  fCard.mPasteHand();
  mRefreshHand(false);
}
void tMJCardEditorDialog::mClear() {
  fCard.mClearHand();
  mRefreshHand(true);
}
void tMJCardEditorDialog::mUndoHand() {
  fCard.mUndo();
  mRefreshHand(false);
}
// No refresh follows here or in mNext: the move is posted through fPostChoice, and mHandleEvent
// refreshes once the model has switched hands.
void tMJCardEditorDialog::mPrev() { fCard.mPrevHand(); }
void tMJCardEditorDialog::mNext() { fCard.mNextHand(); }
void tMJCardEditorDialog::mAdd() {
  fCard.mAddNewHand();
  mRefreshHand(true);
}
void tMJCardEditorDialog::mSort() {
  fCard.mSortHands();
  mRefreshHand(false);
}

void tMJCardEditorDialog::mNewCard() {
  fActiveGroupButtons = 0;
  fCard.mNewCard();
  mRefreshHand(true);
}

bool tMJCardEditorDialog::mDoCommand(int32_t command) {
  switch (command) {
    case kCmdNew: mNewCard(); return true;
    case kCmdOpen: mOpenCard(); return true;
    case kCmdSave: mSave(); return true;
    case kCmdSaveAs: mSaveCardAs(); return true;
    case kCmdSaveHtml: mExportHtmlAs(); return true;
    case kCmdLeave: mConfirmExit(0); return true;
    case kCmdUndo: mUndoHand(); return true;
    case kCmdPrevHand: mPrev(); return true;
    case kCmdNextHand: mNext(); return true;
    case kCmdCut:
      // With posting on, the hand that becomes current arrives later as a list event; the refresh
      // here shows the model as it stands right after the cut.
      fCard.mCutHand(true);
      mRefreshHand(false);
      return true;
    case kCmdCopy: mCopy(); return true;
    case kCmdPaste: mPaste(); return true;
    case kCmdClear: mClear(); return true;
    case kCmdSort: mSort(); return true;
    case kCmdManual:
      if (fHost.fShowManual) fHost.fShowManual();
      return true;
    // False tells the caller that the command is not one of the editor's.
    default: return false;
  }
}

// Answers from the states cached at the last mRefreshButtons, not from a fresh computation.
// Commands without a usability answer, such as new, open and leave, are allowed.
bool tMJCardEditorDialog::mAllowsCommand(int32_t command) const {
  switch (command) {
    case kCmdSave: return fCard.mButtonState(kCanSave);
    case kCmdSaveAs:
    case kCmdSaveHtml: return fCard.mButtonState(kCanSaveAs);
    case kCmdUndo: return fCard.mButtonState(kCanUndo);
    case kCmdPrevHand: return fCard.mButtonState(kCanPrevHand);
    case kCmdNextHand: return fCard.mButtonState(kCanNextHand);
    case kCmdCut: return fCard.mButtonState(kCanCutHand);
    case kCmdCopy:
    case kCmdSort: return fCard.mButtonState(kCanCopyHand);
    case kCmdPaste: return fCard.mButtonState(kCanPasteHand);
    case kCmdClear: return fCard.mButtonState(kCanClearHand);
    default: return true;
  }
}

// Replaces the shown card by one parsed from text. A non-null close list supplies the closeness of
// the hands, which are then sorted by it. A text without a header leaves fCardName unchanged.
void tMJCardEditorDialog::mLoadCardText(const uint8_t* text, size_t size, const std::vector<tMJCloseHand>* close) {
  fActiveGroupButtons = 0;
  tMJCardRead read = gReadEditorCard(text, size, close);
  for (const std::string& note : read.fNotes)
    if (gDebugQuiet == 0) gDebugReport("card editor: %s\n", note.c_str());
  fVersion = read.fVersion;
  fBytesPerString = read.fBytesPerString;
  fEncryption = read.fEncryption;
  if (read.fHadHeader) fCardName = read.fCardName;
  // A card without hands shows one fresh hand, so that there is always a hand to edit.
  if (read.fHands.empty()) read.fHands.push_back(std::make_unique<tMJCardEditorHand>());
  fCard.mReplaceHands(std::move(read.fHands));
  // Sorting follows the replacement because it works on the hands now in the model and makes the
  // closest one current; the refresh then shows that hand.
  if (close != nullptr) fCard.mSortByCloseness();
  mRefreshHand(false);
}

namespace {

tDir gStartFolder(const tMJCardEditorHost& host) { return host.fCardsFolder ? host.fCardsFolder() : tDir(); }

}  // namespace

void tMJCardEditorDialog::mOpenCard() {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return;
  const tPath path = session->mChooseFileToOpen(tString("*"), tString("crd"), gStartFolder(fHost));
  if (!path.mIsValid() || !path.mExists() || path.mGetSize() == 0) return;
  std::vector<uint8_t> bytes;
  tFile file;
  const bool read = file.mOpenPath(path, 0) && gReadWholeFile(file, kMaxCardFileBytes, bytes);
  file.mClose();
  // Parsed once just to test it, before anything in the dialog changes. A file that cannot be read
  // or has no header leaves the open card, its path and its name as they were.
  const tMJCardRead check = read ? gReadEditorCard(bytes.data(), bytes.size(), nullptr) : tMJCardRead();
  if (!read || !check.fHadHeader) {
    if (fHost.fTell) fHost.fTell("tCEReadFailed");
    return;
  }
  fCardPath = path;
  fCardName = gCardNameOfFile(gUnits(path.mGetName()));
  mLoadCardText(bytes.data(), bytes.size(), nullptr);
  // Set again because mLoadCardText takes over the name stored inside the card; the name of the
  // file wins.
  fCardName = gCardNameOfFile(gUnits(path.mGetName()));
  fCard.fHasFile = true;
  // Cleared after loading, so that a card just opened does not count as edited.
  fCard.fCardChanged = false;
  mSetTitle(true);
  mRefreshButtons(true);
}

bool tMJCardEditorDialog::mWriteCardFile(const tPath& path) {
  // The card is written under the name of its new file, not under fCardName. Path and name are
  // taken over only after a successful write, so a failed save as leaves the next plain save aimed
  // at the earlier file.
  const std::u16string name = gCardNameOfFile(gUnits(path.mGetName()));
  const std::vector<uint8_t> bytes = gWriteEditorCard(name, fCard.mHands());
  std::string failure;
  const bool written = gSaveCardFile(
      fCard, bytes, [&path](const uint8_t* b, size_t n) { return gReplaceFileWith(path, b, n, kCardFileType); },
      failure);
  if (!written) {
    if (fHost.fTell) fHost.fTell(failure.c_str());
    return false;
  }
  fCardPath = path;
  fCardName = name;
  mSetTitle(false);
  mRefreshButtons(true);
  return true;
}

// Exports the hands as a page. Unlike mWriteCardFile it leaves fCardPath and fCardName alone, so a
// later save still goes to the card's own file.
bool tMJCardEditorDialog::mWritePage(const tPath& path) {
  const std::vector<uint8_t> bytes = gWriteCardPage(gUnits(path.mGetName()), fCard.mHands(), gTagWide);
  std::string failure;
  const bool written = gSaveCardPage(
      bytes, [&path](const uint8_t* b, size_t n) { return gReplaceFileWith(path, b, n, kPageFileType); }, failure);
  if (!written && fHost.fTell) fHost.fTell(failure.c_str());
  return written;
}

void tMJCardEditorDialog::mSave() {
  // A card that has no path yet is saved by asking for one.
  if (!fCardPath.mIsValid()) {
    mSaveCardAs();
    return;
  }
  mWriteCardFile(fCardPath);
}

void tMJCardEditorDialog::mSaveCardAs() {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return;
  const tPath path = session->mChooseFileToSave(tString("*"), tString("crd"), gStartFolder(fHost));
  if (path.mIsValid()) mWriteCardFile(path);
}

void tMJCardEditorDialog::mExportHtmlAs() {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return;
  const tPath path =
      session->mChooseFileToSave(gTag("tCEDefaultHtmlName"), gTag("tCEDefaultHtmlEnding"), gStartFolder(fHost));
  if (path.mIsValid()) mWritePage(path);
}

// --- Events and leaving

void tMJCardEditorDialog::mIdle() {
  mRefreshButtons(false);
  // fExitAnswer is 2 while the question is open. An answer of 0 means leave; another value ends
  // the wait and the dialog stays.
  if (fAwaitingExitAnswer && fExitAnswer != 2) {
    fAwaitingExitAnswer = false;
    if (fExitAnswer == 0) {
      // With the flag cleared, the second mConfirmExit passes the changed test and leaves instead
      // of asking again.
      fCard.fCardChanged = false;
      fExitAnswer = 2;
      mConfirmExit(0);
      // The dialog may already be closed and released here, so the base class's idle must not run.
      return;
    }
    fExitAnswer = 2;
  }
  tCorvaneDialogHandler::mIdle();
}

bool tMJCardEditorDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (tKeyEvent::mIs(event)) {
    const int32_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
    // Enter leaves just as Escape does; neither one confirms a field.
    if (key == kKeyEnter || key == kKeyEscape) {
      mConfirmExit(0);
      return true;
    }
    return false;  // the name field takes the others
  }
  if (!tListChosenEvent::mIs(event)) return false;
  const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
  switch (chosen.fListId) {
    case kHandListId:
      fCard.mChooseHand(chosen.fIndex);
      mRefreshHand(false);
      return true;
    case kScoreListId:
      // Only the list's selection moves here; the index is clamped to 0 to 19 before it is used.
      fScoreList.mSetSelection(uint32_t(std::clamp(chosen.fIndex, 0, kScorePositions - 1)));
      return true;  // the score follows on the next read-back
    case kSizeListId: fCard.mChooseSize(chosen.fIndex); break;
    case kTypeListId: fCard.mChooseType(chosen.fIndex); break;
    case kSuitListId: fCard.mChooseSuit(chosen.fIndex); break;
    default: return false;
  }
  mRefreshHand(false);
  return true;
}

// Leaves at once, or first asks when an edited card would be lost. Reason 3 skips the question, as
// do the viewer and a host without fAsk. The answer does not come back from this call: the host
// gets the address of fExitAnswer, and mIdle watches it.
void tMJCardEditorDialog::mConfirmExit(int32_t reason) {
  if (fLeaving) return;
  // Reads the controls back first, so a name typed just before leaving is part of the changed
  // test.
  mRefreshButtons(true);
  if (!mIsViewer() && fCard.fCardChanged && reason != 3 && fHost.fAsk) {
    // A second request while the question is open is dropped, so it is not asked twice.
    if (fAwaitingExitAnswer) return;
    fExitAnswer = 2;
    fAwaitingExitAnswer = true;
    fHost.fAsk("tCESureYouWantToExit", &fExitAnswer);
    return;
  }
  mLeave();
}

void tMJCardEditorDialog::mLeave() {
  // Set before closing, so that a further mConfirmExit returns at once.
  fLeaving = true;
  gCardEditor = nullptr;
  // Copied out first, because mCloseAndRelease may end this object and fHost with it. After that
  // call only the local copy is used.
  const std::function<void()> left = fHost.fLeft;
  mCloseAndRelease();
  if (left) left();
}

// --- The viewer

void tMJCardViewDialog::mAfterLoad(tVisObject* group) {
  tMJCardEditorDialog::mAfterLoad(group);
  // Hidden once, after the base class has set up the dialog. Later refreshes enable or disable
  // some of these parts but do not show them again.
  for (const char* part :
       {"bCECopyHand", "bCEPasteHand", "bCEClearHand", "bCEUndoHand", "bCEAddHand", "bTotalNumTiles2", "bTotalNumTiles",
        "bCEMessage3", "bCENewCard", "bCEOpenCard", "bCESaveCard", "bCESortHands"})
    mSetShown(part, false);
  for (const char* part : {"bCEHandName", "bScoreSpinner", "bCEMeldSize", "bCESuitType", "bCETileType", "bJapCheckbox"})
    mSetEnabled(part, false);
  mSetTitle(true);
}

bool tMJCardViewDialog::mHandleEvent(tEvtRecord& event) {
  // Choices in the score, size, type and suit lists are reported as handled and dropped, so they
  // change nothing; the hand list still works for browsing.
  if (tListChosenEvent::mIs(event) && tListChosenEvent::mFrom(event).fListId != kHandListId) return true;
  return tMJCardEditorDialog::mHandleEvent(event);
}

void tMJCardViewDialog::mRefreshButtons(bool force) {
  tMJCardEditorDialog::mRefreshButtons(force);
  // mLoadCardText can change the card name without touching the title; the forced refresh at its
  // end brings the title up to date here.
  if (force) mSetTitle(true);
}
