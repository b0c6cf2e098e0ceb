// tArcadeGame: a whole arcade run on a tile play manager: the 25 stages with their timer and helps
// (tArcadePlay), the bonus rounds after stages 5, 10, 15 and 20, and the steps the end-of-game and
// arcade dialogs take (the next stage, the save at a phase, the round's award and its exit). The
// stage builds one for an arcade start or a loaded arcade game, and calls its thinks: the arcade
// step (the clock; no more time opens its dialog), the two bonus-round steps, and the arcade's
// share of the game flow (no more moves, stage clear, you win, deadlock, a loaded game's phase).
//
// Bonus round 1 (kinds 1 and 3): four shown numbers; for each the player guesses whether the hidden
// number below it is higher or lower, and each guess is marked after half a second. Round 2 (kinds
// 2 and 4): five faces, one marked; they turn down, swap, and the player picks where the marked
// one went, four times. The number of right answers gives the award (tBonusRoundDraws.h), shown by
// the round's result dialog. While a round is on the board reports neither won nor stuck, and the
// game flow does not run.
//
// Everything the run opens goes through its host: the game's dialog layer, the panel layer of the
// bonus rounds, the tile save and the leave-game event. The run lives no longer than its play
// manager. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "game/board/tBonusRoundSwaps.h"
#include "game/modes/tArcadePlay.h"
#include "game/modes/tBonusRoundDraws.h"

class tArcadeSetupInfo;
class tDialogHandlerBase;
class tPlayTile;
class tTileLayout;

class tArcadeHost {
 public:
  virtual ~tArcadeHost() = default;
  // A dialog on the game's dialog layer, which owns it from then on; false when it did not open.
  virtual bool mOpenDialog(tDialogHandlerBase* handler) = 0;
  // A bonus round's panel on the panel layer (the think runs beneath it); and its close.
  virtual bool mOpenPanel(tDialogHandlerBase* handler) = 0;
  virtual void mClosePanel() = 0;
  // The tile game saved through the file chooser: true when a file was written.
  virtual bool mSaveGame() = 0;
  // The next frame leaves the game for the title screen.
  virtual void mLeaveGame() = 0;
  // The manager's background pictures for the bonus round (0 the stages'), with their palette.
  virtual void mLoadBackground(tPlayManager& manager, int32_t bonusRound) = 0;
};

class tArcadeGame : public tArcadePlay, private tBonusSwapScreen {
 public:
  static constexpr double kSecond = 1000000.0;
  static constexpr int32_t kStageClearPoints = 500;

  tArcadeGame(tPlayManager& manager, tArcadeStatus& status, tArcadeHost& host);
  ~tArcadeGame() override;

  // The run on a manager, or null when the manager runs none.
  static tArcadeGame* mOf(tPlayManager* manager);

  tPlayManager& mManager() { return fManager; }
  tArcadeStatus& mStatus() { return fStatus; }
  tArcadeHost& mHost() { return fHost; }

  // A new run from the setup: stage 1 dealt, the bar built from the setup's timer.
  void mStartGame(const tArcadeSetupInfo& setup);

  // --- The dialogs' steps.
  // The next stage: the status advanced; the game over after the 25th, else the bonus round that
  // is due or the new stage.
  void mNextStageStep();
  bool mStartBonusRoundIfDue();
  // The save at a phase (kArcadePhase...): the game paused for the file chooser, the phase only
  // while it runs; true when a file was written.
  bool mSaveAtPhase(int32_t phase, bool resume = true);

  // --- The bonus rounds.
  int32_t mGetBonusRound() override { return fBonusKind; }
  void mStartBonusRound1(int32_t kind);
  void mStartBonusRound2(int32_t kind);
  // The award for `result` right answers, and its dialog.
  void mBonusRoundOver(int32_t result);
  // Leaves the round: on to the next stage (`goOn`), or out of the arcade.
  void mBonusRoundExit(bool goOn);
  // Round 1: a guess on the current number; false when no guess is taken now.
  bool mGuess(bool higher);
  int32_t mCountRight() const;
  // Round 2: a click on a tile of that face while a pick is taken; false when it was not taken.
  bool mPick(int32_t face);
  int32_t mCountFound() const;

  // --- The stage's thinks.
  // The arcade step: the clock and the bar's snapshot; no more time opens its dialog.
  void mThinkArcade();
  void mThinkBonusRoundA();
  void mThinkBonusRoundB();
  // The arcade's share of the game flow, once no tile animates or is being removed.
  void mThinkGameFlow();

  // --- What the panels and the tests read.
  const tBonusNumbers& mNumbers() const { return fNumbers; }
  int32_t mGuessIndex() const { return fGuess; }
  const std::array<int32_t, 4>& mGuessResults() const { return fResults; }
  int32_t mBR1Step() const { return fBR1Step; }
  bool mBonusEndPending() const { return fBonusEndPending != 0; }
  int32_t mBR2Phase() const { return fBR2Phase; }
  bool mAcceptsPick() const { return fAcceptClick != 0; }
  int32_t mTargetPlace() const { return fTargetPlace; }
  int32_t mTargetFace() const { return fTargetFace; }
  const tBonusSwaps& mSwaps() const { return fSwapsDrawn; }
  int32_t mAttempts() const { return fAttempts; }
  const std::array<int32_t, 4>& mFound() const { return fFound; }
  bool mFollowerShown() const { return fFollowerShown != 0; }
  bool mLeftFromBonus() const { return fLeftFromBonus != 0; }
  // The faces of the five places as the board holds them now.
  int32_t mPlaceFace(int32_t place);

 private:
  void mStartBonusRound(void (*build)(tTileLayout&));
  void mLayBonusBoard(void (*build)(tTileLayout&));
  void mShowBonusBoard();
  void mSetupBonusRound2();
  void mMarkBonusTime();
  void mShowFollower(bool on);
  void mBlinkFollower(double d);
  // The clock step of the bonus rounds; true when the time is up.
  bool mBonusClockStep();
  void mEndBonusRound(bool goOn);
  void mResumeAfterFlow();

  // tBonusSwapScreen.
  double mFrameTime() override;
  tTileGameManager* mGetBoard2() override;
  tBonusSwapSprite* mCheckPlayTile(int32_t tileIndex) override;
  void mPlaySound(int32_t sound) override;

  // A tile sprite as the swaps move it.
  class tSwapSprite : public tBonusSwapSprite {
   public:
    void mMoveTo(int32_t x, int32_t y) override;
    tPlayTile* fTile = nullptr;
  };

  tArcadeHost& fHost;
  int32_t fBonusKind = 0;
  uint8_t fLeftFromBonus = 0;
  uint8_t fButtonsOpen = 0;
  double fLastBonusStep =
      -1;  // the frame time of the last bonus-round step  // the stage's Backs and Moves buttons are on the panel layer
  // Round 1.
  tBonusNumbers fNumbers;
  int32_t fGuess = 0;
  std::array<int32_t, 4> fResults{};  // 0 not guessed, 1 right, 2 wrong
  int32_t fBR1Step = 0;
  double fBR1NextTime = 0;
  uint8_t fBonusEndPending = 0;
  // Round 2.
  std::array<int32_t, 5> fBonusFaces{};
  tBonusSwaps fSwapsDrawn;
  int32_t fTargetFace = 0;
  int32_t fTargetPlace = 0;
  uint8_t fAcceptClick = 0;
  uint8_t fClicked = 0;
  int32_t fBR2Phase = 0;
  double fBR2PhaseStart = 0;
  int32_t fPicked = 0;
  int32_t fAttempts = 0;
  std::array<int32_t, 4> fFound{};  // 0, 1 found, 2 missed
  uint8_t fFollowerShown = 0;
  std::array<int16_t, 5> fPlaceX{};
  int16_t fPlaceY = 0;
  tBonusRoundSwaps fSwaps{*this};
  std::array<tSwapSprite, 5> fSwapSprites;
};
