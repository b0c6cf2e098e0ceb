/*
 * Saves a running tile game to a file and brings one back, for files the player picks and for one
 * temporary file. A save collects the options from the board, the play manager and the
 * preferences, has them encoded with the board, and writes the result. A load checks the magic
 * number, decodes the rest into the board, puts the options back and rebuilds the play screen.
 * Clocks are stored as elapsed seconds and turned back into start times against the current frame
 * time. The preferences are shared state: loading overwrites them with the saved values.
 */
#include "game/app/tTileSaveGame.h"

#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tReplaceFile.h"
#include "engine/foundation/tWholeFile.h"
#include "game/app/tMyStage.h"
#include "game/app/tPairlockMusic.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tTileGameTypes.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPlayManager.h"
#include "game/play/tSceneState.h"

// Gives the next dialog its folder and suggested name. It is set as soon as the player has picked
// a file, before the save or load is known to work; temporary files do not touch it.
tPath gLastTileSaveFile;

namespace {

constexpr double kSecond = 1000000.0;
constexpr int32_t kFadeMilliseconds = 750;
constexpr size_t kMagicBytes = 4;
constexpr int32_t kFirstTileSet = 8;
constexpr int32_t kLastTileSet = 28;
constexpr int32_t kMaxSpriteStyle = 4;

// The index in this table and the next is the option's place in the snapshot, so the order is part
// of the file format: entry 3 is stored at snapshot byte 74 + 3 = 77. Both tables must keep
// matching entries in the same place.
const tPrefKey* const kKidsOptionKeys[8] = {&kPrefKidsAnimations,         &kPrefKidsBackground,      &kPrefKidsCursor,
                                            &kPrefKidsGuaranteedWinnable, &kPrefKidsHiliteFreeTiles, &kPrefKidsPrompts,
                                            &kPrefKidsTileCount,          &kPrefKidsArabicNumerals};
const tPrefKey* const kOptionKeys[8] = {&kPrefAnimations,         &kPrefBackground,      &kPrefCursor,
                                        &kPrefGuaranteedWinnable, &kPrefHiliteFreeTiles, &kPrefPrompts,
                                        &kPrefTileCount,          &kPrefArabicNumerals};

// The order the snapshot keeps the music switches in.
const tPrefKey* gMusicKey(size_t i) {
  static const tPrefKey* const order[6] = {&kPrefKidsMusic, &kPrefKidsSounds,       &kPrefKidsVoices,
                                           &kPrefMusic,     &kPrefMusicTitleScreen, &kPrefMusicEndOfGame};
  return order[i];
}

// Clamps before the cast, as converting a double outside the int32_t range is undefined. 2500000
// microseconds give 2, a negative span gives 0, and the upper bound is the largest time three
// bytes hold.
int32_t gSeconds(double microseconds) { return int32_t(std::clamp(microseconds / kSecond, 0.0, 16777215.0)); }

tString gStripped(tString text) {
  gStripControlChars(text);
  return text;
}

// The chosen file of a save or load, or the temporary one.
tPath gChooseSaveFile(bool forSaving) {
  // Without a file session the path comes back invalid, which the callers treat like a cancelled
  // dialog: they stop without a message.
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tPath();
  const tDir folder = gLastTileSaveFile.mIsValid() ? gLastTileSaveFile.mGetDir() : gSavedGamesFolder();
  const tString name = gSuggestedSaveName(gLastTileSaveFile);
  const tString extension(kSaveExtension);
  return forSaving ? session->mChooseFileToSave(name, extension, folder)
                   : session->mChooseFileToOpen(name, extension, folder);
}

// Save and load build the same fixed path, so a temporary load finds what the last temporary save
// wrote, and a new one takes its place.
tPath gTemporarySaveFile() {
  tFileSession* session = gGetDefaultFileSession();
  return session != nullptr ? session->mGetOSDirectory(6).mGetChildPath(tString(kTempSaveName)) : tPath();
}

// Called once the number is known not to be this format's. Two related formats get a message of
// their own; anything else is not a save.
const char* gWrongMagicTag(uint32_t magic) {
  if (magic == kMahJonggSaveMagic) return "tMahJonggSaveGame";
  if (magic == kRavelstoneSaveMagic) return "tRavelstoneSaveGame";
  return "tNotASaveGame";
}

// The play screen's rebuild after a load.
void gRebuildPlayScreen(tPlayManager& manager, int32_t how) {
  // The load had the play manager remove its parts before the board changed, so the screen is
  // built anew from the loaded board here.
  gBuildTilePlayScreen(manager);
  manager.mRefreshPlayScreen();
  manager.mUpdateMenus(how);
}

}  // namespace

bool gReadSaveRest(tFile& file, std::vector<uint8_t>& bytes) {
  try {
    // The limit is the largest blob plus the magic number, 65539 bytes. Both kinds of exception
    // become a plain false, so the caller has one failure path; closing the file stays with the
    // caller.
    return gReadWholeFile(file, kMaxTileSaveBlob + kMagicBytes, bytes);
  } catch (const tDataError& error) {
    gDebugReport("tile save: reading failed: %s\n", error.what());
  } catch (const tJ8EngineErr& error) {
    gDebugReport("tile save: reading failed: %s\n", error.what());
  }
  return false;
}

tDir gSavedGamesFolder() {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tDir();
  const tDir folder = session->mGetOSDirectory(6).mGetChildDir(tString(kSavedGamesFolder));
  // The folder is made when first asked for, which can be by a load dialog as well as by a save.
  if (folder.mIsValid() && !folder.mExists()) folder.mCreate();
  return folder;
}

tString gSuggestedSaveName(const tPath& remembered) {
  if (!remembered.mIsValid()) return tString(kDefaultSaveName);
  tString name = remembered.mGetName();
  // "game1.sav" has 9 units and gives "game1". A file named just ".sav" is found at position 0 and
  // kept whole, so the suggestion does not become empty.
  if (name.mFind(".sav") > 0 && name.mGetLength() >= 4) name = name.mSubString(0, name.mGetLength() - 4);
  return name;
}

bool gWriteSaveFile(const tPath& path, const std::vector<uint8_t>& bytes, uint32_t fileType, const char* kind) {
  try {
    // A false result and a caught exception both end in the same message below, so callers only
    // pass the false on and must not show another.
    if (gReplaceFileWith(path, bytes.data(), bytes.size(), fileType)) return true;
  } catch (const tDataError& error) {
    gDebugReport("%s save: writing failed: %s\n", kind, error.what());
  } catch (const tJ8EngineErr& error) {
    gDebugReport("%s save: writing failed: %s\n", kind, error.what());
  }
  gShowSaveMessage("tSaveGameFailed");
  return false;
}

bool gReadSaveFile(const tPath& path, size_t limit, std::vector<uint8_t>& bytes, const char* kind) {
  tFile file;
  file.mSetQuiet(true);
  bool read = false;
  try {
    // The order counts: the path must exist before it is opened, and reading needs the open file.
    // Unlike the writer, this shows the player nothing, so the caller has to report a false.
    read = path.mExists() && file.mOpenPath(path, 0) && gReadWholeFile(file, limit, bytes);
  } catch (const tDataError& error) {
    gDebugReport("%s load: reading failed: %s\n", kind, error.what());
  }
  file.mClose();
  return read;
}

void gShowSaveMessage(const char* tag) {
  gDebugReport("tile save: %s\n", tag);
  gStageLinks().mShowMessage(tag);
}

void gWriteOptionSnapshot(tPlayManager& manager, tOptionSnapshot& s) {
  tPairlockBase& board = manager.mGetBoard2();
  const bool kids = manager.fKidsGame != 0;
  const bool kidsSet = kids || manager.fKidsTwoPlayer != 0;
  // In a paused game time stops at the pause. Started at 10 s, paused at 70 s and saved at 100 s,
  // a game has 60 seconds played, not 90.
  const double now = manager.fPaused != 0 ? board.mGetPauseTime() : gFrameTime;
  // Starting from defaults keeps fields of other game types from carrying over values the caller's
  // snapshot held before.
  s = tOptionSnapshot();
  s.fGameType = board.mGetGameType();
  s.fModeByte = board.mGetModeFlag();
  s.fWind = board.mGetWind();
  s.fPlayerName = gGetPrefString(kPrefPlayerName);
  for (size_t i = 0; i < 6; ++i) s.fMusicSwitches[i] = gGetPref(*gMusicKey(i));
  s.fTune = gGetPref(kPrefTune);
  s.fSounds = gGetPref(kPrefSounds);
  s.fVoices = gGetPref(kPrefVoices);
  s.fKidsGame = kids ? 1 : 0;
  s.fTwoPlayerKids = manager.fKidsTwoPlayer != 0 ? 1 : 0;
  // The options follow the kids' game flag alone, while the tile set and layout below also use the
  // kids' keys in a two-player kids' game. The reader makes the same distinction.
  for (size_t i = 0; i < 8; ++i) s.fOptions[i] = gGetPref(kids ? *kKidsOptionKeys[i] : *kOptionKeys[i]);
  s.fTileSet = gGetPref(kidsSet ? kPrefLastKidsTileset : kPrefLastTileset);
  s.fLayoutId = gGetPref(kidsSet ? kPrefCurrentKidsLayoutID : kPrefCurrentLayoutID);
  s.fLayoutName = gGetPrefString(kidsSet ? kPrefCurrentKidsLayout : kPrefCurrentLayout);
  s.fSpriteStyle = 0;
  s.fGameName = gGetPref(kPrefGameName);
  tStageLinks& links = gStageLinks();
  const int32_t current = board.mGetCurrentPlayer() != 0 ? 1 : 0;
  const auto names = [&] {
    tString one, two;
    gGetPrefString(one, kPref2PlayerNameForPlayerOne, tString());
    gGetPrefString(two, kPref2PlayerNameForPlayerTwo, tString());
    s.fPlayerNames[0] = one;
    s.fPlayerNames[1] = two;
    s.f2PlayerKids = gGetPref(kPref2PlayerKidsGame);
  };
  switch (s.fGameType) {
    case kGameTimer:
    case kGameTimed: s.fTimePlayed = gSeconds(now - board.mGetStartTime()); break;
    case kGameTournament: {
      int32_t game = 0;
      double started = 0;
      links.mGetTournament(game, started);
      s.fTournamentGame = game;
      // Two spans are kept because the tournament and the game on the board have separate start
      // times.
      s.fSinceTournament = gSeconds(now - started);
      s.fTimePlayed = gSeconds(now - board.mGetStartTime());
      break;
    }
    case kGameArcade: links.mGetArcadeSave(s.fArcade); break;
    case kGameTwoPlayerTime:
    case kGameTwoPlayerCompetition:
      s.fCurrentPlayer = current;
      // The time the player already had plus the turn still running: 40 s kept and a turn begun 12
      // s ago give 52. The other player has no running turn, so only the kept time is stored.
      s.fCurrentTotal = gSeconds(now - board.mGetPlayerClock(current) + board.mGetTurnTime(current));
      s.fOtherTurn = gSeconds(board.mGetTurnTime(1 - current));
      names();
      // The counters have two bytes each in the file, so 70000 is stored as 65535 and a negative
      // value as 0.
      if (s.fGameType == kGameTwoPlayerCompetition)
        for (int32_t p = 0; p < 2; ++p) s.fCounters[p] = std::clamp(board.mGetPlayerValue(p), 0, 65535);
      break;
    case kGameTwoPlayerTiles:
      s.fDifficulty[0] = gGetPref(kPref2PlayerDifficultyForPlayerOne);
      s.fDifficulty[1] = gGetPref(kPref2PlayerDifficultyForPlayerTwo);
      s.fCurrentPlayer = current;
      // Here only the length of the running turn is stored, with no total, and the reader sets the
      // clock back by it.
      s.fTurnTime = gSeconds(now - board.mGetPlayerClock(current));
      names();
      break;
    default: break;
  }
}

// Applies a decoded snapshot to the board, the play manager, the preferences and the stage. The
// player number is used as an index without a check, so the snapshot must have passed the decoder.
// Returns the tile set changed to, or -1 when it stays.
int32_t gReadOptionSnapshot(tPlayManager& manager, const tOptionSnapshot& s, bool queueSceneChange) {
  tPairlockBase& board = manager.mGetBoard2();
  tStageLinks& links = gStageLinks();
  // Read before the kids' flags are replaced below, since it tells which preference holds the tile
  // set in use now.
  const bool wasKids = (manager.fKidsGame != 0 || manager.fKidsTwoPlayer != 0);
  board.mSetGameType(s.fGameType);
  board.mSetModeFlag(uint8_t(s.fModeByte));
  board.mSetWind(s.fWind);
  gSetPrefString(kPrefPlayerName, gStripped(s.fPlayerName));
  for (size_t i = 0; i < 6; ++i) gSetPref(*gMusicKey(i), s.fMusicSwitches[i]);
  gSetPref(kPrefTune, s.fTune);
  gSetPref(kPrefSounds, s.fSounds);
  gSetPref(kPrefVoices, s.fVoices);
  manager.mSetKidsGame(uint8_t(s.fKidsGame));
  manager.mSetTwoPlayerKids(uint8_t(s.fTwoPlayerKids));
  // For the two-player types storeNames writes this preference again from f2PlayerKids, so there
  // the later value stands.
  gSetPref(kPref2PlayerKidsGame, s.fTwoPlayerKids);
  for (size_t i = 0; i < 8; ++i) gSetPref(s.fKidsGame != 0 ? *kKidsOptionKeys[i] : *kOptionKeys[i], s.fOptions[i]);

  // The tile set: the scene tables' own check decides, and that value is stored and changed to.
  const bool kidsSet = s.fKidsGame != 0 || s.fTwoPlayerKids != 0;
  const int32_t inUse = gGetPref(wasKids ? kPrefLastKidsTileset : kPrefLastTileset);
  int32_t change = -1;
  if (s.fTileSet != inUse) {
    // Whatever the scene check answers is held to 8 to 28: a 5 would become 8 and a 30 would
    // become 28. Preference, event and return value all use this one number.
    change = std::clamp(gValidSceneId(s.fTileSet), kFirstTileSet, kLastTileSet);
    gSetPref(kidsSet ? kPrefLastKidsTileset : kPrefLastTileset, change);
    // Without queueSceneChange the new tile set is still stored and returned, but no fade starts
    // and no event is queued.
    if (queueSceneChange) {
      links.mShowBusyCursor();
      links.mFadeToBlack(kFadeMilliseconds);
      gQueueGameEvent(kGameEventSceneChange, 1, change, 0);
    }
  }
  gSetPref(kidsSet ? kPrefCurrentKidsLayoutID : kPrefCurrentLayoutID, s.fLayoutId);
  gSetPrefString(kidsSet ? kPrefCurrentKidsLayout : kPrefCurrentLayout, gStripped(s.fLayoutName));
  // The tile-sprite style has no screen of its own yet: its value is checked and dropped.
  (void)std::min(s.fSpriteStyle, kMaxSpriteStyle);
  links.mPlayMusic(s.fTune);
  gSetPref(kPrefGameName, s.fGameName != 0 ? 1 : 0);
  manager.mUpdateMenus(9);

  // Both states are cleared for every load and set again only in their own case below, so loading
  // a classic game during a tournament does not leave the tournament running.
  gTournamentRunning = 0;
  links.mSetArcadePlaying(false);
  const double now = gFrameTime;
  const int32_t player = s.fCurrentPlayer;
  const auto storeNames = [&] {
    gSetPrefString(kPref2PlayerNameForPlayerOne, gStripped(s.fPlayerNames[0]));
    gSetPrefString(kPref2PlayerNameForPlayerTwo, gStripped(s.fPlayerNames[1]));
    gSetPref(kPref2PlayerKidsGame, s.f2PlayerKids);
  };
  switch (s.fGameType) {
    case kGameClassic: gSetPref(kPrefTimer, 0); break;
    case kGameTimer:
    case kGameTimed:
      gSetPref(kPrefTimer, 1);
      // Comes after the options were restored, so in a game without the kids' options it overrides
      // the saved prompts setting.
      gSetPref(kPrefPrompts, 0);
      // Moves the start back so that the elapsed time goes on from where it was: with 60 seconds
      // played and the frame time at 500 s, the start becomes 440 s.
      board.mSetStartTime(now - s.fTimePlayed * kSecond);
      break;
    case kGameTournament:
      links.mSetTournament(s.fTournamentGame, now - s.fSinceTournament * kSecond);
      board.mSetStartTime(now - s.fTimePlayed * kSecond);
      gTournamentRunning = 1;
      break;
    case kGameArcade:
      links.mSetArcadeSave(s.fArcade);
      links.mSetArcadePlaying(true);
      break;
    case kGameTwoPlayerTime:
    case kGameTwoPlayerCompetition:
      // The saved total already includes the turn that was running, so it becomes the kept time
      // and the clock starts from now. Setting the clock back as well would count that turn twice.
      board.mGetTurnTime(player) = s.fCurrentTotal * kSecond;
      board.mGetPlayerClock(player) = now;
      board.mGetTurnTime(1 - player) = s.fOtherTurn * kSecond;
      board.mSetCurrentPlayer(player);
      gSetTurnCursorImage(player);
      storeNames();
      if (s.fGameType == kGameTwoPlayerCompetition)
        for (int32_t p = 0; p < 2; ++p) board.mGetPlayerValue(p) = s.fCounters[p];
      break;
    case kGameTwoPlayerTiles:
      gSetPref(kPref2PlayerDifficultyForPlayerOne, s.fDifficulty[0]);
      gSetPref(kPref2PlayerDifficultyForPlayerTwo, s.fDifficulty[1]);
      board.mSetCurrentPlayer(player);
      gSetTurnCursorImage(player);
      // The opposite of the timed games above: 7 saved seconds put the clock 7 seconds before now,
      // and the turn goes on from there.
      board.mGetPlayerClock(player) = now - s.fTurnTime * kSecond;
      storeNames();
      break;
    default: break;
  }
  return change;
}

// A cancelled dialog returns false silently; a refused or failed save also returns false, but the
// player has then been told.
bool gSaveTileGame(tPlayManager& manager, bool temporary) {
  const tPath path = temporary ? gTemporarySaveFile() : gChooseSaveFile(true);
  if (!path.mIsValid()) return false;
  if (!temporary) gLastTileSaveFile = path;
  tOptionSnapshot snapshot;
  gWriteOptionSnapshot(manager, snapshot);
  std::vector<uint8_t> bytes;
  tTileSaveRefusal refusal;
  // Encoding finishes in memory before the file is written, so a game that does not fit leaves an
  // existing save at this path as it was.
  if (!gEncodeTileSave(manager.mGetBoard2(), snapshot, bytes, refusal)) {
    gShowSaveMessage(refusal.fTag);
    return false;
  }
  return gWriteSaveFile(path, bytes, kSaveFileType, "tile");
}

// Expects an open file whose magic number has been read, and closes it on every return.
bool gReadTileGameBlob(tPlayManager& manager, tFile& file, bool temporary, bool queueSceneChange) {
  std::vector<uint8_t> blob;
  const bool read = gReadSaveRest(file, blob);
  // The path is taken while the file is open, and the file is closed before the delete further
  // down.
  const tPath path = file.mGetPath();
  file.mClose();
  if (!read) {
    gShowSaveMessage("tLoadGameFailed");
    return false;
  }
  tOptionSnapshot snapshot;
  if (!gReadTileGameBytes(manager, blob, queueSceneChange, snapshot)) return false;
  // Reached only after a successful load; a temporary save that could not be loaded stays on disk.
  if (temporary && path.mIsValid() && path.mExists()) path.mDelete();
  return true;
}

bool gReadTileGameBytes(tPlayManager& manager, const std::vector<uint8_t>& blob, bool queueSceneChange,
                        tOptionSnapshot& snapshot) {
  tPairlockBase& board = manager.mGetBoard2();
  // The callback runs only after the whole save has passed its checks, so a bad file leaves the
  // current game on the screen.
  const bool decoded = gDecodeTileSaveBlob(blob.data(), blob.size(), board, snapshot, [&] {
    // The play screen lets go of the tiles it shows before the board replaces them.
    manager.mRemoveParts();
  });
  if (!decoded) {
    gShowSaveMessage("tNotASaveGame");
    return false;
  }
  // The file carries no move list, so it is brought up to date from the loaded board before the
  // menus and the screen are refreshed.
  board.mUpdateMoveList();
  gReadOptionSnapshot(manager, snapshot, queueSceneChange);
  gRebuildPlayScreen(manager, 0);
  return true;
}

bool gLoadTileGame(tPlayManager& manager, bool temporary) {
  const tPath path = temporary ? gTemporarySaveFile() : gChooseSaveFile(false);
  if (!path.mIsValid()) return false;
  if (!temporary) gLastTileSaveFile = path;
  tFile file;
  file.mSetQuiet(true);
  uint8_t head[kMagicBytes] = {};
  // A file shorter than four bytes counts as a failed load here, not as a wrong kind of file.
  if (!path.mExists() || !file.mOpenPath(path, 0) || file.mRead(head, int32_t(kMagicBytes)) != int32_t(kMagicBytes)) {
    file.mClose();
    gShowSaveMessage("tLoadGameFailed");
    return false;
  }
  const uint32_t magic = gSaveMagicOf(head, kMagicBytes);
  if (magic != kTileSaveMagic) {
    file.mClose();
    gShowSaveMessage(gWrongMagicTag(magic));
    return false;
  }
  // From here the file belongs to the called function, which closes it. A load started this way
  // queues the scene change itself.
  return gReadTileGameBlob(manager, file, temporary, true);
}
