// tGame: the rules engine of one four-player mah-jongg game, and its four rule-set classes.
//
// The constructor publishes the game as gMJGame and the destructor clears it, for the table and the
// stage; the game's own records never read it. It owns the four players and the wall, keeps the
// players by number, seat and turn order, the move and discard counters, the current discard, the
// pool of free discard spots and the tiles everybody has seen, and answers the rule queries from
// the rule-option record of its rule set. It carries what the tile, wall, hand and player records
// and scoring ask of it, and runs the turn engine: mThink does one frame's work of the current
// state (deal, draws, checks, claims, jokers, Charleston, end of hand), and every change a player
// makes arrives as a move (tMJMove) through mApplyMove, checked alike on every machine. It owns
// the list of score records (fScoreList, the newest, each linked to the one before) and the hands
// of the end-of-hand settlement while it runs. The outward services are reached through the hooks
// it holds, which default to a program without screen, sound or peers; the players, the wall, the
// hands and the tiles reach them through the game they were made for. Without a table (fTable
// null, as in a simulation) no sound, deadline, hint or redisplay happens. mClone makes a computer
// player's simulation: a game of its own with copies of every record, no table and no peers, so
// that nothing it does reaches this one. Its byte form is the game state record (mWriteState,
// mSaveToStream, read back by mReadState), which saves and frozen network games carry. A state
// change is two-phase: mSetState requests, the table's next step enters it (mEnterState).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tMJCardEngine.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/engine/tMJMove.h"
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

// Where the game stores its rule options back (the main preference object).
class tMJPrefSink {
 public:
  virtual ~tMJPrefSink() = default;
  virtual void mSetInt(const char* key, int32_t value) = 0;
};

class tGame {
 public:
  // The states the records look at.
  enum eState : int32_t {
    kWaitNextHand = 0,
    kStartHand = 1,
    kDealing = 4,
    kDealDone = 5,
    kCharleston1 = 6,
    kCharleston2 = 7,
    kCharleston3 = 8,
    kSecondCharleston1 = 9,
    kSecondCharleston3 = 11,
    kFrish = 14,
    kPlayerTurn = 17,
    kLimbo = 18,
    kWaitWinCheck = 19,
    kClaimAll = 21,
    kClaimWindow = 22,
    kCollectClaims = 23,
    kSetDecision = 24,
    kHandOver = 27,
    kScoring = 28,
    kWaitWall = 2,
    kRollDice = 3,
    kSecondCharleston2 = 10,
    kOptionalCharleston = 12,
    kMish = 13,
    kPlayerJustDrew = 15,
    kReplacementDraw = 16,
    kWaitClaimCheck = 20,
    kResolveJokers = 25,
    kNextDraw = 26,
    kGameOver = 29,
    kPlayerDropped = 30,
  };
  // Claim codes (fClaims, by seat index).
  enum eClaim : int32_t { kNoAnswer = 0, kPass = 1, kChow = 2, kPung = 3, kKongClaim = 4, kQuint = 5, kWinClaim = 6 };
  static constexpr int32_t kFalseDeclaration = 5;  // fHandResult
  static constexpr int32_t kAllDead = 6;
  static constexpr int32_t kAbortiveDraw = 7;
  static constexpr int32_t kNoHandYet = 8;
  static constexpr int32_t kWallExhausted = 4;  // fHandResult
  static constexpr int32_t kMaxDiscardSpots = 100;

  virtual ~tGame();
  tGame& operator=(const tGame&) = delete;

  // A copy of the whole game for a simulation: its own players, hands, wall and tile records,
  // every pointer into this game remapped into the copy; the stage and the card engine are
  // shared, the table, the peers and the computer players are not. The caller owns the copy.
  virtual tGame* mClone() const = 0;
  // The game state record of saves and frozen network games (tGameRecord.cpp): the network's
  // names block, the counters and flags, the spot pool, the claims, the players in turn order,
  // the seat and start orders, the dropped and current players, the score records, the wall, the
  // current discard and selected tile, the seen counts, the hands, the extra hands, the candidate
  // sets and, American only, the card text. Appended to out; the bytes written.
  size_t mWriteState(std::vector<uint8_t>& out) const;
  // The same bytes, as the game stream of a saved game.
  void mSaveToStream(tStream& stream) const;
  // Rebuilds the game from a record at data[pos], advancing pos past it. A damaged record throws
  // tDataError and leaves the game and pos as they were: the record is read into a scratch game
  // first and only a record read whole is taken over.
  void mReadState(const uint8_t* data, size_t size, size_t& pos);
  // Whether a record at data[pos] reads whole over a scratch game of this rule set; nothing of
  // this game changes. The bytes it takes, 0 for a damaged record.
  size_t mCheckState(const uint8_t* data, size_t size, size_t pos) const;
  static constexpr int32_t kMaxCandidateSets = 50;
  static constexpr int32_t kMaxHandCopies = 16;
  // The largest card text an options packet carries (a packet holds at most 32000 bytes).
  static constexpr uint32_t kMaxCardTextBytes = 31000;
  // The American card text the game holds, none for the other rule sets.
  virtual std::vector<uint8_t>* mCardText() { return nullptr; }
  const std::vector<uint8_t>* mCardText() const { return const_cast<tGame*>(this)->mCardText(); }

  // Makes the four players with the given kinds (player number = seat = turn index) and the
  // wall with the tile set of the rule set.
  void mCreatePlayersAndWall(const std::array<int32_t, 4>& kinds);

  int32_t mGetRuleSet() const { return fRuleSet; }
  virtual int32_t mGetState() const { return fState; }
  // Two-phase state change: mSetState requests the state and tells the peers this machine is
  // ready; the table enters it in its next step through mEnterState, so that every machine
  // enters it in the same frame. fState stays until then.
  virtual void mSetState(int32_t state, const char* source, int32_t line);
  virtual void mOnSetState(int32_t /*current*/, const char* /*source*/, int32_t /*line*/) {}
  // The state's entry actions and hint, then the state itself.
  virtual void mEnterState(int32_t state);
  void mSetLimboState(int32_t state) { fLimboState = state; }
  void mSetPlayerDroppedWhenReady() {
    fDropPending = 1;
    fDropMoveNumber = fMoveNumber;
  }
  bool mIsPlayerDroppedWhenReady() const { return fDropPending != 0; }
  int32_t mGetDropMoveNumber() const { return fDropMoveNumber; }
  // A new game: counters, orders and scores back to their start; the host sends the options.
  // False when the rule set cannot be played (its message shown); nothing changed then.
  virtual bool mStartGame();
  // The card text the options packet carries: none but under American rules.
  virtual std::vector<uint8_t> mCardTextToSend() { return {}; }
  // Every player's score to the opening stake of the rule set.
  void mSetOpeningStakes();
  // The per-hand state back to its start: the wall, the spots, the players' hands.
  void mResetForNewGame();
  void mClearPassLists();
  // 0 the local user, 1 the next in turn (right), 2 across, 3 left; 0 for none.
  int32_t mGetRelativeSeat(const tPlayer* player) const;
  // The player the local user plays, none before the players exist.
  tPlayer* mGetUserPlayer() const;
  virtual void mSetDiscard(tMJLogicTile* tile) {
    fCurrentDiscard = tile;
    if (tile != nullptr) tile->fMarked = 0;
  }
  virtual void mSelectTile(tMJLogicTile* tile);
  virtual void mResetDiscardSpots();

  // The turn engine (tTurnStates.cpp, tTurnActions.cpp, tClaims.cpp, tRuleSetTurns.cpp,
  // tJokers.cpp, tCharleston.cpp, tTurnMoves.cpp). mThink does one frame's work of the current
  // state and returns the state; every other operation is called by mThink, by the table's
  // packet processing (through mApplyMove) or by the table's step.
  virtual int32_t mGetLimboState() const { return kLimbo; }
  virtual int32_t mThink();
  virtual void mTakeBackDiscard();
  virtual void mSetClaim(tPlayer* player, int32_t code);
  virtual void mCancelPendingClaim(int32_t playerNumber);
  virtual int32_t mNextHandNumber() { return ++fHandNumber; }
  virtual int32_t mGetHandResult() const { return fHandResult; }
  virtual bool mDealStep();
  virtual bool mFinishDeal();
  virtual bool mReplaceBonusStep();
  virtual bool mAllPassed() const;
  virtual void mRotateDealer();
  virtual void mNextTurn();
  virtual void mEndHand();
  virtual void mDoPlayerAction();
  virtual void mResolveClaims();
  virtual void mResolveJokers();
  virtual bool mCanClaim(tPlayer* player, int32_t code);
  // Whether the current discard completes a chow, pung, kong or quint (by its claim code) in the
  // player's hand, the chow's seat rule left out.
  bool mDiscardCompletes(tPlayer* player, int32_t code);
  virtual void mApplySetDecision();
  static tString mGetPositionTag(int32_t n);
  virtual bool mStepWinCheck();
  virtual bool mStepClaimCheck();
  virtual void mHighlightCandidateSet(int32_t i);
  virtual void mClearCandidateHighlight();
  virtual void mOnCharlestonPass(tPlayer* /*player*/) {}
  virtual void mOnBlindPass(tPlayer* player, const std::vector<int32_t>& serials);
  void mSetCurrentPlayer(tPlayer* player);
  void mAdvanceRoundWind();
  // Before every hand: the rule set's per-hand resources (planners, seen tiles).
  virtual void mNewHand() {}
  // The card engine the game answers its card questions from, kept by the game from now on
  // (a simulation shares it); none gives back the engine without a card.
  void mAdoptCards(std::shared_ptr<tMJCardEngine> cards);
  // The rule set's special hands, from the stage's string tables, checked by the win checks from
  // now on (unless a matcher of the caller's own is installed); at the start and on a restore.
  void mLoadSpecialHands();
  // Checks a move against the game and, only when it passes, carries it out; false (with a
  // debug line, nothing changed) for a move the game refuses.
  bool mApplyMove(const tMJMove& move);
  // A seat's action as the computer players and the buttons post it, applied as its move.
  bool mApplyAction(const tMJAction& action);
  // The echo of the host's arrangement and dice packets.
  bool mApplyWallOrder(const std::vector<uint8_t>& order);
  void mApplyDice(int32_t die1, int32_t die2);
  // The host's wall: shuffled or the test deal (the Japanese game adds its dead wall), the
  // order sent; false while the written order has the wrong size (reported once).
  bool mBuildAndSendWall();
  // The nine-terminals redeal offer: true once decided, with redeal set.
  bool mCheckDealRedeal(bool& redeal, bool duringPlay);
  // Whether the player may declare riichi with this discard: a concealed hand, not yet in riichi,
  // ready once the tile is gone (Japanese).
  bool mCanDeclareRiichi(tPlayer& player, tMJLogicTile* discard);
  // A player's seat index (0 the dealer).
  int32_t mSeatOf(const tPlayer* player) const;
  bool mIsLocal(const tPlayer* player) const;
  bool mIsUser(const tPlayer* player) const { return player != nullptr && player == mGetUserPlayer(); }
  bool mIsComputer(const tPlayer* player) const;

  // The rule-option record of the rule set from the stage's preferences (which answer the
  // net-start values first in a network start), kept to the options' tables; and back.
  virtual void mLoadOptions() {}
  virtual void mSaveOptions(tMJPrefSink& /*prefs*/) const {}

  // Rule queries.
  virtual int32_t mGetMinimumScore() const { return 1; }
  virtual bool mDampensLuckyDraws() const { return false; }
  virtual bool mUsesKuikae() const { return false; }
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
  // A random free spot; from an empty pool the spot at the pool's start once more (logged).
  int32_t mTakeDiscardSpot();
  // Only a spot of the rule set's range that is not already free goes back.
  void mReturnDiscardSpot(int32_t spot);
  void mAddSeenTiles(int32_t kind, int32_t count);
  // The state of the shared generator the game draws from: gRandomSeed, or for a simulation a
  // copy of its own, so that its draws leave the real game's to come as they were.
  uint32_t& mRandomState() const { return *fRandom; }

  int32_t fMoveNumber = 0;
  int32_t fHandNumber = 1;
  int32_t fDealEndMove = 0;
  int32_t fDealerStreak = 0;
  int32_t fHandResult = 8;
  std::array<int32_t, 4> fClaims{};  // by seat index
  int32_t fClaimCount = 0;
  int32_t fSpare = 0;
  int32_t fCandidateIndex = 0;
  int32_t fLimboState = 0;
  int32_t fDroppedState = 0;
  tPlayer* fDroppedPlayer = nullptr;
  double fEnteredAt = 0;
  uint8_t fStepDone = 0;
  uint8_t fSpareFlag = 0;
  uint8_t fDealerChanged = 0;
  int32_t fState = kWaitNextHand;
  int32_t fRequestedState = kWaitNextHand;
  int32_t fDealerWins = 0;
  int32_t fDealerRepeats = 0;
  // The end-of-hand bookkeeping ran for the hand that state 1 is starting; a retried wall build
  // does not repeat it, nor report its size mismatch again.
  uint8_t fHandEnded = 0;
  uint8_t fOrderMismatchReported = 0;
  // State 21 ran its claim checks since it was entered.
  uint8_t fKongChecksDone = 0;
  int32_t fDealerChips = 0;  // Japanese counter sticks
  int32_t fRoundWind = 0;    // 0 east to 3 north
  int32_t fKitty = 0;        // Western
  std::array<int32_t, 2> fDice{1, 1};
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
  // The card engine the game keeps alive itself (see mAdoptCards); fCards points at it.
  std::shared_ptr<tMJCardEngine> fOwnedCards;
  tMJComputerPlayers* fAI;
  tMJSpecialHandsMatcher* fSpecialMatcher;

 protected:
  explicit tGame(int32_t ruleSet);
  // The copy of mClone (tGameCopy.cpp); it does not become the current game.
  tGame(const tGame& other);

  // A resolved claim carried out (the base rules' steps from the meld search on), and its
  // common tail for a set or a win.
  void mCarryOutClaim(int32_t best, tPlayer* taker);
  void mClaimTail(int32_t best, tPlayer* discarder, tPlayer* taker, tMJLogicTile* discard);

  // The end of every entry: the state, the players' pass flags, the step flag and time.
  void mFinishEntry(int32_t state);
  void mSortAndShowHands();
  void mHint(const char* tag, tPlayer* player = nullptr);
  // The table animates the set's second tile, or its first when the second is a joker and the
  // first is not; or the one tile.
  void mAnimateSet(const tTileSet& set);
  void mAnimateTile(tMJLogicTile* tile);

  // An empty game of the same rule set with this game's stage and cards, which does not become
  // the current game.
  virtual tGame* mNewScratch() const = 0;
  // After a record was read: the rule set's own fields, which the record does not carry, start
  // as a new game's.
  virtual void mOnRestored() {}
  tGame* mMakeScratch(tGame* scratch) const;

 private:
  void mSettleWestern(tPlayer& player);
  // The record read over an empty game; false for a damaged record (the game then holds what
  // was read so far and is only fit for deletion).
  bool mReadRecordInto(tVarReader& in, tMJNetworkHooks& names, bool commit);
  // Deletes the players, the wall, the score records and the extra hands.
  void mDeleteRecords();
  void mSettleChinese(tPlayer& player);

  uint32_t fOwnRandom = 0;
  uint32_t* fRandom = &gRandomSeed;
  const int32_t fRuleSet;  // one per rule-set class
  tMJScoringTable fScoringTable;
};

// The current game, or none: set by the game's construction and cleared by its destruction, for
// the table and the stage.
extern tGame* gMJGame;

// A new game of the rule set (1-4; any other number a Western game), without players or wall.
std::unique_ptr<tGame> gMJNewGame(int32_t ruleSet);

// A 15-bit draw of the shared generator (or of the given state) below p (the computer players'
// chances).
bool gRandomChance(double p, uint32_t& state = gRandomSeed);

class tAmericanGame : public tGame {
 public:
  tAmericanGame() : tGame(kMJAmerican) {}
  tGame* mClone() const override { return new tAmericanGame(*this); }
  tGame* mNewScratch() const override {
    auto* scratch = new tAmericanGame();
    scratch->fRules = fRules;
    return mMakeScratch(scratch);
  }
  // The last tiles of the wall: at most 16 left to draw with "MJDealerWall" 1, else at most twice
  // the dice; never without a wall or with "MJHotWall" off.
  bool mIsWallHot() const;
  bool mHotWallThrowerPays() const { return mIsWallHot() && fRules.MJThrowPenalty == 2; }
  // A hot wall with "MJThrowPenalty" 1 allows no claim (the claim buttons and computer players ask).
  bool mHotWallAllowsClaim() const { return !(mIsWallHot() && fRules.MJThrowPenalty == 1); }
  // At least 3 of the tile's kind seen (6 for a flower or season).
  bool mIsKindMostlySeen(const tMJLogicTile& tile) const;
  bool mUsesJokers() const override { return true; }
  bool mUsesBonusTiles() const override { return true; }
  bool mUsesDeadHand() const override { return fRules.MJDeadHand != 0; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kAmerMJVoiceStyle", 0); }
  void mLoadOptions() override { fRules.mLoad(*fStage); }
  void mSaveOptions(tMJPrefSink& prefs) const override { fRules.mSave(prefs); }
  bool mHasCharleston() const { return true; }
  void mEnterState(int32_t state) override;
  int32_t mThink() override;
  void mDoPlayerAction() override;
  void mResolveClaims() override;
  bool mStepWinCheck() override;
  bool mStepClaimCheck() override;
  void mOnCharlestonPass(tPlayer* player) override;
  void mNewHand() override;
  virtual void mOnFrishVote(tPlayer* player, uint8_t vote);
  virtual bool mAllWantFrish() const;
  virtual bool mAnyWantsFrish() const;
  virtual void mClearFrishVotes();
  int32_t fFrishCount = 0;
  uint32_t fSharedRandom = 0;  // a value every machine shares: player 0's pass stamps it
  // The card comes back with the record: the card engine loads it again.
  void mOnRestored() override;
  uint8_t fKeepDice = 0;
  int32_t fPassCursor = 0;
  std::vector<uint8_t>* mCardText() override { return &fCardText; }
  std::vector<uint8_t> mCardTextToSend() override { return fCardText; }
  // The card text of the host's options packet, on a machine that does not deal: kept and loaded
  // into the card engine when it fits the packet and reads as a card; else refused with
  // "tMJNoCardFile" shown and nothing changed.
  bool mTakeOptionsCard(const std::vector<uint8_t>& text);
  // The meld file and the held card text into the card engine (at the start, on a restore and
  // when the options arrive); false, with "tMJNoMeldFile" shown, without the meld file.
  bool mLoadCardEngine();
  // Refused, with "tMJNoMeldFile" or "tMJNoCardFile" shown: a game without the meld file or,
  // on the host, without a card that reads.
  bool mStartGame() override;
  // The card the host sends: the file of "kCurrentAmericanCardPref" when it is a ".crd" that
  // parses as a card and fits the options packet, else the default card ("tMJCardFallback"
  // shown and the preference set back to it); empty when neither reads. In a network start the
  // preference keeps only its file name.
  std::vector<uint8_t> mChooseCard();
  // The file name alone (what follows the last '/', '\\' or ':'); empty for "." and "..".
  static tString mCardFileName(const tString& name);
  static constexpr const char* kDefaultCardName = "2000.crd";
  static constexpr const char* kCardFolder = "Cards/";
  static constexpr const char* kMeldFile = "melds.cd";
  tMJAmericanRules fRules;
  std::vector<uint8_t> fCardText;  // the bytes of the card file
};

class tChineseGame : public tGame {
 public:
  tChineseGame() : tGame(kMJChinese) {}
  tGame* mClone() const override { return new tChineseGame(*this); }
  tGame* mNewScratch() const override {
    auto* scratch = new tChineseGame();
    scratch->fRules = fRules;
    return mMakeScratch(scratch);
  }
  int32_t mGetSpecialHandsUsage() const override { return 1; }
  bool mAllowsPairsHands() const override { return true; }
  bool mUsesBonusTiles() const override { return fRules.MJCFlowers != 0; }
  int32_t mGetPaymentMode() const override { return static_cast<int32_t>(fRules.MJPayment); }
  bool mThrowerPays() const override { return fRules.MJThrowerPays != 0; }
  int32_t mDiscardSpotCount() const override { return 78; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kChineseVoiceStyle", 2); }
  void mLoadOptions() override { fRules.mLoad(*fStage); }
  void mSaveOptions(tMJPrefSink& prefs) const override { fRules.mSave(prefs); }
  int32_t mGetMinimumScore() const override { return static_cast<int32_t>(fRules.MJMinimumScore); }
  bool mAllowsJewelHands() const { return fRules.MJJewelHands != 0; }
  bool mAllowsPairsOption() const { return fRules.MJPairsHands != 0; }
  void mEnterState(int32_t state) override;
  // A restored game makes its planners anew and restarts them.
  void mOnRestored() override;
  int32_t mThink() override;
  bool mFinishDeal() override { return mReplaceBonusStep(); }
  void mDoPlayerAction() override { tGame::mDoPlayerAction(); }
  void mNewHand() override;
  void mCreatePlanners();
  void mDeletePlanners();
  tMJChineseRules fRules;
};

class tJapaneseGame : public tGame {
 public:
  tJapaneseGame() : tGame(kMJJapanese) {}
  tGame* mClone() const override { return new tJapaneseGame(*this); }
  tGame* mNewScratch() const override {
    auto* scratch = new tJapaneseGame();
    scratch->fRules = fRules;
    return mMakeScratch(scratch);
  }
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
  void mLoadOptions() override { fRules.mLoad(*fStage); }
  void mSaveOptions(tMJPrefSink& prefs) const override { fRules.mSave(prefs); }
  bool mUsesKuikae() const override { return fRules.MJKuikae != 0; }
  // The planners are made anew and restarted; no winner yet.
  void mOnRestored() override;
  // An exhausted wall with exactly one player whose discards were all terminals and honours,
  // none claimed, is that player's win (win kind 1).
  void mSetState(int32_t state, const char* source, int32_t line) override;
  void mEnterState(int32_t state) override;
  int32_t mThink() override;
  void mDoPlayerAction() override;
  void mResolveClaims() override;
  void mNewHand() override;
  // Of the two winners of a double win, the one that is not the hand result; else 8.
  virtual int32_t mGetOtherWinner() const;
  // A wall game: whether the dealer keeps the deal (its readiness, the counter sticks, the south
  // round's and the east-only game's last dealer), as the rule reads, even where it looks odd.
  bool mDealerKeepsDealAfterWallGame() const;
  // More than three kongs among more than one player: the abortive draw (true).
  bool mKongAbort();
  tMJJapaneseRules fRules;
  // A nine-terminals redeal: the abortive draw, the player's terminals and honours marked.
  void mAbortiveRedeal(tPlayer* marked);
  std::array<int32_t, 4> fNagareChoice{};
  uint8_t fRedealAsked = 0;   // the user's redeal question is open
  uint8_t fDealComplete = 0;  // state 4 dealt its last tile and waits for the redeal answers
  int32_t fWinnerCount = 0;
  int32_t fWinnerTurn1 = 0;  // the two winners' seat indexes of a double win
  int32_t fWinnerTurn2 = 0;
};

class tWesternGame : public tGame {
 public:
  tWesternGame() : tGame(kMJWestern) {}
  tGame* mClone() const override { return new tWesternGame(*this); }
  tGame* mNewScratch() const override {
    auto* scratch = new tWesternGame();
    scratch->fRules = fRules;
    return mMakeScratch(scratch);
  }
  int32_t mGetSpecialHandsUsage() const override { return static_cast<int32_t>(fRules.MJSpecialHandsUsage); }
  int32_t mGetWinRestrictions() const override { return static_cast<int32_t>(fRules.MJWinRestrictions); }
  bool mAllowsPairsHands() const override { return fRules.MJSpecialHandsUsage != 2; }
  bool mUsesJokers() const override { return fRules.MJJokers != 0; }
  bool mUsesBonusTiles() const override { return fRules.MJWFlowers != 0; }
  int32_t mGetPaymentMode() const override { return fRules.MJSpecialHandsUsage == 3 ? 1 : 2; }
  int32_t mDiscardSpotCount() const override { return fRules.MJJokers != 0 ? 92 : 84; }
  int32_t mGetVoiceStyle() const override { return fStage->mGetPref("kWesternVoiceStyle", 2); }
  void mLoadOptions() override { fRules.mLoad(*fStage); }
  void mSaveOptions(tMJPrefSink& prefs) const override { fRules.mSave(prefs); }
  bool mUsesGoulash() const { return fRules.MJGoulash != 0; }
  void mEnterState(int32_t state) override;
  int32_t mThink() override;
  bool mFinishDeal() override { return mReplaceBonusStep(); }
  void mOnCharlestonPass(tPlayer* player) override;
  void mNewHand() override;
  tMJWesternRules fRules;
};
