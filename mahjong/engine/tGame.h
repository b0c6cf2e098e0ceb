// tGame: the rules engine of one four-player mah-jongg game, and its four rule-set classes.
//
// The constructor publishes the game as gMJGame and the destructor clears it, for the table and the
// stage; the game's own records never read it. It owns the four players and the wall, keeps the
// players by number, seat and turn order, the move and discard counters, the current discard, the
// pool of free discard spots and the tiles everybody has seen, and answers the rule queries from
// the rule-option record of its rule set. Here it carries what the tile, wall, hand and player
// records and scoring ask of it; the turn state machine, the claims and the deal build on it. It
// owns the list of score records (fScoreList, the newest, each linked to the one before) and the
// hands of the end-of-hand settlement while it runs. The outward services are reached through the
// hooks it holds, which default to a program without screen, sound or peers; the players, the wall,
// the hands and the tiles reach them through the game they were made for. Without a table (fTable
// null, as in a simulation) no sound, deadline, hint or redisplay happens. mClone makes a computer
// player's simulation: a game of its own with copies of every record, no table and no peers, so
// that nothing it does reaches this one. Serial form (mWrite, and as a saved game's stream
// mSaveToStream): the counters, the orders, the discard spots and seen counts, then the wall, the
// players with their hands and the score records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tMJCardEngine.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/engine/tMJRules.h"
#include "mahjong/engine/tMJScoringTable.h"
#include "mahjong/engine/tMJTileCounts.h"
#include "mahjong/engine/tSpecialHands.h"
#include "mahjong/engine/tTileSet.h"

class tHand;
class tMJLogicTile;
class tPlayer;
class tScore;
class tStream;
class tWall;

class tGame {
 public:
  // The states the records look at.
  enum eState : int32_t {
    kWaitNextHand = 0,
    kStartHand = 1,
    kDealing = 4,
    kDealDone = 5,
    kCharleston3 = 8,
    kSecondCharleston3 = 11,
    kPlayerTurn = 17,
    kClaimAll = 21,
    kHandOver = 27,
    kScoring = 28,
  };
  static constexpr int32_t kMaxDiscardSpots = 100;

  virtual ~tGame();
  tGame& operator=(const tGame&) = delete;

  // A copy of the whole game for a simulation: its own players, hands, wall and tile records,
  // every pointer into this game remapped into the copy; the stage and the card engine are
  // shared, the table, the peers and the computer players are not. The caller owns the copy.
  virtual tGame* mClone() const = 0;
  // The game's own state, its wall, its players with their hands and its score records.
  size_t mWrite(std::vector<uint8_t>& out) const;
  // The same bytes, as the game stream of a saved game.
  void mSaveToStream(tStream& stream) const;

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
  // 1: only the winner is paid; 2: every player settles with every other.
  virtual int32_t mGetPaymentMode() const { return 1; }
  virtual bool mThrowerPays() const { return false; }
  virtual bool mUsesKeishiki() const { return false; }
  virtual bool mUsesKuitan() const { return false; }
  // The score every player starts the game with: the text of "tMJOpeningStake" and the rule
  // set's letter.
  virtual int32_t mGetOpeningStake();

  // End of the hand: arranges the player's concealed tiles into concealed melds (Chinese and
  // Western rules) so that every hand can be scored; all in one call, always true.
  virtual bool mStepSettlement(tPlayer* player);
  // Puts a fresh score record in front of fScoreList; the game owns it from now on.
  void mLinkScore(tScore* score);
  // The scoring texts, read through the game's stage hooks.
  tMJScoringTable& mGetScoringTable();

  int32_t mGetDealerWins() const { return fDealerWins; }
  int32_t mGetDealerRepeats() const { return fDealerRepeats; }
  int32_t mGetKitty() const { return fKitty; }
  void mClearKitty() { fKitty = 0; }
  bool mGetFlag745() const { return fKongRobbed != 0; }  // a win robbed a kong
  tPlayer* mGetPlayer(int32_t i) const;
  int32_t mGetPlayerNumber(const tPlayer* player) const;  // -1 when not a player of this game
  int32_t mTakeDiscardSpot();                             // a random free spot, -1 when none
  void mReturnDiscardSpot(int32_t spot);
  void mAddSeenTiles(int32_t kind, int32_t count);
  // The state of the shared generator the game draws from: gRandomSeed, or for a simulation a
  // copy of its own, so that its draws leave the real game's to come as they were.
  uint32_t& mRandomState() const { return *fRandom; }

  int32_t fMoveNumber = 0;
  int32_t fHandResult = 8;
  int32_t fState = kWaitNextHand;
  int32_t fRequestedState = kWaitNextHand;
  int32_t fDealerWins = 0;
  int32_t fDealerRepeats = 0;
  int32_t fDealerChips = 0;  // Japanese counter sticks
  int32_t fRoundWind = 0;    // 0 east to 3 north
  int32_t fKitty = 0;        // Western
  std::array<int32_t, 2> fDice{};
  int32_t fStateAfterClaims = 0;
  int32_t fCheckIndex = 0;
  uint8_t fSettlementDone = 0;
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
  tSpecialHands fSpecialHands;
  tScore* fScoreList = nullptr;             // owned, with every older record
  std::vector<tHand*> fSettleArrangements;  // owned; empty between settlements

  tMJTableHooks* fTable = nullptr;  // the table showing the game; none in a simulation
  tMJStageHooks* fStage;
  tMJNetworkHooks* fNetwork;
  tMJCardEngine* fCards;
  tMJComputerPlayers* fAI;

 protected:
  explicit tGame(int32_t ruleSet);
  // The copy of mClone (tGameCopy.cpp); it does not become the current game.
  tGame(const tGame& other);

 private:
  void mSettleWestern(tPlayer& player);
  void mSettleChinese(tPlayer& player);

  uint32_t fOwnRandom = 0;
  uint32_t* fRandom = &gRandomSeed;
  const int32_t fRuleSet;  // one per rule-set class
  tMJScoringTable fScoringTable;
};

// The current game, or none: set by the game's construction and cleared by its destruction, for
// the table and the stage.
extern tGame* gMJGame;

// A 15-bit draw of the shared generator (or of the given state) below p (the computer players'
// chances).
bool gRandomChance(double p, uint32_t& state = gRandomSeed);

class tAmericanGame : public tGame {
 public:
  tAmericanGame() : tGame(kMJAmerican) {}
  tGame* mClone() const override { return new tAmericanGame(*this); }
  // The last tiles of the wall: at most 16 left to draw with "MJDealerWall" 1, else at most twice
  // the dice; never without a wall or with "MJHotWall" off.
  bool mIsWallHot() const;
  bool mHotWallThrowerPays() const { return mIsWallHot() && fRules.MJThrowPenalty == 2; }
  // At least 3 of the tile's kind seen (6 for a flower or season).
  bool mIsKindMostlySeen(const tMJLogicTile& tile) const;
  bool mUsesJokers() const override { return true; }
  bool mUsesBonusTiles() const override { return true; }
  bool mUsesDeadHand() const override { return fRules.MJDeadHand != 0; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kAmerMJVoiceStyle", 0); }
  tMJAmericanRules fRules;
};

class tChineseGame : public tGame {
 public:
  tChineseGame() : tGame(kMJChinese) {}
  tGame* mClone() const override { return new tChineseGame(*this); }
  int32_t mGetSpecialHandsUsage() const override { return 1; }
  bool mAllowsPairsHands() const override { return true; }
  bool mUsesBonusTiles() const override { return fRules.MJCFlowers != 0; }
  int32_t mGetPaymentMode() const override { return static_cast<int32_t>(fRules.MJPayment); }
  bool mThrowerPays() const override { return fRules.MJThrowerPays != 0; }
  int32_t mDiscardSpotCount() const override { return 78; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kChineseVoiceStyle", 2); }
  tMJChineseRules fRules;
};

class tJapaneseGame : public tGame {
 public:
  tJapaneseGame() : tGame(kMJJapanese) {}
  tGame* mClone() const override { return new tJapaneseGame(*this); }
  int32_t mGetSpecialHandsUsage() const override { return 1; }
  bool mAllowsPairsHands() const override { return true; }
  bool mUsesRedFives() const override { return fRules.MJRedFives != 0; }
  bool mUsesKanDora() const override { return fRules.MJKanDora != 0; }
  bool mUsesIppatsu() const override { return fRules.MJIppatsu != 0; }
  bool mUsesFuritenReach() const override { return fRules.MJFuritenReach != 0; }
  void mSetNagareChoice(int32_t seat, int32_t choice) override;
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kJapaneseVoiceStyle", 1); }
  bool mThrowerPays() const override { return true; }
  bool mUsesKeishiki() const override { return fRules.MJKeishiki != 0; }
  bool mUsesKuitan() const override { return fRules.MJKuitan != 0; }
  // The entry of "MJOpeningStake" in 25000 to 30000 (an index beyond the table reads as its end).
  int32_t mGetOpeningStake() override;
  // The player number of the player at seat index n; -1 for n out of range.
  int32_t mGetSeatOfTurn(int32_t n) const;
  // The winners of the hand: 0, 1, or 2 for a double win.
  void mSetWinKind(int32_t n) { fWinnerCount = n; }
  void mSetWinKind2() { fWinnerCount = 2; }
  int32_t mGetWinKind() const { return fWinnerCount; }
  bool mIsWinKind2() const { return fWinnerCount == 2; }
  tMJJapaneseRules fRules;
  std::array<int32_t, 4> fNagareChoice{};
  int32_t fWinnerCount = 0;
  int32_t fWinnerTurn1 = 0;  // the two winners' seat indexes of a double win
  int32_t fWinnerTurn2 = 0;
};

class tWesternGame : public tGame {
 public:
  tWesternGame() : tGame(kMJWestern) {}
  tGame* mClone() const override { return new tWesternGame(*this); }
  int32_t mGetSpecialHandsUsage() const override { return static_cast<int32_t>(fRules.MJSpecialHandsUsage); }
  int32_t mGetWinRestrictions() const override { return static_cast<int32_t>(fRules.MJWinRestrictions); }
  bool mAllowsPairsHands() const override { return fRules.MJSpecialHandsUsage != 2; }
  bool mUsesJokers() const override { return fRules.MJJokers != 0; }
  bool mUsesBonusTiles() const override { return fRules.MJWFlowers != 0; }
  int32_t mGetPaymentMode() const override { return fRules.MJSpecialHandsUsage == 3 ? 1 : 2; }
  int32_t mDiscardSpotCount() const override { return fRules.MJJokers != 0 ? 92 : 84; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kWesternVoiceStyle", 2); }
  tMJWesternRules fRules;
};
