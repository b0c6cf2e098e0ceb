/*
 * Shows a Ravelstone board and connects it with the rules core. The game's tiles and spaces become
 * sprites listed as parts; layout centres them in the board area, and drawing, idling and input
 * walk that list. An event no part consumes is also tried as a network command and passed to the
 * core. The core calls back through the screen for sounds, buttons and power texts, many of which
 * go on to an action panel that may be absent. Setting up runs in a fixed order: metrics,
 * pictures, scene, menu, panel, sprites and layout.
 */
#include "game/app/tRVPlayScreen.h"

#include <utility>

#include "engine/castformat/tCastStream.h"
#include "engine/castformat/tTexBmp.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileNamePair.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tMenuFunctions.h"
#include "game/app/tRVActionsDialog.h"
#include "game/app/tRVDialogs.h"
#include "game/app/tRVSaveGameIO.h"
#include "game/app/tSpaceUI.h"
#include "game/common/tSoundIds.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tPlayTile.h"
#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tRVNetLink.h"

// Null means that there is no usable panel, and each use in this screen tests for it. The window
// can exist without a dialog when opening it failed.
tRVActionsDialog* gRVActionsDialog = nullptr;
tPairlockDialogObj* gRVActionsWindow = nullptr;

namespace {

// The menu items for layouts carry the layout ids themselves, so an item number can be stored as
// the layout preference unchanged.
constexpr int32_t kFirstLayoutItem = 197;
constexpr int32_t kLastLayoutItem = 200;

tString gDefaultTileSet(bool numerals, bool large) {
  if (numerals) return large ? "mjctsetl.bmp" : "mjctsets.bmp";
  return large ? "mjctsnal.bmp" : "mjctsnas.bmp";
}

void gDeletePanel() {
  if (gRVActionsWindow == nullptr) return;
  tPairlockDialogObj* window = gRVActionsWindow;
  // Both globals are cleared before the window is taken apart, so code that runs during its
  // removal finds no panel instead of a dying one.
  gRVActionsWindow = nullptr;
  gRVActionsDialog = nullptr;
  if (tObjBase* parent = window->mGetParent()) parent->mRemoveChild(window, true);
  delete window;
}

}  // namespace

tRVPlayScreen::tRVPlayScreen() {
  fBoardKind = kRavelstoneBoard;
  fBoard = &fCore.mGetGame();
  // There is no network yet, so the core gets null for it; mAttachNetwork supplies the services
  // again with a link.
  fCore.mAttachServices(nullptr, &fStageLink, this);
  mSetBounds(0, 0, gPlayStage().mStageWidth(), gPlayStage().mStageHeight());
  mComputeMetrics();
}

// The panel goes first because it was built with a reference to this screen. The part entries go
// before the spaces and tiles they point to.
tRVPlayScreen::~tRVPlayScreen() {
  gDeletePanel();
  mRemoveParts();
  fSpaces.clear();
  mClearTiles();
  fCore.mGetGame().mDeleteOpponent();
}

// Gives null for a null core and also when the game's interface is some other kind of screen, so
// callers need only one test.
tRVPlayScreen* tRVPlayScreen::mOf(tRVManager* core) {
  if (core == nullptr) return nullptr;
  return dynamic_cast<tRVPlayScreen*>(&core->mGetGame().mUI());
}

// The screen owns the link and the core receives a plain pointer to it, so the two have to change
// together. Passing null detaches the network.
void tRVPlayScreen::mAttachNetwork(tPairlockNetworkObj* net) {
  fNet = net;
  fNetLink = net != nullptr ? std::make_unique<tRVNetLink>(*net) : nullptr;
  fCore.mAttachServices(fNetLink.get(), &fStageLink, this);
}

void tRVPlayScreen::tStageLink::mSetTurnCursorImage(int32_t player) {
  // At one machine the mouse moves seat 0's pointer, whose picture tells whose turn it is; the
  // other seat's pointer would stand still in the middle of the stage.
  tPairlockCursor* cursors = gCurrentCursor();
  if (cursors == nullptr) return;
  if (mIsNetworkGame()) return cursors->mShow(player == 0 ? 0 : 1);
  tString name = gPlayStage().mSceneState().fPrefix + "C0";
  // Seat 0's pointer takes the picture ending in 2 on player 0's turn and the one ending in 3
  // otherwise, matching the names used in mSetUpCursors.
  name.mAppendChar(player == 0 ? u'2' : u'3');
  cursors->mSetCursorImage(0, name);
}

bool tRVPlayScreen::tStageLink::mIsNetworkGame() {
  tPairlockNetworkObj* net = gPlayStage().mNetwork();
  return net != nullptr && net->mIsStarting();
}

void tRVPlayScreen::mForgetTiles() {
  // The highlights refer to tiles by pointer. This cuts that tie while the spaces themselves stay.
  for (const auto& space : fSpaces) space->mHighlight().mSetOwnerTile(nullptr, false);
}

// --- The slots ---------------------------------------------------------------------------------------

void tRVPlayScreen::mStartNewGame() {
  fCore.mDealAndSend();
  gPlayStage().mPlaySound(kSoundNewGame);
}

void tRVPlayScreen::mRefreshPlayScreen() { fCore.mRefreshPlayScreen(); }

void tRVPlayScreen::mUpdateParts() {
  for (int32_t i = 0; i < mTileSpriteCount(); ++i) mTileSprite(i).mDrawTile();
  for (const auto& space : fSpaces) space->mSetHighlight();
  tTileGameUIManager::mUpdateParts();
}

bool tRVPlayScreen::mSetUpScreen(int32_t mode) {
  // Modes other than 0 and 1 are refused before anything has been changed.
  if (mode != 0 && mode != 1) return false;
  tPlayStage& stage = gPlayStage();
  tSceneState& scene = stage.mSceneState();
  mTakeSceneMetrics();
  fCore.mGetGame().mAttachManager(&fCore);
  // Cleared before loading, because mLoadTileSetBitmaps sets it when it has to refuse a picture.
  fCore.fTileSetFellBack = 0;
  mLoadTileSetBitmaps(mTileSetName());
  mLoadBackgroundBitmap(tString("B001") + (mIsLargeScreen() ? "L.BMP" : "S.BMP"));
  mApplyScene();
  gBuildTileMenuBar(kRavelstoneBoard);
  // A panel left from an earlier setup is removed first, so there is one at most.
  gDeletePanel();
  gRVActionsWindow = new tPairlockDialogObj();
  if (tObjBase* parent = mGetParent()) parent->mAddChild(gRVActionsWindow);
  gRVActionsWindow->mResetBounds();
  auto* panel = new tRVActionsDialog(*this);
  gRVActionsDialog = panel;
  // When opening fails the dialog pointer is withdrawn, and the screen carries on as one without a
  // panel.
  if (gRVActionsWindow->mOpen(panel, true) == nullptr) gRVActionsDialog = nullptr;
  mBuildPlayScreen();
  mRefreshPlayScreen();
  mLayOutTiles(false);
  mSetUpCursors();
  mUpdateMenus(scene.fSceneId);
  return true;
}

void tRVPlayScreen::mSetUpCursors() {
  tPairlockCursor* cursors = gCurrentCursor();
  if (cursors == nullptr) return;
  tPlayStage& stage = gPlayStage();
  for (int32_t seat = 0; seat < tPairlockCursor::kSeats; ++seat) {
    tString name = stage.mSceneState().fPrefix + "C0";
    // The digit follows the seat: seat 0 gets C02 and seat 1 gets C03 after the scene's prefix.
    name.mAppendChar(char16_t(u'2' + seat));
    cursors->mSetCursorImage(seat, name);
    cursors->mSetPosition(seat, stage.mStageWidth() / 2, stage.mStageHeight() / 2);
  }
  mShowLocalCursor();
}

tString tRVPlayScreen::mTileSetName() {
  return gTileSetBitmapName(mGetOption(kOptionArabicNumerals), mIsLargeScreen(), "LastCustomTileset");
}

bool tRVPlayScreen::mLoadTileSetBitmaps(const tString& name) {
  // The name alone is not enough: the surface must hold a picture too, so a set that never loaded
  // is tried again.
  if (name == fTileSetName && fTileSetSurface.mGetBounds().mWidth() > 0) return true;
  tPlayStage& stage = gPlayStage();
  // The requested set is tried first, then the default for the current numerals and stage size.
  // Success with the second still returns true, with fTileSetFellBack telling the difference;
  // false means that both were refused.
  for (const tString& candidate : {name, gDefaultTileSet(mGetOption(kOptionArabicNumerals), mIsLargeScreen())}) {
    std::vector<uint8_t> bytes;
    tTexBmp picture;
    // The checks run from left to right and stop at the first failure, so a name that is no plain
    // file name is never opened.
    const bool decoded = gIsPlainFileName(candidate) && gReadWholeDataFile(candidate.mToUTF8(), bytes) &&
                         picture.mInit(candidate.mToUTF8(), bytes) && picture.mLoad();
    if (decoded &&
        gTileSetFitsStage(picture.mWidth(), picture.mHeight(), picture.mBitsPerPixel(), stage.mStageWidth()) &&
        mAttachTileSetPicture(picture)) {
      fTileSetName = candidate;
      // The bytes are moved away here, so they must not be used after this line.
      fTileSetBitmap.mInit(candidate.mToUTF8(), std::move(bytes));
      fTileSetBitmap.mLoad();
      mFaceDrawn();
      return true;
    }
    gDebugReport("Ravelstone: tile set %s refused\n", candidate.mToUTF8().c_str());
    // The stored choice is reset as well, so the refused set is not asked for again at the next
    // start.
    stage.mSetPref("LastTileset", tSceneState::kDefaultScene);
    fCore.fTileSetFellBack = 1;
  }
  return false;
}

bool tRVPlayScreen::mLoadBackgroundBitmap(const tString& name) {
  if (name == fBackgroundName && fBackgroundSurface.mGetBounds().mWidth() > 0) return true;
  fBackgroundName = name;
  return mReadBackgroundPicture(name);
}

void tRVPlayScreen::mApplyScene() {
  mRemoveParts();
  fParts.clear();
  fSpaces.clear();
  mClearTiles();
  const tString& code = gPlayStage().mSceneState().mBackgroundCode();
  // The art is numbered from 1 with two digits and the sequences from 0, so sequence 0 takes the
  // name ending in A01. Each sequence is halted before its picture changes.
  for (int32_t k = 1; k <= kFaceSequences; ++k) {
    tPlaySeq& sequence = mGetFaceSequence(k - 1);
    sequence.mHalt();
    tString name = code + "A";
    name.mAppendNumber(k, 2);
    sequence.mSetAsset(int32_t(gCastIdOf(name)));
  }
}

// Chooses the board to deal on without starting a game. An empty name or a file that does not load
// leads to the built-in layout, and the stored layout id follows so that the menu ticks the right
// item.
void tRVPlayScreen::mInitFromPattern() {
  tRVGame& game = mGame();
  const tString name = gPlayStage().mGetPrefString(kRVKeyLayout, "Ravelstone default.pat");
  if (!name.mIsEmpty() && game.mLoadPatternFile(name)) return;
  gDebugReport("INVALID OR NONEXISTANT PATTERN FILE!!! DEFAULTING TO Ravelstone original.pat\n");
  game.mUseBuiltInLayout();
  gPlayStage().mSetPref(kRVKeyLayoutID, 197);
  // Saved for the next start; a file of that name, the player's or a shipped one, stays as it is.
  tTileLayout original;
  gBuildRVOriginalLayout(original);
  original.mSavePatternFileIfAbsent(tString(gRVPatternFileName(197)));
}

// Only a pattern that loads is remembered and starts a new game. After a failure some other layout
// is in place but no game has been started, which is left to the caller.
bool tRVPlayScreen::mLoadPattern(const tString& path) {
  if (!mGame().mLoadPatternFile(path)) {
    mInitFromPattern();
    return false;
  }
  gPlayStage().mSetPrefString(kRVKeyLayout, path);
  mStartNewGame();
  return true;
}

bool tRVPlayScreen::mOpenLayoutFile(const tString& name) { return mLoadPattern(name); }

void tRVPlayScreen::mBuildPlayScreen() {
  tRVGame& game = mGame();
  // The part entries point into the spaces and tiles, so they are removed before those are
  // destroyed.
  mRemoveParts();
  fSpaces.clear();
  mClearTiles();
  fBackgroundPic.mSetManager(this);
  mAddPartEntry(tStatusWatch::kKindPart, &fBackgroundPic);
  const tRect& picture = fBackgroundSurface.mGetBounds();
  fBackgroundPic.mSetBounds(picture.fLeft, picture.fTop, picture.fRight, picture.fBottom);
  fLayoutPic.mSetManager(this);
  mAddPartEntry(tStatusWatch::kKindRavelstone, &fLayoutPic);
  fLayoutPic.mLoadArt();
  fLayoutPic.mShow();
  for (int32_t i = 0; i < game.mNumTiles(); ++i) {
    tPlayTile& tile = mAppendTileSprite();
    mRegisterParts(tile);
    tile.mSetTile(game.mGetTile(i));
    tile.mUpdateArt(true);
  }
  for (int32_t j = 0; j < game.mSpaceCount(); ++j) {
    // The space and its highlight are separate parts, but the highlight belongs to the space.
    // Moving the owning pointer into fSpaces leaves both addresses as they were registered.
    auto space = std::make_unique<tSpaceUI>(*this, j);
    mAddPartEntry(tStatusWatch::kKindPart, space.get());
    mAddPartEntry(tStatusWatch::kKindPart, &space->mHighlight());
    space->mLoadArt();
    space->mShow();
    space->mHighlight().mHide();
    fSpaces.push_back(std::move(space));
  }
  // Marks the part order as changed before the update, since the list has just been filled anew.
  gPartOrderChanged = 1;
  tTileGameUIManager::mUpdateParts();
  mAddParts();
  // Hidden once more after the parts were updated and added, so the board starts without a lit
  // space.
  for (const auto& space : fSpaces) space->mHighlight().mHide();
  mLayOutTiles(true);
}

// Finds the extent of the used positions, centres it in the board area and then moves everything
// that hangs on the origin: layout picture, tiles, spaces and panel. Those steps must come after
// mSetOrigin.
void tRVPlayScreen::mLayOutTiles(bool animate) {
  tTileLayout& layout = mGame().mGetLayout();
  // 10000 serves as a mark: if it is still there after the loop, no position has usable
  // coordinates and there is nothing to lay out.
  fMinX = fMinY = 10000;
  fMaxX = fMaxY = 0;
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) {
    const tTilePos* p = layout.mPositionAt(i);
    if (p != nullptr && p->x >= 0 && p->y >= 0) mGrowLayoutBounds(uint32_t(p->x), uint32_t(p->y));
  }
  if (fMinX == 10000) {
    fMinX = fMinY = fMaxX = fMaxY = 0;
    return;
  }
  // Invalidated before the origin moves, so the old area is repainted as well.
  fBackgroundPic.mInvalidateBounds();
  fLayoutPic.mInvalidateBounds();
  const int32_t q = fQuarterWidth;
  // Positions count in half tiles, and a tile covers two of them, hence the 2. With positions 2 to
  // 28, a half width of 20 and a quarter width of 10, the board is (26 + 2) * 20 + 10 = 570 wide.
  // In an area of 800 starting at 0 the margin is 115, and taking off 2 * 20 gives the origin 75,
  // which puts the leftmost tile at 75 + 40 = 115.
  const int32_t w = int32_t(float(int32_t(fMaxX - fMinX) + 2) * fHalfWidth) + q;
  const int32_t h = int32_t(float(int32_t(fMaxY - fMinY) + 2) * fHalfHeight) + q;
  mSetOrigin(fAreaLeft + (fAreaWidth - w) / 2 - int32_t(float(fMinX) * fHalfWidth),
             fAreaTop + (fAreaHeight - h) / 2 - int32_t(float(fMinY) * fHalfHeight));
  mApplyViewDirection();
  fLayoutPic.mPlace();
  for (const auto& tile : fTiles) tile->mUpdateArt(animate);
  for (const auto& space : fSpaces) space->mUpdatePosition(false);
  mPlacePanel();
  mRefreshPlayScreen();
  gPlayStage().mRedraw();
}

void tRVPlayScreen::mPlacePanel() {
  if (gRVActionsWindow == nullptr || !gRVActionsWindow->mIsOpen()) return;
  // Right of the board, between the two hands.
  const int32_t x = fOriginX + int32_t(15.0f * fHalfWidth);
  const int32_t y = fOriginY + int32_t(2.5f * fHalfHeight);
  const tRect& b = gRVActionsWindow->mGetBounds();
  if (b.fLeft != x || b.fTop != y) gRVActionsWindow->mMoveBy(x - b.fLeft, y - b.fTop);
}

// The sprites were made for the tiles and spaces of the former arrangement, so all of them are
// built again. Scene 0 leaves the tile set ticks in the menu alone.
void tRVPlayScreen::mRebuildAfterArrangement() {
  mBuildPlayScreen();
  mShowLocalCursor();
  if (gRVActionsDialog != nullptr) gRVActionsDialog->mUpdateButtons(false);
  mUpdateMenus(0);
}

void tRVPlayScreen::mShowLocalCursor() {
  tPairlockCursor* cursors = gCurrentCursor();
  if (cursors == nullptr) return;
  // When both players sit at this machine there is one pointer to show, that of seat 0.
  cursors->mShow(mGame().fLocalPlayer != kRVBothLocal ? mGame().fLocalPlayer : 0);
}

// --- Drawing, think and events -----------------------------------------------------------------------

void tRVPlayScreen::mDraw(const tRect* clip) {
  if (mGetParent() == nullptr) return;
  for (size_t i = 0; i < fParts.size(); ++i) {
    tObjBase* part = fParts[i].fObject;
    if (part != nullptr && part->mIsShown() && !part->mIsDisposed()) part->mDraw(clip);
  }
}

void tRVPlayScreen::mIdle() {
  if (mGetParent() == nullptr) return;
  // Runs backwards by index and tests the size again, because a part may remove entries while it
  // idles. An iterator would not survive that.
  for (size_t i = fParts.size(); i-- > 0;) {
    if (i >= fParts.size()) continue;
    tObjBase* part = fParts[i].fObject;
    if (part != nullptr && part->mWantsIdle() && !part->mIsDisposed()) part->mIdle();
  }
  // The core gets its frame after the parts have had theirs.
  fCore.mFrame(gPlayStage().mFrameTime());
}

bool tRVPlayScreen::mHandleEvent(tEvtRecord& event) {
  if (mGetParent() != nullptr) {
    const bool mouse = tMouseEvent::mIs(event);
    // A part that captured the mouse hears it first, even when the person is not to move, so that
    // a press begun earlier can still be ended.
    if (tObjBase* captured = mGetCapturedChild(); mouse && captured != nullptr && !captured->mIsDisposed())
      if (captured->mHandleEvent(event)) return true;
    // Mouse events reach the parts only on the person's own turn; other events always do. The walk
    // starts at the end of the list and stops at the first part that consumes the event.
    if (!mouse || mPersonToMove())
      for (size_t i = fParts.size(); i-- > 0;) {
        if (i >= fParts.size()) continue;
        tObjBase* part = fParts[i].fObject;
        if (part != nullptr && !part->mIsDisposed() && part->mHandleEvent(event)) return true;
      }
  }
  tRVCommand command;
  tRVSender sender;
  // The result stays false even when the core took the command, so the event can go on to other
  // handlers.
  if (fNet != nullptr && gRVCommandOfEvent(*fNet, event, command, sender)) fCore.mHandle(command, sender);
  return false;
}

// With a seat of its own, this machine may move only on that seat's turn. At one machine two
// people may always move, while against the computer the person is seat 0.
bool tRVPlayScreen::mPersonToMove() {
  tRVGame& game = mGame();
  if (game.fLocalPlayer != kRVBothLocal) return game.mGetCurrentPlayer() == game.fLocalPlayer;
  return game.mOpponent() == nullptr || game.mGetCurrentPlayer() == 0;
}

// Names the player a click counts for: the local seat in a network game, whoever is to move when
// two people share the machine, and seat 0 against the computer.
int32_t tRVPlayScreen::mClickingPlayer() {
  tRVGame& game = mGame();
  if (game.fLocalPlayer != kRVBothLocal) return game.fLocalPlayer;
  return game.mOpponent() == nullptr ? game.mGetCurrentPlayer() : 0;
}

// --- tRVScreen ---------------------------------------------------------------------------------------

void tRVPlayScreen::mRefreshTileNumbers() {
  for (int32_t i = 0; i < mTileSpriteCount(); ++i) mTileSprite(i).mUpdateArt(true);
}

void tRVPlayScreen::mSetTurnCursor(int32_t player) { fStageLink.mSetTurnCursorImage(player); }

void tRVPlayScreen::mPlaySound(int32_t sound, int32_t) { gPlayStage().mPlaySound(sound); }
void tRVPlayScreen::mQueueSound(int32_t sound) { gPlayStage().mQueueSound(sound); }
bool tRVPlayScreen::mHasActionPanel() { return gRVActionsDialog != nullptr; }

void tRVPlayScreen::mUpdateButtons() {
  if (gRVActionsDialog != nullptr) gRVActionsDialog->mUpdateButtons(false);
}

void tRVPlayScreen::mShowHandPictures() {
  if (gRVActionsDialog != nullptr) gRVActionsDialog->mShowHandPictures();
}

void tRVPlayScreen::mLoadRoleNames() {
  if (gRVActionsDialog != nullptr) gRVActionsDialog->mLoadRoleNames();
}

void tRVPlayScreen::mShowPower(int32_t power) {
  if (gRVActionsDialog != nullptr) gRVActionsDialog->mShowPower(power);
}

void tRVPlayScreen::mSetPowerBlink(bool on) {
  if (gRVActionsDialog == nullptr) return;
  // The flag changes nothing on the screen until the turn texts are shown again. mNextPowerText
  // works the same way.
  gRVActionsDialog->mPowerTexts().fBlink = on;
  gRVActionsDialog->mShowTurnTexts(false);
}

void tRVPlayScreen::mNextPowerText() {
  if (gRVActionsDialog == nullptr) return;
  gRVActionsDialog->mPowerTexts().mNext();
  gRVActionsDialog->mShowTurnTexts(false);
}

// Without a panel there are no texts to run out, so the answer is false.
bool tRVPlayScreen::mExpirePowerTexts() {
  return gRVActionsDialog != nullptr && gRVActionsDialog->mPowerTexts().mExpire(gPlayStage().mFrameTime());
}

void tRVPlayScreen::mClickResult(int32_t kind, int32_t result) {
  // Queued for the next frame instead of being handled inside the click that caused it.
  gPlayStage().mQueueNextFrameEvent(tAppEvent{kind, result}.mRecord());
}

// --- tPlayRavelstone ---------------------------------------------------------------------------------

bool tRVPlayScreen::mFaceDownHands() {
  // Two people at one machine: the hand of the one not to move is hidden until the screen flips.
  return mGame().fHandOverPending != 0;
}

bool tRVPlayScreen::mHasComputerOpponent() { return mGame().mOpponent() != nullptr; }
bool tRVPlayScreen::mComputerOpponentActive() { return mGame().mOpponent() != nullptr && !mPersonToMove(); }

bool tRVPlayScreen::mIsOpponentTile(int32_t player, const tTileObj& tile) {
  return mGame().mIsOpponentTile(player, tile.fTileIndex);
}
bool tRVPlayScreen::mHandHoldsTile(int32_t player, const tTileObj& tile) {
  return mGame().mHandHoldsTile(player, tile.fTileIndex);
}
bool tRVPlayScreen::mTileOnHeart(const tTileObj& tile) { return mGame().mTileOnHeart(tile.fTileIndex); }
bool tRVPlayScreen::mTileOnLimb(const tTileObj& tile) { return mGame().mTileOnLimb(tile.fTileIndex); }
bool tRVPlayScreen::mIsTileFree(const tTileObj& tile) { return mGame().mIsTileFree(tile.fTileIndex); }

// --- Menus ------------------------------------------------------------------------------------------

const char* tRVPlayScreen::mBoardPictureSuffix(int32_t layoutId) {
  switch (layoutId) {
    case 197: return "Default";
    case 198: return "A";
    case 199: return "B";
    case 200: return "D";
    default: return "";
  }
}

// Brings the ticks and the enabled state of the whole menu in line with the preferences and the
// game. A scene of 0 means that the tile set is unchanged, so its ticks stay as they are.
void tRVPlayScreen::mUpdateMenus(int32_t scene) {
  tMenuHandle bar = gFindTileMenu(kMenuRVMain);
  // The bar is built when it is not there yet. If it still cannot be found, the menu is left
  // alone.
  if (bar == nullptr) {
    gBuildTileMenuBar(kRavelstoneBoard);
    bar = gFindTileMenu(kMenuRVMain);
  }
  if (bar == nullptr) return;
  tPlayStage& stage = gPlayStage();
  const bool lobby = stage.mIsLobbyGame();
  int32_t layoutId = stage.mGetPref(kRVKeyLayoutID, 197);
  // A stored 0 is no layout, so it is replaced by the default and written back.
  if (layoutId == 0) {
    stage.mSetPref(kRVKeyLayoutID, 197);
    layoutId = 197;
  }
  for (int32_t item = kFirstLayoutItem; item <= kLastLayoutItem; ++item) {
    gMenuCheckItem(bar, item, item == layoutId);
    gMenuEnableItem(bar, item, !lobby);
  }
  for (int32_t item : {kCmdClassic, kCmdWindstorm, kCmdKids, kCmdCorvane, kCmdArcade, kCmdTwoPlayer, kCmdDuvizevozir})
    gMenuCheckItem(bar, item, false);
  gMenuCheckItem(bar, kCmdRavelstone, true);
  gMenuCheckItem(bar, kCmdTileAnimation, mGetOption(kOptionAnimations));
  gMenuCheckItem(bar, kCmdBackgroundPicture, mGetOption(kOptionBackground));
  gMenuCheckItem(bar, kCmdCursorEffects, mGetOption(kOptionCursor));
  gMenuCheckItem(bar, kCmdArabicNumerals, mGetOption(kOptionArabicNumerals));
  if (scene != 0) {
    for (int32_t item = kCmdFirstTileSet; item <= kCmdCustomTiles; ++item) gMenuCheckItem(bar, item, false);
    gMenuCheckItem(bar, gTileSetItemOfScene(scene), true);
  }
  for (int32_t item : {kCmdAbout, kCmdWallOfFame, kCmdQuitGame, kCmdTileAnimation, kCmdBackgroundPicture,
                       kCmdCursorEffects, kCmdArabicNumerals, kCmdResetToDefault, kCmdMultiPlay, kCmdGuideToTileSets})
    gMenuEnableItem(bar, item, true);
  // A lobby game locks the commands that would start, load, save or switch the game.
  for (int32_t item : {kCmdNewGame, kCmdLoadGame, kCmdSaveGame, kCmdClassic, kCmdWindstorm, kCmdKids, kCmdRavelstone,
                       kCmdArcade, kCmdTwoPlayer, kCmdCorvane, kCmdDuvizevozir, kCmdMahJongg, kCmdRulesAndStrategy})
    gMenuEnableItem(bar, item, !lobby);
  gMenuEnableItem(bar, kCmdSoundMusic, mPersonToMove());
  for (int32_t item = kCmdFirstTileSet; item <= kCmdCustomTiles; ++item) gMenuEnableItem(bar, item, true);
  gMenuShowAsMenuBar(bar);
}

void tRVPlayScreen::mDoMenuCommand(int32_t command) {
  tPlayStage& stage = gPlayStage();
  // An option that was never stored counts as on, so its first toggle turns it off. Any value
  // other than 0 also becomes 0.
  const auto toggle = [this, &stage](const char* key) {
    stage.mSetPref(key, stage.mGetPref(key, 1) != 0 ? 0 : 1);
    mUpdateMenus(0);
  };
  switch (command) {
    case kCmdAbout: stage.mShowCredits(); return;
    case kCmdNewGame:
    case kCmdNewGameToo:
      // The start is only requested here, and the event is taken up in the next frame. In a lobby
      // game the command does nothing.
      if (!stage.mIsLobbyGame()) stage.mQueueNextFrameEvent(tAppEvent{kGameEventRVStartRequest}.mRecord());
      return;
    case kCmdQuitGame: stage.mRequestQuit(); return;
    case kCmdMusic:
      toggle("Music");
      // Read after the toggle, so this is the new setting.
      if (mGetOption(kOptionMusic))
        stage.mStartMusic();
      else
        stage.mStopMusic();
      return;
    case kCmdSounds: toggle("Sounds"); return;
    case kCmdVoices: toggle("Voices"); return;
    case kCmdTileAnimation: toggle("Animations"); return;
    case kCmdBackgroundPicture:
      toggle("Background");
      mLayOutTiles(false);
      return;
    case kCmdCursorEffects: toggle("Cursor"); return;
    case kCmdArabicNumerals:
      toggle("ArabicNumerals");
      // The file name depends on the numerals option, so the set is loaded by its new name before
      // the tiles are drawn again.
      mLoadTileSetBitmaps(mTileSetName());
      mLayOutTiles(true);
      return;
    case kCmdResetToDefault:
      // Only options that are off are toggled, which turns them on. Music, sounds and voices are
      // not part of the reset.
      for (const char* key : {"Animations", "Cursor", "Background", "ArabicNumerals"})
        if (stage.mGetPref(key, 1) == 0) toggle(key);
      mLoadTileSetBitmaps(mTileSetName());
      mLayOutTiles(true);
      stage.mPlaySound(kSoundNewGame);
      return;
    case kCmdRulesAndStrategy: stage.mOpenHelpPage(tString("manual.htm")); return;
    case kCmdSaveGame:
      if (!stage.mIsLobbyGame()) gSaveRVGameCommand(*this);
      return;
    case kCmdLoadGame:
      if (!stage.mIsLobbyGame() && gLoadRVGameCommand(*this)) mUpdateMenus(9);
      return;
    case kCmdWallOfFame: stage.mOpenDialog(new tWallOfFameDialog(0, kRVWallOfFamePage, true)); return;
    case kCmdSoundMusic:
    case kCmdGuideToTileSets:
    case kCmdGuideToLayouts: stage.mShowMessage(tString("tMenuMsgGameNotYet"), false); return;
    default: break;
  }
  if (command >= kFirstLayoutItem && command <= kLastLayoutItem) {
    stage.mSetPref(kRVKeyLayoutID, command);
    const char* file = gRVPatternFileName(command);
    // A successful load has already started the new game. After a failure mLoadPattern may have
    // put the previously stored pattern in place, so the built-in layout replaces it and the game
    // is started here.
    if (!mOpenLayoutFile(tString(file))) {
      // The built-in layout stands in for a layout file that is missing.
      mGame().mUseBuiltInLayout();
      mStartNewGame();
    }
    mUpdateMenus(0);
    return;
  }
  if (command >= kCmdFirstTileSet && command <= kCmdCustomTiles) {
    const int32_t scene = gTileSetOfItem(command);
    // A result below 8 is not taken as a choice of tile set, and both the preference and the stage
    // stay as they are.
    if (scene < 8) return;
    // The choice is stored before the stage switches to it, and the menu ticks follow last.
    stage.mSetPref("LastTileset", scene);
    stage.mSetCurrentTileset(scene);
    mUpdateMenus(scene);
  }
}
