// tHand: everything one player holds and has done with tiles during a hand: the concealed tiles,
// the melds, the flowers and seasons set aside, the discards and the discards others took, the
// tiles in transit of a pass, a count per kind of the concealed tiles, and the bookkeeping of the
// win tests (American card matching, Japanese waits and furiten, tenpai).
//
// A hand never owns tiles; every tile belongs to the wall. Each player owns one hand and replaces
// it at every new hand; the win search works on copies, which share the tile records and the game
// (a computer player's simulation copies the whole game instead, tGame::mClone). A card match
// result is owned by the hand that created it: copies start without one. The meld search and the
// hand tests (tHandMelds.cpp, tHandTests.cpp) look only at the concealed tiles unless they say
// otherwise, and change nothing unless they say so.
//
// Serial form (mWrite / mRead): the last drawn tile, the settlement step, the card groups, the
// kuikae kind, the sort mode, the special flags, the four flags, then the tile lists (a var-s
// count and var-u serials), the melds, the special meld lists and the two wait-kind lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/engine/tMJCardEngine.h"
#include "mahjong/engine/tMJTileCounts.h"
#include "mahjong/engine/tMJWaitEntry.h"
#include "mahjong/engine/tTileSet.h"

class tGame;
class tMJTableHooks;
class tPlayer;
class tVarReader;
class tWall;

class tHand {
 public:
  static constexpr int32_t kCardGroups = 50;
  static constexpr int32_t kSpecialSetLists = 5;
  enum eSortMode : int32_t { kSortAsArranged = 0, kSortByKind = 1, kSortByDisplayKey = 2 };
  enum eMeldMode : int32_t { kFindChows = 0, kFindPungs = 1, kFindKongs = 2, kFindPairs = 3, kFindQuints = 4 };

  // A hand of the game (none: a hand alone, with no rule set, wall, table or card engine).
  explicit tHand(tGame* game = nullptr);
  tHand(const tHand& other);  // mCopyConstruct
  // A copy of other holding these concealed tiles in place of its own, with room for more melds.
  tHand(const tHand& other, const std::vector<tMJLogicTile*>& concealed, size_t moreSets);
  tHand& operator=(const tHand& other) { return mCopyFrom(other); }
  virtual ~tHand();
  tHand& mCopyFrom(const tHand& other);

  int32_t mGetConcealedCount() const { return static_cast<int32_t>(fConcealed.size()); }
  int32_t mGetSetCount() const { return static_cast<int32_t>(fSets.size()); }
  int32_t mGetFlowerCount() const { return static_cast<int32_t>(fFlowers.size()); }
  int32_t mGetSeasonCount() const { return static_cast<int32_t>(fSeasons.size()); }
  int32_t mGetDiscardCount() const { return static_cast<int32_t>(fDiscards.size()); }
  int32_t mGetKongCount() const;
  int32_t mCountJokers() const;

  // Tile bookkeeping.
  void mAddTile(tMJLogicTile* tile);
  void mRemoveTile(tMJLogicTile* tile);
  bool mExchangeTile(tMJLogicTile* old, tMJLogicTile* replacement);
  void mDiscardTile(tMJLogicTile* tile);
  void mReturnLastDiscard();
  void mSortTiles();
  // Sorts the tiles as this hand's concealed tiles would be sorted.
  void mSortTiles(std::vector<tMJLogicTile*>& tiles) const;
  void mSortTiles(tMJLogicTile** tiles, size_t count) const;
  // How many of count tiles from the first the sort orders (the rest keep their places).
  size_t mSortedCount(size_t count) const;
  void mSortPlain();
  void mSortSets(int32_t first);
  void mAddSet(tTileSet& set);
  void mExposeSet(tTileSet& set);
  void mMovePairSetLast();
  void mReplaceFlower();
  void mReplaceSeason();
  void mUpdateTileSprites();
  void mRevealConcealed();
  tMJLogicTile* mGetLatestTile() const;
  // While a pin lives, the hand works out once, in one pass over its tiles the first time one is
  // asked, its latest tile, whether it is concealed or all self-drawn, its suits and whether it
  // holds honours, terminals and simples (melds included): for a span in which neither its tiles
  // nor its melds change (a rule set's test of one arrangement asks for each several times), or
  // until mForget. Pins nest; copies start unpinned.
  class tFactsPin {
   public:
    explicit tFactsPin(const tHand& hand);
    ~tFactsPin();
    tFactsPin(const tFactsPin&) = delete;
    tFactsPin& operator=(const tFactsPin&) = delete;
    void mForget() const { fHand.fPinned.fKnown = 0; }  // after the hand changes

   private:
    const tHand& fHand;
    uint8_t fOuterKnown;  // a pin around this one stays as it was
    bool fOuterOn;
  };
  const tMJLogicTile* mGetLatestHonour() const;  // a kind-45 placeholder when there is none
  tMJLogicTile* mGetLastDiscard() const;
  void mArrangeByCard();

  // The meld search (tHandMelds.cpp): candidates for a tile, appended to out; true when out is
  // not empty afterwards.
  bool mFindMelds(tMJLogicTile* tile, int32_t mode, std::vector<tTileSet>& out) const;
  bool mFindChows(tMJLogicTile* tile, std::vector<tTileSet>& out) const;
  bool mFindPungs(tMJLogicTile* tile, std::vector<tTileSet>& out) const;
  bool mFindKongs(tMJLogicTile* tile, std::vector<tTileSet>& out) const;
  bool mFindPairs(tMJLogicTile* tile, std::vector<tTileSet>& out) const;
  bool mFindQuints(tMJLogicTile* tile, std::vector<tTileSet>& out) const;
  bool mFindKongOptions(int32_t kind, std::vector<tTileSet>& out) const;
  // Every complete arrangement of five melds that passes the rule set's test, as owned hand
  // copies appended to out; equal arrangements are found once.
  bool mFindWinningArrangements(std::vector<tHand*>& out);
  // How many complete arrangements the same search reaches, before the rule set's test and
  // without building them.
  size_t mCountArrangements();
  // The rule set's test of one complete arrangement of this hand (Japanese: may move the winning
  // tile to another meld, and notes furiten and a missing yaku on this hand).
  bool mPassesWinTest(tHand& arrangement);

  // American card hooks.
  uint32_t mGetBestCardHand();
  void mNarrowCardHandsForSets();
  void mNarrowCardHands(const tTileSet& set, bool quiet);
  int32_t mEvaluateCardClaim(const tMJLogicTile* tile);
  bool mFindCardWin();
  const tMJCardHand& mGetCardHand() const { return fCandidate.fHand; }

  // Japanese waits and furiten.
  void mSetWaitsAfterDiscard(int32_t kind);
  bool mIsWaitingOn(int32_t kind) const;
  void mClearWaitDiscards();
  bool mCanReachAfterDiscard(int32_t kind) const;
  bool mIsFuriten(int32_t kind) const;
  void mCheckFuriten();
  bool mHasOnlyTerminalDiscards();
  bool mHasTerminalDiscards() const { return fTerminalDiscards != 0; }
  bool mIsNineTerminalsDeal();
  bool mHasNineUniqueTerminals() const;
  bool mIsDisconnectedHand();
  void mMarkTerminalsAndHonours();

  // Predicates.
  bool mUsesRedFives() const;  // Japanese with the red fives on
  bool mIsActiveRedFive(const tMJLogicTile* tile) const;
  const tMJTileCounts& mCountUnseenTiles();
  bool mHasPungSet() const { return mCountSetsOfKind(tTileSet::kPung) > 0; }
  bool mHasChow() const { return mCountSetsOfKind(tTileSet::kChow) > 0; }
  bool mHasPairSet() const { return mCountSetsOfKind(tTileSet::kPair) > 0; }
  int32_t mCountPungs() const { return mCountSetsOfKind(tTileSet::kPung); }
  int32_t mCountChows() const { return mCountSetsOfKind(tTileSet::kChow); }
  int32_t mCountWindPungs() const { return mCountHonourSets(tTileSet::kPung, true); }
  int32_t mCountWindKongs() const { return mCountHonourSets(tTileSet::kKong, true); }
  int32_t mCountWindPairs() const { return mCountHonourSets(tTileSet::kPair, true); }
  int32_t mCountDragonPungs() const { return mCountHonourSets(tTileSet::kPung, false); }
  int32_t mCountDragonKongs() const { return mCountHonourSets(tTileSet::kKong, false); }
  int32_t mCountDragonPairs() const { return mCountHonourSets(tTileSet::kPair, false); }
  bool mIsLittleFourWinds() const;
  bool mIsLittleThreeDragons() const;
  bool mHasHonour(bool withMelds) const;
  bool mHasSimple(bool withMelds) const;
  bool mHasTerminal(bool withMelds) const;
  bool mIsOneSuitWithHonours() const;
  bool mIsPureOneSuit() const;
  bool mHasNoJokers() const;
  bool mIsTerminalsAndHonoursOnly() const;
  bool mIsConcealed() const;
  bool mIsAllSelfDrawn() const;
  bool mIsDealerFirstDrawWin() const;
  bool mIsWinOnDealerFirstDiscard() const;
  bool mIsWinOnFiveDotsReplacement() const;
  bool mIsWinOnLastOneDot() const;
  bool mIsTwoBamboosRobbedKong() const;
  bool mIsFourConcealedPungs() const;
  bool mIsSelfDrawnOneSuit() const;
  bool mHasTwoKongsThisMove() const;
  bool mIsDealerThirteenthWin() const;
  bool mHasDiscardedKind(int32_t kind, bool withTaken) const;
  bool mCountDiscardedKind(int32_t kind, int32_t& count) const;
  bool mHasDiscarded(const tMJLogicTile* tile) const;
  bool mIsInSets(const tMJLogicTile* tile) const;
  bool mContainsConcealed(const tMJLogicTile* tile) const;
  bool mIsFlowerConcealed(const tMJLogicTile* tile) const { return mContainsConcealed(tile); }
  bool mIsSeasonConcealed(const tMJLogicTile* tile) const { return mContainsConcealed(tile); }
  bool mHasFlowerConcealed() const;
  bool mHasSeasonConcealed() const;
  bool mHasConcealedKind(int32_t kind) const;
  bool mHasTile(int32_t kind, int32_t& count) const;
  bool mHasKindInSets(int32_t kind) const;
  bool mCountKindInSets(int32_t kind, int32_t& count) const;

  size_t mWrite(std::vector<uint8_t>& out) const;
  // Reads a stored hand over this one (the owner stays). Refused, with the hand unchanged: a
  // serial the wall lacks, a tile placed twice among the concealed tiles, melds, flowers,
  // seasons, discards and pass list, a list longer than the game's tiles, a meld of more than
  // five tiles, a flag, mode, kind or count out of range.
  bool mRead(tVarReader& in, const tWall& wall);
  bool mRead(tVarReader& in);  // through the game's wall

  tGame* fGame;
  tPlayer* fOwner = nullptr;
  tMJLogicTile* fLastDrawn = nullptr;
  uint32_t fCardMatch = tMJCardEngine::kNoMatch;
  tMJTileCounts fConcealedCounts;
  tMJHandCandidate fCandidate;
  std::array<int32_t, kCardGroups> fCardGroups{};
  int32_t fCardGroupCount = 0;
  tMJTileCounts fUnseenCounts;
  int32_t fSortMode = kSortByKind;
  std::vector<tTileSet> fSets;
  std::vector<tMJLogicTile*> fConcealed;
  std::vector<tMJLogicTile*> fFlowers;
  std::vector<tMJLogicTile*> fSeasons;
  std::vector<tMJLogicTile*> fDiscards;
  std::vector<tMJLogicTile*> fTakenDiscards;
  int32_t fKuikaeKind = kMJNoKind;
  uint8_t fFuriten = 0;
  uint8_t fNoYaku = 0;
  uint8_t fTenpai = 0;
  uint8_t fTerminalDiscards = 0;
  std::array<std::vector<tTileSet>, kSpecialSetLists> fSpecialSets;
  tMJWaitTable fWaitTable;
  std::vector<int32_t> fWaitKinds;
  std::vector<int32_t> fWinningKinds;
  std::vector<tMJLogicTile*> fPassList;
  uint32_t fSettleStep = 0;
  std::array<uint8_t, 3> fSpecialFlags{};

 private:
  // What every tile of the hand says, found in one pass.
  struct tTileFacts {
    bool fConcealed = false;     // mIsConcealed
    bool fAllSelfDrawn = false;  // mIsAllSelfDrawn
    bool fHonours = false;       // any honour, melds included
    bool fTerminals = false;
    bool fSimples = false;
    int32_t fSuits = 0;  // how many suits
  };
  enum : uint8_t { kPinnedLatest = 1, kPinnedTiles = 2 };
  // What a tFactsPin keeps; fKnown holds a bit for each fact worked out.
  struct tPinnedFacts {
    bool fOn = false;
    uint8_t fKnown = 0;
    tMJLogicTile* fLatest = nullptr;
    tTileFacts fTiles;
  };
  // The tile facts: a pin's, or worked out into unpinned.
  const tTileFacts& mTileFacts(tTileFacts& unpinned) const;
  mutable tPinnedFacts fPinned;
  int32_t mRuleSet() const;    // 0 without a game
  int32_t mGameState() const;  // -1 without a game
  tMJTableHooks* mTable() const;
  tMJCardEngine& mCards() const;  // the game's, or one without a card
  bool mIsLocalUser(const tPlayer* player) const;
  void mDropCardCandidates();
  void mReleaseCardMatch();
  void mReplaceBonus(bool flowers);
  int32_t mCountSetsOfKind(int32_t kind) const;
  int32_t mCountHonourSets(int32_t kind, bool winds) const;
  bool mAnyTile(bool withMelds, bool (*test)(int32_t kind)) const;
  void mSuitsAndHonours(int32_t& suits, bool& honours) const;
  bool mIsSelfDrawn(const tMJLogicTile* tile) const {
    return tile != nullptr && tile->fClaimer == nullptr && tile->fOwner == fOwner;
  }
};
