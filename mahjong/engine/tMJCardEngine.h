// What a hand asks of the American card engine: match results kept in the card database by index,
// narrowed meld by meld, a claim evaluation and the win test's candidates. The card engine owns
// the match results; a hand owns the index it created and releases it once. The defaults answer
// as a card that matches nothing. The game holds the engine (tGame::fCards).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "mahjong/engine/tMJTileCounts.h"

class tHand;

// One group of a card hand in play: its tile kinds, and whether its meld allows jokers.
struct tMJCardGroup {
  std::vector<int32_t> fKinds;
  bool fAllowsJokers = false;
};

struct tMJCardHand {
  tString fName;
  int32_t fValue = 0;  // cents
  tString fTag;
  uint8_t fJokersForbidden = 0;  // a condition of the hand forbids jokers
  // No condition of the hand forbids jokers (a hand without one earns the jokerless double).
  bool mAllMeldsJokerFree() const { return fJokersForbidden == 0; }
};

// A card hand that a hand could complete, with its groups in card order.
struct tMJHandCandidate {
  std::vector<tMJCardGroup> fGroups;
  tMJCardHand fHand;
};

class tMJCardEngine : public tMJCountsStore {
 public:
  static constexpr uint32_t kNoMatch = 0x0FFFFFFF;

  ~tMJCardEngine() override = default;
  // The card database's melds and stored sets, as the tile counts ask for them.
  bool mMeldAllowsJokers(uint32_t /*meld*/) const override { return false; }
  uint32_t mAddTileCounts(const tMJTileCounts& /*counts*/) override { return tMJTileCounts::kNoIndex; }
  // A match result for the hand's tiles; its index.
  virtual uint32_t mCreateMatch(const tHand& /*hand*/) { return kNoMatch; }
  // Whether the bytes parse as a card (without a card engine: any text at all).
  virtual bool mIsCard(const std::vector<uint8_t>& text) { return !text.empty(); }
  virtual void mReleaseMatch(uint32_t /*match*/) {}
  // Hands the match result's cached candidates back to the pool.
  virtual void mReleaseCandidates(uint32_t /*match*/) {}
  // The match filtered by one meld (its kinds, jokers by the kind they stand for) under the
  // "concealed" or "exposed" conditions, against the unseen tiles; remaining is set to the number
  // of card hands still possible.
  virtual uint32_t mNarrow(uint32_t match, const tMJTileList& /*meld*/, bool /*concealed*/,
                           const tMJTileCounts& /*unseen*/, int32_t& remaining) {
    remaining = 0;
    return match;
  }
  // The match recomputed at a computer player's skill.
  virtual uint32_t mRematch(uint32_t match, const tHand& /*hand*/, int32_t /*skill*/, int32_t& remaining) {
    remaining = 0;
    return match;
  }
  // Matches the tiles against the card to the depth and evaluates the candidates (skill 3 skips
  // those needing more tiles than the wall holds); the last evaluation fills groups (50 entries)
  // and groupCount. Returns that evaluation's meld size, or 0 when it failed or there was none.
  virtual int32_t mEvaluateClaim(const tMJTileCounts& /*tiles*/, int32_t /*depth*/, const tMJTileCounts& /*unseen*/,
                                 int32_t /*skill*/, int32_t /*tilesLeft*/, int32_t* /*groups*/, int32_t& groupCount) {
    groupCount = 0;
    return 0;
  }
  // The win test: the number of candidates of the hand at the skill, then each candidate with its
  // score and whether the engine marked it as unusable.
  virtual int32_t mMatchForWin(const tHand& /*hand*/, int32_t /*skill*/) { return 0; }
  virtual bool mGetWinCandidate(int32_t /*i*/, tMJHandCandidate& /*out*/, float& /*score*/, bool& /*marked*/) {
    return false;
  }
  // Loads the meld definitions ("melds.cd") and the card text, and evaluates the card; false when
  // the melds gave nothing (no card hand can then match).
  virtual bool mLoadCard(const std::vector<uint8_t>& /*melds*/, const std::vector<uint8_t>& /*card*/) { return false; }
  // A new hand: the card is evaluated afresh; every match result of the last hand is gone.
  virtual void mStartHand() {}
  // The match's candidates for the tiles at the skill, best first, at most depth and without a cut
  // by score: each candidate's spare tiles as one list. Their count.
  virtual int32_t mListSpareTiles(uint32_t /*match*/, int32_t /*skill*/, const tMJTileCounts& /*tiles*/,
                                  const tMJTileCounts& /*unseen*/, int32_t /*depth*/, std::vector<tMJTileList>& lists) {
    lists.clear();
    return 0;
  }
  // Candidate i of the match's last ranking: the tiles it uses, its spare tiles, its jokers counted.
  virtual bool mGetCandidateFigures(uint32_t /*match*/, int32_t /*i*/, int32_t& /*used*/, int32_t& /*spare*/,
                                    int32_t& /*jokers*/) {
    return false;
  }
  // n kinds candidate i of the match keeps (45, no tile, where it holds too few).
  virtual bool mPickCandidateTiles(uint32_t /*match*/, int32_t /*i*/, int32_t* /*out*/, int32_t /*n*/) { return false; }
  // The best exposure that claiming a discard of kind makes toward the match's candidates for the
  // tiles (the hand's, without the discard): its meld size (3, 4 or 5; 0 when no claim pays) and
  // its tiles, real kinds and 43 followed by the kind for each joker. A Hard player (skill 3)
  // weighs a candidate only while the wall holds 48 - 4 x (its tiles used + jokers counted).
  virtual int32_t mEvaluateDiscardClaim(uint32_t /*match*/, const tMJTileCounts& /*tiles*/, int32_t /*kind*/,
                                        const tMJTileCounts& /*unseen*/, int32_t /*skill*/, int32_t /*tilesLeft*/,
                                        std::vector<int32_t>& claimTiles) {
    claimTiles.clear();
    return 0;
  }
};

// The card engine of a program without a card: every answer is "no match".
tMJCardEngine& gMJNoCards();
