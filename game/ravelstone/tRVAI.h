// tRVAI: the computer opponent of a Ravelstone game. It plays player 1 and that player's role; at
// a network game it plays on the machine of seat 1. Like a person it clicks tiles and spaces, and
// every click travels the packet road to the host; it waits for each click's answer and each
// action's result before the next, at a person's pace (4 s after binding, 0.5 s after its turn
// begins, 0.7 s between clicks).
//
// Owned by its game model, which creates it at each new game with a computer player and tells it
// when its turn begins and when its actions were applied; the play manager steps it each frame
// while its player has the turn. It draws from its game's random state. Deliberate departures
// from the older opponent: the first-click watchdog also runs at one machine, a watchdog also
// takes up a finished turn that never passed, a failed position choice is a failure the opponent
// answers with any legal placement (or by ending the Slayer's turn), power tiles are known by
// their faces, and no random choice is made from an empty set.
#pragma once

#include <cstdint>
#include <vector>

#include "game/board/tBoardRavelstone.h"
#include "game/ravelstone/tRVTypes.h"

class tRVGame;
class tTileObj;
class tTilePos;

class tRVAI : public tBoardRVOpponent {
 public:
  static constexpr double kBindDelay = 4000000;
  static constexpr double kTurnDelay = 500000;
  static constexpr double kClickDelay = 700000;
  static constexpr double kSecondClickStall = 6000000;
  static constexpr double kFirstClickStall = 3000000;

  tRVAI();

  void mStartTurn(tRVGame* game);
  void mBeginTurn();
  void mSetFlag(uint8_t value) { fActionApplied = value; }
  void mRestartDelay(double clockNow) { fNextActionTime = clockNow + kBindDelay; }
  void mThink(double now);
  void mResetAfterStall(double now);

  // --- Board scan, memory and position choice.
  void mRememberTile(int32_t tile);
  void mForgetStaleTiles();
  bool mIsStale(int32_t tile);
  bool mIsFreeIgnoringRemembered(const tTilePos& position);
  void mCollectOpenTargetTiles();
  void mScanBoard(bool master);
  void mCountMatches();
  // The chosen position, or null (the failure, with its reason logged) when no candidate can carry.
  tTilePos* mChoosePosition(bool& isSpace, int32_t& target);

  // --- Slayer moves.
  void mPairHandWithTargets();
  void mPairTargetTiles();
  void mPairHandWithOpenBoard();
  void mPairOpenBoardTiles();
  void mCollectSlayerPositions(bool paired);
  // The hand slot to place (fHand with empty slots as -1); -1 when the hand is empty.
  int32_t mChooseSlayerSlot(bool& paired);

  // --- Master moves.
  int32_t mChooseMasterTile();
  int32_t mFindBlockingTile();
  int32_t mDangerScore(int32_t tile);
  void mCollectMasterPositions();

  // A legal placement for the current role by the rules of the clicks, when the choice failed.
  bool mFallbackPlacement(bool master, bool& isSpace, int32_t& target);

  uint8_t& mClickAnswered() { return fSelectionSeen; }

  tRVGame* fGame = nullptr;
  uint32_t fRole = kRVMaster;
  double fNextActionTime = 0;
  uint8_t fCoin = 1;
  std::vector<int32_t> fHand;
  std::vector<int32_t> fTargetPositions;
  std::vector<int32_t> fOpenTargetTiles, fTargetTiles, fKnownTiles;
  std::vector<int32_t> fBlockedTargets, fRememberBlockedTargets;
  int32_t fTargetMatches[kRVMaxHand] = {}, fOpenMatches[kRVMaxHand] = {}, fKnownMatches[kRVMaxHand] = {};
  uint8_t fPriorityCount = 0;
  std::vector<std::pair<tTileObj*, tTileObj*>> fCandidatePairs;
  uint8_t fActionApplied = 1;
  uint32_t fState = kRVAINotStarted;
  uint8_t fSecondIsSpace = 0;
  int32_t fSecondTarget = -1;
  uint8_t fMayPlaceHandTile = 1;
  uint8_t fSavedMayPlace = 1;
  uint8_t fPairChosen = 0;
  uint8_t fChoseForBlocked = 0, fChoseForRememberBlocked = 0, fChoseBlockingPosition = 0;
  int32_t fRemembered[5] = {-1, -1, -1, -1, -1};
  // What the last position choice noted about its rejected candidates (for the failure's text).
  std::vector<int32_t> fRejectReasons;
  int32_t fChoiceFailures = 0;

 private:
  void mSlayerFirst(double now);
  void mSlayerSecond();
  void mMasterFirst();
  void mMasterSecond();
  void mTakePair();
  bool mTakeTier(void (tRVAI::*tier)(), bool usesHand);
  bool mPlaceHandTile();
  void mEndOwnTurn();
  void mClickTile(int32_t tile);
  void mClickSpace(int32_t space);
  void mPrepareSecond(bool isSpace, int32_t target);
  void mAdvance() { fState = fState == kRVAIReadyForFirstClick ? kRVAIReadyForSecondClick : kRVAIReadyForFirstClick; }
  bool mAlone() const;
  int32_t mDraw(int32_t range);
  bool mMatch(int32_t a, int32_t b);
  int32_t mFace(int32_t tile);
  tTilePos* mPositionOf(int32_t tile);
  bool mOpen(const tTilePos& position);
  bool mLiveOn(const tTilePos* position) const;
};
