// tMJCardDB: the American card engine. It holds the card as the computer matches it - melds (tile
// groups with relations), card hands (groups of alternative melds with hand-level relations),
// cards and conditions, loaded from "melds.cd" and the current card text - and the pools of the
// evaluation records the expansion, the matcher and the scoring create (tile-count sets, group
// sets, hands in play, match results, candidates).
//
// The game owns one (tGame::fCards) and reaches it through tMJCardEngine; nothing here is global.
// Indices are stable while a record is in use; kCardNoRecord means none and every getter answers
// null for it. The loader never reads past the end of a text, checks every record limit, and
// ignores what it does not know. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/card/tMJCardCandidate.h"
#include "mahjong/card/tMJCardPlay.h"
#include "mahjong/card/tMJCardPool.h"
#include "mahjong/card/tMJCardRecords.h"
#include "mahjong/engine/tMJCardEngine.h"

struct tMJStoredCounts {
  tMJTileCounts fCounts;
  uint32_t fIndex = kCardNoRecord;
  bool operator==(const tMJStoredCounts& other) const { return fCounts == other.fCounts; }
};

class tMJCardDB : public tMJCardEngine {
 public:
  // Every hand in play beyond this many arrangements of one cluster is skipped: a card whose
  // relations multiply past it would take the matcher too long to be played.
  static constexpr size_t kMaxClusterLists = 60000;
  // And a hand stops expanding once its choices have built this many arrangements in all.
  static constexpr int64_t kMaxHandLists = 400000;

  tMJCardDB();
  ~tMJCardDB() override;
  tMJCardDB(const tMJCardDB&) = delete;
  tMJCardDB& operator=(const tMJCardDB&) = delete;

  // Loading: "melds.cd" and then the card text (either may be empty), the card-0 evaluation and
  // the built-in conditions. False when the melds gave nothing.
  bool mLoad(const std::vector<uint8_t>& melds, const std::vector<uint8_t>& card);
  // The header of text [pos, end); the position after it, or end when there is no header.
  const uint8_t* mParseHeader(const uint8_t* pos, const uint8_t* end, const char16_t* sourceName);
  void mParseRecords(const uint8_t* pos, const uint8_t* end);
  void mParseText(const std::vector<uint8_t>& text, const char16_t* sourceName);
  void mRegisterBuiltinConditions();

  // Evaluation.
  uint32_t mEvaluateCard(uint32_t card);  // the card's match result, after mClear
  void mClear();
  void mFreeAll();

  // Adders (the index used), finders (kCardNoRecord when absent) and getters.
  uint32_t mAddTileGroup(const tMJTileGroup& r, bool reuse) { return fTileGroups.mAdd(r, reuse); }
  uint32_t mAddMeld(const tMJMeld& r, bool reuse) { return fMelds.mAdd(r, reuse); }
  uint32_t mAddHand(const tMJCardHandRecord& r, bool reuse) { return fHands.mAdd(r, reuse); }
  uint32_t mAddCard(const tMJCard& r, bool reuse) { return fCards.mAdd(r, reuse); }
  uint32_t mAddCondition(const tMJCondition& r, bool reuse) { return fConditions.mAdd(r, reuse); }
  uint32_t mAddTileCounts(const tMJTileCounts& counts, bool reuse);
  uint32_t mAddGroupSet(const tMJGroupSet& r, bool reuse) { return fGroupSets.mAdd(r, reuse); }
  uint32_t mAddHandInPlay(const tMJHandInPlay& r, bool reuse) { return fHandsInPlay.mAdd(r, reuse); }
  uint32_t mAddMatchResult(const tMJMatchResult& r, bool reuse) { return fResults.mAdd(r, reuse); }
  uint32_t mAddCandidate(const tMJCardCandidate& r) { return fCandidates.mAdd(r, false); }
  uint32_t mFindMeld(const char* tag) const;
  uint32_t mFindHand(const char* tag) const;
  uint32_t mFindCondition(const char* tag, int32_t kind) const;

  tMJTileGroup* mGetTileGroup(uint32_t i) { return fTileGroups.mGet(i); }
  tMJMeld* mGetMeld(uint32_t i) { return fMelds.mGet(i); }
  const tMJMeld* mGetMeld(uint32_t i) const { return fMelds.mGet(i); }
  const tMJCardHandRecord* mGetHand(uint32_t i) const { return fHands.mGet(i); }
  tMJCardHandRecord* mGetHand(uint32_t i) { return fHands.mGet(i); }
  const tMJCondition* mGetCondition(uint32_t i) const { return fConditions.mGet(i); }
  const tMJCard* mGetCard(uint32_t i) const { return fCards.mGet(i); }
  const tMJTileCounts* mGetTileCounts(uint32_t i) const;
  const tMJGroupSet* mGetGroupSet(uint32_t i) const { return fGroupSets.mGet(i); }
  const tMJHandInPlay* mGetHandInPlay(uint32_t i) const { return fHandsInPlay.mGet(i); }
  tMJMatchResult* mGetMatchResult(uint32_t i) { return fResults.mGet(i); }
  const tMJMatchResult* mGetMatchResult(uint32_t i) const { return fResults.mGet(i); }
  tMJCardCandidate* mGetCandidate(uint32_t i) { return fCandidates.mGet(i); }
  const tMJCardCandidate* mGetCandidate(uint32_t i) const { return fCandidates.mGet(i); }

  void mReleaseTileCounts(uint32_t i);
  void mReleaseGroupSet(uint32_t i, bool deep);
  void mReleaseHandInPlay(uint32_t i, bool deep);
  void mReleaseMatchResult(uint32_t i, bool deep);
  void mReleaseCandidate(uint32_t i) { fCandidates.mRelease(i); }

  // Match results.
  uint32_t mCopyResult(uint32_t result);  // fresh deep copy
  uint32_t mNarrowResult(uint32_t result, const tMJTileList& exposedMeld, const std::vector<uint32_t>& conditions);
  // Candidates of the result for the tiles, scored at the mode and ordered by score; their count.
  int32_t mMatchCard(uint32_t result, int32_t mode, const tMJTileCounts& tiles, const tMJTileCounts& unseen,
                     uint32_t maxCount, double tolerance);
  const tMJCardCandidate* mGetResultCandidate(uint32_t result, int32_t i) const;
  void mReleaseResultCandidates(uint32_t result);
  // The number of different card hands among the result's hands in play.
  int32_t mCountCardHands(uint32_t result) const;

  // The loaded card and its evaluation.
  uint32_t mCardResult() const { return fCardResult; }
  size_t mCardCount() const { return fCards.mCount(); }
  size_t mMeldCount() const { return fMelds.mCount(); }
  size_t mHandCount() const { return fHands.mCount(); }
  size_t mConditionCount() const { return fConditions.mCount(); }
  size_t mTileCountsCount() const { return fTileCounts.mCount(); }
  int32_t mGetVersion() const { return fVersion; }
  int32_t mGetBytesPerString() const { return fBytesPerString; }
  const std::vector<std::u16string>& mGetCardNames() const { return fCardNames; }
  const std::vector<std::u16string>& mGetSourceNames() const { return fSourceNames; }

  // tMJCardEngine.
  bool mMeldAllowsJokers(uint32_t meld) const override;
  uint32_t mAddTileCounts(const tMJTileCounts& counts) override { return mAddTileCounts(counts, false); }
  uint32_t mCreateMatch(const tHand& hand) override;
  bool mIsCard(const std::vector<uint8_t>& text) override;
  // A hand releases only its own copies: the card's evaluation stays (a stale index from the last
  // hand may name it).
  void mReleaseMatch(uint32_t match) override {
    if (match != fCardResult) mReleaseMatchResult(match, true);
  }
  void mReleaseCandidates(uint32_t match) override { mReleaseResultCandidates(match); }
  uint32_t mNarrow(uint32_t match, const tMJTileList& meld, bool concealed, const tMJTileCounts& unseen,
                   int32_t& remaining) override;
  uint32_t mRematch(uint32_t match, const tHand& hand, int32_t skill, int32_t& remaining) override;
  int32_t mEvaluateClaim(const tMJTileCounts& tiles, int32_t depth, const tMJTileCounts& unseen, int32_t skill,
                         int32_t tilesLeft, int32_t* groups, int32_t& groupCount) override;
  int32_t mMatchForWin(const tHand& hand, int32_t skill) override;
  bool mGetWinCandidate(int32_t i, tMJHandCandidate& out, float& score, bool& marked) override;
  bool mLoadCard(const std::vector<uint8_t>& melds, const std::vector<uint8_t>& card) override;
  void mStartHand() override { mEvaluateCard(0); }
  int32_t mListSpareTiles(uint32_t match, int32_t skill, const tMJTileCounts& tiles, const tMJTileCounts& unseen,
                          int32_t depth, std::vector<tMJTileList>& lists) override;
  bool mGetCandidateFigures(uint32_t match, int32_t i, int32_t& used, int32_t& spare, int32_t& jokers) override;
  bool mPickCandidateTiles(uint32_t match, int32_t i, int32_t* out, int32_t n) override;
  int32_t mEvaluateDiscardClaim(uint32_t match, const tMJTileCounts& tiles, int32_t kind, const tMJTileCounts& unseen,
                                int32_t skill, int32_t tilesLeft, std::vector<int32_t>& claimTiles) override;

  // The game's view of a candidate: its groups in card order and its card hand.
  void mDescribeCandidate(const tMJCardCandidate& candidate, tMJHandCandidate& out) const;

 private:
  friend class tMJHandMatcher;
  void mExpandHand(uint32_t result, uint32_t hand);
  void mExpandChoice(uint32_t result, uint32_t hand, const std::vector<uint32_t>& melds);
  uint32_t mCopyGroupSet(uint32_t set);
  uint32_t mCopyHandInPlay(const tMJHandInPlay& from);

  tMJCardPool<tMJTileGroup> fTileGroups;
  tMJCardPool<tMJMeld> fMelds;
  tMJCardPool<tMJCardHandRecord> fHands;
  tMJCardPool<tMJCondition> fConditions;
  tMJCardPool<tMJCard> fCards;
  tMJCardPool<tMJStoredCounts> fTileCounts;
  tMJCardPool<tMJGroupSet> fGroupSets;
  tMJCardPool<tMJHandInPlay> fHandsInPlay;
  tMJCardPool<tMJMatchResult> fResults;
  tMJCardPool<tMJCardCandidate> fCandidates;
  int32_t fVersion = 0;
  int32_t fBytesPerString = 2;
  uint8_t fEncryption = 0;
  std::vector<std::u16string> fCardNames;
  std::vector<std::u16string> fSourceNames;
  int64_t fExpandBudget = 0;  // arrangements the hand being expanded may still build
  uint32_t fCardResult = kCardNoRecord;
  uint32_t fWinResult = kCardNoRecord;  // the result the last win test matched
  int32_t fWinCount = 0;
};

class tGame;
// Gives an American game a card engine of its own (kept by the game, shared with its
// simulations); a game of another rule set keeps the engine without a card. The one road by
// which a program that plays the American rules installs the card.
void gInstallCardEngine(tGame& game);
