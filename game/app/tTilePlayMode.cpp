// The tile-play mode: its globals, its think (the play screens' refresh and the single board's
// game flow), its game events, and the play manager's operations of more than one call. What the
// flow starts (a dialog, a packet, a flag, an event) moves the game on, so a later think sees the
// new state.
#include "game/app/tTilePlayMode.h"

#include <memory>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tCorvaneRace.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageRaces.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTournament.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "engine/ui/tOkDialog.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPowerTiles.h"
#include "game/modes/tArcadeGame.h"
#include "game/modes/tArcadeStatus.h"

namespace {

constexpr uint8_t kSingleBoardTag = 0xFF;
constexpr size_t kPlayerBlockSpare = 21;

// A result dialog of the modes, or until they come a message of the same meaning.
void gOpenResult(const char* name, const char* standInTag, tPlayManager& manager) {
  if (gStageLinks().mOpenResultDialog(name, manager)) return;
  if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer])
    layer->mOpen(new tOkDialog(tString(standInTag), false), false);
}

void gShuffleAndLayOut(tPlayManager& manager) {
  manager.mGetBoard2().mShuffle();
  manager.mLayOutTiles(true);
}

}  // namespace

// Turns a game type into the kind that mThinkGameFlow uses for the wall of fame and for choosing
// what follows a win. Any non-zero mode byte counts as 1: kGameTimer with byte 7 gives kind 1,
// while kGameClassic with the same byte gives 1 with suppressed set. Suppressed only holds back
// the wall-of-fame dialog; the kind is still valid.
int32_t gResultKind(int32_t gameType, uint8_t modeByte, int32_t currentPlayer, bool& suppressed) {
  suppressed = false;
  const int32_t mode = modeByte != 0 ? 1 : 0;
  switch (gameType) {
    case kGameClassic:
    case kGameKids: suppressed = true; return mode;
    case kGameTimer:
    case kGameTimed:
    case kGameTournament:
    case kGameCorvane: return mode;
    case kGameArcade: return 6;
    case kGameTwoPlayerTime: return 2;
    case kGameTwoPlayerTiles: return 3;
    // Player 0's win is only the first half of a competition, so its wall-of-fame dialog is held
    // back.
    case kGameTwoPlayerCompetition: suppressed = currentPlayer == 0; return 4;
    case kGameDuvizevozir: return 5;
    default: suppressed = true; return mode;
  }
}

// --- The mode ----------------------------------------------------------------------------------------

tTilePlayMode::~tTilePlayMode() = default;

// The mode's fields are the lasting copy and the globals mirror them, so entering again restores
// the globals.
void tTilePlayMode::mEnter() {
  gPlayManager = fPlayManager;
  for (int32_t seat = 0; seat < kStageSeats; ++seat) gSeatPlayManagers[seat] = fSeatPlayManagers[seat];
  gLocalBoardSeat = fLocalBoardSeat;
}

void tTilePlayMode::mAdoptSeatBoards(tPlayManager* const (&boards)[kStageSeats], int32_t localSeat) {
  for (int32_t seat = 0; seat < kStageSeats; ++seat) fSeatPlayManagers[seat] = boards[seat];
  fLocalBoardSeat = localSeat;
  // The globals follow at once only while they already show this mode's manager; otherwise they
  // wait for mEnter.
  if (gPlayManager == fPlayManager) mEnter();
}

// The race opponents go first, then the globals are cleared, and only then are the boards deleted,
// so that nothing can reach a deleted board through a global.
void tTilePlayMode::mLeave() {
  gDeleteRaceOpponents();
  gPlayManager = nullptr;
  for (tPlayManager*& board : gSeatPlayManagers) board = nullptr;
  gLocalBoardSeat = -1;
  // The local board of a multi-board game is also its seat's: deleted once.
  if (fLocalBoardSeat >= 0 && fLocalBoardSeat < kStageSeats) fSeatPlayManagers[fLocalBoardSeat] = nullptr;
  fLocalBoardSeat = -1;
  gDeleteStageObject(fPlayManager);
  for (tPlayManager*& board : fSeatPlayManagers) gDeleteStageObject(board);
}

// A local seat of -1 stands for a single-board game, so the two multi-board steps need a seat of 0
// or more. The arcade steps do nothing when mOf finds no arcade game for the manager.
void tTilePlayMode::mThink(tMyStage&, eModeThink step) {
  switch (step) {
    case eModeThink::kRefreshPlayScreens: mRefreshPlayScreens(); break;
    case eModeThink::kGameFlow: mThinkGameFlow(); break;
    case eModeThink::kDuvizevozir:
      if (fPlayManager != nullptr) gThinkDuvizevozirRace(*fPlayManager);
      break;
    case eModeThink::kArcade:
      if (tArcadeGame* arcade = tArcadeGame::mOf(fPlayManager)) arcade->mThinkArcade();
      break;
    case eModeThink::kBonusRoundA:
      if (tArcadeGame* arcade = tArcadeGame::mOf(fPlayManager)) arcade->mThinkBonusRoundA();
      break;
    case eModeThink::kBonusRoundB:
      if (tArcadeGame* arcade = tArcadeGame::mOf(fPlayManager)) arcade->mThinkBonusRoundB();
      break;
    case eModeThink::kCorvane:
      if (fLocalBoardSeat >= 0) gThinkCorvaneRace();
      break;
    case eModeThink::kMultiBoardFlow:
      if (fLocalBoardSeat >= 0) gThinkCorvaneBoards();
      break;
    default: break;
  }
}

// Race packets get the first look at an event. The result is -1 on every path, whether or not the
// event was acted on.
int32_t tTilePlayMode::mGameEvent(tMyStage&, const tEvtRecord& event) {
  if (gHandleRacePacket(event)) return -1;
  if (!tAppEvent::mIs(event, kGameEventSecondHalf) || fPlayManager == nullptr) return -1;
  tPlayManager& manager = *fPlayManager;
  gStageLinks().mSwitchToSecondPlayer(manager);
  // The first player's win set these marks and paused the game. Clearing them lets the second
  // player's win go through the whole end sequence again, and the clock resumes last.
  manager.mSetWallOfFameDone(0);
  manager.mSetEndHandled(0);
  gSetTilePaused(manager, false);
  return -1;
}

void tTilePlayMode::mRefreshPlayScreens() {
  // The refresh also lets the host answer the pending tile clicks.
  if (fLocalBoardSeat == -1) {
    if (fPlayManager != nullptr) fPlayManager->mRefreshPlayScreen();
    return;
  }
  // With several boards each filled seat is refreshed; empty seats are null.
  for (tPlayManager* manager : fSeatPlayManagers)
    if (manager != nullptr) manager->mRefreshPlayScreen();
}

// --- The play manager's operations -------------------------------------------------------------------

int32_t gTileGameType(tPlayManager& manager) {
  tTileGameManager* board = manager.mGetBoard();
  // With no board the answer is -1, which gResultKind sends to its default case and suppresses.
  return board != nullptr ? board->mGetGameType() : -1;
}

void gSetTilePaused(tPlayManager& manager, bool paused) {
  // Asking for the state already in force does nothing, so pause and resume calls stay paired. The
  // flag is written last, after the manager has done its part.
  if (paused == (manager.fPaused != 0)) return;
  if (paused)
    manager.mPauseGame(true);
  else
    manager.mResumeGame(true);
  manager.fPaused = paused ? 1 : 0;
}

tBoardGeometry gTileBoardGeometry(tPlayManager& manager) {
  tBoardGeometry geometry;
  geometry.fOriginX = manager.mAreaLeft();
  geometry.fOriginY = manager.mAreaTop();
  // Steps are half a tile, so one whole tile spans two steps in each direction.
  geometry.fStepX = manager.mHalfTileWidth();
  geometry.fStepY = manager.mHalfTileHeight();
  return geometry;
}

void gAdjustTileClocksForPause(tPlayManager& manager, double t1, double t2) {
  // Moves the start forward by the length of the pause, so paused time does not count. With a
  // start of 100 and a pause from 130 to 150, the new start is 120, and at 150 the elapsed time is
  // still 30.
  if (tTileGameManager* board = manager.mGetBoard()) board->mSetStartTime(board->mGetStartTime() + (t2 - t1));
}

void gPlayTileGameAgain(tPlayManager& manager) {
  tTileGameManager* board = manager.mGetBoard();
  const bool windstorm = board != nullptr && board->mGetModeFlag() != 0;
  // Only posts a request; the new game starts when that event is handled. Without a board the mode
  // flag goes out as 0.
  gPostEvent(gAppEvent(kGameEventStartRequest, 0, manager.fKidsGame, windstorm ? 1 : 0));
}

void gLoadTileBackground(tPlayManager& manager, int32_t mode, int32_t bonusRound) {
  manager.mLoadBackgroundPictures(uint8_t(mode != 0 ? 1 : 0), bonusRound);
  gStageLinks().mSetScenePalette();
}

void gSendArrangement(tPlayManager& manager) {
  if (gPairlockNet == nullptr) return;
  tPairlockBase& board = manager.mGetBoard2();
  // Room for the encoded board and the undo pairs, each with one extra byte, plus the spare. Sizes
  // of 100 and 20 give 101 + 21 + 21 = 143 bytes. The whole block is sent, and its length must fit
  // the packet's 16 bits.
  std::vector<uint8_t> block((board.mEncodedSize() + 1) + (board.mUndoPairsSize() + 1) + kPlayerBlockSpare);
  board.mEncodeBoard(block.data(), block.size());
  tPairlockArrangementPacket packet(kSingleBoardTag, block.data(), uint16_t(block.size()));
  gSendPacket(*gPairlockNet, packet);
}

void gSendFirstDeal(tPlayManager& manager) {
  tPairlockNetworkObj* net = gPairlockNet;
  // While the net object is frozen, only the host sends the first deal.
  if (net == nullptr || (net->mIsFrozen() && !net->mIsHost())) return;
  gSendArrangement(manager);
  if (gDebugQuiet == 0)
    gDebugReport("sending arrangement packet gFrameTime=%f %s %d\n", gFrameTime, __FILE__, __LINE__);
}

tPlayManager& gEnterTilePlay(tMyStage& stage, bool sceneChanged) {
  tStageLinks& links = gStageLinks();
  // The link must return a manager, since the mode, the stage and the caller all use this one
  // object.
  tPlayManager& manager = *links.mMakePlayManager();
  stage.mEnterMode(std::make_unique<tTilePlayMode>(manager));
  manager.fKidsGame = 0;
  stage.mAddChild(&manager);
  manager.mAttachScreenToBoard();
  gLoadTileBackground(manager, 0, 0);
  // When the scene has not changed, the palette restored here replaces the one that loading the
  // background has just set.
  if (!sceneChanged) {
    links.mRestorePalette();
    links.mNextBackgroundVariant();
  }
  links.mPlayMusic(-1);
  return manager;
}

// The screen's metrics and tile size for the scene, the pictures, then the screen itself.
void gBuildTilePlayScreen(tPlayManager& manager) { manager.mSetUpScreen(manager.mIsLargeScreen() ? 1 : 0); }

// --- The single board's game flow --------------------------------------------------------------------

void tTilePlayMode::mThinkGameFlow() {
  // The tests below run in order: tiles still moving, the arcade, no pair left, a win, then a
  // single stack. A branch that acts returns, so one think starts one thing and the next think
  // judges the board afresh.
  if (fPlayManager == nullptr) return;
  tPlayManager& manager = *fPlayManager;
  tPairlockBase& board = manager.mGetBoard2();
  // Waits until the tiles are at rest, so that the counts and move tests below describe a settled
  // board.
  if (manager.mAnyTileAnimating() || board.mAnyTileBeingRemoved()) return;
  if (tArcadeGame* arcade = tArcadeGame::mOf(&manager)) {
    // The arcade's own ends; once its last stage is played the game is over.
    if (gArcadeStatus.mIsPlaying())
      arcade->mThinkGameFlow();
    else if (!fArcadeOverPosted)
      fArcadeOverPosted = true, gQueueGameEvent(kGameEventTitle);
    return;
  }
  const bool tilesLeft = board.mNumTiles() != 0;
  const bool pairAvailable = board.mHasMoves();
  const bool won = board.mIsWon();
  const bool singleStack = board.mIsStuck();
  const int32_t type = gTileGameType(manager);
  // An available pair arms the notice again. No tile count equals -1, so the next dead end is
  // announced even at a count already seen.
  if (tilesLeft && pairAvailable) fStuckNoticeTiles = -1;

  if (tilesLeft && !pairAvailable && !singleStack) {
    if (gPairlockNet != nullptr && gPairlockNet->mHasPlayerNames()) {
      // The dealing machine reshuffles for everyone; the others wait for its arrangement.
      if (gPairlockNet->mIsIdle()) {
        // Pending removals are completed before the shuffle, so the arrangement sent holds only
        // the tiles really left.
        board.mFinishRemovals();
        board.mShuffle();
        gSendArrangement(manager);
        if (gDebugQuiet == 0)
          gDebugReport("sending arrangement packet gFrameTime=%f %s %d\n", gFrameTime, "pk_stageThink", 399);
      }
      // Runs on every machine in the game, idle or not. The return after it keeps the local
      // dead-end dialog out of network play.
      gPairlockNet->mNextFrame();
      return;
    }
    // Tournament and two-player games reshuffle at once and show no dialog.
    if (gTournamentRunning != 0 || type == kGameTwoPlayerTime || type == kGameTwoPlayerTiles ||
        type == kGameTwoPlayerCompetition) {
      gShuffleAndLayOut(manager);
    } else if (fStuckNoticeTiles != board.mNumTiles()) {
      // Remembering the count opens the dialog once per dead end. Stuck at 24 tiles, the first
      // think stores 24 and opens it, and later thinks with 24 left pass by.
      fStuckNoticeTiles = board.mNumTiles();
      if (manager.fKidsGame != 0)
        gOpenResult("tKidsNoMoreMovesDialog", "tNoMoreMovesMsg", manager);
      else
        gOpenResult("tNoMoreMovesDialog", "tNoMoreMovesMsg", manager);
    }
    return;
  }

  if (won) {
    // Pauses before the result is worked out, so the clock does not run on under the dialogs. If
    // the tournament moves on instead, the pause is lifted again.
    gSetTilePaused(manager, true);
    if (gAdvanceTournament(manager)) {
      gSetTilePaused(manager, false);
      return;
    }
    const int32_t current = board.mGetCurrentPlayer();
    bool suppressed = false;
    const int32_t kind = gResultKind(type, board.mGetModeFlag(), current, suppressed);
    double value = manager.mGetWallOfFameValue(kind);
    const bool fame = kind >= 0 && manager.mCheckWallOfFame(value, uint32_t(kind));
    // The two-player kinds show their comparison once. The mark set here lets the next think skip
    // this block and go on to the wall of fame and the closing event.
    if ((kind == 2 || kind == 3 || kind == 4) && *manager.mGetEndHandled() == 0) {
      manager.mSetEndHandled(1);
      if (kind == 4 && current == 0) {
        gOpenResult("tOntoPlayer2Dialog", "tBoardClearedMsg", manager);
      } else {
        // The two-player comparison dialogs come with the two-player games.
        gOpenResult("tTwoPlayerResultDialog", "tBoardClearedMsg", manager);
      }
      return;
    }
    // Kind 5 stops here with the game paused: no wall of fame and no closing event are started
    // from this flow.
    if (kind == 5) return;
    manager.mSetWallOfFameDone(1);
    if (fame && !suppressed) {
      if (kind == 0 || kind == 1) value *= 0.000001;
      (void)value;  // the wall of fame's dialog comes with it
      gOpenResult("tWallOfFameDialog", "tBoardClearedMsg", manager);
      return;
    }
    // Kind 1 keeps the plain game-over event. Kind 4 posts the second half after player 0, which
    // mGameEvent answers by switching players, and the two-player event after the other player.
    int32_t next = kGameEventTileGameOver;
    if (kind == 2 || kind == 3) next = kGameEventTwoPlayer;
    if (kind == 4) next = current == 0 ? kGameEventSecondHalf : kGameEventTwoPlayer;
    gPostEvent(gAppEvent(next));
    return;
  }

  // In this game type a single stack belongs to the race's own think, so the losing dialog below
  // is not reached.
  if (singleStack && type == kGameDuvizevozir) {
    gThinkDuvizevozirRace(manager);
    return;
  }
  // Uses the same remembered count as the dead-end notice, so the losing dialog does not open
  // again on each think.
  if (singleStack && fStuckNoticeTiles != board.mNumTiles()) {
    // The arcade's and Duvizevozir's single stacks come with those games.
    fStuckNoticeTiles = board.mNumTiles();
    gSetTilePaused(manager, manager.fPaused == 0);
    gOpenResult("tYouLoseDialog", "tNoMoreMovesMsg", manager);
  }
}
