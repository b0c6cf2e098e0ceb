/*
 * Leads the player through the dialogs shown after a mah-jongg hand and at the end of a game.
 * tStageMJDialogs opens the first one by rule set; from there each dialog's button closes it and
 * either opens the next with the same table and score or readies the table for the next hand. A
 * dialog publishes its named fields and buttons in mAttach and fills them by the same names in
 * mAfterLoad, so the two must agree. fClosed keeps a dialog from being left twice by a button, a
 * key or the idle call. The final results work out the user's result and offer it to the wall of
 * fame.
 */
#include "game/app/tMJScoreDialogs.h"

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tMJDialogSupport.h"
#include "game/app/tMJSaveGameFile.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/modes/tWallOfFame.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJResults.h"
#include "platform/tKeys.h"

// Counted when the results dialog is left under any rule set but the Japanese.
int32_t gMJGamesFinished = 0;
// The page and score of the latest offer, written even when no wall of fame dialog follows.
tMJWallOfFameOffer gLastMJWallOfFameOffer;

namespace {

// Indexed from 0, while gNamed writes the number it is given. The first player is therefore
// gWorded(.., 0, ..) but gNamed(.., 1, ..), and the dialogs below use both styles.
constexpr const char* kWords[4] = {"One", "Two", "Three", "Four"};

// gNamed("mPlayer", 1, "Pts") gives "mPlayer1Pts".
std::string gNamed(const char* stem, int32_t n, const char* tail = "") {
  return std::string(stem) + std::to_string(n) + tail;
}
// gWorded("mPlayer", 0, "Name") gives "mPlayerOneName". The index must be 0 to 3, as it is not
// checked.
std::string gWorded(const char* stem, int32_t i, const char* tail) { return std::string(stem) + kWords[i] + tail; }

void gBusyCursor() {
  if (gPlayerCursors != nullptr) gPlayerCursors->mShowBusyCursor();
}

}  // namespace

// --- The chain -----------------------------------------------------------------------------------

tMJChainDialog::tMJChainDialog(tMJManager& table, tScore* score) : fTable(table), fScore(score) { mSetWantsIdle(true); }

// The table must have a game when this is called. mReady and the American mOnExit test for null
// first.
tGame& tMJChainDialog::mGame() const { return *fTable.mGetGame(); }

// Sets the scope before the fields. The mAttach methods call this first and then publish their
// numbered fields and buttons.
void tMJChainDialog::mPublishFields(const char* scope, std::initializer_list<std::string> names) {
  mPublishScope(scope);
  for (const std::string& name : names) mPublish(fFields[name], name.c_str());
}

void tMJChainDialog::mIdle() {
  // When the computer has taken over, the dialog answers itself with its default on the next idle
  // call, so the chain runs on without the user. fClosed stops a second answer while the closed
  // dialog is still being idled.
  if (!fClosed && fTable.fAITakeOver != 0) mDefault();
  tCorvaneDialogHandler::mIdle();
}

bool tMJChainDialog::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  // The controls get the event first; what they leave over is handled here.
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType != kEvtKey) return false;
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  // Enter and Escape both do the default. Other keys reach the return below and count as handled
  // too, so they go no further while the dialog is open.
  if (key == kKeyEnter || key == kKeyEscape) mDefault();
  return true;
}

// The flag is set before the dialog is closed, so any event or idle call that still arrives finds
// it closed. Callers go on to use fTable and fScore after this returns, so closing must not
// destroy the handler at once.
void tMJChainDialog::mClose() {
  fClosed = true;
  gCloseMJDialog(*this);
}

// The usual way on to the next hand. It does nothing when the game is gone or over, so a caller
// may close its dialog and call this without testing.
void tMJChainDialog::mReady() {
  if (fTable.mGetGame() == nullptr || mGame().mGetState() == tGame::kGameOver) return;
  gBusyCursor();
  fTable.mReadyForNextHand();
  gStageLinks().mNextBackgroundVariant();
}

// A name the dialog's group does not have is passed over.
void tMJChainDialog::mSetDisabledPart(const char* name, bool disabled) {
  if (tObjBase* part = mFindPart(tString(name))) part->mSetDisabled(disabled);
}

// --- The breakdown -------------------------------------------------------------------------------

tMJScoreBreakdownDialog::tMJScoreBreakdownDialog(tMJManager& table, tScore* score, int32_t selected)
    : tMJChainDialog(table, score), fSelected(selected) {}

// One static function is made for each button number, since an action takes a function and the
// dialog but no button number. The numbers must match the mSet calls in mAttach.
template <int kButton>
uint32_t tMJScoreBreakdownDialog::mOn(tMJScoreBreakdownDialog* dialog, intptr_t, intptr_t) {
  if (kButton == 0) dialog->mOnOk();
  if (kButton == 1) dialog->mOnLineDown();
  if (kButton == 2) dialog->mOnLineUp();
  if (kButton == 3) dialog->mOnScoreBox();
  return 0;
}

void tMJScoreBreakdownDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tMJScoreBreakdownDialog::mOn<0>, this);
  fDown.mSet(&tMJScoreBreakdownDialog::mOn<1>, this);
  fUp.mSet(&tMJScoreBreakdownDialog::mOn<2>, this);
  fHide.mSet(&tMJScoreBreakdownDialog::mOn<3>, this);
  mPublishFields("tMJScoreBreakdown", {"mTotalPts", "mRound", "mKittyLabel", "mKittyAmount"});
  for (int32_t i = 1; i <= 4; ++i)
    for (const char* tail : {"Name", "Score", "Pts"})
      mPublish(fFields[gNamed("mPlayer", i, tail)], gNamed("mPlayer", i, tail).c_str());
  // The empty tail is the line's text and "Pts" its value: "mLine1" and "mLine1Pts". The count
  // must match the loop in mFill.
  for (int32_t k = 1; k <= tMJBreakdown::kShown; ++k)
    for (const char* tail : {"", "Pts"}) mPublish(fFields[gNamed("mLine", k, tail)], gNamed("mLine", k, tail).c_str());
  mPublish(fOk, "mOK");
  mPublish(fDown, "mDown");
  mPublish(fUp, "mUp");
  mPublish(fHide, "mHideUs");
  gStageLinks().mStopMusic();
}

void tMJScoreBreakdownDialog::mAfterLoad(tVisObject* group) {
  const std::array<uint32_t, 4> plates = gMJPlateColours(mGame(), *fScore);
  for (int32_t i = 0; i < 4; ++i) {
    // The selected player's colour replaces the plate's own. A selection of -1 equals no column,
    // so all four plates keep the colours from gMJPlateColours.
    const uint32_t colour = fSelected == i ? kMJPlateSelected : plates[size_t(i)];
    gColourPlate(mFindPart(tString(gNamed("tPlayer", i + 1).c_str())), colour);
  }
  static constexpr const char* kRow[4] = {"bScoreBreakdownDown", "bScoreBreakdownUp", "bScoreBreakdownOK",
                                          "bScoreBreakdownHide"};
  gRowButtons(*this, "DBG3", kRow, 4);
  // Must come before mFill, which reads the lines and the arrow states from fLines.
  fLines.mBuild(mGame(), *fScore, fSelected);
  mFill();
  mCentreOnStage(group);
}

// Writes every field again, so it serves both the first showing and each scroll step.
void tMJScoreBreakdownDialog::mFill() {
  const tMJBreakdownColumns columns = gMJBreakdownColumns(mGame(), *fScore, fSelected);
  for (int32_t i = 0; i < 4; ++i) {
    mField(gNamed("mPlayer", i + 1, "Name").c_str()).mSet(columns.fNames[size_t(i)]);
    mField(gNamed("mPlayer", i + 1, "Score").c_str()).mSet(columns.fScores[size_t(i)]);
    mField(gNamed("mPlayer", i + 1, "Pts").c_str()).mSet(columns.fPoints[size_t(i)]);
  }
  mField("mKittyLabel").mSet(columns.fKittyLabel);
  mField("mKittyAmount").mSet(columns.fKittyAmount);
  mField("mRound").mSet(columns.fRound);
  mSetDisabledPart("bScoreBreakdownUp", !fLines.mCanGoUp());
  for (int32_t k = 0; k < tMJBreakdown::kShown; ++k) {
    const size_t line = fLines.fFirst + size_t(k);
    const bool shown = line < fLines.fNames.size();
    mField(gNamed("mLine", k + 1).c_str()).mSet(shown ? fLines.fNames[line] : tString());
    mField(gNamed("mLine", k + 1, "Pts").c_str()).mSet(shown ? fLines.fValues[line] : tString());
  }
  mSetDisabledPart("bScoreBreakdownDown", !fLines.mCanGoDown());
  mField("mTotalPts").mSet(columns.fTotal);
}

void tMJScoreBreakdownDialog::mOnLineDown() {
  fLines.mLineDown();
  // A step changes the visible rows and may change either arrow, so the whole dialog is filled
  // again.
  mFill();
}

void tMJScoreBreakdownDialog::mOnLineUp() {
  fLines.mLineUp();
  mFill();
}

void tMJScoreBreakdownDialog::mOnScoreBox() {
  if (fClosed) return;
  mClose();
  // The same score goes along, so the box can open the breakdown again through its Show button.
  gOpenMJDialog(new tMJScoreBox(fTable, fScore));
}

void tMJScoreBreakdownDialog::mOnOk() {
  if (fClosed) return;
  mClose();
  tGame& game = mGame();
  if (game.mGetRuleSet() == kMJJapanese) {
    // A true answer opens a further breakdown on the same score object, and its OK button comes
    // through here again. Once the answer is false, gMJRestoreFirstWinner is applied to that score
    // before the Japanese sheet reads it.
    if (gMJShowSecondWinner(game, *fScore)) {
      gOpenMJDialog(new tMJScoreBreakdownDialog(fTable, fScore, -1));
      return;
    }
    gMJRestoreFirstWinner(*fScore);
    gOpenMJDialog(new tMJJapaneseScoreDialog(fTable, fScore));
    return;
  }
  gOpenMJDialog(new tMJScoreDialog(fTable, fScore));
}

// --- The score box -------------------------------------------------------------------------------

template <int kButton>
uint32_t tMJScoreBox::mOn(tMJScoreBox* dialog, intptr_t, intptr_t) {
  if (kButton == 0) dialog->mOnOK();
  if (kButton == 1) dialog->mOnShow();
  return 0;
}

void tMJScoreBox::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tMJScoreBox::mOn<0>, this);
  fShow.mSet(&tMJScoreBox::mOn<1>, this);
  mPublishFields("tMJScoreBox", {"mPoints", "mPlayer"});
  mPublish(fOk, "mOK");
  mPublish(fShow, "mShow");
}

void tMJScoreBox::mAfterLoad(tVisObject* group) {
  tGame& game = mGame();
  // Unsigned, so a negative index would also fail the test below. An index of 4 or more leaves the
  // name and points unset.
  const uint32_t w = fScore->fWinnersIndex;
  if (w < 4) {
    if (const tPlayer* winner = game.mGetPlayer(int32_t(w))) {
      mField("mPlayer").mSet(winner->mGetName());
      mField("mPoints").mSet(tString::mDecimal(winner->fScore));
      tDialogObj* dialog = mGetDialog();
      // A winner at relative seat 2 from the user has the box moved down to 380. Without a user
      // player there is no seat to compare with, and the box stays.
      if (fTable.mGetUserPlayer() != nullptr && game.mGetRelativeSeat(winner) == 2 && dialog != nullptr)
        dialog->mMoveTo(0, 380);
    }
  }
  // Centres the box on a stage wider than the layout: 200 more than kLayoutWidth moves it right by
  // 100. This must follow the mMoveTo above, which sets an absolute position and would undo the
  // shift.
  if (tStageBase* stage = group != nullptr ? group->mGetStage() : nullptr) {
    const int32_t width = stage->mGetBounds().fRight - stage->mGetBounds().fLeft;
    if (tDialogObj* dialog = mGetDialog(); dialog != nullptr && width > kLayoutWidth)
      dialog->mMoveBy((width - kLayoutWidth) / 2, 0);
  }
}

void tMJScoreBox::mIdle() {
  // The computer's take-over goes on to the scores, not back to the breakdown.
  if (!fClosed && fTable.fAITakeOver != 0) mOnOK();
  tCorvaneDialogHandler::mIdle();
}

void tMJScoreBox::mOnOK() {
  if (fClosed) return;
  mClose();
  // Undoes the moves made in mAfterLoad before the next dialog opens; mOnShow does the same.
  if (tDialogObj* dialog = mGetDialog()) dialog->mMoveTo(0, 0);
  switch (mGame().mGetRuleSet()) {
    case kMJJapanese: gOpenMJDialog(new tMJJapaneseScoreDialog(fTable, fScore)); break;
    // The American rules have no score sheet after the box, so the chain ends here and the table
    // goes on to the next hand.
    case kMJAmerican:
      mReady();
      gStageLinks().mPlayMusic(-1);
      break;
    default: gOpenMJDialog(new tMJScoreDialog(fTable, fScore)); break;
  }
}

// The way back to the details: the American page or the breakdown, the latter with no player
// selected.
void tMJScoreBox::mOnShow() {
  if (fClosed) return;
  mClose();
  if (tDialogObj* dialog = mGetDialog()) dialog->mMoveTo(0, 0);
  if (mGame().mGetRuleSet() == kMJAmerican)
    gOpenMJDialog(new tMJAmericanScoreBreakdownDialog(fTable, fScore));
  else
    gOpenMJDialog(new tMJScoreBreakdownDialog(fTable, fScore, -1));
}

// --- The score dialogs ---------------------------------------------------------------------------

tMJScoreDialog::tMJScoreDialog(tMJManager& table, tScore* score, bool japanese)
    : tMJChainDialog(table, score), fJapanese(japanese) {}

template <int kButton>
uint32_t tMJScoreDialog::mOn(tMJScoreDialog* dialog, intptr_t, intptr_t) {
  if (kButton == 0) dialog->mOnOk();
  if (kButton == 1) dialog->mOnClose();
  if (kButton == 2) dialog->mOnNext();
  if (kButton == 3) dialog->mOnPrevious();
  // Buttons 4 to 7 stand for players 0 to 3, so mOn<6> opens the breakdown with player 2 selected.
  if (kButton >= 4) dialog->mOpenBreakdown(kButton - 4);
  return 0;
}

void tMJScoreDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tMJScoreDialog::mOn<0>, this);
  fCancel.mSet(&tMJScoreDialog::mOn<1>, this);
  fNext.mSet(&tMJScoreDialog::mOn<2>, this);
  fPrevious.mSet(&tMJScoreDialog::mOn<3>, this);
  fPlayers[0].mSet(&tMJScoreDialog::mOn<4>, this);
  fPlayers[1].mSet(&tMJScoreDialog::mOn<5>, this);
  fPlayers[2].mSet(&tMJScoreDialog::mOn<6>, this);
  fPlayers[3].mSet(&tMJScoreDialog::mOn<7>, this);
  // One class serves two layouts. fJapanese picks the scope here and the part names in mAfterLoad
  // and mFillColumn.
  mPublishFields(fJapanese ? "tMJJapaneseScore" : "tMJScore", {"mRound", "mKittyLabel", "mKittyAmount"});
  for (int32_t i = 0; i < 4; ++i) {
    for (const char* tail : {"Name", "Wind", "OldScore", "NewScore", "Points"})
      mPublish(fFields[gWorded("mPlayer", i, tail)], gWorded("mPlayer", i, tail).c_str());
    for (int32_t j = 0; j < 4; ++j) {
      // Row first, then column, both from 0: "mPayMatrix02" is the third entry of the first
      // player's fPay.
      const std::string name = "mPayMatrix" + std::to_string(i) + std::to_string(j);
      mPublish(fFields[name], name.c_str());
    }
  }
  mPublish(fOk, "mOK");
  mPublish(fCancel, "mCancel");
  mPublish(fNext, "mNext");
  mPublish(fPrevious, "mPrevious");
  // The Japanese layout gets no player buttons, so its sheet offers no way into a breakdown by
  // player.
  if (!fJapanese)
    for (int32_t i = 0; i < 4; ++i) mPublish(fPlayers[i], gWorded("mPlayer", i, "").c_str());
}

void tMJScoreDialog::mAfterLoad(tVisObject* group) {
  if (fJapanese) {
    static constexpr const char* kRow[3] = {"bJapScorePrevious", "bJapScoreNext", "bJapScoreOK"};
    gRowButtons(*this, "DBG4", kRow, 3);
  } else {
    static constexpr const char* kRow[3] = {"bScorePrevious", "bScoreNext", "bScoreOK"};
    gRowButtons(*this, "DBG3", kRow, 3);
    if (mGame().mGetRuleSet() == kMJChinese) {
      if (gDebugQuiet == 0) gDebugReport("chinese version\n");
      // In payment mode 1 the Chinese sheet hides the four player buttons, and with them the way
      // into the breakdown.
      if (mGame().mGetPaymentMode() == 1)
        for (int32_t i = 0; i < 4; ++i)
          if (tObjBase* button = mFindPart(tString(gWorded("bPlayer", i, "").c_str()))) button->mHide();
    }
  }
  mFillColumn(fScore);
  mCentreOnStage(group);
}

// Shows one score of the linked history. It becomes fScore, so Next, Previous and a breakdown
// opened from here start from the score on view and not from the one the dialog was opened with.
void tMJScoreDialog::mFillColumn(tScore* score) {
  fScore = score;
  const tMJScoreSheet sheet = gMJScoreSheet(mGame(), *score, fJapanese);
  // The arrows are disabled at either end of the history.
  mSetDisabledPart(fJapanese ? "bJapScoreNext" : "bScoreNext", !sheet.fHasNewer);
  mSetDisabledPart(fJapanese ? "bJapScorePrevious" : "bScorePrevious", !sheet.fHasOlder);
  for (int32_t i = 0; i < 4; ++i) {
    const tMJScoreColumn& column = sheet.fColumns[size_t(i)];
    mField(gWorded("mPlayer", i, "Name").c_str()).mSet(column.fName);
    mField(gWorded("mPlayer", i, "Wind").c_str()).mSet(column.fWind);
    mField(gWorded("mPlayer", i, "OldScore").c_str()).mSet(column.fOldScore);
    mField(gWorded("mPlayer", i, "NewScore").c_str()).mSet(column.fNewScore);
    mField(gWorded("mPlayer", i, "Points").c_str()).mSet(column.fPoints);
    for (int32_t j = 0; j < 4; ++j)
      mField(("mPayMatrix" + std::to_string(i) + std::to_string(j)).c_str()).mSet(column.fPay[size_t(j)]);
    gColourPlate(mFindPart(tString(gWorded(fJapanese ? "tJapPlayer" : "tPlayer", i, "").c_str())),
                 sheet.fPlates[size_t(i)]);
  }
  mField("mKittyLabel").mSet(sheet.fKittyLabel);
  mField("mKittyAmount").mSet(sheet.fKittyAmount);
  mField("mRound").mSet(sheet.fRound);
}

void tMJScoreDialog::mOnOk() {
  if (fClosed) return;
  mClose();
  mReady();
}

// Differs from mOnOk in calling the table directly: there is no test for a finished game, and the
// background stays as it is.
void tMJScoreDialog::mOnClose() {
  if (fClosed) return;
  mClose();
  gBusyCursor();
  fTable.mReadyForNextHand();
}

void tMJScoreDialog::mOnNext() {
  // Tested here as well as by disabling the button, because mFillColumn needs a score to read.
  if (!fClosed && fScore->fNewer != nullptr) mFillColumn(fScore->fNewer);
}

void tMJScoreDialog::mOnPrevious() {
  if (!fClosed && fScore->fOlder != nullptr) mFillColumn(fScore->fOlder);
}

void tMJScoreDialog::mOpenBreakdown(int32_t player) {
  if (fClosed) return;
  mClose();
  gOpenMJDialog(new tMJScoreBreakdownDialog(fTable, fScore, player));
}

// --- The American page ---------------------------------------------------------------------------

template <int kButton>
uint32_t tMJAmericanScoreBreakdownDialog::mOn(tMJAmericanScoreBreakdownDialog* dialog, intptr_t, intptr_t) {
  // The numbers are the indexes of fButtons; the default case is 5, the score box.
  switch (kButton) {
    case 0: dialog->mOnContinue(); break;
    case 1: dialog->mOnSave(); break;
    case 2: dialog->mOnExit(); break;
    case 3: dialog->mOnPrevious(); break;
    case 4: dialog->mOnNext(); break;
    default: dialog->mOnScoreBox(); break;
  }
  return 0;
}

void tMJAmericanScoreBreakdownDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fButtons[0].mSet(&tMJAmericanScoreBreakdownDialog::mOn<0>, this);
  fButtons[1].mSet(&tMJAmericanScoreBreakdownDialog::mOn<1>, this);
  fButtons[2].mSet(&tMJAmericanScoreBreakdownDialog::mOn<2>, this);
  fButtons[3].mSet(&tMJAmericanScoreBreakdownDialog::mOn<3>, this);
  fButtons[4].mSet(&tMJAmericanScoreBreakdownDialog::mOn<4>, this);
  fButtons[5].mSet(&tMJAmericanScoreBreakdownDialog::mOn<5>, this);
  mPublishFields("tMJAmericanScore", {"mFirstLine", "mSecondLine", "mThirdLine", "mTotalLine", "mFirstLineValue",
                                      "mSecondLineValue", "mThirdLineValue", "mTotalLineValue"});
  for (int32_t k = 0; k < 4; ++k) {
    // The names use a digit and the scores a word: "mPlayer1Name" beside "mPlayerOnePrevScore".
    // mShowPage must build them the same way.
    mPublish(fFields[gNamed("mPlayer", k + 1, "Name")], gNamed("mPlayer", k + 1, "Name").c_str());
    for (const char* tail : {"PrevScore", "DeltaScore", "NewScore"})
      mPublish(fFields[gWorded("mPlayer", k, tail)], gWorded("mPlayer", k, tail).c_str());
  }
  // The order must follow the button numbers in mOn: entry 3 is Previous there, so it has to be
  // "mPrevious" here.
  static constexpr const char* kNames[6] = {"mContinue", "mSave", "mExit", "mPrevious", "mNext", "mHideUs"};
  for (int32_t i = 0; i < 6; ++i) mPublish(fButtons[i], kNames[i]);
  gStageLinks().mStopMusic();
}

void tMJAmericanScoreBreakdownDialog::mAfterLoad(tVisObject* group) {
  mShowPage(fScore);
  mCentreOnStage(group);
  // Saving is shut off while the network object reports itself frozen; the rest of the page still
  // works.
  if (gPairlockNet != nullptr && gPairlockNet->mIsFrozen()) mSetDisabledPart("bAmerScoreSave", true);
}

// Keeps the score it shows as fScore, so that Next and Previous step on from this page.
void tMJAmericanScoreBreakdownDialog::mShowPage(tScore* score) {
  fScore = score;
  const tMJAmericanPage page = gMJAmericanPage(mGame(), *score);
  for (int32_t k = 0; k < 4; ++k) {
    // At most one column gets the winner's colour. When fWinnerColumn is outside 0 to 3, all four
    // stay plain.
    gColourPlate(mFindPart(tString(gNamed("tP", k + 1, "AName").c_str())),
                 k == page.fWinnerColumn ? kMJPlateWinner : kMJPlatePlain);
    mField(gNamed("mPlayer", k + 1, "Name").c_str()).mSet(page.fNames[size_t(k)]);
    mField(gWorded("mPlayer", k, "PrevScore").c_str()).mSet(page.fPrevious[size_t(k)]);
    mField(gWorded("mPlayer", k, "DeltaScore").c_str()).mSet(page.fDelta[size_t(k)]);
    mField(gWorded("mPlayer", k, "NewScore").c_str()).mSet(page.fNew[size_t(k)]);
  }
  static constexpr const char* kLines[4] = {"mFirstLine", "mSecondLine", "mThirdLine", "mTotalLine"};
  for (size_t i = 0; i < 4; ++i) {
    mField(kLines[i]).mSet(page.fLines[i]);
    // Each line's value field has the line's name with "Value" added, as in "mFirstLineValue".
    mField((std::string(kLines[i]) + "Value").c_str()).mSet(page.fLineValues[i]);
  }
  mSetDisabledPart("bAmerScoreNext", !page.fHasNewer);
  mSetDisabledPart("bAmerScorePrev", !page.fHasOlder);
}

void tMJAmericanScoreBreakdownDialog::mOnContinue() {
  if (fClosed) return;
  mClose();
  mReady();
}

void tMJAmericanScoreBreakdownDialog::mOnSave() {
  // The page stays open; the save reports its own failures.
  if (!fClosed) gSaveMahJonggGame();
}

// Leaves the table instead of going on to the next hand, so it does not call mReady. The game's
// state is set before the event is queued, and the page is closed last.
void tMJAmericanScoreBreakdownDialog::mOnExit() {
  if (fClosed) return;
  gStageLinks().mStopMusic();
  gBusyCursor();
  if (fTable.mGetGame() != nullptr) mGame().mSetState(tGame::kWaitNextHand, "MJGame", 226);
  // While the network object reports that it is starting, the exit leaves that game; otherwise it
  // goes to the title.
  const bool session = gPairlockNet != nullptr && gPairlockNet->mIsStarting();
  gQueueGameEvent(session ? kGameEventLeaveGame : kGameEventTitle);
  // Takes back the busy cursor shown above.
  if (gPlayerCursors != nullptr) gPlayerCursors->mRestoreCursor();
  mClose();
}

void tMJAmericanScoreBreakdownDialog::mOnNext() {
  if (!fClosed && fScore->fNewer != nullptr) mShowPage(fScore->fNewer);
}

void tMJAmericanScoreBreakdownDialog::mOnPrevious() {
  if (!fClosed && fScore->fOlder != nullptr) mShowPage(fScore->fOlder);
}

void tMJAmericanScoreBreakdownDialog::mOnScoreBox() {
  if (fClosed) return;
  mClose();
  // The box opens for the page on view, which may be an older one than the page first shown.
  gOpenMJDialog(new tMJScoreBox(fTable, fScore));
}

// --- The results ---------------------------------------------------------------------------------

void tMJFinalResultsDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fNewGame.mSet(&tMJFinalResultsDialog::mOk, this);
  mPublishScope("tMJJapaneseResults");
  // The empty tail is the player's name field: "mPlayer1", "mPlayer1Rank", "mPlayer1Score".
  for (int32_t i = 1; i <= 4; ++i)
    for (const char* tail : {"", "Rank", "Score"})
      mPublish(fFields[gNamed("mPlayer", i, tail)], gNamed("mPlayer", i, tail).c_str());
  mPublish(fNewGame, "mNewGame");
}

void tMJFinalResultsDialog::mAfterLoad(tVisObject* group) {
  tGame& game = mGame();
  const bool japanese = game.mGetRuleSet() == kMJJapanese;
  const tMJStandings standings = gMJGameStandings(game);
  for (int32_t i = 0; i < 4; ++i) {
    const tPlayer* player = game.mGetPlayer(i);
    mField(gNamed("mPlayer", i + 1).c_str()).mSet(player != nullptr ? player->mGetName() : tString());
    const int32_t result = standings.fResults[size_t(i)];
    // Japanese results are written as plain numbers, the others through gMJSignedScore.
    mField(gNamed("mPlayer", i + 1, "Score").c_str())
        .mSet(japanese ? tString::mDecimal(result) : gMJSignedScore(result));
  }
  // fOrder gives the player at each place, not the place of each player. If fOrder[0] is 2, the
  // text for place 0 goes into "mPlayer3Rank".
  for (int32_t place = 0; place < 4; ++place)
    mField(gNamed("mPlayer", standings.fOrder[size_t(place)] + 1, "Rank").c_str()).mSet(gTextForTag(gMJRankTag(place)));
  const int32_t user = game.mGetPlayerNumber(fTable.mGetUserPlayer());
  // Kept for mOnOk, which offers it to the wall of fame. A user without a seat from 0 to 3 counts
  // as 0.
  fUserResult = user >= 0 && user < 4 ? standings.fResults[size_t(user)] : 0;
  mCentreOnStage(group);
}

void tMJFinalResultsDialog::mOnOk() {
  if (fClosed) return;
  tGame& game = mGame();
  // Read before the dialog closes, since both the count and the wall of fame page depend on it.
  const int32_t ruleSet = game.mGetRuleSet();
  if (ruleSet != kMJJapanese) {
    ++gMJGamesFinished;
    if (gDebugQuiet == 0) gDebugReport("played %d games so far\n", gMJGamesFinished);
  }
  mClose();
  const uint32_t page = gMJWallOfFameCategory(ruleSet);
  // The raw score of the page's last row, which the result is measured against. It keeps its
  // initial value when the wall of fame file is not open.
  tString tenth;
  if (gMJWOFPrefs.mIsOpen()) {
    tWallOfFameTable table(page);
    table.mRead(gMJWOFPrefs);
    tenth = table.fRawScores[kWallOfFameRows - 1];
  }
  const int32_t offer = gMJWallOfFameOffer(fUserResult, tenth);
  fOffered = offer;
  fOfferedPage = page;
  // Recorded before the return below, so the offer is known even when no page is shown because the
  // network object is starting.
  gLastMJWallOfFameOffer = {page, offer};
  if (gPairlockNet != nullptr && gPairlockNet->mIsStarting()) return;
  // The page takes the result at its place with the caret in the new row's name, or is shown as it
  // is when the result does not enter; leaving it stores what was typed.
  gOpenMJDialog(new tWallOfFameDialog(double(offer), page, true));
}

// --- The table's dialogs -------------------------------------------------------------------------

bool tStageMJDialogs::mIsDialogOpen() { return gMJDialogOpen(); }

// The dialogs keep the address of the score and hand it down the chain, so it must outlive all of
// them. The breakdown starts with no player selected.
void tStageMJDialogs::mOpenScore(tMJManager& table, tScore& score) {
  if (table.mGetRuleSet() == kMJAmerican)
    gOpenMJDialog(new tMJAmericanScoreBreakdownDialog(table, &score));
  else
    gOpenMJDialog(new tMJScoreBreakdownDialog(table, &score, -1));
}

void tStageMJDialogs::mOpenResults(tMJManager& table, tScore* scores) {
  if (table.mGetRuleSet() == kMJJapanese)
    gOpenMJDialog(new tMJJapaneseResultsDialog(table, scores));
  else
    gOpenMJDialog(new tMJFinalResultsDialog(table, scores));
}

// One object for the whole run, made on the first call.
tStageMJDialogs& gStageMJDialogs() {
  static tStageMJDialogs dialogs;
  return dialogs;
}
