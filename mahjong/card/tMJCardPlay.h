// The evaluation records of the card database: a cluster's alternatives (tMJGroupSet), one choice
// of alternative melds of a card hand split into clusters (tMJHandInPlay), and a match result
// (tMJMatchResult): the hands in play of a card, or of one player's narrowed copy, with the
// candidates the matcher found for the tiles last matched. Plain values, owned by tMJCardDB.
#pragma once

#include <cstdint>
#include <vector>

#include "mahjong/card/tMJCardRecords.h"
#include "mahjong/engine/tMJTileCounts.h"

struct tMJGroupSet {
  std::vector<uint32_t> fAlternatives;  // tile-count set indices, every one of the same size
  uint32_t fIndex = kCardNoRecord;
  bool operator==(const tMJGroupSet& other) const { return fAlternatives == other.fAlternatives; }
};

struct tMJHandInPlay {
  uint32_t fHand = kCardNoRecord;
  std::vector<uint32_t> fClusters;  // group set indices
  uint32_t fIndex = kCardNoRecord;
  bool operator==(const tMJHandInPlay& other) const { return fHand == other.fHand && fClusters == other.fClusters; }
};

struct tMJMatchResult {
  uint32_t fSource = kCardNoRecord;
  std::vector<uint32_t> fHands;       // hands in play
  std::vector<uint32_t> fCandidates;  // candidate indices, filled by the matcher
  double fBest = 2.0;
  int32_t fAddedSincePrune = 0;
  tMJTileCounts fTiles;  // the tiles last matched
  bool fMatched = false;
  uint32_t fIndex = kCardNoRecord;
  bool operator==(const tMJMatchResult& other) const { return fSource == other.fSource && fHands == other.fHands; }
};
