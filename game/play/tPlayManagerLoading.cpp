// What a tile game is played with: the tile-set and background pictures, the face sequences, the
// layout file of the mode, and a new game on the loaded layout. Names that come from preferences
// (which the net-start file may override) must be plain file names; they are looked up in the
// data folders only.
#include <utility>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastStream.h"
#include "engine/castformat/tTexBmp.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFileNamePair.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "game/common/tSoundIds.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"

namespace {

// How deep the tile-set fall-back has gone (the previous set, then the default one).
int32_t gTileSetNesting = 0;

// Loads the tile-set and background pictures, binds the face sequences and starts games on a
// layout. mLoadBackgroundPictures prepares a screen: tile set first, then background and bounds,
// then mApplyScene. mLoadTileSetBitmaps calls itself for a replacement sheet, and gTileSetNesting
// counts how deep it is; tNestedLoad lowers the count however its scope is left, and cannot be
// copied, so each increment meets one decrement. Layouts come in through mLoadPattern or
// mLoadPatternPath, which try the file before touching the board and then pass to
// mStartOnLoadedLayout.
struct tNestedLoad {
  tNestedLoad() { ++gTileSetNesting; }
  ~tNestedLoad() { --gTileSetNesting; }
  tNestedLoad(const tNestedLoad&) = delete;
  tNestedLoad& operator=(const tNestedLoad&) = delete;
};

bool gDataFileExists(const tString& name) {
  // The name test runs first, so a name that is not plain is never opened.
  return gIsPlainFileName(name) && gOpenDataFileByName(name.mToUTF8()) != nullptr;
}

// The default set's sheet: "mjctsets.bmp" (numerals) or "mjctsnas.bmp" on a 640-wide stage, the
// large ones otherwise.
tString gDefaultTileSetName(bool numerals, int32_t stageWidth) {
  const bool small = stageWidth == tSceneState::kSmallStageWidth;
  if (numerals) return small ? "mjctsets.bmp" : "mjctsetl.bmp";
  return small ? "mjctsnas.bmp" : "mjctsnal.bmp";
}

// Does nothing when there is no current cursor. Both callers reach gRestore with no return in
// between; an early exit added there would leave the busy cursor showing.
void gBusy() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mShowBusyCursor();
}

void gRestore() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mRestoreCursor();
}

}  // namespace

// Beyond the common limits, a small stage wants a sheet under 720 by 525 and a wider one wants at
// least that in both directions. A 640 by 480 sheet fits the small stage only; 800 by 500 fits
// neither, being too wide for the small stage and too low for the large one. A stage narrower than
// the small width has just the common limits.
bool gTileSetFitsStage(uint32_t width, uint32_t height, uint32_t bitsPerPixel, int32_t stageWidth) {
  if (width < 480 || height < 350 || bitsPerPixel > 8) return false;
  if (stageWidth == tSceneState::kSmallStageWidth) return width < 720 && height < 525;
  if (stageWidth > tSceneState::kSmallStageWidth) return width >= 720 && height >= 525;
  return true;
}

// Asking for a name can change the scene: when the wanted file is missing, the scene is switched
// to the default one before a replacement name is returned.
tString gTileSetBitmapName(bool numerals, bool large, const char* customKey) {
  tPlayStage& stage = gPlayStage();
  tSceneState& scene = stage.mSceneState();
  const tString size = large ? "L.BMP" : "S.BMP";
  // Evaluated at each call, so its use after mSetScene builds the name from the scene as it is
  // then, not from the one whose file was missing.
  const auto base = [&scene] { return scene.fTileSetName.mIsEmpty() ? scene.fArtCode : scene.fTileSetName; };
  tString name;
  // With a base of "ab" on a large screen this gives "abtsnaL.BMP"; with numerals on, a scene that
  // is not custom gives "abTSETL.BMP".
  if (!numerals && scene.mIsMahJonggScene()) {
    name = base() + "tsna" + size;
  } else if (scene.mIsCustomScene()) {
    name = stage.mGetPrefString(customKey, "CustomTileset.BMP");
  } else {
    name = base() + "TSET" + size;
  }
  if (gDataFileExists(name)) return name;
  scene.mSetScene(tSceneState::kDefaultScene, large);
  // These replacement names are returned without a look at the disk; mLoadTileSetBitmaps finds out
  // whether the file reads.
  if (!numerals) return large ? "mjctsnal.bmp" : "mjctsnas.bmp";
  return base() + "TSET" + size;
}

tString tPlayManager::mTileSetBitmapName() {
  return gTileSetBitmapName(mGetOption(kOptionArabicNumerals), mIsLargeScreen(),
                            mIsKidsSet() ? "LastKidsCustomTileset" : "LastCustomTileset");
}

bool tPlayManager::mLoadTileSetBitmaps(const tString& name) {
  // Nothing is read for the name already set, or at depth 2, which is what ends the recursion. The
  // answer then says whether the surface holds a picture at all.
  if (name == fTileSetName || gTileSetNesting > 1) return fTileSetSurface.mGetBounds().mWidth() > 0;
  // Taken before the name is overwritten, because a refused sheet falls back to it.
  const tString previous = fTileSetName;
  fTileSetName = name;
  if (mIsSmallBoard()) return false;  // the small boards draw no faces
  tPlayStage& stage = gPlayStage();
  const bool numerals = mGetOption(kOptionArabicNumerals);
  tString file = name;
  // An empty name asks for the default sheet. The preference and menus follow, and the real file
  // name replaces the empty one so that later comparisons match it.
  if (file.mIsEmpty()) {
    stage.mSetPref("LastTileset", tSceneState::kDefaultScene);
    mUpdateMenus(tSceneState::kDefaultScene);
    file = gDefaultTileSetName(numerals, stage.mStageWidth());
    fTileSetName = file;
  }
  // Decoded into a picture of its own: the sheet in use stays until this one is accepted.
  std::vector<uint8_t> bytes;
  tTexBmp candidate;
  // Each step needs the one before it, so the chain stops at the first failure. The bytes are not
  // moved into the candidate, as mAcceptTileSet takes them over afterwards.
  const bool decoded = gIsPlainFileName(file) && gReadWholeDataFile(file.mToUTF8(), bytes) &&
                       candidate.mInit(file.mToUTF8(), bytes) && candidate.mLoad();
  bool accepted = decoded && gTileSetFitsStage(candidate.mWidth(), candidate.mHeight(), candidate.mBitsPerPixel(),
                                               stage.mStageWidth());
  // Separates a picture that decoded but does not suit the stage from a file that could not be
  // read, which leaves the flag alone.
  if (decoded && !accepted) fWrongSizeTileSet = 1;
  if (accepted) accepted = mAcceptTileSet(candidate, file, std::move(bytes));
  if (accepted) {
    // Only a sheet accepted at depth 0 is remembered. After a fall-back the preferences may still
    // name the refused sheet, and mRememberGoodTileSet copies from them.
    if (gTileSetNesting == 0) mRememberGoodTileSet();
  } else {
    gDebugReport("Tile set %s refused: %s\n", file.mToUTF8().c_str(),
                 candidate.mGetError().empty() ? "not a sheet for this screen" : candidate.mGetError().c_str());
    const tNestedLoad nested;
    if (file == previous) {
      stage.mSetPref("LastTileset", tSceneState::kDefaultScene);
      mUpdateMenus(tSceneState::kDefaultScene);
      accepted = mLoadTileSetBitmaps(gDefaultTileSetName(numerals, stage.mStageWidth()));
    } else {
      accepted = mLoadTileSetBitmaps(previous);
    }
  }
  // Set after a refusal too: the flag says that an attempt ran to its end, and the return value
  // says whether a sheet was accepted.
  fTileSetLoaded = 1;
  return accepted;
}

bool tPlayManager::mAcceptTileSet(tTexBmp& picture, const tString& name, std::vector<uint8_t> bytes) {
  // The surface shows its own top-down copy of the rows; the manager's bitmap keeps the picture.
  if (!mAttachTileSetPicture(picture)) return false;
  // Reached only once the surface has taken the picture, so a failed attach leaves this bitmap
  // with its earlier sheet.
  fTileSetBitmap.mInit(name.mToUTF8(), std::move(bytes));
  fTileSetBitmap.mLoad();
  mFaceDrawn();
  return true;
}

// Copies the player's choice from the preferences, not from fTileSetName. The custom file name is
// copied only when the custom scene is chosen; otherwise the last good custom name stays as it
// was.
void tPlayManager::mRememberGoodTileSet() {
  tPlayStage& stage = gPlayStage();
  const bool kids = fKidsGame != 0;
  const int32_t chosen = stage.mGetPref(kids ? "LastKidsTileset" : "LastTileset", tSceneState::kDefaultScene);
  stage.mSetPref(kids ? "LastGoodKidsTileset" : "LastGoodTileset", chosen);
  if (chosen != tSceneState::kCustomScene) return;
  const tString custom = stage.mGetPrefString(kids ? "LastKidsCustomTileset" : "LastCustomTileset", tString());
  stage.mSetPrefString(kids ? "LastGoodKidsCustomTileset" : "LastGoodCustomTileset", custom);
}

bool tPlayManager::mLoadBackgroundBitmap(const tString& name) {
  // The name is recorded before the picture is read, so a matching name alone does not prove a
  // picture is there. The width test lets a failed read be tried again.
  if (name == fBackgroundName && mGetBackgroundSurface().mGetBounds().mWidth() > 0) return true;
  fBackgroundName = name;
  // These boards note the name but read no picture, so false here does not mean a damaged file.
  if (fBoardKind >= kRightHalf && fBoardKind <= kSmallBottomRight) return false;
  return mReadBackgroundPicture(name);
}

void tPlayManager::mLoadBackgroundPictures(uint8_t windstorm, int32_t bonusRound) {
  tPlayStage& stage = gPlayStage();
  fBoard2.mAttachManager(this);
  fBoard2.mSetModeFlag(windstorm);
  // Has to be cleared before the load, since mLoadTileSetBitmaps sets it to 1.
  fTileSetLoaded = 0;
  fBackgroundsReloaded = 0;
  mLoadTileSetBitmaps(mTileSetBitmapName());
  // Asked only after the tile-set name is made: a missing custom sheet has by then switched the
  // scene to the default, which does need a background.
  if (!stage.mSceneState().mIsCustomScene()) {
    tString name;
    // The left half goes before the windstorm, and the windstorm before the bonus rounds. A
    // two-player left half on a large screen gives "CRV2PLYRL.BMP"; bonus round 3 on a small one
    // gives "BonR1BS.BMP".
    if (fBoardKind == kLeftHalf) {
      tPairlockNetworkObj* net = stage.mNetwork();
      name = net != nullptr && net->mGetStartupInfo().mCountPlayers() == 2 ? "CRV2PLYR" : "CRV_BLNK";
    } else if (windstorm != 0) {
      name = "WSB001";
    } else if (bonusRound == 1 || bonusRound == 3) {
      name = "BonR1B";
    } else if (bonusRound == 2 || bonusRound == 4) {
      name = "BonR2B";
    } else {
      name = "B001";
    }
    name += mIsLargeScreen() ? "L.BMP" : "S.BMP";
    mLoadBackgroundBitmap(name);
  }
  if (fBoardKind == kLeftHalf) {
    const bool large = mIsLargeScreen();
    mSetBounds(3, 2, large ? 960 : 640, large ? 720 : 480);
  } else {
    mSetBounds(0, 0, stage.mStageWidth(), stage.mStageHeight());
  }
  mApplyScene();
  mOnBackgroundsLoaded();
}

void tPlayManager::mApplyScene() {
  mRemoveParts();
  fParts.clear();
  mClearTiles();
  const bool custom = gPlayStage().mSceneState().mIsCustomScene();
  for (int32_t k = 1; k <= kFaceSequences; ++k) {
    tPlaySeq& sequence = mGetFaceSequence(k - 1);
    // Halted before the tests that follow, so a custom scene stops its sequences even though it
    // gives them no new asset.
    sequence.mHalt();
    if (fBoardKind >= kRightHalf && fBoardKind <= kSmallBottomRight) break;
    if (custom) continue;
    char name[8];
    // Builds a letter and two digits: k = 7 gives "A07" for sequence 6, and k = 42 gives "A42" for
    // sequence 41. The scheme holds only while k stays below 100.
    name[0] = 'A';
    name[1] = char('0' + k / 10);
    name[2] = char('0' + k % 10);
    name[3] = 0;
    sequence.mSetAsset(int32_t(gFindAssetIdByName(name)));
  }
}

// Starts again on the layout the board already holds; unlike mLoadPattern it reads no file and
// stores no layout name.
void tPlayManager::mStartNewGame() {
  tPlayStage& stage = gPlayStage();
  mTogglePauseForTwoPlayer(true);
  gBusy();
  fBoard2.mRestartGame();
  mBuildPlayScreen();
  mRefreshPlayScreen();
  mLayOutTiles(false);
  mUpdateMenus(0);
  fBoard2.mSetStartTime(stage.mFrameTime());
  gRestore();
  stage.mPlaySound(kSoundNewGame);
  if (fKidsGame != 0 && mGetOption(kOptionVoices)) stage.mPlaySound(kVoiceKidsWelcome);
}

// Fills the board's layout from code when the pattern file does not load. A whole board is saved
// as "pairlock.pat", the name mInitFromPattern uses by default outside the kids' set. A failed
// save is only reported, as play uses the layout in memory.
void tPlayManager::mBuildFallbackLayout() {
  tPlayStage& stage = gPlayStage();
  tTileLayout& layout = fBoard2.mGetLayout();
  const bool whole = fBoardKind == kWholeBoard;
  if (whole) {
    gDebugReport("INVALID OR NONEXISTANT PATTERN FILE!!! DEFAULTING TO pairlock.PAT\n");
    gBuildDefaultLayout(layout);
    stage.mSetPref("CurrentLayoutID", 142);
  } else {
    gBuildCorvaneLayout(layout);
  }
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  // Written so that the next start finds it.
  if (!layout.mSavePatternFile(whole ? "pairlock.pat" : "corvane.pat"))
    gDebugReport("The built-in layout could not be written\n");
}

// The half and small boards all read the one Corvane preference, so they come up on the same
// layout, while a whole board keeps separate names for the kids' set and the rest.
void tPlayManager::mInitFromPattern() {
  J8_ASSERT(fBoardKind != kEditorBoard,
            "WHOA! You shouldn't call init for layout editor.  It must come out of a classic game.");
  J8_ASSERT(fBoardKind == kWholeBoard || (fBoardKind >= kLeftHalf && fBoardKind <= kSmallBottomRight),
            "WHOA! Not ready for this value!");
  tPlayStage& stage = gPlayStage();
  tString name;
  if (fBoardKind == kWholeBoard) {
    name = mIsKidsSet() ? stage.mGetPrefString("CurrentKidsLayout", "28 tiles.pat")
                        : stage.mGetPrefString("CurrentLayout", "pairlock.pat");
  } else {
    name = stage.mGetPrefString("CurrentCorvaneLayout", "double cross.pat");
  }
  // The reader takes plain names only and looks in the layout folders.
  if (!fBoard2.mGetLayout().mLoadPatternFile(name)) mBuildFallbackLayout();
  if (fBoardKind == kWholeBoard) fBoard2.mSetStartTime(stage.mFrameTime());
}

bool tPlayManager::mLoadPattern(const tString& fileName) {
  tPlayStage& stage = gPlayStage();
  tTileLayout& layout = fBoard2.mGetLayout();
  // Tried on a scratch layout first: a file that does not read leaves the game as it is; only a
  // board without a layout yet falls back to the remembered or built-in one.
  if (!tTileLayout::mPatternFileReads(fileName) || !layout.mLoadPatternFile(fileName)) {
    if (layout.mNumPositions() == 0) mInitFromPattern();
    return false;
  }
  const int32_t type = fBoard2.mGetGameType();
  // Tournament and arcade games leave the remembered names alone, so their layouts do not replace
  // the player's own choice.
  if (type != kGameTournament && type != kGameArcade) {
    if (fBoardKind == kWholeBoard) {
      stage.mSetPrefString(fKidsGame != 0 ? "CurrentKidsLayout" : "CurrentLayout", fileName);
    } else if (fBoardKind >= kLeftHalf && fBoardKind <= kSmallBottomRight) {
      stage.mSetPrefString("CurrentCorvaneLayout", fileName);
    }
  }
  mStartOnLoadedLayout();
  return true;
}

// Stores no preference, so a later mInitFromPattern brings back the layout remembered before this
// one. False can also mean that the remembered layout was put in its place.
bool tPlayManager::mLoadPatternPath(const tPath& path) {
  if (!tTileLayout::mPatternReads(path)) return false;
  if (!fBoard2.mGetLayout().mReadPattern(path)) {
    // The file changed under the scratch read: the remembered layout stands in.
    mInitFromPattern();
    return false;
  }
  mStartOnLoadedLayout();
  return true;
}

// Expects the board's layout to be read already; both callers return early when that fails.
void tPlayManager::mStartOnLoadedLayout() {
  tPlayStage& stage = gPlayStage();
  tTileLayout& layout = fBoard2.mGetLayout();
  const int32_t type = fBoard2.mGetGameType();
  gBusy();
  layout.mClearMarks();
  fBoard2.mRestartGame();
  mBuildPlayScreen();
  // One reading serves both the start time and the player's clock, so the two begin equal.
  const double now = stage.mFrameTime();
  fBoard2.mSetStartTime(now);
  if (gIsTwoPlayerGame(type)) {
    fBoard2.mSetCurrentPlayer(0);
    fBoard2.mSetBothTurnTimes(type == kGameTwoPlayerTiles ? 30000000.0 : 0.0);
    fBoard2.mSetPlayerClock(now);
    fBoard2.mSetStartTime(now);
    // The voice option comes from the current manager, with this one standing in when there is
    // none.
    tPlayManager* current = stage.mCurrentPlayManager();
    if ((current != nullptr ? current : this)->mGetOption(kOptionVoices)) stage.mPlayVoice(kVoicePlayerOneTurn);
  }
  fBoard2.mClearPlayerValues();
  gRestore();
}

bool tPlayManager::mOpenLayoutFile(const tString& fileName) {
  // Names that are not plain are turned away here, before any preference or layout is touched.
  if (!gIsPlainFileName(fileName)) return false;
  return mLoadPattern(fileName);
}
