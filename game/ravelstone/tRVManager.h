// tRVManager: the Ravelstone play manager's headless core. It owns the game model and routes
// every received move to it through the packet guard, runs the host's passes and the computer
// opponent each frame, records the outcome, and answers the stage's questions about a finished
// game (the score to record, whether it enters the best-score list) and the power-text timing.
//
// The on-screen manager of the play screen attaches itself as the screen (tRVServices.h) and
// forwards its frames, packets and dialogs here; the core keeps two flags the screen reads: a
// dialog is open (the opponent waits, nothing is cleaned up) and the player to move sits at this
// machine. It is the board's Ravelstone screen (tBoardRavelstone.h) for the model's tiles.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "game/board/tBoardRavelstone.h"
#include "game/ravelstone/tRVCommand.h"
#include "game/ravelstone/tRVGame.h"

class tRVManager : public tBoardRVManager {
 public:
  static constexpr double kCleanupInterval = 500000;    // microseconds
  static constexpr double kPowerTextInterval = 500000;  // microseconds

  tRVManager();
  ~tRVManager() override;
  tRVManager(const tRVManager&) = delete;
  tRVManager& operator=(const tRVManager&) = delete;

  void mAttachServices(tRVNetwork* network, tRVStage* stage, tRVScreen* screen);
  tRVGame& mGetGame() { return fGame; }
  tTileGameManager* mGetGame2() override { return &fGame; }

  // --- The board's view.
  bool mGetFlagA() override { return fMoverHere; }
  int32_t mGetLocalPlayer() override { return fGame.fLocalPlayer; }
  bool mIsOpponentTile(int32_t player, int32_t tile) override { return fGame.mIsOpponentTile(player, tile); }

  // --- The two flags.
  void mSetMoverHere(bool here) { fMoverHere = here; }
  bool mGetMoverHere() const { return fMoverHere; }
  void mBeginDialog() { fDialogOpen = true; }
  void mEndDialog() { fDialogOpen = false; }
  bool mDialogOpen() const { return fDialogOpen; }

  // --- A game: the dealer deals and sends its arrangement; a new game on the running screen.
  void mDealAndSend();
  void mStartNewGame();

  // --- Frames and moves.
  void mSetFrameTime(double now) { fNow = now; }
  double mFrameTime() const { return fNow; }
  // What the stage does in a frame: the refresh (the host's passes) and the per-frame step.
  void mFrame(double now);
  void mRefreshPlayScreen();
  void mIdle();
  bool mAnyGroupTileRemoving();
  // Why the record must be dropped, or null when it may run (the packet guard).
  const char* mGuard(const tRVCommand& command, const tRVSender& sender);
  // A received record: guarded, run, then the end test while the game runs. False when dropped.
  bool mHandle(const tRVCommand& command, const tRVSender& sender);
  void mSetComputerHoldUntil(double time) { fComputerHoldUntil = time; }
  // Told of every record that ran, after it and the end test ran (the self-play's progress).
  using tAppliedHook = std::function<void(const tRVCommand&, const tRVSender&)>;
  void mSetAppliedHook(tAppliedHook hook) { fAppliedHook = std::move(hook); }

  // --- The outcome and the best-score rule.
  void mSetOutcome(uint8_t outcome) { fOutcome = outcome; }
  uint8_t mGetOutcome() const { return fOutcome; }
  double mGetGameValue(int32_t kind);
  bool mShouldRecordScore(double score);
  bool mIsHighScore(double score);

  // --- The power-tile announcement.
  void mStartPowerText(int32_t power);
  void mStopPowerTexts();
  // The stage's flip of the announcement, every half second while it runs.
  void mStepPowerTexts();
  double mPowerTextTime() const { return fPowerTextTime; }

  uint8_t fScoreHandled = 0;
  uint8_t fResultShown = 0;
  uint8_t fTileSetFellBack = 0;
  // The end of the game has gone to the stage (it is told once).
  uint8_t fGameOverPosted = 0;

 private:
  void mExecute(const tRVCommand& command, const tRVSender& sender);
  // A tile in play: on a place of the board or a hand, not in the wall, not taken off.
  bool mLive(int32_t tile);
  void mTileClickSounds(int32_t result);
  void mSpaceClickSounds(int32_t result);
  bool mNetworkGame() const { return fGame.fLocalPlayer != kRVBothLocal; }
  tRVScreen& mUI() { return fGame.mUI(); }

  tRVGame fGame;
  uint8_t fOutcome = 0;
  double fPowerTextTime = 0;
  double fNow = 0;
  double fNextCleanup = -1;
  double fComputerHoldUntil = 0;
  bool fDialogOpen = false;
  bool fMoverHere = false;
  tAppliedHook fAppliedHook;
};
