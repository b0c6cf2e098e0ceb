// The game flow of a single-board tile game: what happens when the board has no more moves, is
// cleared, or is down to one stack. What it starts (a dialog, a packet, a flag, an event) moves
// the game on, so a later think sees the new state.
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "engine/ui/tOkDialog.h"
#include "game/play/tPlayManager.h"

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
    case kGameTwoPlayerCompetition: suppressed = currentPlayer == 0; return 4;
    case kGameDuvizevozir: return 5;
    default: suppressed = true; return mode;
  }
}

void tMyStage::mThinkGameFlow() {
  if (gPlayManager == nullptr) return;
  tStageLinks& links = gStageLinks();
  tPlayManager& manager = *gPlayManager;
  tPairlockBase& board = manager.mGetBoard2();
  if (links.mAnyTileAnimating(manager) || board.mAnyTileBeingRemoved()) return;
  const bool tilesLeft = board.mNumTiles() != 0;
  const bool pairAvailable = board.mHasMoves();
  const bool won = board.mIsWon();
  const bool singleStack = board.mIsStuck();
  const int32_t type = links.mGameType(manager);
  if (tilesLeft && pairAvailable) fStuckNoticeTiles = -1;

  if (tilesLeft && !pairAvailable && !singleStack) {
    if (gPairlockNet != nullptr && gPairlockNet->mHasPlayerNames()) {
      // The dealing machine reshuffles for everyone; the others wait for its arrangement.
      if (gPairlockNet->mIsIdle()) {
        board.mFinishRemovals();
        board.mShuffle();
        std::vector<uint8_t> block((board.mEncodedSize() + 1) + (board.mUndoPairsSize() + 1) + kPlayerBlockSpare);
        board.mEncodeBoard(block.data(), block.size());
        tPairlockArrangementPacket packet(kSingleBoardTag, block.data(), uint16_t(block.size()));
        gSendPacket(*gPairlockNet, packet);
        if (gDebugQuiet == 0)
          gDebugReport("sending arrangement packet gFrameTime=%f %s %d\n", gFrameTime, "pk_stageThink", 399);
      }
      gPairlockNet->mNextFrame();
      return;
    }
    if (gTournamentRunning != 0 || type == kGameTwoPlayerTime || type == kGameTwoPlayerTiles ||
        type == kGameTwoPlayerCompetition) {
      gShuffleAndLayOut(manager);
    } else if (fStuckNoticeTiles != board.mNumTiles()) {
      fStuckNoticeTiles = board.mNumTiles();
      if (manager.fKidsGame != 0)
        gOpenResult("tKidsNoMoreMovesDialog", "tNoMoreMovesMsg", manager);
      else
        gOpenResult("tNoMoreMovesDialog", "tNoMoreMovesMsg", manager);
    }
    return;
  }

  if (won) {
    links.mSetPaused(manager, true);
    const int32_t current = board.mGetCurrentPlayer();
    bool suppressed = false;
    const int32_t kind = gResultKind(type, board.mGetModeFlag(), current, suppressed);
    double value = links.mUpdateTimers(manager, kind);
    const bool fame = links.mCheckWallOfFame(manager, value, kind);
    if ((kind == 2 || kind == 3 || kind == 4) && !links.mHandOver(manager)) {
      links.mSetHandOver(manager, true);
      if (kind == 4 && current == 0) {
        gOpenResult("tOntoPlayer2Dialog", "tBoardClearedMsg", manager);
      } else {
        // The two-player comparison dialogs come with the two-player games.
        gOpenResult("tTwoPlayerResultDialog", "tBoardClearedMsg", manager);
      }
      return;
    }
    if (kind == 5) return;
    links.mSetResultHandled(manager, true);
    if (fame && !suppressed) {
      if (kind == 0 || kind == 1) value *= 0.000001;
      (void)value;  // the wall of fame's dialog comes with it
      gOpenResult("tWallOfFameDialog", "tBoardClearedMsg", manager);
      return;
    }
    int32_t next = kGameEventTileGameOver;
    if (kind == 2 || kind == 3) next = kGameEventTwoPlayer;
    if (kind == 4) next = current == 0 ? kGameEventSecondHalf : kGameEventTwoPlayer;
    gPostEvent(gAppEvent(next));
    return;
  }

  if (singleStack && fStuckNoticeTiles != board.mNumTiles()) {
    // The arcade's and Duvizevozir's single stacks come with those games.
    fStuckNoticeTiles = board.mNumTiles();
    links.mSetPaused(manager, !links.mIsPaused(manager));
    gOpenResult("tYouLoseDialog", "tNoMoreMovesMsg", manager);
  }
}
