// tMJCardCandidate: one way a player's tiles could complete a card hand - the hand in play, the
// chosen alternative of each cluster, the tiles used and spare, the missing kinds and the jokers
// that fill missing places - and its score, the claims it would make and the tiles it keeps.
//
// The matcher builds candidates at its leaves and the database stores them; the score (0 until
// computed) says how promising the card hand is at a player's skill (mode 1, 2, 3; 4 a person).
#pragma once

#include <cstdint>
#include <functional>

#include "mahjong/card/tMJCardPlay.h"

class tMJCardDB;

struct tMJCardNeed {
  uint32_t fKind = 45;
  uint8_t fCount = 0;
};

// Missing tiles of one kind split by how they may still arrive.
struct tMJNeedClasses {
  int32_t fBoth = 0;  // by a joker or by claiming a discard
  int32_t fJokerOnly = 0;
  int32_t fExposureOnly = 0;
  int32_t fNeither = 0;
};

class tMJCardCandidate {
 public:
  static constexpr int32_t kMaxChoices = 20;
  static constexpr int32_t kMaxNeeds = 20;

  tMJCardCandidate();
  bool operator==(const tMJCardCandidate& other) const { return fIndex == other.fIndex; }

  // Fills used, spare, needs and jokers counted against tiles (the chosen alternatives set).
  void mBuild(const tMJCardDB& db, const tMJTileCounts& tiles);
  int32_t mTilesNeeded(const tMJCardDB& db) const;
  int32_t mMissing() const;  // the sum of the needed counts
  bool mIsComplete() const { return mMissing() <= fJokersCounted; }

  double mScore(const tMJCardDB& db, int32_t mode, const tMJTileCounts& unseen);
  double mScoreWithNeeds(const tMJCardDB& db, int32_t mode, const tMJCardNeed* needed, int32_t neededCount,
                         int32_t jokers, const tMJTileCounts& unseen, int32_t excludedCluster,
                         int32_t excludedGroup) const;
  tMJNeedClasses mClassifyNeeded(const tMJCardDB& db, int32_t kind, int32_t count, int32_t excludedCluster,
                                 int32_t excludedGroup) const;
  int32_t mHandScore(const tMJCardDB& db) const;
  bool mNeedsKind(int32_t kind) const;
  int32_t mShortfallWithoutJokers(const tMJCardDB& db, int32_t kind, const tMJTileCounts& tiles) const;
  // Whether claiming a discard of kind for an exposed meld scores above currentScore; then the
  // best exposure's tiles (43 followed by the kind for each joker), their count and its score.
  bool mEvaluateClaim(const tMJCardDB& db, int32_t mode, int32_t kind, double currentScore, const tMJTileCounts& unseen,
                      int32_t* outTiles, int32_t& outCount, double& outScore, bool exposureRequired) const;
  // n kinds the candidate keeps; without enough tiles the rest is 45 (no tile).
  void mPickTiles(int32_t* out, int32_t n) const;

  const tMJCardHandRecord* mGetCardHand(const tMJCardDB& db) const;
  int32_t mChoiceCount() const;
  // each(cluster, alternative, group) for every group of every chosen alternative.
  void mForEachGroup(const tMJCardDB& db,
                     const std::function<void(int32_t, const tMJTileCounts&, int32_t)>& each) const;

  uint32_t fHandInPlay = kCardNoRecord;
  uint32_t fChoices[kMaxChoices];
  tMJTileCounts fUsed;
  tMJTileCounts fSpare;
  bool fBuilt = false;
  uint32_t fIndex = kCardNoRecord;
  tMJCardNeed fNeeded[kMaxNeeds];
  uint16_t fNeededCount = 0;
  uint16_t fJokersCounted = 0;
  float fScore = 0;

 private:
  double mScoreNeeds(const tMJCardDB& db, int32_t mode, const tMJCardNeed* needed, int32_t neededCount, int32_t jokers,
                     const tMJTileCounts& unseen, int32_t excludedCluster, int32_t excludedGroup) const;
};
