// tGame: the rules engine of one four-player mah-jongg game, and its four rule-set classes.
//
// One game exists at a time: the constructor publishes it as gMJGame and the destructor clears
// it. It owns the four players and the wall, keeps the players by number, seat and turn order,
// the move and discard counters, the current discard, the pool of free discard spots and the
// tiles everybody has seen, and answers the rule queries from the rule-option record of its rule
// set. Here it carries what the tile, wall, hand and player records ask of it; the turn state
// machine, the claims, the deal and scoring build on it. The outward services are reached through
// the hooks it holds, which default to a program without screen, sound or peers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mahjong/engine/tMJCardEngine.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/engine/tMJRules.h"
#include "mahjong/engine/tMJTileCounts.h"
#include "mahjong/engine/tTileSet.h"

class tMJLogicTile;
class tPlayer;
class tWall;

class tGame {
 public:
  // The states the records look at.
  enum eState : int32_t {
    kWaitNextHand = 0, kStartHand = 1, kDealing = 4, kDealDone = 5, kCharleston3 = 8,
    kSecondCharleston3 = 11, kPlayerTurn = 17, kClaimAll = 21, kHandOver = 27, kScoring = 28,
  };
  static constexpr int32_t kMaxDiscardSpots = 100;

  virtual ~tGame();
  tGame(const tGame&) = delete;
  tGame& operator=(const tGame&) = delete;

  // Makes the four players with the given kinds (player number = seat = turn index) and the
  // wall with the tile set of the rule set.
  void mCreatePlayersAndWall(const std::array<int32_t, 4>& kinds);

  int32_t mGetRuleSet() const { return fRuleSet; }
  virtual int32_t mGetState() const { return fState; }
  virtual void mSetState(int32_t state, const char* source, int32_t line);
  virtual void mOnSetState(int32_t /*current*/, const char* /*source*/, int32_t /*line*/) {}
  virtual void mSetDiscard(tMJLogicTile* tile) { fCurrentDiscard = tile; }
  virtual void mSelectTile(tMJLogicTile* tile);
  virtual void mResetDiscardSpots();

  // Rule queries.
  virtual int32_t mGetSpecialHandsUsage() const { return 2; }
  virtual int32_t mGetWinRestrictions() const { return 1; }
  virtual bool mAllowsPairsHands() const { return false; }
  virtual bool mUsesJokers() const { return false; }
  virtual bool mUsesBonusTiles() const { return false; }
  virtual bool mUsesRedFives() const { return false; }
  virtual bool mUsesKanDora() const { return false; }
  virtual bool mUsesIppatsu() const { return false; }
  virtual bool mUsesFuritenReach() const { return false; }
  virtual bool mUsesDeadHand() const { return false; }
  virtual int32_t mDiscardSpotCount() const { return kMaxDiscardSpots; }
  // 0 American, 1 Japanese, 2 international call-outs.
  virtual int32_t mGetVoiceStyle() const { return 0; }
  // The redeal choice of the abortive-draw offer, by seat (Japanese).
  virtual void mSetNagareChoice(int32_t /*seat*/, int32_t /*choice*/) {}

  int32_t mGetDealerWins() const { return fDealerWins; }
  tPlayer* mGetPlayer(int32_t i) const;
  int32_t mGetPlayerNumber(const tPlayer* player) const;  // -1 when not a player of this game
  int32_t mTakeDiscardSpot();                            // a random free spot, -1 when none
  void mReturnDiscardSpot(int32_t spot);
  void mAddSeenTiles(int32_t kind, int32_t count);

  int32_t fMoveNumber = 0;
  int32_t fHandResult = 8;
  int32_t fState = kWaitNextHand;
  int32_t fRequestedState = kWaitNextHand;
  int32_t fDealerWins = 0;
  int32_t fDiscardCount = 0;
  tMJLogicTile* fCurrentDiscard = nullptr;
  tMJLogicTile* fSelectedTile = nullptr;
  tPlayer* fCurrentPlayer = nullptr;
  uint8_t fTestDeal = 0;
  uint8_t fKongRobbed = 0;
  uint8_t fDropPending = 0;
  int32_t fDropMoveNumber = -1;
  int32_t fFreeSpotCount = 0;
  std::array<int32_t, kMaxDiscardSpots> fFreeSpots{};
  std::vector<tTileSet> fSetList;
  std::vector<tPlayer*> fPlayers;  // owned
  std::vector<tPlayer*> fTurnOrder;
  std::vector<tPlayer*> fSeatOrder;
  tWall* fWall = nullptr;  // owned
  tMJTileCounts fSeenCounts;

  tMJStageHooks* fStage;
  tMJNetworkHooks* fNetwork;
  tMJCardEngine* fCards;
  tMJScoringHooks* fScoring;
  tMJComputerPlayers* fAI;

 protected:
  explicit tGame(int32_t ruleSet);

 private:
  const int32_t fRuleSet;  // one per rule-set class
};

// The current game, or none.
extern tGame* gMJGame;
// The current game's hooks, or the answers of a program without them when no game exists.
tMJStageHooks& gMJStage();
tMJNetworkHooks& gMJNetwork();
tMJCardEngine& gMJCards();

// A 15-bit draw of the shared generator below p (the computer players' chances).
bool gRandomChance(double p);

class tAmericanGame : public tGame {
 public:
  tAmericanGame() : tGame(kMJAmerican) {}
  bool mUsesJokers() const override { return true; }
  bool mUsesBonusTiles() const override { return true; }
  bool mUsesDeadHand() const override { return fRules.MJDeadHand != 0; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kAmerMJVoiceStyle", 0); }
  tMJAmericanRules fRules;
};

class tChineseGame : public tGame {
 public:
  tChineseGame() : tGame(kMJChinese) {}
  int32_t mGetSpecialHandsUsage() const override { return 1; }
  bool mAllowsPairsHands() const override { return true; }
  bool mUsesBonusTiles() const override { return fRules.MJCFlowers != 0; }
  int32_t mDiscardSpotCount() const override { return 78; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kChineseVoiceStyle", 2); }
  tMJChineseRules fRules;
};

class tJapaneseGame : public tGame {
 public:
  tJapaneseGame() : tGame(kMJJapanese) {}
  int32_t mGetSpecialHandsUsage() const override { return 1; }
  bool mAllowsPairsHands() const override { return true; }
  bool mUsesRedFives() const override { return fRules.MJRedFives != 0; }
  bool mUsesKanDora() const override { return fRules.MJKanDora != 0; }
  bool mUsesIppatsu() const override { return fRules.MJIppatsu != 0; }
  bool mUsesFuritenReach() const override { return fRules.MJFuritenReach != 0; }
  void mSetNagareChoice(int32_t seat, int32_t choice) override;
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kJapaneseVoiceStyle", 1); }
  tMJJapaneseRules fRules;
  std::array<int32_t, 4> fNagareChoice{};
};

class tWesternGame : public tGame {
 public:
  tWesternGame() : tGame(kMJWestern) {}
  int32_t mGetSpecialHandsUsage() const override { return static_cast<int32_t>(fRules.MJSpecialHandsUsage); }
  int32_t mGetWinRestrictions() const override { return static_cast<int32_t>(fRules.MJWinRestrictions); }
  bool mAllowsPairsHands() const override { return fRules.MJSpecialHandsUsage != 2; }
  bool mUsesJokers() const override { return fRules.MJJokers != 0; }
  bool mUsesBonusTiles() const override { return fRules.MJWFlowers != 0; }
  int32_t mDiscardSpotCount() const override { return fRules.MJJokers != 0 ? 92 : 84; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kWesternVoiceStyle", 2); }
  tMJWesternRules fRules;
};
