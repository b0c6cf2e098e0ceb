// tTilePlayMode: the stage's mode of the tile-matching games, with the play manager it was given
// (already a child of the stage). Entering it publishes the manager as gPlayManager with
// gLocalBoardSeat -1 (one board); leaving clears gPlayManager, gSeatPlayManagers and
// gLocalBoardSeat, then removes its play managers from the stage and deletes them.
//
// Its think is the stage's for tile games: the play screens' refresh of the 250 ms flow check and
// the single board's game flow (what happens when the board has no more moves, is cleared, or is
// down to one stack); the multi-board flow, the arcade's, the bonus rounds', Duvizevozir's and
// Corvane's steps come with those games. Its game events are the second half of the two-player
// competition and the stage's own packets (which come with the modes' games). The operations the
// stage does on a play manager that are more than one call are here too. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/tStageMode.h"
#include "game/app/tStageObjects.h"

class tPlayManager;

// Where a play manager's board lies on the stage: a grid position p is at origin + p * step.
struct tBoardGeometry {
  int32_t fOriginX = 0;
  int32_t fOriginY = 0;
  double fStepX = 1;
  double fStepY = 1;
};

class tTilePlayMode : public tStageMode {
 public:
  explicit tTilePlayMode(tPlayManager& manager) : fPlayManager(&manager) {}
  ~tTilePlayMode() override;
  const char* mName() const override { return "tile play"; }
  void mEnter() override;
  void mThink(tMyStage& stage, eModeThink step) override;
  int32_t mGameEvent(tMyStage& stage, const tEvtRecord& event) override;
  void mLeave() override;
  // A multi-board game's boards, one per seat, `localSeat`'s being the mode's manager; the mode
  // owns them from now on.
  void mAdoptSeatBoards(tPlayManager* const (&boards)[kStageSeats], int32_t localSeat);

 private:
  void mRefreshPlayScreens();
  void mThinkGameFlow();

  tPlayManager* fPlayManager;
  tPlayManager* fSeatPlayManagers[kStageSeats] = {};  // a multi-board game's, one per seat
  int32_t fLocalBoardSeat = -1;
  // The tiles left when the flow last told the player the board is stuck (-1: not told), so that
  // the notice that stands in for the result dialogs shows once per position.
  int32_t fStuckNoticeTiles = -1;
  // The arcade's end was asked for once.
  bool fArcadeOverPosted = false;
};

// The game type of a play manager's board, -1 without a board.
int32_t gTileGameType(tPlayManager& manager);
// Pauses or resumes the game (with its relayout) unless it already is so.
void gSetTilePaused(tPlayManager& manager, bool paused);
// Sends the manager's board to every machine's one board (the dealing machine's part).
void gSendArrangement(tPlayManager& manager);
// The first deal of a network game, sent by the machine that deals it (the host of a lobby game).
void gSendFirstDeal(tPlayManager& manager);
// A new play manager on one board as the stage's mode: added to the stage with its pictures, the
// scene's palette restored unless the scene changes, and the music of play.
tPlayManager& gEnterTilePlay(tMyStage& stage, bool sceneChanged);
// A board's pointer units are sixteenths of a half tile from the corner of its area.
tBoardGeometry gTileBoardGeometry(tPlayManager& manager);
// Moves the game clocks on by the time a question held the game (t1 to t2, microseconds).
void gAdjustTileClocksForPause(tPlayManager& manager, double t1, double t2);
// Asks for a new game of the same kind (a start request with its kids and windstorm words).
void gPlayTileGameAgain(tPlayManager& manager);
// The background pictures of the scene for the mode byte and bonus round, with the scene's palette.
void gLoadTileBackground(tPlayManager& manager, int32_t mode, int32_t bonusRound);
// Builds the play screen of the board as it stands (the tile art of the scene, the layout).
void gBuildTilePlayScreen(tPlayManager& manager);
