/*
 * Turns the stage's requests into calls on the sound, scene, cursor, menu, dialog and arcade code,
 * so that tMyStage needs no direct knowledge of most of it. Callers fetch the current object
 * through gStageLinks() and call a virtual method, which a subclass set with gSetStageLinks can
 * replace. The bodies hold almost no state of their own: they work on globals such as gScene,
 * gDialogLayers and gArcadeStatus, or look up a running part at each call. Where that part, layer
 * or cursor is absent, the request is mostly dropped or answered with a neutral value, which lets
 * the stage run without it. Saving and loading an arcade game pass through a matched pair of
 * methods here, followed by one that rebuilds its screen.
 */
#include "game/app/tStageLinks.h"

#include "engine/text/tTextStyle.h"

#include <algorithm>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tOkDialog.h"
#include "engine/ui/tgMenuPart.h"
#include "game/app/tIntroObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tPairlockMusic.h"
#include "game/app/tPairlockSoundQueue.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTileSaveFormat.h"
#include "game/app/tTestSceneIntro.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tSceneState.h"
#include "game/modes/tArcadeStatus.h"
#include "game/modes/tArcadeDialogs.h"
#include "game/modes/tRewardObj.h"
#include "game/modes/tTwoPlayerResult.h"
#include "game/modes/tArcadeGame.h"
#include "game/app/tStageArcade.h"
#include "game/app/tTournament.h"
#include "game/board/tLayoutCatalogue.h"
#include "platform/tEnvironment.h"

namespace {

// A plain pointer that owns nothing: an installed object must outlive its use here, so put null
// back with gSetStageLinks before destroying it.
tStageLinks* gInstalledLinks = nullptr;

}  // namespace

void tStageLinks::mSetShortcutPrefix(const tString& prefix) {
  if (tgMenuPart* menus = tPart::mFindPart<tgMenuPart>()) menus->mSetShortcutPrefix(prefix);
}

// The loop variable is a reference to the array's own pointer, so each assignment fills
// gDialogLayers itself. Without a main stage the entries stay as they are, which is why users of a
// layer test it for null first.
void tStageLinks::mCreateDialogLayers() {
  tMainStage* stage = gGetMainStage();
  if (stage == nullptr) return;
  for (tPairlockDialogObj*& layer : gDialogLayers) {
    layer = new tPairlockDialogObj();
    stage->mAddChild(layer);
    layer->mResetBounds();
  }
}

void tStageLinks::mLoadSoundTable() { gLoadSoundTable(); }
tObjBase* tStageLinks::mMakeSoundQueue() { return new tPairlockSoundQueue(); }
void tStageLinks::mStopAllSounds() { gStopAllSounds(); }
void tStageLinks::mStopMusic() { gStopMusic(); }
void tStageLinks::mPlayMusic(int32_t tune) { gPlayMusic(tune); }
void tStageLinks::mPlaySound(int32_t id) { gPlaySound(id, 1); }
void tStageLinks::mPlayVoice(int32_t id) { gPlayVoice(id, 1); }

// The counter is only raised here and has no upper bound at this point; mBackgroundVariant hands
// it to gScene to pick a picture. With the preferences closed nothing is counted.
void tStageLinks::mNextBackgroundVariant() {
  if (gMainPrefs.mIsOpen()) gSetPref(kPrefGameIndex, gGetPref(kPrefGameIndex) + 1);
}

void tStageLinks::mSetPaletteBlack() { gScene.mSetBlack(); }
void tStageLinks::mSetScene(int32_t scene) { gScene.mSetScene(scene); }
tString tStageLinks::mArtPrefix() { return gScene.mArtPrefix(); }

// The title test scene still gets the ordinary intro, with gBackToTitle set before it is
// constructed. The other test scenes replace the intro altogether.
tObjBase* tStageLinks::mMakeIntro() {
  const eTestScene scene = gTestSceneFromEnvironment();
  if (scene == kTestSceneTitle) {
    gBackToTitle = 1;  // the title at once, as after a game
  } else if (scene != kTestSceneNone) {
    return new tTestSceneIntro();
  }
  return new tIntroObj();
}

void tStageLinks::mStartIntro(tObjBase& intro) {
  if (auto* logos = dynamic_cast<tIntroObj*>(&intro)) logos->gRunLogoSequence(0);
}

// The cursors join the stage before mInit runs. The object is only returned: setting
// gPlayerCursors is left to the caller.
tPairlockCursor* tStageLinks::mMakeCursors(tObjBase& stage) {
  auto* cursors = new tPairlockCursor();
  stage.mAddChild(cursors);
  cursors->mInit();
  return cursors;
}

void tStageLinks::mShowArrowCursor() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mShowWaitCursor();
}

void tStageLinks::mShowBusyCursor() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mShowBusyCursor();
}

tPlayManager* tStageLinks::mMakePlayManager() { return new tPlayManager(); }

// The palette asset is found by name, the scene's prefix followed by PAL01: a prefix of "AB" would
// ask for "ABPAL01".
void tStageLinks::mSetScenePalette() {
  tSceneState& scene = gPlayStage().mSceneState();
  if (tMainStage* stage = gGetMainStage())
    stage->mSetPaletteFromAsset(gFindAssetIdByName((scene.fPrefix + "PAL01").mGetCString()));
}

int32_t tStageLinks::mSceneId() { return gScene.mGetSceneId(); }
void tStageLinks::mFadeToBlack(int32_t milliseconds) { gScene.mFadeToBlack(milliseconds, 0); }
void tStageLinks::mFadeIn(int32_t milliseconds) { gScene.mFadeIn(milliseconds, 0); }
void tStageLinks::mRestorePalette() { gScene.mRestorePalette(0); }
bool tStageLinks::mIsSceneOfGroup() { return gScene.mIsSceneOfGroup(); }

// With the preferences closed the counter is taken as 0, so a picture can still be chosen.
int32_t tStageLinks::mBackgroundVariant() {
  return gScene.mBackgroundVariant(gMainPrefs.mIsOpen() ? gGetPref(kPrefGameIndex) : 0);
}

void tStageLinks::mRestoreCursor() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mRestoreCursor();
}

// The cursor part takes 16-bit coordinates, so x and y must lie within -32768 to 32767 or the
// casts change them. tMyStage::mTrackPointer keeps them between 0 and the stage's size before it
// calls this.
void tStageLinks::mWarpPointer(int32_t x, int32_t y) {
  if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mSetPositionA(int16_t(x), int16_t(y));
}

// The bar is checked as well as the part, because a menu part may be running before it has a valid
// bar to show. Both cases give -1, the same answer as no choice.
int32_t tStageLinks::mTrackPopup(int32_t x, int32_t y) {
  tgMenuPart* menus = gFindMenuPart();
  if (menus == nullptr || !menus->mIsValidMenu(menus->mGetMenuBar())) return -1;
  return menus->mTrackPopup(x, y);
}

// --- The null links -------------------------------------------------------------------------------

void tStageLinks::mReportNullLink(std::string_view link) {
  // While the debug output is quiet the first call is still to come.
  if (gDebugQuiet != 0 || !fReported.insert(link).second) return;
  // A string_view need not end in a zero byte, so the length is passed along with the pointer.
  gDebugReport("The stage's link %.*s is not built yet: it does nothing\n", int(link.size()), link.data());
}

// The system pointer and the capture go through the running cursor part; without one (tests
// that start no parts) they do nothing.
void tStageLinks::mShowWaitPointer() {
  if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mSetCursorB();
}
void tStageLinks::mShowArrowPointer() {
  if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mSetCursor();
}
void tStageLinks::mHideSystemPointer() {
  if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mHideCursor();
}
// A capture held from start-up to the end would grab the desktop's pointer for the whole run; the
// window has the capture while a button is held (the platform gives it), which is all the game's
// drags and presses need.
void tStageLinks::mCaptureWindow() {}
// This does real work although mCaptureWindow is empty: a capture can still come from a held
// button, and the stage lets go of it before it opens the popup menu or asks the quit question.
void tStageLinks::mReleaseCapture() {
  if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mReleaseCapture();
}
void tStageLinks::mBuildMenuBar() { mReportNullLink("mBuildMenuBar"); }
void tStageLinks::mRegisterControlClasses() { mReportNullLink("mRegisterControlClasses"); }
void tStageLinks::mSetTextStyleWords(bool japanese) { gSetDefaultTextStyleWord(japanese ? 0x1010C : 0x1010A); }

// A manager with no arcade game attached gives round 0.
int32_t tStageLinks::mBonusRound(tPlayManager& manager) {
  tArcadeGame* arcade = tArcadeGame::mOf(&manager);
  return arcade != nullptr ? arcade->mGetBonusRound() : 0;
}

void tStageLinks::mSetStateBytes(tPlayManager&, uint8_t, uint8_t) { mReportNullLink("mSetStateBytes"); }
void tStageLinks::mSwitchToSecondPlayer(tPlayManager& manager) { gSwitchToSecondPlayer(manager); }
void tStageLinks::mSelectTileSprite(tPlayManager&, int32_t) { mReportNullLink("mSelectTileSprite"); }
// The Ravelstone core's screen answers for it; a core without one (headless) refreshes itself.
void tStageLinks::mRefreshPlayScreen(tRVManager& rv) {
  if (tRVPlayScreen* screen = tRVPlayScreen::mOf(&rv))
    screen->mRefreshPlayScreen();
  else
    rv.mRefreshPlayScreen();
}

// A core without a screen has nothing to animate, so it answers false and does not hold up a
// caller that waits for the tiles to rest.
bool tStageLinks::mAnyTileAnimating(tRVManager& rv) {
  tRVPlayScreen* screen = tRVPlayScreen::mOf(&rv);
  return screen != nullptr && screen->mAnyTileAnimating();
}

// Without a screen nothing is heard anyway: every option counts as on.
bool tStageLinks::mRVGameOption(tRVManager& rv, int32_t option) {
  tRVPlayScreen* screen = tRVPlayScreen::mOf(&rv);
  return screen == nullptr || screen->mGetOption(option);
}

// The end-of-game dialogs of the classic game; the others' are still to come.
bool tStageLinks::mOpenResultDialog(const char* name, tPlayManager& manager) {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  const std::string_view which = name;
  tDialogHandlerBase* dialog = nullptr;
  if (which == "tNoMoreMovesDialog") dialog = new tNoMoreMovesDialog(manager);
  if (which == "tYouLoseDialog") dialog = new tYouLoseDialog(manager);
  if (which == "tCookieDialog") dialog = new tCookieDialog(manager);
  if (dialog == nullptr) {
    mReportNullLink("mOpenResultDialog");
    return false;
  }
  // Without a layer the new dialog has no place to go and is deleted. The answer is still true,
  // because the name was known; the fallback message would need the same layer anyway.
  if (layer != nullptr)
    layer->mOpen(dialog, false);
  else
    delete dialog;
  return true;
}

tObjBase* tStageLinks::mMakeRewardObj(uint8_t kids, bool tournament, bool arcade, uint8_t mode) {
  return new tRewardObj(kids, tournament ? 1 : 0, arcade ? 1 : 0, mode);
}

void tStageLinks::mStartRewardObj(tObjBase& reward) {
  if (auto* fortune = dynamic_cast<tRewardObj*>(&reward)) fortune->mStart();
}

bool tStageLinks::mArcadeIsPlaying() { return gArcadeStatus.mIsPlaying(); }

// Valid indexes run from 0 to kCatalogueLayouts - 1; outside them the name is empty.
tString tStageLinks::mPatternFileName(int32_t index) {
  if (index < 0 || index >= kCatalogueLayouts) return tString();
  return tString(gMakePatternFileName(index).c_str());
}

tString tStageLinks::mArcadePatternFileName(int32_t index) {
  return tString(gMakeArcadePatternFileName(index).c_str());
}

// The arcade status the modes keep, as a save carries it.
void tStageLinks::mGetArcadeSave(tArcadeSaveFields& fields) {
  const tArcadeStatus& a = gArcadeStatus;
  // The time since the last match goes from microseconds to seconds, held between 0 and 16777215,
  // and loses its fraction in the cast below: 2500000 microseconds become 2.5 and are saved as 2.
  const double sinceMatch = std::clamp(a.mSinceLastMatch() / 1000000.0, 0.0, 16777215.0);
  // The values are matched to the fields by position, so their order must follow the declaration
  // of tArcadeSaveFields. The tick offset is clamped to the 32-bit range before its cast, since
  // converting a double outside that range is undefined.
  fields = {a.mGetStage(),
            std::max(a.mGetLevel(), 0),
            a.mAreHelpsOn() ? 1 : 0,
            a.mGetMovesLeft(),
            a.mGetBacksLeft(),
            uint32_t(a.mGetScore()),
            a.mGetTries(),
            a.mGetTimerSetting(),
            a.mGetSecondsLeft(),
            uint32_t(std::clamp(a.mGetTickOffset(), 0.0, 4294967295.0)),
            int32_t(sinceMatch),
            a.mGetPhase(),
            uint32_t(a.mGetSavedScore()),
            a.mGetSavedMoves(),
            a.mGetSavedBacks()};
}

// The reverse of mGetArcadeSave; a field added to one needs its counterpart in the other. The
// playing flag is not among the fields and is set by mSetArcadePlaying or mRestoreArcadeScreen.
void tStageLinks::mSetArcadeSave(const tArcadeSaveFields& fields) {
  tArcadeStatus& a = gArcadeStatus;
  a.mSetStage(fields.fStage);
  a.mSetLevel(fields.fLevel);
  a.mSetHelpsOn(uint8_t(fields.fHelpsOn));
  a.mSetMovesLeft(fields.fShowMovesLeft);
  a.mSetBacksLeft(fields.fTakeBacksLeft);
  a.mSetScore(int32_t(fields.fScore));
  a.mSetTries(fields.fTries);
  a.mSetTimerSetting(fields.fTimerSetting);
  a.mSetSecondsLeft(fields.fSecondsLeft);
  a.mSetTickOffset(double(fields.fSinceTickMicroseconds));
  // The clock runs on from now; the last match lies the saved seconds before it.
  a.mSetClock(gFrameTime);
  // Saved seconds become microseconds of the frame clock again: with 2 saved and gFrameTime at
  // 10000000, the last match is put at 8000000.
  a.mSetLastMatchTime(gFrameTime - fields.fSinceMatchSeconds * 1000000.0);
  a.mSetMatchTimerOn(1);
  a.mSetPhase(fields.fPhase);
  a.mSetSavedScore(int32_t(fields.fSavedScore));
  a.mSetSavedMoves(fields.fSavedShowMoves);
  a.mSetSavedBacks(fields.fSavedTakeBacks);
}

void tStageLinks::mSetArcadePlaying(bool playing) { gArcadeStatus.mSetPlaying(playing ? 1 : 0); }
// A loaded arcade game: its run with the saved bar; saved out of moves or time, the stage again.
void tStageLinks::mRestoreArcadeScreen(tPlayManager& manager, const tArcadeSaveFields& fields) {
  gArcadeStatus.mSetPlaying(1);
  tArcadeGame* arcade = tArcadeGame::mOf(&manager);
  // An arcade game already attached to the manager is reused, and one is made only when there is
  // none.
  if (arcade == nullptr) arcade = &gMakeArcadeGame(manager);
  arcade->mBuildTimerBar(true);
  // The phase is read from the saved fields, and the status goes back to playing before the stage
  // restarts.
  if (fields.fPhase == kArcadePhaseRestartStage) {
    gArcadeStatus.mSetPhase(kArcadePhasePlaying);
    arcade->mRestartStage(false);
  }
}

void tStageLinks::mGetTournament(int32_t& game, double& startTime) {
  game = int32_t(gTournamentGame);
  startTime = gTournamentTime;
}

void tStageLinks::mSetTournament(int32_t game, double startTime) {
  // The clamp must come before the cast: a saved -1 becomes game 0, where the cast alone would
  // make it a huge unsigned number. The highest game is kTournamentLength - 1.
  gTournamentGame = uint32_t(std::clamp(game, 0, kTournamentLength - 1));
  gTournamentTime = startTime;
}

// The dialog is created only once a layer is known to exist; without one the message is dropped.
void tStageLinks::mShowMessage(const char* tag) {
  if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer])
    layer->mOpen(new tOkDialog(tString(tag), false), false);
}

// The default object is built on the first call and kept for the whole run, even while other links
// are installed, so its record of reported links survives a swap.
tStageLinks& gStageLinks() {
  static tStageLinks sLinks;
  return gInstalledLinks != nullptr ? *gInstalledLinks : sLinks;
}

void gSetStageLinks(tStageLinks* links) { gInstalledLinks = links; }
