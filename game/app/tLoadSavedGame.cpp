/*
 * Brings a saved game back from disk, starting at the title screen. The title's loader lets the
 * player pick a file, reads its first four bytes and hands the open file to the restore function
 * for that magic number. The tile road decodes the save twice, first into a throwaway board and
 * then into the live play manager, and ends by rebuilding the screen and queueing a scene change.
 * The Ravelstone and mah-jongg roads put the magic back in front of the remaining bytes and pass
 * the whole to their own readers.
 */
#include "game/app/tLoadSavedGame.h"

#include <memory>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tWholeFile.h"
#include "game/ravelstone/tRVSaveGame.h"
#include "game/app/tStageRavelstone.h"
#include "game/app/tRVSaveGameIO.h"
#include "game/app/tRVPlayScreen.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tFileInit.h"
#include "game/app/tMJSaveGameFile.h"
#include "game/app/tMyStage.h"
#include "game/app/tPairlockSoundQueue.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/app/tTileSaveGame.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPlayManager.h"
#include "game/play/tSceneState.h"
#include "mahjong/table/tMJSaveGame.h"

tPath gLastRVSaveFile;
tPath gLastMJSaveFile;

namespace {

constexpr int32_t kFadeMilliseconds = 750;
constexpr int32_t kDefaultTileSet = 9;
constexpr int32_t kFirstTileSet = 8;
constexpr int32_t kArcadeRestartPhase = 2;
constexpr int32_t kArcadeResultPhase = 1;

bool gIsBonusStage(int32_t stage) { return stage == 4 || stage == 9 || stage == 14 || stage == 19; }

// The folder the title's chooser opens in.
tDir gTitleLoadFolder() {
  // The first valid path wins, so a remembered mah-jongg save decides the folder even when a tile
  // save was chosen later in the run.
  for (const tPath* remembered : {&gLastMJSaveFile, &gLastTileSaveFile, &gLastRVSaveFile})
    if (remembered->mIsValid()) return remembered->mGetDir();
  return gSavedGamesFolder();
}

// A new single-board play screen on the stage, as every tile start makes it, for the save.
tPlayManager& gMakeRestoredPlayScreen(tMyStage& stage) {
  tStageLinks& links = gStageLinks();
  tPlayManager& manager = *links.mMakePlayManager();
  stage.mEnterMode(std::make_unique<tTilePlayMode>(manager));
  stage.mAddChild(&manager);
  manager.mAttachScreenToBoard();
  manager.mLoadBackgroundPictures(0, 0);
  gTournamentRunning = 0;
  links.mSetArcadePlaying(false);
  tPairlockBase& board = manager.mGetBoard2();
  // Classic is only the type to start from: gRestoreTileGame reads the save into this manager
  // afterwards and then asks the board again which type it holds.
  board.mSetGameType(kGameClassic);
  board.mSetFlag(1);
  manager.mSetEndHandled(0);
  manager.mSetWallOfFameDone(0);
  board.mClearPlayerValues();
  stage.mAddPlayFurniture();
  gClearSoundQueue();
  board.mSetFlag(0);
  manager.mBuildMenuBar();
  manager.mUpdateMenus(9);
  links.mSetStateBytes(manager, 0, 1);
  return manager;
}

}  // namespace

bool gRestoreTileGame(tFile& file) {
  tMyStage* stage = gGetMyStage();
  std::vector<uint8_t> blob;
  // Everything is read and the file closed before the first return, so each way out of this
  // function leaves the file closed.
  const bool read = gReadSaveRest(file, blob);
  file.mClose();
  if (stage == nullptr) return false;
  if (!read) {
    gShowSaveMessage("tLoadGameFailed");
    return false;
  }
  // The whole save is checked before the title goes, so a damaged one changes nothing.
  {
    // Decoding fills a scratch board and an option record that are dropped at the end of this
    // block, so the live board is not touched until the blob has proved readable.
    tPairlockBase scratch;
    tOptionSnapshot ignored;
    if (!gDecodeTileSaveBlob(blob.data(), blob.size(), scratch, ignored)) {
      gShowSaveMessage("tNotASaveGame");
      return false;
    }
  }
  tStageLinks& links = gStageLinks();
  links.mFadeToBlack(kFadeMilliseconds);
  gResetNetwork();
  gTearDownGame(*stage);
  // A play manager that is still set after the teardown is used again; otherwise a new screen is
  // made for the save.
  tPlayManager& manager = gPlayManager != nullptr ? *gPlayManager : gMakeRestoredPlayScreen(*stage);
  tOptionSnapshot snapshot;
  // The second decoding, now into the live manager. The snapshot it fills carries the arcade state
  // used further down.
  if (!gReadTileGameBytes(manager, blob, false, snapshot)) {
    links.mFadeIn(kFadeMilliseconds);
    return false;
  }
  tPairlockBase& board = manager.mGetBoard2();
  // Type and mode flag are asked for only now, because the board holds the save's values only
  // after the read above.
  const int32_t type = board.mGetGameType();
  const uint8_t windstorm = board.mGetModeFlag();
  if (windstorm != 0) {
    manager.mWindAnimation().mStart();
    manager.mUpdateParts();
  }
  if (type == kGameArcade) board.mUpdateMoveList();
  if (type == kGameArcade) links.mRestoreArcadeScreen(manager, snapshot.fArcade);
  gLoadTileBackground(manager, windstorm, 0);
  if (type == kGameTournament || type == kGameArcade) {
    manager.mSetKidsGame(0);
    manager.mSetFlagA(0);
  }
  // Only a save in the result phase of a bonus stage sets the pending round: phase 1 at stage 9
  // does, phase 1 at stage 10 or another phase at stage 9 does not.
  if (type == kGameArcade && snapshot.fArcade.fPhase == kArcadeResultPhase && gIsBonusStage(snapshot.fArcade.fStage))
    gBonusRoundPending = 1;
  (void)kArcadeRestartPhase;  // the arcade's own restore undoes the stage's moves in phase 2
  manager.mSetTwoPlayerKids(uint8_t(gGetPref(kPref2PlayerKidsGame, 0) != 0 ? 1 : 0));
  manager.mSetPlayerOneName(gGetPrefString(kPref2PlayerNameForPlayerOne));
  manager.mSetPlayerTwoName(gGetPrefString(kPref2PlayerNameForPlayerTwo));
  gBuildTilePlayScreen(manager);
  manager.mRefreshPlayScreen();
  manager.mUpdateMenus(9);
  manager.mSetPauseFlag(0);

  // One scene change, to the save's own theme (the kids' theme for a kids' save), through the
  // scene tables' check; the game's clocks run on from the save.
  const int32_t stored =
      gGetPref((manager.fKidsGame != 0 || manager.fKidsTwoPlayer != 0) ? kPrefLastKidsTileset : kPrefLastTileset,
               kDefaultTileSet);
  // The id is limited twice: gValidSceneId checks it, then a result below 8 is replaced by the
  // default. A checked id of 3 becomes 9, while 8 is kept.
  int32_t scene = gValidSceneId(stored);
  if (scene < kFirstTileSet) scene = kDefaultTileSet;
  links.mSetScene(scene);
  gQueueGameEvent(kGameEventSceneChange, 1, scene, 0);
  return true;
}

bool gRestoreRVGame(tFile& file) {
  // The whole file (its magic was read already), checked before the title goes.
  std::vector<uint8_t> bytes{0xE2, 0xBE, 0x02, 0xC0};
  std::vector<uint8_t> rest;
  bool read = false;
  try {
    read = gReadWholeFile(file, 8192, rest);
  } catch (const tDataError& error) {
    gDebugReport("Ravelstone load: reading failed: %s\n", error.what());
  }
  file.mClose();
  // The title's loader has already consumed the magic, so it is joined to the rest here and the
  // parser sees the file from its first byte.
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  tRVSaveData data;
  const char* problem = read ? gRVParseSave(bytes.data(), bytes.size(), data) : "the file could not be read";
  tMyStage* stage = gGetMyStage();
  if (problem == nullptr && stage != nullptr) {
    gStartRavelstoneGame(*stage, &data);
    tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
    if (screen != nullptr && gApplyRVSave(*screen, data)) return true;
    problem = "the board does not fit its layout";
    // The Ravelstone game has replaced the old one by this point, so a save that does not fit
    // needs this title event besides the message.
    gQueueGameEvent(kGameEventTitle);
  }
  gDebugReport("Ravelstone load: %s\n", problem != nullptr ? problem : "no stage");
  gShowSaveMessage(read ? "tNotASaveGame" : "tLoadGameFailed");
  return false;
}

bool gRestoreMahJonggGame(tFile& file) {
  // The whole file (its magic was read already), checked before anything changes.
  std::vector<uint8_t> bytes{0xD1, 0xBA, 0x1B, 0xDA};
  std::vector<uint8_t> rest;
  bool read = false;
  try {
    // The limit counts the whole save, so the four magic bytes already in the vector are taken off
    // it.
    read = gReadWholeFile(file, kMaxMJSaveBytes - bytes.size(), rest);
  } catch (const tDataError& error) {
    gDebugReport("mah-jongg load: reading failed: %s\n", error.what());
  }
  file.mClose();
  if (!read) {
    gShowSaveMessage("tNotASaveGame");
    return false;
  }
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return gApplyMahJonggSave(bytes);
}

bool gLoadGameFromTitle() {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return true;
  const tPath path = session->mChooseFileToOpen(tString(), tString(), gTitleLoadFolder());
  if (!path.mIsValid()) return true;
  tFile file;
  file.mSetQuiet(true);
  uint8_t head[4] = {};
  // Four bytes are needed to tell the kinds apart. A missing file, a failed open or a short read
  // ends here, before the stage or the cursor is touched.
  if (!path.mExists() || !file.mOpenPath(path, 0) || file.mRead(head, 4) != 4) {
    file.mClose();
    gShowSaveMessage(path.mExists() && file.mGetSize() < 4 ? "tNotASaveGame" : "tLoadGameFailed");
    return false;
  }
  tStageLinks& links = gStageLinks();
  bool known = true;
  // Each path is remembered before its restore runs, so it stays remembered even if the save turns
  // out damaged. The restore's own answer is not used: a recognised kind makes this function
  // return true.
  switch (gSaveMagicOf(head, sizeof head)) {
    case kTileSaveMagic:
      gLastTileSaveFile = path;
      links.mShowBusyCursor();
      gRestoreTileGame(file);
      break;
    case kRavelstoneSaveMagic:
      gLastRVSaveFile = path;
      links.mShowBusyCursor();
      gRestoreRVGame(file);
      break;
    case kMahJonggSaveMagic:
      gLastMJSaveFile = path;
      links.mShowBusyCursor();
      gRestoreMahJonggGame(file);
      break;
    default:
      known = false;
      file.mClose();
      gShowSaveMessage("tNotASaveGame");
      break;
  }
  // The busy cursor was put up only for the three known kinds, so it is taken down only for them.
  if (known) links.mRestoreCursor();
  return known;
}
