// Lists of score records as a damaged saved game may hold them. Properties: reading never throws
// and never recurses; a refused list gives nothing and fails the reader; a read list is linked
// both ways, no longer than the bound, every pay matrix antisymmetric with a zero diagonal, and
// it writes back to bytes that read the same. The restore road takes the same lists and refuses
// the others with the data error.
#include "mahjong/engine/fuzz/tMJFuzzGame.h"
#include "mahjong/engine/tScore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tGame& game = gFuzzGame();
  // The restore road takes the lists the reader takes, and refuses the others with the data error.
  std::vector<uint8_t> restored;
  try {
    tVarReader road(data, size);
    tScore record(game, road);
    record.mWriteToBuffer(restored);
    tScore::mDeleteChain(record.fOlder);
  } catch (const tDataError&) {
    restored.clear();
  }
  tVarReader in(data, size);
  tScore* newest = tScore::mReadChain(in);
  if (newest == nullptr) {
    J8_FUZZ_CHECK(!in.mOk() && restored.empty());
    return 0;
  }
  int32_t count = 0;
  for (const tScore* record = newest; record != nullptr; record = record->fOlder) {
    J8_FUZZ_CHECK(++count <= tScore::kMaxChain);
    J8_FUZZ_CHECK(record->fOlder == nullptr || record->fOlder->fNewer == record);
    for (size_t r = 0; r < 4; ++r)
      for (size_t c = 0; c < 4; ++c) J8_FUZZ_CHECK(record->fPayMatrix[r][c] == -record->fPayMatrix[c][r]);
  }
  J8_FUZZ_CHECK(newest->fNewer == nullptr);
  std::vector<uint8_t> first;
  newest->mWriteToBuffer(first);
  tVarReader back(first.data(), first.size());
  tScore* again = tScore::mReadChain(back);
  J8_FUZZ_CHECK(again != nullptr && back.mRemaining() == 0);
  std::vector<uint8_t> second;
  again->mWriteToBuffer(second);
  J8_FUZZ_CHECK(second == first && restored == first);
  tScore::mDeleteChain(again);
  tScore::mDeleteChain(newest);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tGame& game = gFuzzGame();
  // One record with every field set, then that record with two older ones behind it.
  auto* newest = new tScore(game);
  newest->fCardHandName = tString::mFromUTF8("Any like numbers \xE2\x80\x94 2468");
  newest->fCardHandValue = 50;
  newest->fWinnersIndex = 2;
  newest->fThrowerIndex = 1;
  newest->fDealerChips = 3;
  newest->fRoundWind = 1;
  newest->fPointItems[2] = {5, 2, 16, 0};
  newest->fDoubleItems[2] = {0, 3};
  newest->fHandValues = {0, 0, 176, 0};
  newest->fPayMatrix[0][2] = 352;
  newest->fPayMatrix[2][0] = -352;
  newest->fPayMatrix[1][2] = 176;
  newest->fPayMatrix[2][1] = -176;
  newest->fSeatNames[0] = "Kiri";
  aSeeds.emplace_back();
  newest->mWriteToBuffer(aSeeds.back());
  for (int32_t i = 0; i < 2; ++i) {
    auto* older = new tScore(game);
    older->fWinnersIndex = tScore::kNobody;
    older->fOldScores = {25000, 25000, 25000, 25000};
    tScore* oldest = newest;
    while (oldest->fOlder != nullptr) oldest = oldest->fOlder;
    oldest->fOlder = older;
    older->fNewer = oldest;
  }
  aSeeds.emplace_back();
  newest->mWriteToBuffer(aSeeds.back());
  tScore::mDeleteChain(newest);
  aSeeds.push_back({});
}
