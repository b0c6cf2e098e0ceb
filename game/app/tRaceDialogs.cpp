/*
 * Runs the set-up and result screens around a race against computer opponents. A set-up loads the
 * preferences into bound controls in mAfterLoad, keeps fSeats in step through mUpdateControls and
 * mReadControls, and on OK writes the preferences and hands a copy of the seats to gPairlockNet. A
 * result fills its rows from a global score record; its buttons report readiness for the next
 * game, leave, or open the set-up. The two kinds of screen meet in gCorvaneResultPending and
 * gDuvizevozirResultPending: while a race's flag is set, cancelling its set-up brings the result
 * back. Closing asks for the handler's removal, so values needed later are copied first.
 */
#include "game/app/tRaceDialogs.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tStaticText.h"
#include "engine/ui/tOkDialog.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageRaces.h"
#include "game/app/tNetStartFile.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/modes/tDuvizevozirScore.h"
#include "game/modes/tPlayerNameStore.h"
#include "game/modes/tRoundWinnerScore.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "engine/ui/tTextButton.h"
#include "platform/tKeys.h"

namespace {

tString gText(const char* tag) { return gTextForTag(tag); }

// Builds the numbered names of controls and texts: stem "fAI" with 2 gives "fAI2".
tString gNumbered(const char* stem, int32_t n, const char* tail = "") {
  tString out(stem);
  out.mAppendNumber(n, 1);
  out += tail;
  return out;
}

// A seat is without an opponent when its kind is 0, and also when its flag marks a person,
// whatever the kind.
bool gNoOpponent(const tPairlockStartupInfo& seats, int32_t seat) {
  return seats.mSeat(seat).fKind == 0 || seats.mSeat(seat).fFlag == tPairlockStartupInfo::kPersonFlag;
}

// Closes the dialog and asks for its handler's removal (at the end of the frame): the handler
// touches nothing of the dialog after this.
void gCloseAndRemove(tDialogHandlerBase& handler) {
  tDialogObj* dialog = handler.mGetDialog();
  if (dialog == nullptr) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

}  // namespace

// Takes the handler over: callers pass a fresh one and keep no pointer, since without a layer it
// is already deleted on return.
void gOpenRaceDialog(tDialogHandlerBase* handler) {
  if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer])
    layer->mOpen(handler, false);
  else
    delete handler;
}

// --- The set-ups -------------------------------------------------------------------------------------

tRaceSetupDialog::tRaceSetupDialog(eRace race) : tSeatSetupDialog(kOpponents, kNameListId), fRace(race) {}

// Opponents 0 to 3 get 23001 to 23004 in Corvane and 23011 to 23014 in Duvizevozir, which keeps
// them clear of the name list (23005) and the layout list (23006).
uint32_t tRaceSetupDialog::mLevelListId(int32_t opponent) const {
  return uint32_t((fRace == eRace::kCorvane ? 23001 : 23011) + opponent);
}

const tString& tRaceSetupDialog::mGetGroupName() {
  return mNameGroup(fRace == eRace::kCorvane ? "dCorvaneSetup" : "dDuvizevozirSetup");
}

void tRaceSetupDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tRaceSetupDialog::mOk, this);
  fCancel.mSet(&tRaceSetupDialog::mCancel, this);
  mFillLists();
  if (fRace == eRace::kCorvane)
    gFillLayoutListCorvane(fLayouts);
  else
    gFillLayoutListDuvizevozir(fLayouts);
  // The list data is given the address of fLayouts, so the vector is filled beforehand. Entry 0 is
  // a placeholder until mAfterLoad selects the stored layout.
  fLayout.mSet(0, 14, kLayoutListId, &fLayouts);
  const bool corvane = fRace == eRace::kCorvane;
  mPublishScope(corvane ? "tCorvaneSetup" : "tDuvizevozirSetup");
  // Opponents count from 0 in the arrays but from 1 in the published names: fTakesPart[0] is
  // "fAI1".
  for (int32_t i = 0; i < kOpponents; ++i) {
    mPublish(fLevel[i], gNumbered("mDropList", i + 1).mGetCString());
    mPublish(fTakesPart[i], gNumbered("fAI", i + 1).mGetCString());
  }
  mPublish(fName, "mDropListName");
  mPublish(fLayout, corvane ? "mDLDLayout" : "mDLPLayout");
  mPublish(fOk, "mOk");
  mPublish(fCancel, "mCancel");
  mPublish(fPlayerName, "fPlayerName");
  if (corvane) mPublish(fPowerTiles, "fPowerTiles");
}

void tRaceSetupDialog::mPause(bool paused) {
  // fPaused pairs each resume with a pause made here: a repeated call does nothing, and closing a
  // dialog that never paused the game does not resume it.
  if (paused == fPaused || gPlayManager == nullptr) return;
  fPaused = paused;
  if (paused)
    gPlayManager->mPauseGame(true);
  else
    gPlayManager->mResumeGame(true);
}

void tRaceSetupDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  const bool corvane = fRace == eRace::kCorvane;
  const bool prefs = gMainPrefs.mIsOpen();
  tPlayStage& stage = gPlayStage();
  int32_t chosen = stage.mGetPref("CurrentPlayerName", 0);
  // The stored index may no longer fit the list of names, so it falls back to the first one;
  // Corvane also writes the correction back. fNames is indexed with the result below, so it must
  // hold at least one name.
  if (chosen < 0 || chosen >= int32_t(fNames.size())) {
    if (corvane) stage.mSetPref("CurrentPlayerName", 0);
    chosen = 0;
  }
  fName.mSetSelection(uint32_t(chosen));
  const tLayoutRange& range = corvane ? kCorvaneLayouts : kDuvizevozirLayouts;
  // The preference holds a layout id, not a list position; gLayoutListEntry turns it into the
  // entry to select.
  const int32_t id =
      prefs ? gGetPref(corvane ? kPrefCurrentCorvaneLayoutID : kPrefCurrentLayoutID, range.fDefault) : range.fDefault;
  fLayout.mSetSelection(uint32_t(gLayoutListEntry(id, range)));
  // The seats must be read before mUpdateControls, which ends by writing the controls back into
  // fSeats.
  gReadRaceSeats(fSeats, fRace, fNames[size_t(chosen)]);
  // Any non-zero preference counts as 1. Duvizevozir, which does not publish this value, and a
  // closed preference file both get 1.
  fPowerTiles.mSet(corvane && prefs ? (gGetPref(kPrefPowerTiles, 1) != 0 ? 1 : 0) : 1);
  fPlayerName.mSet(fNames[size_t(chosen)]);
  mUpdateControls(fSeats);
  mPause(true);
}

void tRaceSetupDialog::mUpdateControls(tPairlockStartupInfo& seats) {
  mShowChosenName();
  // A level is stored one above its list entry, so flag 1 is entry 0. A flag of 0 would have no
  // entry and is raised to the first level.
  for (int32_t seat = 1; seat <= kOpponents; ++seat)
    if (seats.mGetFlag(seat) == 0) seats.mGetFlag(seat) = 1;
  mShowLevels(seats);
  // The opponents are a chain: one takes part only when the one before does. Corvane always has
  // the first.
  if (fRace == eRace::kCorvane && gNoOpponent(seats, 1)) {
    seats.mGetKind(1) = 1;
    // Setting the kind alone would not be enough: a person flag still makes gNoOpponent true and
    // would break the chain at its first link.
    if (seats.mGetFlag(1) == tPairlockStartupInfo::kPersonFlag) seats.mGetFlag(1) = 1;
  }
  const tString none;
  // With Duvizevozir kinds 1, 0, 1, 1 the first opponent is in. The second is out, but its box
  // stays enabled because the one before it plays. That closes the chain, so the third and fourth
  // are shown unticked and disabled.
  bool open = true;
  for (int32_t i = 0; i < kOpponents; ++i) {
    const bool in = open && !gNoOpponent(seats, i + 1);
    fTakesPart[i].mSet(in ? 1 : 0);
    // The box follows the opponent before, while the level list below follows this opponent.
    // Corvane's first box stays disabled so that it cannot be unticked.
    mEnable(gNumbered(fRace == eRace::kCorvane ? "CorvanegAI" : "DuvizgAI", i + 1), none,
            open && !(fRace == eRace::kCorvane && i == 0));
    mEnable(gNumbered(fRace == eRace::kCorvane ? "bCorvaneDropBoxList" : "bDuvizevozirDropBoxList", i + 1), none, in);
    open = in;
  }
  // Reading back brings fSeats in line with the chain: opponents it cut off now have kind 0 there
  // too.
  mReadControls();
}

void tRaceSetupDialog::mReadControls() {
  mReadName();
  // Seat 0 is always set to the person, whatever the record held, and the opponents fill seats 1
  // to 4.
  fSeats.mGetKind(0) = 1;
  fSeats.mGetFlag(0) = tPairlockStartupInfo::kPersonFlag;
  for (int32_t i = 0; i < kOpponents; ++i) {
    // The level is kept even for an opponent who takes no part, so mOnOk still stores it and it is
    // there when the box is ticked again.
    fSeats.mGetFlag(i + 1) = fLevel[i].mGet().fSelection + 1;
    fSeats.mGetKind(i + 1) = fTakesPart[i].mGet() != 0 ? 1 : 0;
  }
}

void tRaceSetupDialog::mTakeListChoice(uint32_t listId, uint32_t index) {
  if (listId != kLayoutListId || index >= fLayouts.size()) return;
  // The last entry is the custom one. The file chooser opens when the selection moves onto it, not
  // when it is chosen again while already selected.
  if (index != fLayout.mGet().fSelection && index + 1 == fLayouts.size()) mChooseCustomLayout();
  fLayout.mSetSelection(index);
}

void tRaceSetupDialog::mChooseCustomLayout() {
  const tPath path = gPlayStage().mChooseLayoutFile(false);
  // Cancelled: nothing is written, and the list still shows the custom entry.
  if (!path.mIsValid() || !gMainPrefs.mIsOpen()) return;
  const bool corvane = fRace == eRace::kCorvane;
  // The pattern reader looks a plain name up in the layout folders, the chooser's among them.
  tString file = path.mGetName();
  gStripControlChars(file);
  // Written at once rather than at OK, so mOnCancel does not take the chosen file back. The custom
  // id and the file name belong together.
  gSetPref(corvane ? kPrefCurrentCorvaneLayoutID : kPrefCurrentLayoutID, kCustomLayoutId);
  gSetPrefString(corvane ? kPrefCurrentCorvaneLayout : kPrefCurrentLayout, file);
}

void tRaceSetupDialog::mClose() {
  // Set first, so that a later OK or Cancel returns at once. The game is resumed while the members
  // may still be used; callers work from locals after this call.
  fClosed = true;
  mPause(false);
  gCloseAndRemove(*this);
}

void tRaceSetupDialog::mOnOk() {
  if (fClosed) return;
  const tString& name = mStorableName();
  const bool corvane = fRace == eRace::kCorvane;
  if (gMainPrefs.mIsOpen()) {
    gSetPrefString(kPrefPlayerName, name);
    for (int32_t i = 0; i < kOpponents; ++i) {
      gSetPref(corvane ? kPrefCorvaneAI[i] : kPrefDuvizAI[i], int32_t(fSeats.mSeat(i + 1).fFlag));
      gSetPref(corvane ? kPrefCorvaneAIIn[i] : kPrefDuvizAIIn[i], fSeats.mSeat(i + 1).fKind);
    }
    gStorePlayerName(fNames, int32_t(fName.mGet().fSelection));
    const int32_t entry = int32_t(fLayout.mGet().fSelection);
    // With ten entries, 0 to 8 are catalogue layouts and 9 is the custom one.
    if (entry + 1 < int32_t(fLayouts.size())) {
      // The catalogue's pattern file of the layout; the custom entry keeps the file chosen before.
      const tLayoutRange& range = corvane ? kCorvaneLayouts : kDuvizevozirLayouts;
      // File numbers count from the first Corvane layout in both races, while ids include the
      // range's own start. If Corvane started at 100 and Duvizevozir at 120, Duvizevozir entry 3
      // would have id 123 and file number 23.
      tString file(gMakePatternFileName(entry + range.fFirst - kCorvaneLayouts.fFirst).c_str());
      gStripControlChars(file);
      gSetPrefString(corvane ? kPrefCurrentCorvaneLayout : kPrefCurrentLayout, file);
      gSetPref(corvane ? kPrefCurrentCorvaneLayoutID : kPrefCurrentLayoutID, entry + range.fFirst);
    } else {
      gSetPref(corvane ? kPrefCurrentCorvaneLayoutID : kPrefCurrentLayoutID, kCustomLayoutId);
    }
    if (corvane) gSetPref(kPrefPowerTiles, fPowerTiles.mGet());
  }
  // Copied because the handler may not be touched after mClose, and the race is started after it.
  const tPairlockStartupInfo seats = fSeats;
  mClose();
  // A new race: a series begun before is over.
  gClearRaceResults();
  // With both flags at zero, Cancel in a later set-up does not bring back a result from before
  // this race.
  gCorvaneResultPending = 0;
  gDuvizevozirResultPending = 0;
  // Without a network object the choices are stored and the dialog closes, but no race starts.
  if (gPairlockNet != nullptr) gPairlockNet->mStartGame(corvane ? kNetCorvane : kNetDuvizevozir, seats);
}

void tRaceSetupDialog::mOnCancel() {
  if (fClosed) return;
  // Taken before mClose for the same reason as the seats in mOnOk. The game resumes there, and the
  // reopened result pauses it again in its own mAfterLoad.
  const bool duvizevozir = fRace == eRace::kDuvizevozir;
  mClose();
  if (duvizevozir && gDuvizevozirResultPending != 0 && gDuvizevozirScore != nullptr)
    gOpenRaceDialog(new tDuvizevozirScoreDialog(gPlayManager));
  if (!duvizevozir && gCorvaneResultPending != 0 && gRoundWinnerScore != nullptr)
    gOpenRaceDialog(new tRoundWinnerScoreDialog(gPlayManager));
}

// --- The results ---------------------------------------------------------------------------------

tRaceResultDialog::tRaceResultDialog(tPlayManager* manager) : fPlayManager(manager) { mSetWantsIdle(true); }

tRaceResultDialog::~tRaceResultDialog() {
  // The pointers are compared before fPlayManager is used, because the manager this dialog paused
  // may have been replaced while it was open. A pause made by somebody else is left in place.
  if (fPaused && gPlayManager == fPlayManager && fPlayManager != nullptr) fPlayManager->mResumeGame(true);
}

void tRaceResultDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fButton1.mSet(&tRaceResultDialog::mOnButton<0>, this);
  fButton2.mSet(&tRaceResultDialog::mOnButton<1>, this);
  fOptions.mSet(&tRaceResultDialog::mOnButton<2>, this);
  // Both race results publish under this scope, the Duvizevozir one included, as they share this
  // method.
  mPublishScope("tRoundWinnerScore");
  mPublish(fButton1, "mButton1");
  mPublish(fButton2, "mButton2");
  mPublish(fOptions, "mOptions");
  static constexpr const char* kColumns[3] = {"mRound", "mWinner", "mScore"};
  // Publishes 21 cells, from "mRound1" to "mScore7"; the names count rows from 1, the array from
  // 0.
  for (int32_t row = 0; row < kRows; ++row)
    for (int32_t column = 0; column < 3; ++column)
      mPublish(fCells[row][column], gNumbered(kColumns[column], row + 1).mGetCString());
}

const tString& tRaceResultDialog::mCell(int32_t row, int32_t column) const {
  static const tString kNone;
  // Rows run from 1 to 7 and columns from 0 to 2. The static empty string keeps the returned
  // reference valid for a cell outside them.
  if (row < 1 || row > kRows || column < 0 || column > 2) return kNone;
  return fText[row - 1][column];
}

void tRaceResultDialog::mSetCell(int32_t row, int32_t column, const tString& text) {
  if (row < 1 || row > kRows || column < 0 || column > 2) return;
  fText[row - 1][column] = text;
  fCells[row - 1][column].mSet(text);
}

void tRaceResultDialog::mLabelButtons(const char* goOn, const char* leave) {
  const auto label = [this](const char* name, const char* tag) {
    tObjBase* part = mFindPart(tString(name));
    // A text button is refitted to its new label. A part that is missing or of another type passes
    // both casts as null and is skipped.
    if (auto* text = dynamic_cast<tTextButton*>(part)) {
      text->mSetTextAndFit(gText(tag), true);
    } else if (auto* button = dynamic_cast<tButton*>(part)) {
      // A picture button's label is the text over it.
      if (tStaticText* shown = button->mGetLabelText()) shown->mSetText(gText(tag));
    }
  };
  label("bCorvaneNewGame", goOn);
  label("bCorvaneTryAgain", leave);
}

void tRaceResultDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  // Runs once the group is loaded, because filling the rows also labels the buttons, which
  // mFindPart has to find.
  mFillRows();
  // Pauses only a running game and remembers having done so, so that the destructor does not end a
  // pause that was there before.
  if (fPlayManager != nullptr && fPlayManager->fPaused == 0) {
    fPlayManager->mPauseGame(true);
    fPaused = true;
  }
  fShownSince = 0;
  // In a lobby game the set-up belongs to the lobby, so its button is hidden.
  if (gPairlockNet != nullptr && gPairlockNet->mIsFrozen())
    if (tObjBase* options = mFindPart(tString("bCorvaneOptions"))) options->mHide();
}

void tRaceResultDialog::mIdle() {
  if (fShownSince == 0) fShownSince = gFrameTime;
  tCorvaneDialogHandler::mIdle();
}

bool tRaceResultDialog::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType != kEvtKey) return false;
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  // Both actions close the dialog, so only the local key is read after them.
  if (key == kKeyEnter) mOnGoOn();
  if (key == kKeyEscape) mOnLeave();
  return true;
}

bool tRaceResultDialog::mClose() {
  // The result lets each action run once: the handlers start with a test of mClose, so a second
  // key or click before the removal does nothing.
  if (fClosed) return false;
  fClosed = true;
  gCloseAndRemove(*this);
  return true;
}

namespace {

// Go on: this machine is ready for the next game, which the host starts once every machine is.
void gSendReadyForNext() {
  if (tPairlockNetworkObj* net = gPairlockNet) {
    net->mGetWaitingFlag() = 1;
    net->mNextFrame();
    net->mSendReady();
  }
  if (gPlayerCursors != nullptr) gPlayerCursors->mShowBusyCursor();
}

// Leave: back to the lobby from a lobby game, else to the title.
void gLeaveRace() {
  // A lobby game returns here, with the music and the cursor left as they are.
  if (gPairlockNet != nullptr && gPairlockNet->mIsFrozen()) {
    gQueueGameEvent(kGameEventLeaveGame);
    return;
  }
  gQueueGameEvent(kGameEventTitle);
  gStageLinks().mStopMusic();
  if (gPlayerCursors != nullptr) gPlayerCursors->mRestoreCursor();
}

// A lobby game's set-up is the lobby's: the program ends there.
bool gOptionsEndLobbyGame() {
  // True tells the caller that the request is dealt with and no set-up is to be opened. Outside a
  // lobby game nothing is changed.
  if (gPairlockNet == nullptr || !gPairlockNet->mIsFrozen()) return false;
  gClearRaceResults();
  gDuvizevozirResultPending = 0;
  gCorvaneResultPending = 0;
  gGetEvtMgr().mRequestQuit(0, false);
  return true;
}

}  // namespace

void tDuvizevozirScoreDialog::mFillRows() {
  const tDuvizevozirScore* score = gDuvizevozirScore;
  // A missing record counts as no players: rows 1 to 5 are then blanked and the last row reports a
  // tie with 0 points.
  const int32_t players = score != nullptr ? int32_t(std::min<uint32_t>(score->fPlayers, 5)) : 0;
  for (int32_t p = 0; p < players; ++p) {
    tString number, points;
    number.mAppendNumber(p + 1, 1);
    points.mAppendNumber(int32_t(score->fScores[size_t(p)]), 1);
    mSetCell(p + 1, 0, number);
    mSetCell(p + 1, 1, score->fNames[size_t(p)]);
    mSetCell(p + 1, 2, points);
  }
  for (int32_t row = players + 1; row <= 5; ++row)
    for (int32_t column = 0; column < 3; ++column) mSetCell(row, column, tString());
  // The winner: a shared highest score (or none at all) is a tie.
  uint32_t best = 0, second = 0;
  int32_t winner = -1;
  // Equal scores pass the test on purpose. With 30, 50, 50 the third player moves the earlier 50
  // into second, so second equals best and it is a tie. With 50, 30, 40 second stays 0; it need
  // not be the true runner-up, as only equality counts.
  for (int32_t p = 0; p < players; ++p) {
    if (score->fScores[size_t(p)] < best) continue;
    second = best;
    best = score->fScores[size_t(p)];
    winner = p;
  }
  tString points;
  points.mAppendNumber(int32_t(best), 1);
  const bool tie = winner < 0 || second == best;
  mSetCell(7, 0, gText(tie ? "tDTieGame" : "tDWinner"));
  // A winner of -1 is always a tie, so the names are never indexed with it.
  mSetCell(7, 1, tie ? tString() : score->fNames[size_t(winner)]);
  mSetCell(7, 2, points);
  mLabelButtons("tNewGame", "tExit");
}

void tDuvizevozirScoreDialog::mOnGoOn() {
  if (!mClose()) return;
  // The old scores go before this machine reports ready, so the next game does not start with
  // them.
  gClearRaceResults();
  gDuvizevozirResultPending = 0;
  gSendReadyForNext();
}

void tDuvizevozirScoreDialog::mOnLeave() {
  if (!mClose()) return;
  gClearRaceResults();
  gDuvizevozirResultPending = 0;
  gLeaveRace();
}

void tDuvizevozirScoreDialog::mOnOptions() {
  if (!mClose() || gOptionsEndLobbyGame()) return;
  // The set-up's Cancel comes back to this result while it is pending.
  gDuvizevozirResultPending = 1;
  gOpenRaceDialog(new tDuvizevozirDialog());
}

// --- A Corvane round -------------------------------------------------------------------------------

void tRoundWinnerScoreDialog::mAttach(tDialogObj* dialog) {
  // The base opens the scope, so it has to run before the two extra lines are published into it.
  tRaceResultDialog::mAttach(dialog);
  mPublish(fWinnerValues[0], "mRoundWinnerText1");
  mPublish(fWinnerValues[1], "mRoundWinnerText2");
}

const tString& tRoundWinnerScoreDialog::mGetGroupName() {
  const bool over = gRoundWinnerScore != nullptr && gRoundWinnerScore->mIsGameOver();
  return mNameGroup(over ? "dCorvaneGameWinnerScore" : "dRoundWinnerScore");
}

void tRoundWinnerScoreDialog::mFillRows() {
  const tRoundWinnerScore* record = gRoundWinnerScore;
  int32_t row = 1;
  for (int32_t i = 0; record != nullptr && i < record->mRounds() && row <= kRows; ++i) {
    const tRoundWinnerScore::tRound& round = record->mRound(i);
    // The row advances separately from the round: if round 2 had no winner, rows 1 and 2 show
    // rounds 1 and 3.
    if (round.fSeat < 0) continue;  // a round without a winner takes no row
    tString number, points;
    number.mAppendNumber(i + 1, 1);
    points.mAppendNumber(int32_t(round.fScore), 1);
    tString winner = gText(gNumbered("tP", round.fSeat + 1).mGetCString());
    winner += " ";
    winner += round.fName;
    mSetCell(row, 0, number);
    mSetCell(row, 1, winner);
    mSetCell(row, 2, points);
    ++row;
  }
  const auto text = [this](int32_t line, const char* tag) {
    fWinnerText[line] = gText(tag);
    fWinnerValues[line].mSet(fWinnerText[line]);
  };
  if (record == nullptr || !record->mIsGameOver()) {
    // Blanks the rows from the sixth on that no round has used. After two won rounds row is 3 and
    // rows 6 and 7 are blanked; after six it is 7 and only the last is.
    for (int32_t r = std::max(row, 6); r <= kRows; ++r)
      for (int32_t column = 0; column < 3; ++column) mSetCell(r, column, gText("tDSpaces"));
    text(0, "tDTwoRoundsToWin");
    text(1, "tDPlayAgain");
    mLabelButtons("tButton1", "tButton2");
    return;
  }
  text(0, "tDSpaces");
  text(1, "tDSpaces");
  tString total;
  total.mAppendNumber(int32_t(record->mWinnerTotal()), 1);
  // Written after the rounds, so the winner's total takes the last row even if a round had reached
  // it.
  mSetCell(7, 0, gText("tDWinner"));
  mSetCell(7, 1, record->mWinnerName());
  mSetCell(7, 2, total);
  mLabelButtons("tNewGame", "tExit");
}

namespace {

// The series' record goes (the whole series, or only once it is over), and no result is pending.
void gEndRoundResult(bool wholeSeries) {
  if (gRoundWinnerScore != nullptr && (wholeSeries || gRoundWinnerScore->mIsGameOver())) {
    delete gRoundWinnerScore;
    // mGetGroupName, mFillRows and the set-up's Cancel test this pointer for null, so it must not
    // outlive the record.
    gRoundWinnerScore = nullptr;
    gRoundScoreShown = 0;
  }
  gDuvizevozirResultPending = 0;
  gCorvaneResultPending = 0;
}

}  // namespace

void tRoundWinnerScoreDialog::mOnGoOn() {
  if (!mClose()) return;
  // After the series' last round the next race starts afresh.
  gEndRoundResult(false);
  gSendReadyForNext();
}

void tRoundWinnerScoreDialog::mOnLeave() {
  if (!mClose()) return;
  // Leaving drops the record even when the series is unfinished.
  gEndRoundResult(true);
  gLeaveRace();
}

void tRoundWinnerScoreDialog::mOnOptions() {
  if (!mClose() || gOptionsEndLobbyGame()) return;
  // Unlike the Duvizevozir result, this one does not set the flag itself. Unless a result is
  // already pending, it queues a start request instead of opening the set-up.
  if (gCorvaneResultPending == 0) {
    gQueueGameEvent(kGameEventStartRequest);
    return;
  }
  gOpenRaceDialog(new tCorvaneDialog());
}
