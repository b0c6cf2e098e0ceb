/*
 * Runs the dialogs that interrupt a tile game and the panels shown during the arcade's rounds. In
 * the dialogs a key or a press by name becomes a button number for mRun, which closes the dialog,
 * changes the board or the arcade game, and finishes; some buttons save and leave it open, or hand
 * over to a next dialog. The play manager may be replaced while a dialog is up, so the shared
 * steps ask mLive or mArcade first. The panels take no events of their own: they read the run's
 * state and rewrite their parts only when it changed.
 */
#include "game/modes/tArcadeDialogs.h"

#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tDialogObj.h"
#include "game/board/tTileGameTypes.h"
#include "game/common/tSoundIds.h"
#include "game/modes/tArcadeGame.h"
#include "game/modes/tConfirmExitButtonDialog.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

constexpr int32_t kLeaveGameEvent = 23;  // back to the title screen

// Only the low byte of the key field is compared with the key constants.
intptr_t gKeyOf(const tEvtRecord& event) { return tKeyEvent::mFrom(event).fKey & 0xFF; }

}  // namespace

// --- The family ---------------------------------------------------------------------------------------

tTileEndDialog::tTileEndDialog(tPlayManager& manager, const char* scope, const char* group, bool cue)
    : fManager(&manager), fScope(scope), fGroup(group), fCue(cue) {}

// If another manager has become current, nothing is undone here, since fManager may no longer be
// used. Otherwise only a pause this dialog took itself is given back, and flag A stays at 1 while
// a bonus round is running.
tTileEndDialog::~tTileEndDialog() {
  if (!mLive()) return;
  if (fPauseHeld) fManager->mResumeGame(true);
  tArcadeGame* arcade = mArcade();
  fManager->mSetFlagA(arcade != nullptr && arcade->mGetBonusRound() != 0 ? 1 : 0);
  fManager->mUpdateMenus(0);
}

// Null when the manager is no longer current, so callers check the result and need not ask mLive
// as well.
tArcadeGame* tTileEndDialog::mArcade() const { return mLive() ? tArcadeGame::mOf(fManager) : nullptr; }

// Compares the pointers without following fManager, so it can be asked even after that manager has
// gone.
bool tTileEndDialog::mLive() const { return fManager != nullptr && gPlayStage().mCurrentPlayManager() == fManager; }

// All four actions are bound, but only those with a button name are published, so a dialog with
// fewer buttons leaves the rest null.
void tTileEndDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fActions[0].mSet(&tTileEndDialog::mOnButton<0>, this);
  fActions[1].mSet(&tTileEndDialog::mOnButton<1>, this);
  fActions[2].mSet(&tTileEndDialog::mOnButton<2>, this);
  fActions[3].mSet(&tTileEndDialog::mOnButton<3>, this);
  mPublishScope(fScope);
  const auto names = mButtonNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] != nullptr) mPublish(fActions[i], names[i]);
}

const tString& tTileEndDialog::mGetGroupName() {
  std::string name = fGroup;
  // On a stage wider than the normal layout, a dialog that has a large form loads the group of the
  // same name with "L" added.
  if (mHasLargeForm() && gPlayStage().mStageWidth() > kLayoutWidth) name += "L";
  return mNameGroup(name.c_str());
}

void tTileEndDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  if (!mLive()) return;
  if (mPausesGame()) {
    fManager->mPauseGame(true);
    // Remembered so that the destructor resumes exactly the pause taken here and no other.
    fPauseHeld = true;
  }
  // The arcade's time bar is stopped even for dialogs that do not pause the game, so a path that
  // goes on with the same stage has to start it again.
  if (tArcadeGame* arcade = mArcade()) arcade->mTimerBar().mSetTicking(0);
  fManager->mSetFlagA(1);
  fManager->mUpdateMenus(0);
  if (fCue) gPlayStage().mPlaySound(kSoundCue);
}

bool tTileEndDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType != kEvtKey) return false;
  const int32_t button = mKeyButton(gKeyOf(event));
  if (button >= 0 && mLive()) mRun(button);
  // A key without a button is still reported as handled, so it does not reach the board beneath.
  return true;
}

bool tTileEndDialog::mPress(std::string_view name) {
  const auto names = mButtonNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == nullptr || name != names[i]) continue;
    // A matching name counts as found even when the game is gone and nothing runs; false means
    // only that no button has this name.
    if (mLive()) mRun(int32_t(i));
    return true;
  }
  return false;
}

void tTileEndDialog::mClose() {
  if (tDialogObj* dialog = mGetDialog()) dialog->mClose();
  // The hourglass stays up while the caller does its work, until mFinish brings the arrow back. A
  // path that closes must therefore also finish.
  gPlayStage().mShowSystemHourglass();
}

void tTileEndDialog::mFinish() {
  gPlayStage().mShowSystemArrow();
  // Lets go of the handler, so callers put this step last and use no member of the dialog after
  // it.
  if (tDialogObj* dialog = mGetDialog()) dialog->mRemoveHandler();
}

// Takes ownership of next: it goes to the arcade's host, or is deleted when no arcade game is
// running. The arcade is looked up before this dialog closes and kept in a local, because after
// mFinish the members must not be used.
void tTileEndDialog::mOpenNext(tDialogHandlerBase* next) {
  tArcadeGame* arcade = mArcade();
  mClose();
  mFinish();
  if (arcade != nullptr)
    arcade->mHost().mOpenDialog(next);
  else
    delete next;
}

void tTileEndDialog::mExitStep() {
  tArcadeGame* arcade = mArcade();
  gPlayStage().mStopMusic();
  mClose();
  if (arcade != nullptr) {
    arcade->mHost().mLeaveGame();
  } else {
    // Without an arcade game no host can leave it, so the way back to the title screen is queued
    // as an event for the next frame.
    gPlayStage().mQueueNextFrameEvent(tAppEvent{kLeaveGameEvent}.mRecord());
  }
  mFinish();
}

void tTileEndDialog::mRestartStep(bool newArrangement) {
  if (tArcadeGame* arcade = mArcade()) arcade->mRestartStage(newArrangement);
}

void tTileEndDialog::mContinueStep() {
  if (tArcadeGame* arcade = mArcade()) arcade->mContinueStage();
}

void tTileEndDialog::mNextStageStep() {
  if (tArcadeGame* arcade = mArcade()) arcade->mNextStageStep();
}

void tTileEndDialog::mSaveStep(int32_t phase) {
  if (tArcadeGame* arcade = mArcade()) arcade->mSaveAtPhase(phase);
}

// Button 0 saves and leaves the dialog open, so the player can still choose; button 1 leaves the
// game; any other goes on to the next stage. The caller sets resume when the game was paused
// before the dialog came up.
void tTileEndDialog::mStageOverStep(int32_t button, bool resume) {
  if (button == 0) {
    mSaveStep(kArcadePhaseStageDone);
    return;
  }
  if (button == 1) {
    mExitStep();
    return;
  }
  mClose();
  mNextStageStep();
  if (resume) fManager->mResumeGame(true);
  mFinish();
}

// --- The classic game's ----------------------------------------------------------------------------

void tNoMoreMovesDialog::mRun(int32_t button) {
  tPairlockBase& board = fManager->mGetBoard2();
  mClose();
  gPlayStage().mRedraw();
  switch (button) {
    case 0:
      board.mRestartGame();
      // The replayed game is timed from the current frame, not from the start of the lost one.
      board.mSetStartTime(gPlayStage().mFrameTime());
      fManager->mBuildPlayScreen();
      fManager->mRefreshPlayScreen();
      fManager->mLayOutTiles(false);
      gPlayStage().mPlaySound(kSoundNewGame);
      break;
    case 1:
      fManager->mPowerShuffle();
      fManager->mLayOutTiles(false);
      gPlayStage().mPlaySound(kSoundNewGame);
      break;
    default: {
      const int32_t undone = board.mUndo();
      if (undone == 2)
        fManager->mLayOutTiles(true);
      else
        fManager->mRefreshPlayScreen();
      fManager->mBuildPlayScreen();
      fManager->mRefreshPlayScreen();
      fManager->mLayOutTiles(false);
      gPlayStage().mPlaySound(kSoundTakeBack);
      break;
    }
  }
  mFinish();
}

// Enter shuffles, Escape restarts and Backspace takes back a move; other keys give -1 and run
// nothing.
int32_t tNoMoreMovesDialog::mKeyButton(intptr_t key) {
  if (key == kKeyBackspace) return 2;
  if (key == kKeyEnter) return 1;
  if (key == kKeyEscape) return 0;
  return -1;
}

void tYouLoseDialog::mAfterLoad(tVisObject* group) {
  tTileEndDialog::mAfterLoad(group);
  // Played after the base class has loaded the dialog and given its own cue, if it has one.
  gPlayStage().mPlaySound(kSoundLose);
}

void tYouLoseDialog::mRun(int32_t button) {
  tPairlockBase& board = fManager->mGetBoard2();
  mClose();
  // Button 0 starts the board over with a new start time. The other one takes back all moves and
  // leaves the start time as it was.
  if (button == 0) {
    fManager->mSetPauseFlag(0);
    fManager->fFacedownActive = 0;
    board.mRestartGame();
    board.mSetStartTime(gPlayStage().mFrameTime());
  } else {
    board.mUndoAll();
  }
  fManager->mBuildPlayScreen();
  fManager->mRefreshPlayScreen();
  fManager->mLayOutTiles(false);
  fManager->mSetPauseFlag(0);
  gPlayStage().mPlaySound(kSoundTakeBack);
  gPlayStage().mRedraw();
  mFinish();
}

int32_t tYouLoseDialog::mKeyButton(intptr_t key) {
  if (key == kKeyEnter) return 0;
  if (key == kKeyBackspace || key == kKeyEscape) return 1;
  return -1;
}

void tCookieDialog::mRun(int32_t) {
  mClose();
  fManager->mStartNewGame();
  mFinish();
}

int32_t tCookieDialog::mKeyButton(intptr_t key) { return key == kKeyEnter || key == kKeyEscape ? 0 : -1; }

// --- The arcade's ----------------------------------------------------------------------------------

void tArcadeNoMoreMovesDialog::mRun(int32_t button) {
  // Handled before mClose, because mOpenNext closes and finishes this dialog itself.
  if (button == 3) {
    mOpenNext(new tArcadeSaveDialog(*fManager, true, false));
    return;
  }
  tArcadeGame* arcade = mArcade();
  mClose();
  if (button == 0 || button == 1) {
    // Button 0 restarts the stage with the same arrangement, button 1 with a new one.
    mRestartStep(button == 1);
  } else if (arcade != nullptr) {
    gPlayStage().mRedraw();
    fManager->mPowerShuffle();
    fManager->mLayOutTiles(false);
    // The shuffle continues the same stage, so the time bar stopped in mAfterLoad is refilled and
    // started here. The helps are reset too, and the shuffle counts as a try.
    arcade->mTimerBar().mReset();
    arcade->mTimerBar().mSetTicking(1);
    arcade->mStatus().mResetHelps();
    arcade->mStatus().mAddTry();
    gPlayStage().mPlaySound(kSoundNewGame);
  }
  mFinish();
}

void tArcadeNoMoreTimeDialog::mRun(int32_t button) {
  if (button == 0)
    mOpenNext(new tArcadeSaveDialog(*fManager, true, false));
  else
    mOpenNext(new tArcadeContinueDialog(*fManager));
}

void tArcadeContinueDialog::mRun(int32_t button) {
  mClose();
  // Button 2 continues the stage; 0 restarts it as it was and 1 with a new arrangement.
  if (button == 2)
    mContinueStep();
  else
    mRestartStep(button == 1);
  mFinish();
}

void tArcadeSaveDialog::mRun(int32_t button) {
  if (button == 0) {
    // Only button 0 saves. Either way the dialog then leaves the game, and fRestartPhase decides
    // whether the save is marked as a stage to restart or as one in play.
    if (tArcadeGame* arcade = mArcade())
      arcade->mSaveAtPhase(fRestartPhase ? kArcadePhaseRestartStage : kArcadePhasePlaying, fResumeAfterSave);
  }
  mExitStep();
}

void tArcadeDeadlockDialog::mRun(int32_t button) { mStageOverStep(button, false); }

bool tArcadePauseDialog::mHandleEvent(tEvtRecord& event) {
  if (tTileEndDialog::mHandleEvent(event)) return true;
  // Nothing of the board beneath is reachable while the game is paused.
  return event.fType == kEvtLeftDown || event.fType == kEvtRightDown || event.fType == kEvtMouseMove;
}

void tArcadePauseDialog::mRun(int32_t button) {
  // Saving opens its own dialog with the game still paused, so the steps below that lift the pause
  // are skipped.
  if (button == 2) {
    mOpenNext(new tArcadeSaveDialog(*fManager, false, true));
    return;
  }
  tArcadeGame* arcade = mArcade();
  mClose();
  if (button == 0) {
    gPlayStage().mRedraw();
    fManager->mRefreshPlayScreen();
    fManager->mLayOutTiles(true);
    // Going on with the board needs the time bar started again; the other button leaves that to
    // the restart.
    if (arcade != nullptr) arcade->mTimerBar().mSetTicking(1);
  } else {
    mRestartStep(false);
  }
  // The call is a toggle, so it is made only while the game is still paused; on a running game it
  // would set the pause anew.
  if (fManager->fPaused != 0) fManager->mTogglePause();
  fManager->mUpdateMenus(0);
  mFinish();
}

// Both keys lead to the save dialog, not back to the board.
int32_t tArcadePauseDialog::mKeyButton(intptr_t key) { return key == kKeyEnter || key == kKeyEscape ? 2 : -1; }

// The stage-clear's flow paused the game; the deadlock's did not.
void tArcadeStageClearDialog::mRun(int32_t button) { mStageOverStep(button, true); }

void tArcadeYouWinDialog::mRun(int32_t) {
  mClose();
  mNextStageStep();
  fManager->mResumeGame(true);
  mFinish();
}

// --- The bonus round's result ---------------------------------------------------------------------

tBonusRoundOverDialog::tBonusRoundOverDialog(tPlayManager& manager, const tBonusAward& award, bool timeUp)
    : tTileEndDialog(manager, "tBonusRoundOver", "dBonusRoundOver", false), fAward(award), fTimeUp(timeUp) {}

void tBonusRoundOverDialog::mAttach(tDialogObj* dialog) {
  tTileEndDialog::mAttach(dialog);
  mPublish(fBackText, "fBackText");
  mPublish(fHelpText, "fHelpText");
  mPublish(fPointsText, "fPointsText");
  mPublish(fTimeText, "fTimeText");
  fBackText.mSet(tString(std::to_string(fAward.fBacks).c_str()));
  fHelpText.mSet(tString(std::to_string(fAward.fMoves).c_str()));
  fPointsText.mSet(tString(std::to_string(fAward.fPoints).c_str()));
  // The text stays empty unless time ran out; mAfterLoad hides the matching part in the same case.
  fTimeText.mSet(fTimeUp ? gTextForTag("tBonusRoundNoTime") : tString());
}

void tBonusRoundOverDialog::mAfterLoad(tVisObject* group) {
  tTileEndDialog::mAfterLoad(group);
  if (!fTimeUp)
    if (tObjBase* text = mFindPart(tString("BonusRoundNoTimeText"))) text->mHide();
}

void tBonusRoundOverDialog::mRun(int32_t button) {
  tArcadeGame* arcade = mArcade();
  // With the arcade game gone the button does nothing, and the dialog is not closed from here.
  if (arcade == nullptr) return;
  if (button == 0) {
    // The save runs on each press, and one success is kept even if a later save fails. The exit
    // dialog is given this value.
    fSaved = arcade->mSaveAtPhase(kArcadePhaseBonusDone) || fSaved;
    return;
  }
  if (button == 1) {
    // Leaving is asked once more; its Cancel brings this result back.
    mOpenNext(new tConfirmExitButtonDialog(*fManager, fSaved, 0, fAward, fTimeUp));
    return;
  }
  mClose();
  gPlayStage().mRedraw();
  arcade->mBonusRoundExit(true);
  gPlayStage().mStartMusic();
  mFinish();
}

// --- The bonus rounds' panels -----------------------------------------------------------------------

void tBonusPanel::mAttach(tDialogObj* dialog) {
  tDialogHandlerBase::mAttach(dialog);
  mPublishScope(fScope);
  mPublish(fAnnounce, "fAnnounce");
  static const char* const kBoxes[] = {"fBox1", "fBox2", "fBox3", "fBox4"};
  // The boxes and the announcement are published before the mIdle below, which already writes to
  // them.
  for (size_t i = 0; i < fBoxes.size(); ++i) mPublish(fBoxes[i], kBoxes[i]);
  mIdle();  // the announcement before the first frame
}

const tString& tBonusPanel::mGetGroupName() { return mNameGroup(fGroup); }

// Lets events pass on, so the board stays playable while the panel is shown.
bool tBonusPanel::mHandleEvent(tEvtRecord&) { return false; }

namespace {

// A panel left on its layer after its run went (a game torn down in the frame) does nothing.
bool gRunIsCurrent(const tArcadeGame& game) { return tArcadeGame::mOf(gPlayStage().mCurrentPlayManager()) == &game; }

}  // namespace

void tBonusPanel::mIdle() {
  if (!gRunIsCurrent(fGame)) return;
  // The boxes follow the run: set only on a change, so each frame asks no more than once.
  static const char* const kTags[] = {"tBonusBoxBlank", "tBonusBoxRight", "tBonusBoxWrong"};
  const bool started = mStarted();
  for (int32_t n = 0; n < 4; ++n) {
    // -1 stands for a run that has not started and gives an empty text, unlike result 0, which has
    // the blank tag.
    const int32_t shown = started ? mResult(n) : -1;
    if (shown == fShown[size_t(n)]) continue;
    fShown[size_t(n)] = shown;
    // Results 0, 1 and 2 pick the blank, right and wrong tags; anything above 2 falls back to
    // blank and never reads past the array.
    fBoxes[size_t(n)].mSet(shown < 0 ? tString() : gTextForTag(kTags[shown < 0 || shown > 2 ? 0 : shown]));
  }
  // The announcement is shown only until the run starts, and the group name decides which round's
  // text it is.
  const int32_t announce = started ? 0 : 1;
  if (announce != fAnnounceShown) {
    fAnnounceShown = announce;
    fAnnounce.mSet(announce != 0
                       ? gTextForTag(fGroup == std::string_view("dBonusRound1") ? "tBR1Announce" : "tBR2Announce")
                       : tString());
  }
  tDialogHandlerBase::mIdle();
}

void tBR1ActionsDialog::mAttach(tDialogObj* dialog) {
  // Both actions are bound before the base attaches, and published after it has published the
  // scope.
  fHigh.mSet(&tBR1ActionsDialog::mOnGuess<true>, this);
  fLow.mSet(&tBR1ActionsDialog::mOnGuess<false>, this);
  tBonusPanel::mAttach(dialog);
  mPublish(fHigh, "mHigh");
  mPublish(fLow, "mLow");
}

template <bool kHigher>
uint32_t tBR1ActionsDialog::mOnGuess(tBR1ActionsDialog* dialog, intptr_t, intptr_t) {
  // A click may arrive after the run has been replaced, so the guess is passed on only to the
  // current one.
  if (gRunIsCurrent(dialog->fGame)) dialog->fGame.mGuess(kHigher);
  return 0;
}

int32_t tBR1ActionsDialog::mResult(int32_t n) const { return fGame.mGuessResults()[size_t(n)]; }
// The round counts as started once its first guess has a result other than 0.
bool tBR1ActionsDialog::mStarted() const { return fGame.mGuessResults()[0] != 0; }

int32_t tBR2ActionsDialog::mResult(int32_t n) const { return fGame.mFound()[size_t(n)]; }
bool tBR2ActionsDialog::mStarted() const { return fGame.mAttempts() > 0; }

// --- The stage's help buttons -------------------------------------------------------------------------

void tArcadeButtons::mAttach(tDialogObj* dialog) {
  tDialogHandlerBase::mAttach(dialog);
  fBacks.mSet(&tArcadeButtons::mOnHelp<true>, this);
  fMoves.mSet(&tArcadeButtons::mOnHelp<false>, this);
  mPublishScope("tArcadeButtons");
  mPublish(fBacks, "mArcBacks");
  mPublish(fMoves, "mArcMoves");
}

void tArcadeButtons::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  // The mask below runs from 0 to 3, so -1 matches none and the first mUpdate sets both buttons.
  fShown = -1;
  mUpdate();
}

void tArcadeButtons::mUpdate() {
  if (!gRunIsCurrent(fGame)) return;
  // Bit 1 stands for the take-backs and bit 2 for the shown moves: both enabled give 3, moves
  // alone 2. Comparing the mask with the last one avoids setting the buttons again when nothing
  // changed.
  const int32_t enabled = (fGame.mBacksEnabled() ? 1 : 0) | (fGame.mMovesEnabled() ? 2 : 0);
  if (enabled == fShown) return;
  fShown = enabled;
  mEnable(tString("bArcBacks"), tString(), (enabled & 1) != 0);
  mEnable(tString("bArcMoves"), tString(), (enabled & 2) != 0);
}

template <bool kBacks>
uint32_t tArcadeButtons::mOnHelp(tArcadeButtons* panel, intptr_t, intptr_t) {
  tArcadeGame& game = panel->fGame;
  if (!gRunIsCurrent(game)) return 0;
  // Asked again at the click, because the buttons show only the state of the last update.
  if (kBacks ? game.mBacksEnabled() : game.mMovesEnabled()) {
    if (kBacks)
      game.mArcadeTakeBack();
    else
      game.mArcadeShowMove();
  }
  // Using a help can disable its button, so the panel is brought up to date at once.
  panel->mUpdate();
  return 0;
}
