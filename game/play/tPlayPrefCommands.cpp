// The Preferences and Tiles menus' commands: boolean switches on the key of the set in force,
// the timer and prompts that exclude each other, the numerals that reload the mah-jongg tile
// sheets, the tile sets, the custom tile set and layout the player picks, and Reset to Default.
#include "engine/ui/tMenuFunctions.h"
#include "game/board/tTileGameTypes.h"
#include "game/common/tSoundIds.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tPlayPrefKeys.h"
#include "game/play/tPlayStage.h"

namespace {

// The game types whose rules the timer and prompts switches leave alone.
bool gKeepsItsType(int32_t type) {
  // The first test is a range, so each type numbered from kGameTournament up to
  // kGameTwoPlayerCompetition counts, and renumbering the types would change the answer.
  return (type >= kGameTournament && type <= kGameTwoPlayerCompetition) || type == kGameDuvizevozir;
}

}  // namespace

// The item's offset from kCmdFirstTileSet indexes the table, so its 22 entries must stay in menu
// order. Item 47 gives set 9, items 56 and 62 are the group headers with 0, and item 68 gives 8.
int32_t gTileSetOfItem(int32_t item) {
  static constexpr int32_t kSets[] = {9,  10, 11, 12, 13, 14, 18, 19, 20, 0,  25,
                                      26, 21, 22, 15, 0,  28, 24, 16, 17, 27, 8};
  return item >= kCmdFirstTileSet && item <= kCmdCustomTiles ? kSets[item - kCmdFirstTileSet] : 0;
}

namespace {

// Whatever is not 0 becomes 0, so a stored 2 also flips to off. An item without a key reads as 0
// and its write is dropped, so nothing changes.
void gFlip(int32_t item, const tPlayManager& manager) {
  gWritePlayPref(item, manager, gReadPlayPref(item, manager) != 0 ? 0 : 1);
}

}  // namespace

int32_t gTileSetOfMenuItem(int32_t item) { return gTileSetOfItem(item); }

bool gPathFitsPreferences(const tString& path) {
  for (int32_t i = 0; i < path.mGetLength(); ++i) {
    const char16_t c = path[i];
    if (c == u'=' || c == u'\r' || c == u'\n' || c == 0xFE || c == 0xFF) return false;
  }
  // An empty path skips the loop and is refused here.
  return !path.mIsEmpty();
}

// Works on a key name rather than a menu item. A key never written counts as 1, unless it belongs
// to one of the two items looked up below, which take the table's default: an unwritten "Timer"
// reads 0 and becomes 1.
void tPlayManager::mTogglePref(const char* key) {
  tPlayStage& stage = gPlayStage();
  int32_t fallback = 1;
  for (int32_t item : {kCmdTimer, kCmdHiliteFreeTiles})
    if (const tPlayPrefKey* entry = gPlayPrefKey(item))
      if (tString(key) == tString(entry->fOrdinary) || tString(key) == tString(entry->fKids))
        fallback = entry->fDefault;
  stage.mSetPref(key, stage.mGetPref(key, fallback) != 0 ? 0 : 1);
  mUpdateMenus(0);
}

// Overwrites the stored switches of both sets with fixed values instead of reading them. The check
// marks are set by hand to match, and only when the main bar has already been built.
void tPlayManager::mApplyPrefs() {
  if (tMenuHandle bar = gFindTileMenu(kMenuMain)) {
    gMenuCheckItem(bar, kCmdTimer, false);
    for (int32_t id : {kCmdTileAnimation, kCmdBackgroundPicture, kCmdCursorEffects, kCmdGuaranteedWinnable})
      gMenuCheckItem(bar, id, true);
    gMenuCheckItem(bar, kCmdHiliteFreeTiles, false);
    for (int32_t id : {kCmdPrompts, kCmdTileCount, kCmdArabicNumerals}) gMenuCheckItem(bar, id, true);
  }
  static constexpr struct {
    const char* fKey;
    int32_t fValue;
  } kDefaults[] = {
      {"Animations", 1},
      {"Timer", 0},
      {"Sounds", 1},
      {"Voices", 1},
      {"Cursor", 1},
      {"Background", 1},
      {"Music", 1},
      {"GuaranteedWinnable", 1},
      {"HiliteFreeTilesPref", 0},
      {"Prompts", 1},
      {"TileCount", 1},
      {"ArabicNumerals", 1},
      {"KidsAnimations", 1},
      {"KidsTimer", 0},
      {"KidsSounds", 1},
      {"KidsVoices", 1},
      {"KidsCursor", 1},
      {"KidsBackground", 1},
      {"KidsMusic", 1},
      {"KidsGuaranteedWinnable", 1},
      {"KidsHiliteFreeTiles", 0},
      {"KidsPrompts", 1},
      {"KidsTileCount", 1},
      {"KidsArabicNumerals", 1},
      {"2GameTypePlayer", 1},
      {"2PlayerDifficultyForPlayerOne", 1},
      {"2PlayerDifficultyForPlayerTwo", 1},
  };
  tPlayStage& stage = gPlayStage();
  for (const auto& entry : kDefaults) stage.mSetPref(entry.fKey, entry.fValue);
  // Comes after the loop, so both music keys already hold 1 when the music starts.
  stage.mStartMusic();
}

// Cases that break end in the common menu update below; those that return either refresh the menus
// through the method they call or have changed no switch here. Several commands are ignored on
// boards of the wrong kind.
void tPlayManager::mDoPreferenceCommand(int32_t command) {
  tPlayStage& stage = gPlayStage();
  const bool playBoard = fBoardKind == kWholeBoard || fBoardKind == kLeftHalf;
  switch (command) {
    case kCmdTimer:
      if (fBoardKind == kWholeBoard) mToggleTimer();
      return;
    case kCmdSoundMusic: {
      // Tries the stage's own sound options first, then the game dialog, and shows the message
      // only when both decline.
      if (!stage.mOpenSoundOptions() && !stage.mOpenGameDialog(command, *this))
        stage.mShowMessage(tString("tMenuMsgSoundOptions"), false);
      return;
    }
    case kCmdMusic:
      gFlip(command, *this);
      // Read after the flip, so the music follows the new value.
      if (gReadPlayPref(command, *this) != 0)
        stage.mStartMusic();
      else
        stage.mStopMusic();
      break;
    case kCmdSounds:
    case kCmdVoices:
    case kCmdTileAnimation: gFlip(command, *this); break;
    case kCmdBackgroundPicture:
      gFlip(command, *this);
      mLayOutTiles(false);
      break;
    case kCmdCursorEffects:
      if (!playBoard) return;
      if (tPairlockCursor* cursors = gCurrentCursor())
        for (int32_t seat = 0; seat < 5; ++seat) {
          // Seats 0 to 4 get the images "C02" to "C06" behind the scene's prefix.
          tString name = stage.mSceneState().fPrefix + tString("C0");
          name += tString(std::string(1, char('2' + seat)).c_str());
          cursors->mSetCursorImage(seat, name);
        }
      gFlip(command, *this);
      break;
    case kCmdGuaranteedWinnable:
      if (!playBoard) return;
      gFlip(command, *this);
      break;
    case kCmdHiliteFreeTiles:
      if (fBoardKind != kWholeBoard) return;
      gFlip(command, *this);
      mLayOutTiles(true);
      break;
    case kCmdPrompts: mCyclePrompts(); return;
    case kCmdTileCount:
      // Other boards keep the switch as it is, but their screen is still rebuilt.
      if (playBoard) gFlip(command, *this);
      mBuildPlayScreen();
      mRefreshPlayScreen();
      break;
    case kCmdArabicNumerals: mToggleArabicNumerals(); break;
    case kCmdResetToDefault: mResetToDefault(); return;
    case kCmdPowerTiles:
      if (fBoardKind == kLeftHalf) gFlip(command, *this);
      break;
    case kCmdCustomTiles: {
      if (!playBoard) return;
      const tPath path = stage.mChooseFile("BMP", "Custom Tilesets");
      // A chooser without a usable answer leaves an invalid path, and the current tile set stays.
      if (path.mIsValid()) mUseCustomTileSet(path);
      return;
    }
    default:
      // Sets start at 9, so this drops group headers and unrelated commands, which give 0, as well
      // as the custom set 8, which needs a file and has its own case.
      if (playBoard && gTileSetOfItem(command) >= 9) mChooseTileSet(gTileSetOfItem(command));
      return;
  }
  mUpdateMenus(0);
}

// Flips the switch, then brings prompts and game type into line with it. A game whose type is
// fixed by its own rules keeps its type and is not restarted; only the preferences and menus
// change.
void tPlayManager::mToggleTimer() {
  tPlayStage& stage = gPlayStage();
  gFlip(kCmdTimer, *this);
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mShowBusyCursor();
  const int32_t type = fBoard2.mGetGameType();
  const bool ownType = !gKeepsItsType(type);
  if (ownType) fBoard2.mRestartGame();
  const bool timer = gReadPlayPref(kCmdTimer, *this) != 0;
  const int32_t prompts = gReadPlayPref(kCmdPrompts, *this);
  // The prompts wait (2) while the clock runs, and come back when it stops.
  if (timer && prompts == 1) gWritePlayPref(kCmdPrompts, *this, 2);
  // Only a waiting 2 comes back as 1. Prompts the player had switched off hold 0 and stay off
  // through both timer changes.
  if (!timer && prompts == 2) gWritePlayPref(kCmdPrompts, *this, 1);
  mUpdateMenus(0);
  if (ownType) {
    if (timer) {
      fBoard2.mSetGameType(kGameTimer);
      // The clock counts from the current frame, after the restart above.
      fBoard2.mSetStartTime(stage.mFrameTime());
    } else {
      fBoard2.mSetGameType(kGameClassic);
    }
    fBoard2.mClearPlayerValues();
    mBuildPlayScreen();
    mRefreshPlayScreen();
    mUpdateMenus(0);
  }
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mRestoreCursor();
}

// Off (0) and waiting (2) both go to 1, and 1 goes to 0. With the timer running and prompts at 2,
// the new value is 1, so the game turns classic, the timer preference is cleared and the board
// restarts.
void tPlayManager::mCyclePrompts() {
  const int32_t value = gReadPlayPref(kCmdPrompts, *this);
  int32_t next = value;
  if (value == 0 || value == 2) next = 1;
  if (value == 1) next = 0;
  gWritePlayPref(kCmdPrompts, *this, next);
  const int32_t type = fBoard2.mGetGameType();
  if (next != 0 && fKidsGame == 0 && !gKeepsItsType(type)) {
    fBoard2.mSetGameType(kGameClassic);
    if (gReadPlayPref(kCmdTimer, *this) != 0) {
      gWritePlayPref(kCmdTimer, *this, 0);
      fBoard2.mRestartGame();
    }
  }
  mBuildPlayScreen();
  mRefreshPlayScreen();
  mUpdateMenus(0);
}

// The switch is flipped for every scene, but the tile sheets are reloaded only in a mah-jongg
// scene.
void tPlayManager::mToggleArabicNumerals() {
  tPlayStage& stage = gPlayStage();
  gFlip(kCmdArabicNumerals, *this);
  const int32_t value = gReadPlayPref(kCmdArabicNumerals, *this);
  const tSceneState& scene = stage.mSceneState();
  if (!scene.mIsMahJonggScene()) return;
  const bool large = stage.mStageWidth() > 640;
  tString name = scene.fArtCode;
  // With the switch at 0 on a stage 800 wide, the name is the art code followed by "tsnal.BMP".
  // With it at 1 on a stage 640 wide it ends in "TSETS.BMP", since 640 itself still counts as
  // small.
  name += value == 0 ? tString(large ? "tsnal" : "tsnas") : tString(large ? "TSETL" : "TSETS");
  name += tString(".BMP");
  // Index -1 means only this manager reloads its sheet; otherwise each board the stage has does,
  // and empty seats are skipped.
  if (stage.mCurrentBoardIndex() == -1) {
    mLoadTileSetBitmaps(name);
    mLayOutTiles(true);
    return;
  }
  for (int32_t seat = 0; seat < tPlayStage::kManagers; ++seat) {
    tTileGameUIManager* manager = stage.mBoardManager(seat);
    if (manager == nullptr) continue;
    manager->mLoadTileSetBitmaps(name);
    manager->mLayOutTiles(true);
  }
}

// Stores the choice under the key of the set in force, then hands the same id to the stage and the
// menus so that all three agree.
void tPlayManager::mChooseTileSet(int32_t id) {
  tPlayStage& stage = gPlayStage();
  stage.mSetPref(mIsKidsSet() ? "LastKidsTileset" : "LastTileset", id);
  stage.mSetCurrentTileset(id);
  mUpdateMenus(id);
}

// Both checks come before the first write, so a refused or vanished file leaves the earlier choice
// intact. The path goes under its own key, and the number 8 marks the custom set as the chosen
// one.
void tPlayManager::mUseCustomTileSet(const tPath& chosen) {
  tPlayStage& stage = gPlayStage();
  const tString path = chosen.mGetFullName();
  if (!gPathFitsPreferences(path)) {
    stage.mShowMessage(tString("tMenuMsgBadPath"), false);
    return;
  }
  if (!chosen.mExists()) return;
  stage.mSetPrefString(mIsKidsSet() ? "LastKidsCustomTileset" : "LastCustomTileset", path);
  stage.mSetPref(mIsKidsSet() ? "LastKidsTileset" : "LastTileset", 8);
  stage.mSetCurrentTileset(8);
  mUpdateMenus(8);
}

// The pattern is loaded before anything is stored, so an unreadable file never becomes the
// remembered layout. Boards other than the whole board are turned away before the load is tried.
void tPlayManager::mUseCustomLayout(const tPath& chosen) {
  tPlayStage& stage = gPlayStage();
  const tString path = chosen.mGetFullName();
  if (!gPathFitsPreferences(path)) {
    stage.mShowMessage(tString("tMenuMsgBadPath"), false);
    return;
  }
  if (fBoardKind != kWholeBoard) {
    stage.mShowMessage(tString("tMenuMsgRaceLayouts"), false);
    return;
  }
  if (!mLoadPatternPath(chosen)) {
    stage.mShowMessage(tString("tMenuMsgLayoutUnreadable"), false);
    return;
  }
  stage.mSetPref(fKidsGame != 0 ? "CurrentKidsLayoutID" : "CurrentLayoutID", kCmdCustomLayouts);
  stage.mSetPrefString(fKidsGame != 0 ? "CurrentKidsLayout" : "CurrentLayout", path);
  mUpdateMenus(0);
}

// Resets by running the menu commands, not by writing values, so that each change also has its
// effect on the board and screen. Here either kids flag selects the kids keys, whatever the table
// says for the single key.
void tPlayManager::mResetToDefault() {
  tPlayStage& stage = gPlayStage();
  const bool kids = fKidsGame != 0 || fKidsTwoPlayer != 0;
  // The entry is used without a null check, so pass only items that are in the key table.
  const auto readS = [kids](int32_t item) {
    const tPlayPrefKey* key = gPlayPrefKey(item);
    return gPlayStage().mGetPref(kids ? key->fKids : key->fOrdinary, 1);
  };
  const auto writeO = [kids](int32_t item, int32_t value) {
    const tPlayPrefKey* key = gPlayPrefKey(item);
    gPlayStage().mSetPref(kids ? key->fOrdinary : key->fKids, value);
  };
  // Each switch that is off its default runs its own command; the other set's key follows.
  const auto step = [&](int32_t item, bool run, int32_t other) {
    // A switch already at its default is skipped entirely, and the other set's key is then left
    // alone too. If "TileCount" is 0 in an ordinary game, the command runs and "KidsTileCount" is
    // set to 1.
    if (!run) return;
    mDoMenuCommand(item);
    writeO(item, other);
  };
  // The timer goes first: on a whole board, switching it off turns waiting prompts from 2 back to
  // 1, so the prompts step at the end finds them on and does not run.
  step(kCmdTimer, gReadPlayPref(kCmdTimer, *this) != 0, 0);
  step(kCmdTileAnimation, readS(kCmdTileAnimation) == 0, 1);
  step(kCmdCursorEffects, readS(kCmdCursorEffects) == 0, 1);
  step(kCmdBackgroundPicture, readS(kCmdBackgroundPicture) == 0, 1);
  step(kCmdGuaranteedWinnable, readS(kCmdGuaranteedWinnable) == 0, 1);
  const int32_t hilite = readS(kCmdHiliteFreeTiles);
  if (kids ? hilite == 0 : hilite != 0) mDoMenuCommand(kCmdHiliteFreeTiles);
  stage.mSetPref(kids ? "HiliteFreeTilesPref" : "KidsHiliteFreeTiles", kids ? 0 : 1);
  step(kCmdArabicNumerals, readS(kCmdArabicNumerals) == 0, 1);
  stage.mSetPref("2GameTypePlayer", 1);
  stage.mSetPref("2PlayerDifficultyForPlayerOne", 1);
  stage.mSetPref("2PlayerDifficultyForPlayerTwo", 1);
  step(kCmdTileCount, readS(kCmdTileCount) == 0, 1);
  step(kCmdPrompts, readS(kCmdPrompts) == 0, 1);
  stage.mStartMusic();
  mUpdateMenus(0);
  stage.mPlaySound(kSoundNewGame);
}
