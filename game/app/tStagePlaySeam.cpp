/*
 * Answers the play screen by passing its requests to the stage's globals: preference files,
 * sounds, play managers, cursor part, dialog layer and arcade. Many of these can be absent or
 * closed at the time of a call, so the methods test them first and fall back to the caller's
 * default, null, false or no action. Several dialogs go through gOpenOnLayer, which refuses while
 * the layer is open. tStageDialogPause stands beside the seam: mPause gives a token for the
 * manager it stopped, and mResume takes it back.
 */
#include "game/app/tStagePlaySeam.h"

#include "game/app/tCorvaneRace.h"
#include "game/app/tRaceDialogs.h"
#include "game/app/tStageRaces.h"

#include <vector>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tWholeFile.h"
#include "engine/gfx/tSurface.h"
#include "engine/ui/tBrowserDialog.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/tOkDialog.h"
#include "engine/ui/tScrollTextDialog.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tCursorPart.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tSoundOptionsDialog.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTileSaveGame.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tPairlockMusic.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tTileGameTypes.h"
#include "game/common/tSoundIds.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tPlayTile.h"
#include "game/modes/tArcadeDialogs.h"
#include "game/modes/tArcadeGame.h"
#include "game/modes/tArcadeStatus.h"
#include "game/modes/tTwoPlayerDialogs.h"
#include "game/modes/tTwoPlayerSetupDialogs.h"
#include "game/modes/tWallOfFameDialog.h"

double tStagePlaySeam::mFrameTime() { return gFrameTime; }

// The size comes from the back buffer's clip while there is one, else from gGetStageWidth.
// mStageHeight must keep the same choice, so that both describe one surface.
int32_t tStagePlaySeam::mStageWidth() {
  const tSurface* surface = fStage.mGetBackBuffer();
  return surface != nullptr ? surface->mGetClip().mWidth() : gGetStageWidth();
}

int32_t tStagePlaySeam::mStageHeight() {
  const tSurface* surface = fStage.mGetBackBuffer();
  return surface != nullptr ? surface->mGetClip().mHeight() : gGetStageHeight();
}

// Reads go through the stage's own lookup, while mSetPref writes straight to gMainPrefs, so a
// value just written need not be the one read back. With the file closed, a read gives the
// fallback and a write is dropped.
int32_t tStagePlaySeam::mGetPref(const char* key, int32_t fallback) {
  return gMainPrefs.mIsOpen() ? fStage.mGetPrefIntImpl(tString(key), fallback) : fallback;
}

void tStagePlaySeam::mSetPref(const char* key, int32_t value) {
  if (gMainPrefs.mIsOpen()) gMainPrefs.mSetInt(tString(key), value);
}

tString tStagePlaySeam::mGetPrefString(const char* key, const tString& fallback) {
  return gMainPrefs.mIsOpen() ? fStage.mGetPrefStringImpl(tString(key), fallback) : fallback;
}

void tStagePlaySeam::mSetPrefString(const char* key, const tString& value) {
  if (!gMainPrefs.mIsOpen()) return;
  // The text is copied because gStripControlChars edits it in place and the caller's string is
  // const.
  tString text = value;
  gStripControlChars(text);
  gMainPrefs.mSetString(tString(key), text);
}

void tStagePlaySeam::mSetCurrentTileset(int32_t id) { gSetCurrentTileset(id); }

int32_t tStagePlaySeam::mGetLanguagePref(const char* key, int32_t fallback) {
  return gLanguagePrefs.mIsOpen() ? gLanguagePrefs.mGetInt(tString(key), fallback) : fallback;
}

tString tStagePlaySeam::mGetWallOfFameString(const char* key) {
  return gTileWOFPrefs.mIsOpen() ? gTileWOFPrefs.mGetStringItem(tString(key), tString()) : tString();
}

// The pointer is to one of two global objects, so the caller must not delete it.
tPreferences* tStagePlaySeam::mWallOfFameFile(bool mahJongg) {
  tPreferences& file = mahJongg ? gMJWOFPrefs : gTileWOFPrefs;
  return file.mIsOpen() ? &file : nullptr;
}

bool tStagePlaySeam::mSaveTileGame(int32_t argument) {
  return gPlayManager != nullptr && gSaveTileGame(*gPlayManager, argument != 0);
}

bool tStagePlaySeam::mLoadTileGame(int32_t argument) {
  return gPlayManager != nullptr && gLoadTileGame(*gPlayManager, argument != 0);
}

// Hands back the play id that mStopSound needs; mPlaySound and mPlayVoice return none, so their
// sounds cannot be stopped that way.
uint32_t tStagePlaySeam::mPlaySoundLooping(int32_t id) { return gPlaySoundDefault(id); }
void tStagePlaySeam::mPlaySound(int32_t id) { gStageLinks().mPlaySound(id); }
void tStagePlaySeam::mPlayVoice(int32_t id) { gStageLinks().mPlayVoice(id); }
void tStagePlaySeam::mStopSound(uint32_t playId) { gStopSound(playId); }

void tStagePlaySeam::mQueueNextFrameEvent(const tEvtRecord& event) {
  if (gNextFrameEvent != nullptr) gNextFrameEvent->mPush(event);
}

bool tStagePlaySeam::mPopupLocked() { return *fStage.mDialogLockFlag() != 0; }
void tStagePlaySeam::mSetPopupLock() { *fStage.mDialogLockFlag() = 1; }
void tStagePlaySeam::mRedraw() { fStage.mRedraw(false); }
tPlayManager* tStagePlaySeam::mCurrentPlayManager() { return gPlayManager; }

// Null means either a seat outside 0 to kStageSeats - 1 or a valid seat with no board of its own,
// so callers must test the result.
tTileGameUIManager* tStagePlaySeam::mBoardManager(int32_t seat) {
  return seat >= 0 && seat < kStageSeats ? gSeatPlayManagers[seat] : nullptr;
}

tPairlockNetworkObj* tStagePlaySeam::mNetwork() { return gPairlockNet; }

namespace {

tgCursorPart* gSpriteCursorPart() { return gSpritePointers != 0 ? tPart::mFindPart<tgCursorPart>() : nullptr; }

}  // namespace

void tStagePlaySeam::mShowSystemArrow() {
  if (tgCursorPart* cursor = gSpriteCursorPart()) cursor->mSetCursor();
}

void tStagePlaySeam::mShowSystemHourglass() {
  if (tgCursorPart* cursor = gSpriteCursorPart()) cursor->mSetCursorB();
}

void tStagePlaySeam::mHideSystemPointer() {
  if (tgCursorPart* cursor = gSpriteCursorPart()) cursor->mHideCursor();
}

// --- The menus' requests

namespace {

constexpr size_t kCreditsLimit = 256 * 1024;

// Takes over handler in every case: the layer keeps it after a successful mOpen, and otherwise it
// is deleted here. Callers pass a fresh object and must not touch it after a false.
bool gOpenOnLayer(tDialogHandlerBase* handler) {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  if (layer != nullptr && !layer->mIsOpen() && layer->mOpen(handler, false) != nullptr) return true;
  delete handler;
  return false;
}

}  // namespace

intptr_t tStageDialogPause::mPause() {
  // Only a game whose clock runs stops; a classic board stays in view under a message.
  if (gPlayManager == nullptr) return 0;
  const int32_t type = gTileGameType(*gPlayManager);
  // This range test leans on the order of the game type constants: kGameTimer to kGameDuvizevozir
  // pause, except kGameKids. A type added inside that range would pause too. The 0 returned here
  // is the token that mResume ignores.
  if (type < kGameTimer || type > kGameDuvizevozir || type == kGameKids) return 0;
  gPlayManager->mPauseGame(true);
  return reinterpret_cast<intptr_t>(gPlayManager);
}

void tStageDialogPause::mResume(intptr_t token) {
  // The token is compared and never dereferenced, so a manager deleted while the dialog was open
  // is not touched.
  if (token != 0 && token == reinterpret_cast<intptr_t>(gPlayManager)) gPlayManager->mResumeGame(true);
}

double tStagePlaySeam::mClockNow() { return gGetClockPart()->mNow(); }

void tStagePlaySeam::mShowMessage(const tString& text, bool literal) { gOpenOnLayer(new tOkDialog(text, literal)); }

void tStagePlaySeam::mOpenHelpPage(const tString& page) { gOpenOnLayer(new tBrowserDialog(page)); }

// False means that the file could not be read or was empty. Once there is text the answer is true,
// whatever becomes of the dialog. The view is built with the vector's size, so the text needs no
// closing zero byte.
bool tStagePlaySeam::mShowCredits() {
  std::vector<uint8_t> bytes;
  if (!gReadWholeFile("credits.txt", kCreditsLimit, bytes) || bytes.empty()) return false;
  gShowScrollTextDialog(tString::mFromUTF8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())),
                        false);
  return true;
}

// The arcade flag alone is not enough: the manager must also turn out to hold an arcade game, or
// the plain pause dialog is opened.
void tStagePlaySeam::mOpenPauseDialog(tPlayManager& manager, bool arcade) {
  if (arcade && tArcadeGame::mOf(&manager) != nullptr)
    gOpenOnLayer(new tArcadePauseDialog(manager));
  else
    gOpenOnLayer(new tPausedGameDialog());
}

bool tStagePlaySeam::mOpenDialog(tDialogHandlerBase* handler) { return gOpenOnLayer(handler); }

void tStagePlaySeam::mWarpPointer(int32_t x, int32_t y) { gStageLinks().mWarpPointer(x, y); }

bool tStagePlaySeam::mOpenSoundOptions() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  return layer != nullptr && !layer->mIsOpen() && layer->mOpen(new tSoundOptionsDialog(), false) != nullptr;
}

void tStagePlaySeam::mStartMusic() { gPlayMusic(kTunePlayersChoice); }
void tStagePlaySeam::mStopMusic() { gStopMusic(); }
void tStagePlaySeam::mRequestQuit() { gQuitRequested = 1; }

// Returns -1 when no menu could be built, otherwise the answer of gMenuTrackPopup. The texts have
// to be set and disabled before that last call, which shows the popup.
int32_t tStagePlaySeam::mTrackTileMenu(int32_t menu, const tString& name, const tString& state, int32_t x, int32_t y) {
  tMenuHandle popup = gBuildTileMenu(menu);
  if (popup == nullptr) return -1;
  gMenuSetItemText(popup, kCmdTileName, name);
  gMenuSetItemText(popup, kCmdTileState, state);
  // The two texts name the tile; they are not commands.
  gMenuEnableItem(popup, kCmdTileName, false);
  gMenuEnableItem(popup, kCmdTileState, false);
  gStageLinks().mShowArrowCursor();
  return gMenuTrackPopup(popup, x, y);
}

void tStagePlaySeam::mStartComputerOpponents(tPlayManager& manager) { gStartRaceOpponents(manager); }
void tStagePlaySeam::mShowRoundScores(tPlayManager& manager) { gOpenCorvaneRoundScores(manager); }
void tStagePlaySeam::mShowRaceScores(tPlayManager& manager) { gShowDuvizevozirResult(manager); }
// --- The arcade's

bool tStagePlaySeam::mArcadeIsPlaying() { return gArcadeStatus.mIsPlaying(); }
uint32_t tStagePlaySeam::mArcadeScore() { return uint32_t(gArcadeStatus.mGetScore()); }
uint32_t tStagePlaySeam::mArcadeTries() { return uint32_t(gArcadeStatus.mGetTries()); }
int32_t tStagePlaySeam::mArcadeMovesLeft() { return gArcadeStatus.mGetMovesLeft(); }
int32_t tStagePlaySeam::mArcadeBacksLeft() { return gArcadeStatus.mGetBacksLeft(); }

int32_t tStagePlaySeam::mBonusRoundKind() {
  tArcadeGame* arcade = tArcadeGame::mOf(gPlayManager);
  return arcade != nullptr ? arcade->mGetBonusRound() : 0;
}

bool tStagePlaySeam::mOfferBonusRoundClick(tPlayTile& tile) {
  tArcadeGame* arcade = tArcadeGame::mOf(gPlayManager);
  // The order matters: the tile's board entry may be null, and fTileface can be read only once
  // that is ruled out.
  return arcade != nullptr && tile.mGetTile() != nullptr && arcade->mPick(tile.mGetTile()->fTileface);
}

// Returns whether the command was dealt with here. A race dialog counts as soon as it is asked
// for, the wall of fame and two-player dialogs only if the layer took them, and the two arcade
// helps even when they are refused.
bool tStagePlaySeam::mOpenGameDialog(int32_t command, tPlayManager& manager) {
  if (command == kCmdCorvane || command == kCmdDuvizevozir) {
    gOpenRaceDialog(command == kCmdCorvane ? static_cast<tDialogHandlerBase*>(new tCorvaneDialog())
                                           : new tDuvizevozirDialog());
    return true;
  }
  if (command == kCmdWallOfFame) {
    // The page of the game in play; a game without a page of its own shows the classic one.
    bool suppressed = false;
    tPairlockBase& board = manager.mGetBoard2();
    const int32_t page =
        gResultKind(gTileGameType(manager), board.mGetModeFlag(), board.mGetCurrentPlayer(), suppressed);
    // Pages 0 to 11 pass unchanged and any other value becomes 0: a result kind of 11 opens page
    // 11, while -1 or 12 opens page 0. What gResultKind writes to suppressed plays no part.
    return gOpenOnLayer(new tWallOfFameDialog(0, uint32_t(page >= 0 && page < 12 ? page : 0), true));
  }
  if (command == kCmdTwoPlayer) {
    if (manager.fKidsGame != 0) return gOpenOnLayer(new tKids2PlayerSetupDialog());
    return gOpenOnLayer(new tNew2PlayerSetupDialog());
  }
  tArcadeGame* arcade = tArcadeGame::mOf(&manager);
  if (arcade == nullptr || (command != kCmdBackOneMove && command != kCmdShowAllMoves)) return false;
  // The enabled test stands first, so a help that is switched off is never attempted. Either kind
  // of failure leaves done false and plays the refusal sound; the menus are updated in both cases.
  const bool done = command == kCmdBackOneMove ? arcade->mBacksEnabled() && arcade->mArcadeTakeBack()
                                               : arcade->mMovesEnabled() && arcade->mArcadeShowMove();
  if (!done) gStageLinks().mPlaySound(kSoundRefused);
  manager.mUpdateMenus(0);
  return true;
}
