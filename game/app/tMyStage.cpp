// The stage object, its start-up, its contents, its shut-down and its small services.
#include "game/app/tMyStage.h"
#include "game/app/tStageGameEvents.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/tCursorPart.h"
#include "engine/ui/tDialogPause.h"
#include "engine/ui/tOkDialog.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tRandom.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tAppShell.h"
#include "engine/text/tFontManager.h"
#include "engine/text/tUniFont.h"
#include "engine/ui/tControlFrame.h"
#include "engine/ui/tToolkit.h"
#include "game/app/tInstallLocations.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPairlockFileCallback.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageColors.h"
#include "game/app/tStageFolders.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockNetworkObj.h"
#include "engine/ui/tFileChooser.h"
#include "game/play/tPairlockCursor.h"
#include "platform/tEnvironment.h"

// The four handles are opened by mOpenPreferenceFiles and go back to empty ones in
// mClosePreferenceFiles; code that may run outside that span tests mIsOpen first.
tPreferences gMainPrefs;
tPreferences gLanguagePrefs;
tPreferences gTileWOFPrefs;
tPreferences gMJWOFPrefs;

double gFrameTime = 0;
tPlayManager* gPlayManager = nullptr;
tPlayManager* gSeatPlayManagers[kStageSeats] = {};
int32_t gLocalBoardSeat = -1;
tRVManager* gRVManager = nullptr;
tMJManager* gMJManager = nullptr;
tGame* gGame = nullptr;
tChatManager* gChatManager = nullptr;
tNextFrameEvent* gNextFrameEvent = nullptr;
tPairlockNetworkObj* gPairlockNet = nullptr;
tObjBase* gSoundQueue = nullptr;
tObjBase* gIntro = nullptr;
tPairlockDialogObj* gDialogLayers[kDialogLayers] = {};
tPairlockCursor* gPlayerCursors = nullptr;
int32_t gQuitRequested = 0;
uint8_t gTournamentRunning = 0;
int32_t gPendingGameType = kGameClassic;
tObjBase* gRewardObj = nullptr;
uint8_t gMultiPlayRequested = 0;
uint8_t gBackToTitle = 0;
uint8_t gBonusRoundPending = 0;
uint8_t gMJGameSuspended = 0;
uint32_t gPointerPauseUntil = 0;
uint8_t gSpritePointers = 0;

namespace {

// The first stage constructed, until its destructor clears it. A further stage neither replaces it
// nor touches the hooks.
tMyStage* gStage = nullptr;

// The string tables of the game, loaded in this order through the first search folders.
constexpr const char* kGameStringTables[] = {"ustrings.txt", "ufortune.txt", "ufortune2.txt", "ukidsfort.txt",
                                             "uk2fort.txt",  "ucontext.txt", "uspecial.txt",  "uscoring.txt"};

// Tournament layouts are numbered from this offset in the pattern files: index 2 asks for pattern
// 32.
constexpr int32_t kTournamentLayoutOffset = 30;

tDir gWritableFolder(const tFileSession& session) { return session.mGetOSDirectory(6); }

void gLogSearchFolders() {
  int32_t n = 0;
  tgFileSystemPart* fileSystem = gGetFileSystemPart();
  for (const tDir& folder : gGetSearchFolders())
    gDebugReport("Search folder %d: %s\n", ++n, fileSystem->mGetOSPath(folder).mToUTF8().c_str());
}

}  // namespace

tMyStage* gGetMyStage() { return gStage; }

// Registers the first stage as the play stage and the dialog pause hook. A second stage returns
// before the hooks, so those of the first stay in force.
tMyStage::tMyStage() {
  if (gStage == nullptr) gStage = this;
  if (gStage != this) return;
  gSetPlayStage(&fPlaySeam);
  gSetDialogPauseHook(&fDialogPause);
  // A fatal message's road back: the title screen at the next frame.
  tFatalOkDialog::gSetBackToTitle([] { gQueueGameEvent(kGameEventTitle); });
}

// The mode is left while the stage is still registered, so its teardown can still reach
// gGetMyStage. The play stage is cleared only if it is still this one's seam, which keeps a
// replacement set in the meantime.
tMyStage::~tMyStage() {
  mLeaveMode();
  if (gStage != this) return;
  gStage = nullptr;
  if (&gPlayStage() == &fPlaySeam) gSetPlayStage(nullptr);
  gSetDialogPauseHook(nullptr);
  tFatalOkDialog::gSetBackToTitle(nullptr);
}

// --- Start-up ------------------------------------------------------------------------------------

void tMyStage::mOpenPreferenceFiles(const tDir& writable) {
  tgPrefsPart& prefs = *gGetPrefsPart();
  gMainPrefs = prefs.mOpenPrefs(writable.mGetChildPath(kMainPrefsFile));
  gLanguagePrefs = prefs.mOpenPrefs(writable.mGetChildPath(kLanguagePrefsFile));
  gTileWOFPrefs = prefs.mOpenPrefs(writable.mGetChildPath(kTileWOFPrefsFile));
  gMJWOFPrefs = prefs.mOpenPrefs(writable.mGetChildPath(kMJWOFPrefsFile));
}

// The order matters: preferences open before the language settings are read from them, string
// tables load from the first search folders, and the install folder joins the search list only
// after that. A missing file session or program folder ends the start with an exception.
bool tMyStage::mStartUp() {
  tStageLinks& links = gStageLinks();
  links.mShowWaitPointer();
  gSetFileCallback(&gFileCallback);
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) throw tJ8EngineErr(gTextForTag("tCouldNotFindDir"), 1);
  const tDir program = session->mGetApplicationPath().mGetDir();
  const tDir writable = gWritableFolder(*session);

  // The player's files live in the writable folder, which stands for the program's folder there.
  mOpenPreferenceFiles(writable);
  gSetFontStyleFilterA(uint8_t(gGetLanguagePref(kLangOverrideBold)) != 0);
  gSetFontStyleFilterB(uint8_t(gGetLanguagePref(kLangOverrideItalic)) != 0);
  links.mNextBackgroundVariant();

  tString volumeName, installPath;
  gReadInstallLocations(volumeName, installPath);
  // Without a recorded volume name the volume stays invalid, and the full search list below is
  // then built with an empty install folder.
  const tVolume volume = volumeName.mIsEmpty() ? tVolume() : session->mGetVolume(volumeName);
  if (!program.mIsValid() || !program.mExists()) throw tJ8EngineErr(gTextForTag("tCouldNotFindDir"), 1);

  // The string tables are found through the first list, before any install folder joins it.
  const std::vector<tDir> first = gFirstSearchFolders(program, writable);
  gCheckStandardFolders(first);
  for (const char* table : kGameStringTables) mLoadStringTags(table);

  const tDir install = volume.mIsValid() ? gFindInstallFolder(volume, installPath) : tDir();
  gCheckStandardFolders(gFullSearchFolders(first, program, install));
  gLogSearchFolders();

  links.mSetShortcutPrefix(gTextForTag("tWindowsCtrlKeyString"));
  // The remainder keeps the clock value below 4294967295, so it fits 32 bits without overflow, and
  // the casts drop the fraction: a clock of 4294967300.5 gives seed 5.
  gRandomSeed = uint32_t(int64_t(std::fmod(gGetClockPart()->mNow(), 4294967295.0)));
  gLoadFontIndex();
  gDebugQuiet = 1;  // the contents step lets the messages through again
  return true;
}

// --- Contents ------------------------------------------------------------------------------------

tString gCursorImageName(const tString& artPrefix, int32_t seat) {
  // One digit is appended, counted from 2: seat 0 gets the prefix plus "C02", seat 3 the prefix
  // plus "C05". Being a single character, it stays a digit only up to seat 7.
  tString name = artPrefix + "C0";
  name.mAppendChar(char16_t(u'2' + seat));
  return name;
}

// Puts the seats' cursors in the middle of the back buffer, or of the nominal stage size while
// there is no buffer. Runs at creation and again from mResetCursors; without cursors it does
// nothing.
void tMyStage::mPlaceCursors() {
  if (gPlayerCursors == nullptr) return;
  tStageLinks& links = gStageLinks();
  const tString prefix = links.mArtPrefix();
  const tSurface* surface = mGetBackBuffer();
  const int32_t x = std::max(surface != nullptr ? surface->mGetClip().mWidth() / 2 : gGetStageWidth() / 2, 0);
  const int32_t y = std::max(surface != nullptr ? surface->mGetClip().mHeight() / 2 : gGetStageHeight() / 2, 0);
  for (int32_t seat = 0; seat < kStageSeats; ++seat) {
    gPlayerCursors->mSetCursorImage(seat, gCursorImageName(prefix, seat));
    gPlayerCursors->mSetPosition(seat, x, y);
  }
  // The player's own pointer starts where the system pointer is, not in the middle until it moves.
  if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) {
    // Since x and y are half the stage, 2 * x and 2 * y are its size, rounded down to even: a
    // width of 801 gives x 400 and the limit 800. A system pointer outside these bounds leaves
    // seat 0's cursor in the middle.
    int16_t px = 0, py = 0;
    cursor->mGetPositionA(px, py);
    if (px >= 0 && py >= 0 && px < 2 * x && py < 2 * y) gPlayerCursors->mSetPosition(0, px, py);
  }
}

// Builds what the stage owns; objects given to mAddChild are deleted by mDeleteChildren, and the
// globals are just second pointers to them. The network object is in place before
// mStartFromNetFile is asked. When that starts a game, the method ends there, and no intro is made
// here.
bool tMyStage::mCreateContents() {
  tStageLinks& links = gStageLinks();
  gDebugQuiet = 0;
  gInstallToolkit();
  // In a window the open and save commands get the game's own chooser; headless they keep the
  // scripted one.
  if (!gHeadlessFromEnvironment()) gInstallFileChooser();
  links.mRegisterControlClasses();
  links.mShowWaitPointer();
  fLocalFirstSeat = -1;
  links.mSetPaletteBlack();
  gSetSoundFormat(3, 22050);
  gSetTextButtonColors(gStageColors);
  links.mSetTextStyleWords(gIsJapanese());

  gNextFrameEvent = new tNextFrameEvent();
  mAddChild(gNextFrameEvent);
  gPairlockNet = new tPairlockNetworkObj(*this);
  mAddChild(gPairlockNet);
  links.mCaptureWindow();
  links.mShowWaitPointer();
  links.mBuildMenuBar();
  links.mLoadSoundTable();
  // The sound queue and the intro may both be null, so each is added only when it was made.
  gSoundQueue = links.mMakeSoundQueue();
  if (gSoundQueue != nullptr) mAddChild(gSoundQueue);

  // A network game the lobby launched starts at once, in place of the intro.
  if (links.mStartFromNetFile()) return true;

  gIntro = links.mMakeIntro();
  if (gIntro != nullptr) {
    mAddChild(gIntro);
    links.mStartIntro(*gIntro);
  }
  links.mCreateDialogLayers();
  gPlayerCursors = links.mMakeCursors(*this);
  links.mHideSystemPointer();
  // Scene 9 first, so that scene 0's codes are set although a new stage records scene 0 already.
  links.mSetScene(9);
  links.mSetScene(0);
  mPlaceCursors();
  return true;
}

// --- Shut-down and services ------------------------------------------------------------------------

void tMyStage::mDeleteChildren() {
  // The mode is left before the loop, so it can take down its game while the stage's other
  // children still exist.
  mEmptyTrash();
  mLeaveMode();
  // Each of the stage's own objects deletes what it made beneath itself (a play screen its tiles).
  while (tObjBase* child = mGetFirstChild()) {
    // Detaching comes before deleting: it makes the next child the first one, which lets the loop
    // advance and end without meeting a deleted object.
    mRemoveChild(child, true);
    delete child;
  }
  // These globals would otherwise point at deleted objects. Null is what mFlushEvents,
  // mPlaceCursors and mResetCursors test before they use them.
  gNextFrameEvent = nullptr;
  gPairlockNet = nullptr;
  gSoundQueue = nullptr;
  gIntro = nullptr;
  gPlayerCursors = nullptr;
  gChatManager = nullptr;
  gRewardObj = nullptr;
  gSpritePointers = 0;
  for (tPairlockDialogObj*& layer : gDialogLayers) layer = nullptr;
}

// Can run more than once: closed handles are skipped, and each handle is emptied after its save.
// If the preferences part is already gone, nothing is saved and the handles stay as they are.
void tMyStage::mClosePreferenceFiles() {
  tgPrefsPart* prefs = tPart::mFindPart<tgPrefsPart>();
  if (prefs == nullptr) return;
  mCloseOverridePrefs();
  for (tPreferences* handle : {&gMainPrefs, &gLanguagePrefs, &gTileWOFPrefs, &gMJWOFPrefs}) {
    if (prefs->mIsOpen(*handle)) prefs->mSaveAndClosePrefs(*handle);
    *handle = tPreferences();
  }
}

// Takes things down in the reverse of their dependence: sounds stop before their queue is deleted,
// and the children go before the preference files close, so a child can still store a setting
// while it is being deleted. The base class shuts down last.
void tMyStage::mShutDown() {
  gStageLinks().mStopAllSounds();
  if (gSoundQueue != nullptr) {
    // The queue is detached and its global cleared here, so that mDeleteChildren does not delete
    // it a second time.
    mRemoveChild(gSoundQueue, true);
    delete gSoundQueue;
    gSoundQueue = nullptr;
  }
  // Everything the stage still holds goes while the cast and the parts it uses are there.
  mDeleteChildren();
  mClosePreferenceFiles();
  // A callback that someone else installed since mStartUp is left in place.
  if (gGetFileCallback() == &gFileCallback) gSetFileCallback(nullptr);
  gRemoveFileChooser();
  gRemoveToolkit();
  tMainStage::mShutDown();
}

// Redraw requests are dropped while fStarted is 0.
void tMyStage::mRedraw(bool all) {
  if (fStarted != 0) tMainStage::mRedraw(all);
}

void tMyStage::mInitBackground() { mAddFill(kBackgroundColour); }

// Sets the cursors up again for the stage before mPlaceCursors gives them images and positions.
// The four arguments are not used.
bool tMyStage::mResetCursors(intptr_t, intptr_t, intptr_t, intptr_t) {
  tStageLinks& links = gStageLinks();
  links.mShowWaitPointer();
  links.mSetPaletteBlack();
  if (gPlayerCursors != nullptr) gPlayerCursors->mInitForStage();
  links.mHideSystemPointer();
  mPlaceCursors();
  return true;
}

// Pending network traffic is dropped along with the queued input. The network object is null
// before mCreateContents and after mDeleteChildren.
void tMyStage::mFlushEvents() {
  tMainStage::mFlushEvents();
  if (gPairlockNet != nullptr) gPairlockNet->mGetInternalNetwork().mReset(true);
}

// Looks in the override file, then the main preferences, then takes the fallback. The override is
// asked with a marker value as its default, which tells a missing key from a stored one; an
// override that stored the marker itself would count as missing.
int32_t tMyStage::mGetPrefIntImpl(const tString& key, int32_t fallback) const {
  if (fUseOverridePrefs != 0 && fOverridePrefs.mIsOpen()) {
    const int32_t value = fOverridePrefs.mGetInt(key, kOverrideMissingInt);
    if (value != kOverrideMissingInt) return value;
  }
  return gMainPrefs.mGetInt(key, fallback);
}

// Same search order as mGetPrefIntImpl, with a marker text in place of the marker number. A stored
// text that differs from the marker wins, even an empty one.
tString tMyStage::mGetPrefStringImpl(const tString& key, const tString& fallback) const {
  if (fUseOverridePrefs != 0 && fOverridePrefs.mIsOpen()) {
    const tString missing(kOverrideMissingText);
    tString value = fOverridePrefs.mGetStringItem(key, missing);
    if (value != missing) return value;
  }
  return gMainPrefs.mGetStringItem(key, fallback);
}

// An override file opened earlier is closed first, so one handle is enough and none is left open.
void tMyStage::mOpenOverridePrefs(const tPath& path) {
  mCloseOverridePrefs();
  fUseOverridePrefs = 1;
  fOverridePrefs = gGetPrefsPart()->mOpenPrefs(path);
}

void tMyStage::mCloseOverridePrefs() {
  // The bag is the lobby's file: it is read, never written back.
  tgPrefsPart* prefs = tPart::mFindPart<tgPrefsPart>();
  if (prefs != nullptr && prefs->mIsOpen(fOverridePrefs)) prefs->mClosePrefs(fOverridePrefs);
  // The handle and the flag are reset even when the preferences part is gone, so later lookups go
  // straight to the main preferences.
  fOverridePrefs = tPreferences();
  fUseOverridePrefs = 0;
}

// A tournament takes precedence over the arcade game. With neither running the name is empty,
// which callers must expect.
tString gCurrentLayoutFileName(int32_t index) {
  if (gTournamentRunning != 0) return gStageLinks().mPatternFileName(index + kTournamentLayoutOffset);
  if (gStageLinks().mArcadeIsPlaying()) return gStageLinks().mArcadePatternFileName(index);
  return tString();
}

// --- The network object's stage -------------------------------------------------------------------

double tMyStage::mFrameTime() { return gFrameTime; }
void tMyStage::mShowBusyCursor() { gStageLinks().mShowBusyCursor(); }
void tMyStage::mHostMigrationFailed() { gStageLinks().mHostMigrationFailed(); }
void tMyStage::mConnectionLost() { gStageLinks().mConnectionLost(); }

// The arrow pointer comes back before the message box because mCreateContents hid the system
// pointer. The quit is requested only after the box returns, so the player gets to read the
// message first.
void tMyStage::mFatalNetworkError(const char* file, int32_t line, const tString& message) {
  // Where it failed is logged; the message, which may name players, is only shown.
  gDebugReport("A network failure ends the game (%s:%d)\n", file != nullptr ? file : "?", line);
  gStageLinks().mShowArrowPointer();
  gShowMessageBoxStrings(gTextForTag("tJ8Error_Error"), gTextForTag("tFatalNetworkError") + " " + message, 0);
  gGetEvtMgr().mRequestQuit(1, false);
}
