// tAI: the computer player of the four-player game, for every seat a computer plays (and the
// user's seat while the table lets the computer play it), under every rule set.
//
// It keeps nothing between calls: each decision reads the game of the player it is asked about,
// that player and its hand, works on copies of hands (which share the tile records and touch
// nothing else of the game: a set put aside on a copy is neither shown nor claimed), and ends by
// posting at most one action through the game's network hooks, exactly as a person's button
// would; the turn machine carries it out when the packet arrives. Every post goes through
// mPost, which insists that the seat is played on this machine. Random draws come from the
// game's generator (the shared one, or a simulation's own). The game installs one as its
// computer players (tGame::fAI). An American seat plays from the card engine's candidates, every
// seat passes its Charleston. Under the Chinese and Japanese rules it owns the four seats' hand
// planners (tHandEval), which the game makes anew before every hand and the table steps every
// frame (mStepPlanners); a decision that finds its seat's planner unfinished finishes it first.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "mahjong/engine/tMJAction.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/engine/tTileSet.h"

class tGame;
class tHand;
class tHandEval;
class tMJLogicTile;
class tPlayer;

class tAI : public tMJComputerPlayers {
 public:
  // The turn engine's questions, as the hooks ask them.
  void mTakeTurn(tPlayer* player) override {
    if (player != nullptr) mTakeTurn(*player);
  }
  void mConsiderClaim(tPlayer* player) override {
    if (player != nullptr) mConsiderClaim(*player);
  }
  void mConsiderClaimAmerican(tPlayer* player) override {
    if (player != nullptr) mConsiderClaimAmerican(*player);
  }
  void mClaimWin(tPlayer* player) override {
    if (player != nullptr) mClaimWin(*player);
  }
  void mDecideSet(tPlayer* player) override {
    if (player != nullptr) mDecideSet(*player);
  }
  void mAssignJokerValues(tPlayer* player, tTileSet* set) override {
    if (player != nullptr && set != nullptr) mAssignJokerValues(*player, *set);
  }
  void mPassCharleston(tPlayer* player) override {
    if (player != nullptr) mPassCharleston(*player);
  }
  void mPassFrish(tPlayer* player) override {
    if (player != nullptr) mPassFrish(*player);
  }
  void mPassAmericanCharleston(tPlayer* player) override {
    if (player != nullptr) mPassAmerican(*player);
  }
  void mBlindPassAmerican(tPlayer* player) override {
    if (player != nullptr) mPassBlindAmerican(*player);
  }
  void mPassOptional(tPlayer* player) override {
    if (player != nullptr) mPassOptional(*player);
  }
  void mPassMish(tPlayer* player) override {
    if (player != nullptr) mPassMish(*player);
  }
  void mVoteSecondCharleston(tPlayer* player) override {
    if (player != nullptr) mVoteSecondCharleston(*player);
  }
  // One value per skill: Easy, Medium, Hard, the user's seat played by the computer.
  using tRow = std::array<double, 4>;
  static constexpr tRow kChowChance{0.7, 0.6, 0.6, 0.7};
  static constexpr tRow kWeightSimplePung{0.7, 0.9, 0.9, 1.0};
  static constexpr tRow kWeightTerminalPung{0.7, 0.95, 1.0, 1.0};
  static constexpr tRow kWeightWindPung{0.8, 1.0, 1.0, 1.0};
  static constexpr tRow kWeightSimpleKong{1.0, 0.85, 0.95, 1.0};
  static constexpr tRow kWeightTerminalKong{1.0, 0.88, 0.95, 1.0};
  static constexpr tRow kWeightWindKong{1.0, 1.0, 1.0, 1.0};
  static double mRow(const tRow& row, int32_t skill) {
    return row[static_cast<size_t>(skill < 1 || skill > 4 ? 1 : skill) - 1];
  }

  tAI();
  ~tAI() override;
  tAI(const tAI&) = delete;
  tAI& operator=(const tAI&) = delete;

  // The hand planners, one per player number (tAIPlanner.cpp).
  void mCreatePlanners(tGame& game) override;
  void mDeletePlanners() override;
  void mRestartPlanner(tPlayer* player) override;
  void mSetPlannerFreshHand(tPlayer* player) override;
  // Asking steps the planner one slice, so a claim window that waits on it moves on.
  bool mIsPlannerFinished(tPlayer* player) override;
  bool mPlannerHasFourSameChows(tPlayer* player) override;
  // One frame of planning: during a turn only the current player's planner, otherwise all four.
  void mStepPlanners(tGame& game) override;
  // The seat's planner (none outside the Chinese and Japanese rules), and the same with its
  // planning finished.
  tHandEval* mPlannerOf(const tPlayer& player) const;
  tHandEval* mFinishedPlanner(const tPlayer& player);
  // The Chinese discard step: the least kept tile with the fewest neighbours; none without keep
  // records.
  tMJLogicTile* mDecideChineseDiscard(tPlayer& player);
  // Among the least kept concealed tiles (a band of 0.25 below zero), after the safety filter, the
  // one with the lowest neighbour score; the kind is skipped (the kuikae kind), 45 for none.
  tMJLogicTile* mPickLeastKept(tPlayer& player, const tHandEval& planner, int32_t skippedKind);
  // The doubles of a working hand by the Japanese scoring (the plan claim's measure).
  static int32_t mPlanDoubles(tGame& game, const tHand& hand);
  // What a tile's neighbours among the other kept tiles add to its worth.
  static double mNeighbourScore(uint32_t mask);

  // The turn (after the draw): a self-drawn win, a joker exchange, a kong, or a discard.
  virtual void mTakeTurn(tPlayer& player);
  // The claim window: exactly one answer (a pass, a chow, a pung, a kong or a win) for the
  // current discard; nothing without one.
  virtual void mConsiderClaim(tPlayer& player);
  virtual void mClaimWin(tPlayer& player);
  // The tile to give away: a discard (0, 1), or one tile of a pass.
  virtual tMJLogicTile* mChooseDiscard(tPlayer& player, int32_t passIndex, int32_t passCount);
  // The candidates that some player has shown already (Hard: and that the others cannot take).
  virtual bool mFilterSafeDiscards(tPlayer& player, const std::vector<tMJLogicTile*>& candidates,
                                   std::vector<tMJLogicTile*>& safe);
  // The kind the player would most like to draw (the lucky draw); 45 for none.
  int32_t mChooseWantedTile(tPlayer* player) override;
  virtual int32_t mGetPlannerWantedTile(tPlayer& player);
  virtual bool mScoreDiscardCandidate(tPlayer& player, tMJLogicTile& tile);
  virtual bool mValuePairedTile(tPlayer& player, tMJLogicTile& tile);
  virtual bool mAddChowPotential(tPlayer& player, tMJLogicTile& tile);
  virtual bool mIsPairInHand(tPlayer& player, const tMJLogicTile& tile);
  // The jokers of a chow of three get the kinds they stand for.
  virtual void mAssignJokerValues(tPlayer& player, tTileSet& set);
  virtual int32_t mRateSeenCopies(tPlayer& player, int32_t kind);
  // Puts aside, in the given hand (a copy), the sets the discard choice should not break.
  virtual void mGroupHandTiles(tHand& hand, bool pairsMode);
  // Chooses one of the game's candidate sets and posts it.
  virtual void mDecideSet(tPlayer& player);
  virtual uint32_t mCountConcealedPairs(const tHand& hand);
  virtual bool mDecideKongClaim(tPlayer& player, const std::vector<tTileSet>& kongs);
  virtual bool mDecidePungClaim(tPlayer& player, const std::vector<tTileSet>& pungs);
  virtual bool mDecideChowClaim(tPlayer& player, const std::vector<tTileSet>& chows);
  // Exchanges a joker of an exposed set for a tile of the kind it stands for (the given tile, or
  // any concealed one); true when it posted the exchange.
  virtual bool mRedeemJoker(tPlayer& player, tMJLogicTile* tile);

  void mTakeTurnAmerican(tPlayer& player);
  // The American card play and the Charleston (tAICharleston.cpp). The discard from the card's
  // candidates (passCount 1 for a turn; with no candidate a random concealed tile).
  tMJLogicTile* mChooseDiscardAmerican(tPlayer& player, int32_t passCount);
  // At most count tiles to pass, never a joker, from the card's candidates; with no candidate at
  // all the general discard choice picks them, one after another, jokers left out.
  std::vector<tMJLogicTile*> mPickPassTiles(tPlayer& player, int32_t count);
  // Up to count tiles of the general discard choice, each chosen without the ones before, no joker.
  std::vector<tMJLogicTile*> mChooseGeneralPass(tPlayer& player, int32_t count);
  // The Western blind pass: up to three tiles of the general choice; none from two tiles.
  std::vector<tMJLogicTile*> mChooseBlindPass(tPlayer& player);
  void mPassCharleston(tPlayer& player);
  void mPassAmerican(tPlayer& player);
  void mPassBlindAmerican(tPlayer& player);
  void mPassOptional(tPlayer& player);
  void mPassMish(tPlayer& player);
  // State 9: a pass of three goes on with the Charleston, a pass of none stops it.
  void mVoteSecondCharleston(tPlayer& player);
  // The redeal vote after the deal.
  void mPassFrish(tPlayer& player);
  void mConsiderClaimAmerican(tPlayer& player);
  // The claim by the seat's plan (Chinese and Japanese); true when it posted an answer.
  bool mConsiderClaimByPlan(tPlayer& player);
  bool mMayClaimKong(const tPlayer& player, const std::vector<tTileSet>& kongs) const;
  // The Japanese discard with the riichi declaration; none leaves the general choice to play.
  tMJLogicTile* mChooseDiscardJapanese(tPlayer& player);
  // The discard the last Japanese choice declares riichi with; none when it declared none.
  const tMJLogicTile* mRiichiDiscard() const { return fRiichiTile; }

  // The one road of every action: the seat must be played on this machine.
  void mPost(tPlayer& player, tMJAction action, bool noteSent = true);
  static bool mIsInRiichi(const tPlayer& player);

 private:
  // The general discard choice's candidates, the first the discard; for the Western blind pass
  // (blindPass) only the tiles the hand does not keep, without the late defence, none from two
  // tiles beside the grouped sets.
  std::vector<tMJLogicTile*> mRankDiscards(tPlayer& player, bool blindPass);
  static bool mIsNextAfter(const tPlayer& player, const tMJLogicTile& discard);
  static double mWallFraction(const tGame& game);
  // The planner's wanted weight of the kind (0 without a planner).
  double mWantedWeight(tPlayer& player, int32_t kind);
  void mPostClaim(tPlayer& player, int32_t code, bool noteSent = true);
  void mPostPass(tPlayer& player, const std::vector<tMJLogicTile*>& tiles, bool noteSent = true);
  void mPostVote(tPlayer& player, bool yes);
  void mPostWin(tPlayer& player);
  // The move takes effect when its packet arrives: until then the game waits in limbo.
  static void mAwaitPacket(tGame& game);
  // A discard ends the turn: the game waits in limbo for the packet.
  void mPostDiscard(tPlayer& player, const tMJLogicTile& tile);
  // The current discard to weigh; none without one, and none after a pass on a joker.
  tMJLogicTile* mDiscardToWeigh(tPlayer& player);
  void mPostKong(tPlayer& player);

  std::array<std::unique_ptr<tHandEval>, 4> fPlanners;
  size_t fNextPlanner = 0;                    // the seat whose planner the next frame's slice serves first
  const tMJLogicTile* fRiichiTile = nullptr;  // the discard chosen to declare riichi with
};

// The computer players of a game: installs one (kept by the caller) as the game's.
void gInstallComputerPlayers(tGame& game, tAI& ai);
