/*
 * Runs the rule option dialogs of the four mah-jongg rule sets from one template, with an mLayout
 * table per rule set naming the controls and the record field behind each. mFillControls shows a
 * record and mReadControls writes the controls back into fModel.fOptions, which mIdle repeats
 * while the dialog is open. Outside the lobby, Start saves the options and starts the game, and
 * Back reopens the setup dialog with the original options. In the lobby both only close the
 * dialog, Start after saving, and a guest sees the options without being able to change them. The
 * American rules add a card list and two radio groups, handled in branches of their own.
 */
#include "game/app/tMJRuleOptionDialogs.h"

#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tFileInit.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tStaticText.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tMJDialogSupport.h"
#include "game/app/tMJSetupDialog.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockNetworkObj.h"
#include "platform/tKeys.h"

#include <type_traits>

// Set by the constructor of a lobby dialog and cleared by mOnStart, mOnBack or the destructor, but
// only while it still points at that dialog.
tDialogHandlerBase* gLobbyOptionsDialog = nullptr;
tDialogHandlerBase* gLobbyMainDialog = nullptr;

namespace {

constexpr uint32_t kMahJonggKind = 3;
constexpr const char* kCardIdKey = "kCurrentAmericanCardID";
constexpr tPrefKey kCardPref = gTextKey("kCurrentAmericanCardPref", "2000.crd");
constexpr const char* kDefaultCard = "2000.crd";

// An entry starting with a small t is looked up as a text tag, while one such as "25000" is shown
// as it stands. A literal label must therefore not begin with that letter.
tString gEntryText(const char* entry) { return entry[0] == 't' ? gTextForTag(entry) : tString(entry); }

// A stored number below 0 or above kMJCustomCardEntry counts as 0, the default card, so the result
// can go straight into the list's selection.
int32_t gCardChoice() {
  const int32_t stored = tMJMainPrefs().mGetPref(kCardIdKey, 0);
  return stored < 0 || stored > kMJCustomCardEntry ? 0 : stored;
}

}  // namespace

// The number closing each list row is the field value of its first entry. With 1 there,
// MJMinimumScore 3 selects index 2, "tTwoFan", and reading index 2 back gives 3.
template <>
const tMJOptionLayout& tMJOptionsDialog<tMJChineseRules>::mLayout() {
  static const tMJOptionLayout kLayout{
      "dMJChineseOptions",
      "tMJChineseOptions",
      "bCheckbox",
      {{"gFlowers", "MJCFlowers"},
       {"gJewelHands", "MJJewelHands"},
       {"gPairHands", "MJPairsHands"},
       {"gPenalty", "MJPenalty"},
       {"gThrowerPays", "MJThrowerPays"}},
      {{"mPaymentTo", 23061, {"tPayWinning", "tPayAll"}, "bPaymentSpinner", "MJPayment", 1},
       {"mMinScore", 23062, {"tChicken", "tOneFan", "tTwoFan", "tThreeFan"}, "bMinScoreSpinner", "MJMinimumScore", 1},
       {"mLimitNSpin", 23063, {"300", "500", "1000", "tRoofOff"}, "bLimitNSpinner", "MJLimit", 1}},
      "bMJChineseOptionsDefaults",
      "bMJChineseOptionsCancel",
      "bMJChineseOptionsStart"};
  return kLayout;
}

// Both lists count from 1 as well: MJSpecialHandsUsage 2 is index 1, "tNotAllowed". Reordering the
// entries would change what an already saved number means.
template <>
const tMJOptionLayout& tMJOptionsDialog<tMJWesternRules>::mLayout() {
  static const tMJOptionLayout kLayout{
      "dMJWesternOptions",
      "tMJWesternOptions",
      "bCheckbox",
      {{"gFlowers", "MJWFlowers"}, {"gJokers", "MJJokers"}, {"gKitty", "MJKittyOn"}, {"gDoubleDice", "MJDoubleDice"}},
      {{"mSpecialDB", 23032, {"tAllowed", "tNotAllowed"}, "bWesternSpecialHandsDropBox", "MJSpecialHandsUsage", 1},
       {"mRestrictDB", 23031, {"tNoRestrictions", "tPure"}, "bWesternRestrictionsDropBox", "MJWinRestrictions", 1}},
      "bMJWesternOptionsDefaults",
      "bMJWesternOptionsCancel",
      "bMJWesternOptionsStart"};
  return kLayout;
}

// Here the lists count from 0, so the field is the index itself: MJOpeningStake 0 shows "25000"
// and 5 shows "30000". The stake stored is the position, not the amount.
template <>
const tMJOptionLayout& tMJOptionsDialog<tMJJapaneseRules>::mLayout() {
  static const tMJOptionLayout kLayout{
      "dMJJapaneseOptions",
      "tMJJapaneseOptions",
      "bJapCheckbox",
      {{"gIppatsu", "MJIppatsu"},
       {"gFuritenReach", "MJFuritenReach"},
       {"gKuitan", "MJKuitan"},
       {"gKeishiki", "MJKeishiki"},
       {"gKuikae", "MJKuikae"},
       {"gRedFives", "MJRedFives"},
       {"gYakitori", "MJYakitori"},
       {"gPaoSoku", "MJPaoSoku"},
       {"gReachSentaku", "MJReachSentaku"},
       {"gKanDora", "MJKanDora"},
       {"gEastRoundOnly", "MJEastRoundOnly"}},
      {{"mOpeningStak",
        23026,
        {"25000", "26000", "27000", "28000", "29000", "30000"},
        "bJapOpeningStakeSpinner",
        "MJOpeningStake",
        0},
       {"mPointSpread",
        23027,
        {"tMJPointSpread0_0", "tMJPointSpread5_10", "tMJPointSpread10_20", "tMJPointSpread20_40"},
        "bMJPointSpreadDropBox",
        "MJPointSpread",
        0}},
      "bMJJapaneseOptionsDefaults",
      "bMJJapaneseOptionsCancel",
      "bMJJapaneseOptionsStart"};
  return kLayout;
}

// The list part is empty, so the loops over layout.fLists do nothing for these rules. The card
// list and the radio groups gDealerWall and gThrowPenalty are not in the table and need the
// American branches of the methods below.
template <>
const tMJOptionLayout& tMJOptionsDialog<tMJAmericanRules>::mLayout() {
  static const tMJOptionLayout kLayout{"dMJAmericanOptions",
                                       "tMJAmericanOptions",
                                       "bJapCheckbox",
                                       {{"gDeadHand", "MJDeadHand"},
                                        {"gHotWall", "MJHotWall"},
                                        {"gMajInError", "MJMajInError"},
                                        {"gFrish", "MJFrish"},
                                        {"gMish", "MJMish"}},
                                       {},
                                       "bMJAmericanOptionsDefaults",
                                       "bMJAmericanOptionsCancel",
                                       "bMJAmericanOptionsStart"};
  return kLayout;
}

template <class tRecord>
tMJOptionsDialog<tRecord>::tMJOptionsDialog(const tPairlockStartupInfo& seats, const tRecord& options, bool fromLobby,
                                            bool lobbyHost)
    : fModel(options, fromLobby, lobbyHost, fPrefs), fStartupInfo(seats) {
  mSetWantsIdle(true);
  if (fromLobby) gLobbyOptionsDialog = this;
  // The lists hold the record's choices from the start, so the record reads back the same before
  // the controls exist.
  const tMJOptionLayout& layout = mLayout();
  // Both vectors get their final size here. mAttach later hands out the address of each fListTexts
  // element, so neither may grow or shrink afterwards.
  fLists = std::vector<tDropListData>(layout.fLists.size());
  fListTexts.assign(layout.fLists.size(), {});
  for (size_t i = 0; i < layout.fLists.size(); ++i) {
    // A value below the first one selects entry 0; without the test the unsigned subtraction would
    // wrap round to a huge index.
    const uint32_t value = gMJOptionField(fModel.fOptions, layout.fLists[i].fKey);
    fLists[i].mSetSelection(value >= layout.fLists[i].fFirst ? value - layout.fLists[i].fFirst : 0);
  }
}

template <class tRecord>
tMJOptionsDialog<tRecord>::~tMJOptionsDialog() {
  // The test keeps a dialog that goes away late from clearing the entry of a newer one.
  if (gLobbyOptionsDialog == this) gLobbyOptionsDialog = nullptr;
}

template <class tRecord>
void tMJOptionsDialog<tRecord>::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  const tMJOptionLayout& layout = mLayout();
  fOk.mSet(&tMJOptionsDialog::mStart, this);
  fCancel.mSet(&tMJOptionsDialog::mBack, this);
  fDefaults.mSet(&tMJOptionsDialog::mDefaultsAction, this);
  for (size_t i = 0; i < layout.fLists.size(); ++i) {
    // Cleared first so that attaching again does not double the entries, and filled before mSet,
    // which is given their count.
    fListTexts[i].clear();
    for (const char* entry : layout.fLists[i].fEntries) fListTexts[i].push_back(gEntryText(entry));
    fLists[i].mSet(0, uint32_t(fListTexts[i].size()), layout.fLists[i].fListId, &fListTexts[i]);
  }
  mPublishScope(layout.fScope);
  mPublish(fOk, "mOk");
  mPublish(fCancel, "mCancel");
  mPublish(fDefaults, "mDefaults");
  for (size_t i = 0; i < layout.fLists.size(); ++i) mPublish(fLists[i], layout.fLists[i].fMember);
  // The card list has two entries, the default card and the player's own card file. Its selection
  // is the number kept under kCardIdKey, not a field of the rule record.
  if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) {
    tString tag("tAmerMJDefaultCard");
    tag.mAppendNumber(1, 1);
    fCardTexts = {gMJText(tag), gTextForTag("tAmerMJCustomCard")};
    fCard.mSet(0, 2, 23001, &fCardTexts);
    mPublish(fCard, "mMJCard");
  }
}

// When the custom card is chosen but its file name is empty or the file is not found, both card
// preferences go back to the default. The name and the number have to change together, or the list
// would show one card while the other was stored.
template <class tRecord>
void tMJOptionsDialog<tRecord>::mCheckCard() {
  if (gCardChoice() != kMJCustomCardEntry || !gMainPrefs.mIsOpen()) return;
  const tString file = gGetPrefString(kCardPref);
  tFile lookup;
  if (file.mIsEmpty() || !lookup.mFindFile(file, true).mIsValid()) {
    tString fallback(kDefaultCard);
    gStripControlChars(fallback);
    gSetPrefString(kCardPref, fallback);
    tMJMainPrefs().mSetInt(kCardIdKey, 0);
  }
}

template <class tRecord>
void tMJOptionsDialog<tRecord>::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) {
    // Has to come before the selection is set, as it may change the number gCardChoice reads.
    mCheckCard();
    fCard.mSetSelection(uint32_t(gCardChoice()));
  }
  // In the lobby this button starts no game, it only saves and closes, so its label becomes the OK
  // text.
  if (fModel.fFromLobby)
    if (tButton* start = dynamic_cast<tButton*>(mFindPart(tString(mLayout().fStartButton))))
      if (tStaticText* label = start->mGetLabelText()) label->mSetText(gTextForTag("tOk"));
  mFillControls(fModel.fOptions);
  fModel.fLastReload = gFrameTime;
}

// Shows the record, then reads the controls back, so a value the lists cannot show is corrected in
// the model too. MJPayment 7 gives index 6, which is past the two entries; entry 0 is shown and
// the field becomes 1.
template <class tRecord>
void tMJOptionsDialog<tRecord>::mFillControls(const tRecord& record) {
  const tMJOptionLayout& layout = mLayout();
  const tString style(layout.fStyle);
  const tString none;
  for (const tMJOptionCheck& check : layout.fChecks)
    mSetButtonValue(style, tString(check.fItem), int32_t(gMJOptionField(record, check.fKey)));
  for (size_t i = 0; i < layout.fLists.size(); ++i) {
    const tMJOptionList& list = layout.fLists[i];
    const uint32_t value = gMJOptionField(record, list.fKey);
    const uint32_t index = value >= list.fFirst ? value - list.fFirst : 0;
    // A stored choice outside the list shows its first entry.
    fLists[i].mSetSelection(index < fListTexts[i].size() ? index : 0);
  }
  if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) {
    mSetRadioValue(tString("gDealerWall"), int32_t(record.MJDealerWall));
    mSetRadioValue(tString("gThrowPenalty"), int32_t(record.MJThrowPenalty));
  }
  // A guest keeps the Start button, but the option controls are disabled and Defaults and Cancel
  // are hidden as well.
  if (fModel.mIsGuest()) {
    for (const tMJOptionCheck& check : layout.fChecks) mEnable(style, tString(check.fItem), false);
    for (const tMJOptionList& list : layout.fLists) mEnable(tString(list.fControl), none, false);
    if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) {
      mEnable(tString("gDealerWall"), none, false);
      mEnable(tString("gThrowPenalty"), none, false);
      mEnable(tString("bDropBox"), none, false);
    }
    for (const char* button : {layout.fDefaultsButton, layout.fCancelButton}) {
      mEnable(tString(button), none, false);
      if (tObjBase* part = mFindPart(tString(button))) part->mHide();
    }
  }
  // Must follow the last use of record: the callers here pass fModel.fOptions itself, which this
  // call overwrites.
  mReadControls();
  if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) {
    // mReadControls switches these two groups only when the hot wall differs from its last
    // reading, so a fill with the hot wall off has to disable them here.
    if (fModel.fOptions.MJHotWall == 0) {
      mEnable(tString("gDealerWall"), none, false);
      mEnable(tString("gThrowPenalty"), none, false);
    }
  }
}

template <class tRecord>
void tMJOptionsDialog<tRecord>::mReadControls() {
  const tMJOptionLayout& layout = mLayout();
  const tString style(layout.fStyle);
  tRecord& options = fModel.fOptions;
  // A control the group lacks answers -1 and leaves its field as it is.
  for (const tMJOptionCheck& check : layout.fChecks) {
    const int32_t value = mGetButtonValue(style, tString(check.fItem));
    if (value >= 0) gMJSetOptionField(options, check.fKey, uint32_t(value));
  }
  // Adds back what mFillControls took off: in the Chinese rules, selection 3 of MJLimit is stored
  // as 4. The lists answer even before the group is loaded, because the constructor gave them the
  // record's choices.
  for (size_t i = 0; i < layout.fLists.size(); ++i)
    gMJSetOptionField(options, layout.fLists[i].fKey, fLists[i].mGet().fSelection + layout.fLists[i].fFirst);
  if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) {
    const int32_t dealer = mGetRadioValue(tString("gDealerWall"));
    const int32_t penalty = mGetRadioValue(tString("gThrowPenalty"));
    // A radio value below 1 means no button was read, and the field keeps its value.
    if (dealer >= 1) gMJSetOptionField(options, "MJDealerWall", uint32_t(dealer));
    if (penalty >= 1) gMJSetOptionField(options, "MJThrowPenalty", uint32_t(penalty));
    const int32_t hot = options.MJHotWall;
    // Acts on a change only, and not for a guest, whose groups would otherwise be enabled again.
    if (hot != fHotWall && !fModel.mIsGuest()) {
      const tString none;
      mEnable(tString("gDealerWall"), none, hot != 0);
      mEnable(tString("gThrowPenalty"), none, hot != 0);
    }
    fHotWall = hot;
  }
}

template <class tRecord>
void tMJOptionsDialog<tRecord>::mIdle() {
  if (!fClosed) {
    // Taken before the refresh, so the comparison at the end notices a change from the preferences
    // as well as one made on the controls. A refreshed record must be shown before mReadControls
    // runs, or the old control values would overwrite it.
    const tRecord before = fModel.fOptions;
    tMJMainPrefs prefs;
    if (fModel.mRefresh(gFrameTime, prefs)) {
      mFillControls(fModel.fOptions);
      if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) fCard.mSetSelection(uint32_t(gCardChoice()));
    }
    mReadControls();
    if (!(before == fModel.fOptions)) mFillControls(fModel.fOptions);
  }
  tCorvaneDialogHandler::mIdle();
}

template <class tRecord>
bool tMJOptionsDialog<tRecord>::mIsPointInside(int32_t x, int32_t y) {
  if (!fModel.fFromLobby) return false;
  if (tDialogObj* dialog = mGetDialog())
    if (tVisObject* group = dialog->mGetGroup(); group != nullptr && group->mGetBounds().mContains(x, y)) return true;
  // The point may also lie in the lobby's main dialog. Leaving out this dialog itself keeps the
  // call from recursing without end.
  auto* lobby = dynamic_cast<tMJOptionsDialog*>(gLobbyMainDialog);
  return lobby != nullptr && lobby != this && lobby->mIsPointInside(x, y);
}

template <class tRecord>
bool tMJOptionsDialog<tRecord>::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  // Outside the lobby an event the base class took is finished. In the lobby a control event, or a
  // mouse event inside the dialogs, goes on to the tests below, and they decide the answer.
  if (tCorvaneDialogHandler::mHandleEvent(event)) {
    if (!fModel.fFromLobby) return true;
    const bool mouse = event.fType == kEvtLeftDown || event.fType == kEvtRightDown || event.fType == kEvtMouseMove;
    if (!mouse && event.fType != kEvtControl) return true;
    if (mouse) {
      const tMouseEvent point = tMouseEvent::mFrom(event);
      if (!mIsPointInside(int32_t(point.fX), int32_t(point.fY))) return true;
    }
  }
  if (event.fType == kEvtKey) {
    // Lobby keys are passed on unanswered, so Enter and Esc neither start nor close the dialog
    // there; elsewhere every key is consumed.
    if (fModel.fFromLobby) return false;
    const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
    if (key == kKeyEnter) mOnStart();
    if (key == kKeyEscape) mOnBack();
    return true;
  }
  if (!tListChosenEvent::mIs(event)) return false;
  const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
  if (chosen.fIndex < 0) return true;
  const uint32_t index = uint32_t(chosen.fIndex);
  if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) {
    // The card list is the only list these rules have, so the list id is not compared.
    mChooseCard(index);
    return true;
  }
  // Only the list's selection changes here; the record follows at the next mReadControls. An index
  // past the entries is ignored, yet the event still counts as handled.
  const tMJOptionLayout& layout = mLayout();
  for (size_t i = 0; i < layout.fLists.size(); ++i)
    if (chosen.fListId == layout.fLists[i].fListId && index < fListTexts[i].size()) fLists[i].mSetSelection(index);
  return true;
}

template <class tRecord>
void tMJOptionsDialog<tRecord>::mChooseCard(uint32_t index) {
  if (fModel.mIsGuest() || index > uint32_t(kMJCustomCardEntry)) return;
  // The default card changes just the selection, and its preferences wait for mOnStart. The custom
  // card needs a file first, and its path and number are stored as soon as one is picked.
  if (index != uint32_t(kMJCustomCardEntry)) {
    fCard.mSetSelection(index);
    return;
  }
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return;
  const tPath path = session->mChooseFileToOpen(tString("*"), tString("crd"));
  if (!path.mIsValid()) return;  // cancelled: the card stays
  tString full = path.mGetFullName();
  gStripControlChars(full);
  if (gMainPrefs.mIsOpen()) gSetPrefString(kCardPref, full);
  tMJMainPrefs().mSetInt(kCardIdKey, int32_t(index));
  fCard.mSetSelection(index);
}

template <class tRecord>
void tMJOptionsDialog<tRecord>::mOnDefaults() {
  // Guards the guest here as well as through the hidden button, since the guest's controls are for
  // display only.
  if (fClosed || fModel.mIsGuest()) return;
  fModel.mDefaults();
  mFillControls(fModel.fOptions);
}

template <class tRecord>
void tMJOptionsDialog<tRecord>::mOnStart() {
  if (fClosed) return;
  if (!fModel.fFromLobby) gStageLinks().mFadeToBlack(750);
  // Reads the controls once more, so a change made since the last idle is saved too.
  mReadControls();
  tMJMainPrefs prefs;
  fModel.fOptions.mSave(prefs);
  if (fModel.fFromLobby && gLobbyOptionsDialog == this) gLobbyOptionsDialog = nullptr;
  // From here on mIdle, mHandleEvent and the button methods skip their work, so a second Start or
  // Back does nothing.
  fClosed = true;
  if constexpr (std::is_same_v<tRecord, tMJAmericanRules>) {
    const uint32_t card = fCard.mGet().fSelection;
    // The custom card is left alone, because mChooseCard has already stored its path and number.
    if (card != uint32_t(kMJCustomCardEntry)) {
      tString name(kDefaultCard);
      gStripControlChars(name);
      if (gMainPrefs.mIsOpen()) gSetPrefString(kCardPref, name);
      prefs.mSetInt(kCardIdKey, int32_t(card));
    }
  }
  // Copied because the dialog may be gone after gCloseMJDialog, while the seats are still needed
  // to start the game.
  const tPairlockStartupInfo seats = fStartupInfo;
  const bool fromLobby = fModel.fFromLobby;
  gCloseMJDialog(*this);
  gSetupDialogOpen = 0;
  if (!fromLobby && gPairlockNet != nullptr) gPairlockNet->mStartGame(kMahJonggKind, seats);
}

template <class tRecord>
void tMJOptionsDialog<tRecord>::mOnBack() {
  if (fClosed) return;
  if (fModel.mIsGuest()) return;
  gSetupDialogOpen = 0;
  if (fModel.fFromLobby && gLobbyOptionsDialog == this) gLobbyOptionsDialog = nullptr;
  fClosed = true;
  const tPairlockStartupInfo seats = fStartupInfo;
  // The options as they were on opening, copied before the close. The setup dialog gets these, so
  // the edits made here are dropped.
  const tRecord original = fModel.fOriginalOptions;
  const bool fromLobby = fModel.fFromLobby;
  gCloseMJDialog(*this);
  if (!fromLobby) {
    // Set again after the 0 above, since the setup dialog takes this one's place.
    gSetupDialogOpen = 1;
    gOpenMJDialog(new tMahJonggDialog(seats, original));
  }
}

// The member bodies are in this source file, so other sources can link only to the record types
// instantiated here. Another rule set needs its own line here and an mLayout specialization.
template class tMJOptionsDialog<tMJChineseRules>;
template class tMJOptionsDialog<tMJWesternRules>;
template class tMJOptionsDialog<tMJJapaneseRules>;
template class tMJOptionsDialog<tMJAmericanRules>;
