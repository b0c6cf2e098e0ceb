// The commands of the play screen's and the layout editor's bars: the dispatch, the modal
// bracket with its clock shift, and the file, move, help and layout commands. The preference and
// tile-set commands are in tPlayPrefCommands.cpp; New Game and the Games entries are the stage's.
#include "engine/foundation/tString.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/board/tTileGameTypes.h"
#include "game/common/tSoundIds.h"
#include "game/play/tGuideToLayoutsDialog.h"
#include "game/play/tGuideToTilesDialog.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tPlayPrefKeys.h"
#include "game/play/tPlayStage.h"

namespace {

// The games whose clocks run while they are played, and those whose clocks a modal window moves.
bool gIsTimedType(int32_t type) {
  // The range test relies on the order of the game type constants: a type placed between
  // kGameTournament and kGameTwoPlayerCompetition counts as timed here.
  return type == kGameTimer || type == kGameTimed || (type >= kGameTournament && type <= kGameTwoPlayerCompetition);
}

// Every path that calls this must also reach gRestore. Without a current cursor both do nothing.
void gBusy() {
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mShowBusyCursor();
}
void gRestore() {
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mRestoreCursor();
}

// A command whose screen another part of the game builds: that screen, or a message saying so.
void gOpenOrSay(int32_t command, tPlayManager& manager, const char* tag) {
  // The stage gets the first try, and the message under the tag appears only when it answers
  // false.
  tPlayStage& stage = gPlayStage();
  if (!stage.mOpenGameDialog(command, manager)) stage.mShowMessage(tString(tag), false);
}

}  // namespace

// Runs the action exactly once. A timed game is paused before it and resumed after it. With shift
// set, the clocks also move by the time the frames did not count: if the clock goes from 100 to
// 130 while the frame time goes from 5 to 12, the shift is 30 - 7 = 23.
template <typename F>
void tPlayManager::mModalBracket(bool shift, F&& action) {
  tPlayStage& stage = gPlayStage();
  const int32_t type = fBoard2.mGetGameType();
  // Taken once and kept, because an action that loads a game can leave another type on the board,
  // and the resume must still match the pause.
  const bool timed = gIsTimedType(type);
  if (timed) {
    mPauseGame(true);
    stage.mRedraw();
  }
  // Frames may run while the modal window is up; their time is counted by the pause, the rest
  // is moved out of the game's clock here.
  const double t0 = stage.mClockNow(), f0 = stage.mFrameTime();
  action();
  if (shift && timed) {
    // Both readings come before the resume and its redraw, so that only the time of the action is
    // measured.
    const double t1 = stage.mClockNow(), f1 = stage.mFrameTime();
    mShiftGameClocks(0.0, (t1 - t0) - (f1 - f0));
  }
  if (timed) {
    mResumeGame(true);
    stage.mRedraw();
  }
}

// mUpdateMenus calls this when it cannot find the bar it needs. Menus that already exist are
// reused, not built twice.
void tPlayManager::mBuildMenuBar() {
  gBuildTileMenuBar(fBoardKind);
  mDoMenuCommand(-1);
}

// Routes a command by its id: the layout ranges first, then the switch, and last the ranges that
// mDoPreferenceCommand takes. An id that matches none of them has no effect. Cases that need a
// certain board or game test for it themselves instead of relying on the menu item being grayed.
void tPlayManager::mDoMenuCommand(int32_t command) {
  tPlayStage& stage = gPlayStage();
  // While the game is paused only Quit runs (the pause dialog resumes it).
  if (fPaused != 0 && command != kCmdQuitGame) return;
  // The upper end is exclusive, so the first kids' id falls into the next range, whose end is
  // inclusive. Both branches subtract kFirstLayoutCommand to turn the id into a layout number.
  if (command >= kCmdFirstLayout && command < kCmdFirstKidsLayout) {
    // A race on a chosen layout starts from the Corvane race's setup.
    if (fBoard2.mGetGameType() == kGameCorvane)
      mStartCorvaneLayout(command - kFirstLayoutCommand);
    else
      gOpenOrSay(command, *this, "tMenuMsgRaceLayouts");
    return;
  }
  if (command >= kCmdFirstKidsLayout && command <= kCmdLastLayout) {
    mChooseCatalogueLayout(command - kFirstLayoutCommand, command);
    return;
  }
  const int32_t type = fBoard2.mGetGameType();
  const bool wholeBoard = fBoardKind == kWholeBoard;
  switch (command) {
    case kCmdAbout: mModalBracket(true, [&stage] { stage.mShowCredits(); }); return;
    case kCmdWallOfFame: gOpenOrSay(command, *this, "tMenuMsgWallOfFame"); return;
    case kCmdBackOneMove:
      if (!wholeBoard) return;
      mClearHints();
      if (type == kGameArcade) {
        gOpenOrSay(command, *this, "tMenuMsgArcade");
        return;
      }
      if (type >= kGameTwoPlayerTime && type <= kGameDuvizevozir) return;
      fBoard2.mSelectTile(0, -1);
      // A zero ends the command before the move list, the screen and the sound are touched. After
      // a real undo the move list is updated first and the screen refreshed from there.
      if (fBoard2.mUndo() == 0) return;
      fBoard2.mUpdateMoveList();
      mRefreshPlayScreen();
      stage.mPlaySound(kSoundTakeBack);
      stage.mRedraw();
      mLayOutTiles(true);
      return;
    case kCmdFindAMatch:
      if (type == kGameDuvizevozir || !wholeBoard || stage.mCurrentBoardIndex() != -1) return;
      // The hint is sought before mSelectTile is called, so when there is none the selection stays
      // as it was.
      if (!fBoard2.mNextHint()) return;
      fBoard2.mSelectTile(0, -1);
      mRefreshPlayScreen();
      stage.mPlaySound(kSoundShowMove);
      if (fKidsGame != 0 && gReadPlayPref(kCmdVoices, *this) != 0) stage.mPlayVoice(kVoiceKidsFindMatch);
      return;
    case kCmdShowAllMoves:
      if (type == kGameArcade) {
        gOpenOrSay(command, *this, "tMenuMsgArcade");
        return;
      }
      if (type == kGameDuvizevozir) return;
      // The flag must flip before mUpdateMenus runs: while it is set and fHelpActive is not, the
      // menus leave only this item enabled.
      fShowAllMoves = fShowAllMoves != 0 ? 0 : 1;
      if (fShowAllMoves != 0) {
        stage.mPlaySound(kSoundShowMove);
      } else {
        stage.mPlaySound(kSoundShowMovesOff);
        if (fPowerTiles.mIsActive(tPowerTiles::kEffectHelp)) fPowerTiles.mEndEffect(tPowerTiles::kEffectHelp);
      }
      mLayOutTiles(true);
      mUpdateMenus(0);
      return;
    case kCmdShuffleTiles:
      if (!wholeBoard || type == kGameDuvizevozir || fBoard2.mNumTiles() == 0) return;
      gBusy();
      stage.mPlaySound(kSoundNewGame);
      mClearHints();
      mPowerShuffle();
      mLayOutTiles(false);
      gRestore();
      mUpdateMenus(0);
      return;
    case kCmdLoadGame:
    case kCmdLoadLayout:
      // The number tells mConfirmEditorAction what is being asked for: 0 to load, 1 to play this
      // layout, 2 to return to the game, 3 to clear.
      if (fBoardKind == kEditorBoard) {
        mConfirmEditorAction(0);
        return;
      }
      if (!wholeBoard) return;
      mModalBracket(true, [this, &stage] {
        // A false result leaves only the lambda, so the bracket still resumes the game.
        if (!stage.mLoadTileGame(0)) return;
        mBuildPlayScreen();
        mRefreshPlayScreen();
        // Any nonzero argument also recomputes the tile-set check mark, which a loaded game may
        // change. Saving passes 0.
        mUpdateMenus(9);
      });
      return;
    case kCmdSaveGame:
    case kCmdSaveLayout:
      if (fBoardKind == kEditorBoard) {
        mModalBracket(false, [this] { mSaveLayout(); });
        return;
      }
      if (!wholeBoard) return;
      mModalBracket(true, [this, &stage] {
        if (!stage.mSaveTileGame(0)) return;
        mBuildPlayScreen();
        mRefreshPlayScreen();
        mUpdateMenus(0);
      });
      return;
    case kCmdPauseGame: {
      if (stage.mIsLobbyGame()) return;
      // The enable rule of this item in tPlayMenuState.cpp makes much the same test, so change the
      // two together.
      const bool pausable = gReadPlayPref(kCmdTimer, *this) != 0 || fBoardKind == kLeftHalf ||
                            (type >= kGameTournament && type <= kGameTwoPlayerCompetition) || type == kGameDuvizevozir;
      if (!pausable) return;
      mTogglePause();
      // Read after the toggle, so the dialog opens only on entering a pause. From then on the
      // check at the top lets only Quit through.
      if (fPaused != 0) stage.mOpenPauseDialog(*this, type == kGameArcade);
      return;
    }
    case kCmdQuitGame: stage.mRequestQuit(); return;
    case kCmdCreateLayout:
      if (wholeBoard) mCreateLayout();
      return;
    case kCmdCustomLayouts: {
      if (!wholeBoard && fBoardKind != kLeftHalf) return;
      const tPath path = stage.mChooseFile("pat", "Layouts/Custom");
      // An invalid path leaves the layout in use unchanged.
      if (path.mIsValid()) mUseCustomLayout(path);
      return;
    }
    case kCmdRulesAndStrategy: stage.mOpenHelpPage(tString("manual.htm")); return;
    case kCmdShowWhatsLeft:
      gBusy();
      fShowWhatsLeft = fShowWhatsLeft != 0 ? 0 : 1;
      mUpdateParts();
      mLayOutTiles(true);
      mUpdateMenus(0);
      gRestore();
      return;
    case kCmdStartOver:
      if (!wholeBoard) return;
      mClearHints();
      fBoard2.mUndoAll();
      fBoard2.mUpdateMoveList();
      mBuildPlayScreen();
      mRefreshPlayScreen();
      return;
    // The stage is handed the raw pointer, and nothing here keeps or deletes the dialog.
    case kCmdGuideToTileSets: stage.mOpenDialog(new tGuideToTilesDialog()); return;
    case kCmdGuideToLayouts: {
      if (!wholeBoard && fBoardKind != kLeftHalf) return;
      const int32_t page = fBoardKind == kLeftHalf ? 0 : (fKidsGame != 0 ? 2 : 3);
      stage.mOpenDialog(new tGuideToLayoutsDialog(page, stage.mSceneState().mGetSceneId(), 1));
      return;
    }
    case kCmdPlayThisLayout:
      if (fBoardKind != kEditorBoard) return;
      // A layout that cannot be played says so; one not saved is asked about first.
      if (!fBoard2.mGetLayout().mIsPlayable())
        stage.mShowMessage(tString("tLayoutNotEnoughTiles"), false);
      else
        mConfirmEditorAction(1);
      return;
    case kCmdCancelReturnToGame:
      if (fBoardKind == kEditorBoard) mConfirmEditorAction(2);
      return;
    case kCmdClearLayout:
      if (fBoardKind == kEditorBoard) mConfirmEditorAction(3);
      return;
    case kCmdInsertTiles:
      // The editor's insert and select items are sent on as key presses, so the menu and the
      // keyboard share the code in mEditorKey.
      if (fBoardKind == kEditorBoard) mEditorKey('=');
      return;
    case kCmdInsertBoxes:
      if (fBoardKind == kEditorBoard) mEditorKey('\\');
      return;
    case kCmdSelectItems:
      if (fBoardKind == kEditorBoard) mEditorKey('-');
      return;
    default: break;
  }
  if ((command >= kCmdTimer && command <= kCmdResetToDefault) ||
      (command >= kCmdFirstTileSet && command <= kCmdCustomTiles) || command == kCmdPowerTiles ||
      command == kCmdHiliteFreeTiles)
    mDoPreferenceCommand(command);
}
