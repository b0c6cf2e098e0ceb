// Card texts as a damaged card file, saved game or peer may hold them, and meld files alike.
// Properties: loading never throws and never reads past the bytes given; every record keeps its
// limits (tags of 31 characters, 14 tile groups and 12 conditions a meld, 14 groups, 50 melds and
// 12 conditions a hand, 32 conditions a card); every hand in play holds at most 14 tiles; a match
// of fourteen tiles against what was loaded runs and ranks its candidates.
#include <cstring>
#include <string>

#include "fuzz/tFuzzSupport.h"
#include "mahjong/card/tMJCardDB.h"
#include "mahjong/card/tMJCardWriter.h"
#include "mahjong/card/tMJMeldWriter.h"

namespace {

const std::vector<uint8_t>& gMelds() {
  static const std::vector<uint8_t> melds = [] {
    std::string error;
    return gWriteMeldText(
        "ANum\t1--9\tNumber\nDrag\tDragon\tDragon\nNW\tWind\tNorth\nFlow\tFS\tWind\n"
        "Five\t5\tNumber\nJ\tJoker\tAny\n",
        error);
  }();
  return melds;
}

void gCheck(tMJCardDB& db) {
  for (uint32_t i = 0; i < db.mMeldCount(); ++i) {
    const tMJMeld* m = db.mGetMeld(i);
    if (m == nullptr) continue;
    J8_FUZZ_CHECK(m->fTag.fText.size() <= 31 && m->fGroups.size() <= 14 && m->fConditions.size() <= 12);
  }
  for (uint32_t i = 0; i < db.mHandCount(); ++i) {
    const tMJCardHandRecord* h = db.mGetHand(i);
    if (h == nullptr) continue;
    J8_FUZZ_CHECK(h->fGroupSizes.size() <= 14 && h->fMelds.size() <= 50 && h->fConditions.size() <= 12);
  }
  for (uint32_t i = 0; i < db.mCardCount(); ++i)
    if (const tMJCard* c = db.mGetCard(i)) J8_FUZZ_CHECK(c->fConditions.size() <= 32);
  const tMJMatchResult* result = db.mGetMatchResult(db.mCardResult());
  J8_FUZZ_CHECK(result != nullptr);
  for (uint32_t p : result->fHands) {
    const tMJHandInPlay* hand = db.mGetHandInPlay(p);
    J8_FUZZ_CHECK(hand != nullptr);
    int32_t total = 0;
    for (uint32_t c : hand->fClusters) total += db.mGetTileCounts(db.mGetGroupSet(c)->fAlternatives.front())->mTotal();
    J8_FUZZ_CHECK(total <= 14);
  }
  tMJTileCounts tiles, unseen;
  tiles.mCompact();
  unseen.mCompact();
  for (int32_t k : {0, 0, 1, 2, 3, 4, 13, 13, 13, 30, 30, 33, 43, 48}) tiles.mAdd(k, 1);
  for (int32_t k = 0; k < 34; ++k) unseen.mAdd(k, 3);
  const uint32_t copy = db.mCopyResult(db.mCardResult());
  const int32_t n = db.mMatchCard(copy, 4, tiles, unseen, 5, 2);
  J8_FUZZ_CHECK(n >= 0 && n <= 5);
  for (int32_t i = 1; i < n; ++i)
    J8_FUZZ_CHECK(db.mGetResultCandidate(copy, i - 1)->fScore >= db.mGetResultCandidate(copy, i)->fScore);
  db.mReleaseMatchResult(copy, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses the road: the bytes as the card, or as the meld file.
  if (size == 0) return 0;
  const std::vector<uint8_t> text(data + 1, data + size);
  tMJCardDB db;
  if (data[0] & 1)
    db.mLoad(text, {});
  else
    db.mLoad(gMelds(), text);
  gCheck(db);
  db.mIsCard(text);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const auto seed = [&](uint8_t road, const std::vector<uint8_t>& text) {
    std::vector<uint8_t> bytes{road};
    bytes.insert(bytes.end(), text.begin(), text.end());
    aSeeds.push_back(bytes);
  };
  tMJCardTextHand like;
  like.fName = u"like";
  like.fGroups = {{"ANum4", 0, 1}, {"ANum4", 1, 2}, {"ANum4", 1, 3}, {"Flow2CJ", 0, 0}};
  tMJCardTextHand run;
  run.fName = u"run";
  run.fGroups = {{"ANum3", 0, 1}, {"ANum3", 2, 1}, {"ANum4", 2, 1}, {"ANum4", 2, 1}};
  tMJCardTextHand honours;
  honours.fName = u"honours";
  honours.fConcealed = true;
  honours.fGroups = {{"NW2CJ", 0, 0}, {"Drag4", 0, 1}, {"Drag4", 0, 2}, {"Drag4", 0, 3}};
  seed(0, gWriteCardText(u"seed", {like, run, honours}));
  seed(0, gWriteCardText(u"", {}));
  seed(1, gMelds());
  const std::string text =
      "Header\tBytesPerString\t1\tCardName\tx\nCond\tTag\tnoJokers\tWhat\tHand\n"
      "H\tTag\th\tM\tANum3;Five3;Drag3\tTR\tS\tM\tANum4C\tSR\t2ndMinus1\tCond\tnoJokers\tSc\t30\n"
      "Card\tTag\tc\tH\th\tCond\tany\n";
  seed(0, std::vector<uint8_t>(text.begin(), text.end()));
  seed(0, {'H', 'e', 'a', 'd', 'e', 'r', '\t', 'C', 'a', 'r', 'd', 'N', 'a', 'm', 'e', '\t', 0});
}
