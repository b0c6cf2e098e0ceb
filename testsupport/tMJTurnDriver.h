// A headless table for the turn engine's tests: it steps a game frame by frame as the table
// manager does (enter the requested state, think, ask the computer players of the state, apply the
// moves that came in), with scripted computer players that answer every question by sending a
// move, and the host's arrangement and dice packets echoed back. The tile-accounting invariant is
// checked after every engine call; the first fault stops the run.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/tMJTestSupport.h"

class tScriptedTable : public tFakeMJServices {
 public:
  // Moves the players and tests send, and the echo of the host's packets.
  void mSendArrangement(int32_t, const std::vector<uint8_t>& order) override { fOrders.push_back(order); }
  void mSendDice(int32_t a, int32_t b) override { fDiceSent.push_back({a, b}); }
  void mSendNagareChoice(int32_t player, int32_t choice) override;
  void mPostAction(const tMJAction& action) override { fActions.push_back(action); }

  // The scripted computer players.
  void mTakeTurn(tPlayer* player) override;
  void mConsiderClaim(tPlayer* player) override;
  void mConsiderClaimAmerican(tPlayer* player) override { mConsiderClaim(player); }
  void mClaimWin(tPlayer* player) override;
  void mDecideSet(tPlayer* player) override;
  void mAssignJokerValues(tPlayer* player, tTileSet* set) override;
  void mPassCharleston(tPlayer* player) override;
  void mPassFrish(tPlayer* player) override;
  void mPassAmericanCharleston(tPlayer* player) override { mPassTiles(player, 3); }
  void mBlindPassAmerican(tPlayer* player) override { mPassTiles(player, 1); }
  // Unequal offers across the table: players 0 and 1 offer two tiles, 2 and 3 one.
  void mPassOptional(tPlayer* player) override { mPassTiles(player, mNumber(player) < 2 ? 2 : 1); }
  void mPassMish(tPlayer* player) override { mPassTiles(player, 1); }
  void mVoteSecondCharleston(tPlayer* player) override;
  bool mIsDialogOpen() override { return false; }

  void mSend(const tMJMove& move) { fMoves.push_back(move); }
  int32_t mNumber(const tPlayer* player) const { return fGame->mGetPlayerNumber(player); }
  // The tile the scripted player gives away first: the one with the fewest neighbours in its hand.
  tMJLogicTile* mLeastUseful(tPlayer* player, const std::vector<tMJLogicTile*>& except = {}) const;
  void mPassTiles(tPlayer* player, int32_t n);
  int32_t mRandom(int32_t range);

  tGame* fGame = nullptr;
  uint32_t fChoices = 1;  // the scripted players' own generator
  std::deque<tMJMove> fMoves;
  std::deque<tMJAction> fActions;  // what the game's own computer players post
  std::vector<std::vector<uint8_t>> fOrders;
  std::vector<std::array<int32_t, 2>> fDiceSent;
  // Scripts that override a decision for one player number (tests set them).
  std::function<bool(tPlayer*)> fOnTurn;
  std::function<bool(tPlayer*)> fOnClaim;
  int32_t fSecondCharlestonDecliner = -1;
  int32_t fFrishVoter = -1;  // votes for one redeal
  bool fRiichi = true;
};

class tTurnDriver {
 public:
  // A game of the rule set with four computer players (player 0 the local user) on the table.
  tTurnDriver(int32_t ruleSet, uint32_t seed, const std::function<void(tGame&)>& options = {});
  // The same with the players' kinds (1 Easy, 2 Medium, 3 Hard, 4 a person).
  tTurnDriver(int32_t ruleSet, uint32_t seed, const std::function<void(tGame&)>& options,
              const std::array<int32_t, 4>& kinds);
  ~tTurnDriver();

  // One frame; false once the invariant failed (fFault says why).
  bool mFrame();
  // Frames until the game reaches the state (true) or the frame budget ends (false).
  bool mRunUntil(const std::function<bool()>& done, int32_t frames = 5000);
  // The whole hand, from its start to the scores (state 28 with the settlement done).
  bool mPlayHand();
  // The next hand as the table starts it: the per-hand reset, the rule set's new hand, state 1.
  void mNextHand();
  bool mCheck(const char* after);
  bool mCheckHandSizes();
  // Applies one move as every machine would, checking the invariant after it.
  bool mApply(const tMJMove& move);

  tScriptedTable fTable;
  tFakeCards fCards;
  std::unique_ptr<tGame> fGame;
  std::string fFault;
  int32_t fFrames = 0;
  int32_t fEntries = 0;           // states entered
  int32_t fAskedAt = -1;          // the entry in which the table asked the state's questions
  std::vector<std::string> fLog;  // the states entered and the moves applied
};

// Whole games of the game's own computer players (tAI) until the hands are played, a new game
// (and a new seed) whenever one ends; the skills turn one seat further every game, so that no
// skill keeps a seat. Each hand is scored as the table's score page does (a score record settled
// into the players' scores), and every hand's score change is credited to the skill that played it.
struct tComputerGames {
  int32_t fHands = 0;
  int32_t fWins = 0;
  int32_t fWallGames = 0;
  double fSeconds = 0;
  std::array<double, 5> fValueBySkill{};  // the summed score changes, by skill 1-3
  std::array<int32_t, 5> fHandsBySkill{};
  std::array<double, 5> fHandValueBySkill{};  // the summed hand values of the score record, by skill
  std::array<int32_t, 5> fWinsBySkill{};
  std::array<double, 5> fWinValueBySkill{};  // the summed hand values of the hands won, by skill
  // The score change split, by skill: what the winner took, what a loser paid the winner, and what
  // a loser settled with the other losers.
  std::array<double, 5> fWinIncomeBySkill{};
  std::array<double, 5> fPaidToWinnerBySkill{};
  std::array<double, 5> fLosersSettledBySkill{};
  std::string fTranscript;  // one line per hand
  std::string fFault;       // the first fault, with the last states and moves
  double mAverage(int32_t skill) const {
    return fHandsBySkill[static_cast<size_t>(skill)] > 0
               ? fValueBySkill[static_cast<size_t>(skill)] / fHandsBySkill[static_cast<size_t>(skill)]
               : 0;
  }
};
// setup runs on every new game before its first frame (a card engine for the American rules).
tComputerGames gPlayComputerGames(int32_t ruleSet, uint32_t seed, int32_t hands, const std::array<int32_t, 4>& skills,
                                  const std::function<void(tTurnDriver&)>& setup = {});
