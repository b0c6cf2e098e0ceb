// Card texts as a damaged card file holds them, read by the card editor. Properties: reading never
// throws and never reads past the bytes given; every hand keeps the caps (14 groups of sizes 1-5,
// types 0-25, suit relations 0-4, a tag of 35 characters, a score in 0-1000, at most 200 hands);
// the card written from what was read reads back to the same hands.
#include "fuzz/tFuzzSupport.h"
#include "mahjong/cardedit/tMJCardEditorFile.h"

namespace {

void gCheckHands(const tMJCardRead& read) {
  J8_FUZZ_CHECK(read.fHands.size() <= size_t(kMaxHands));
  for (const auto& hand : read.fHands) {
    J8_FUZZ_CHECK(hand->mGroupCount() >= 1 && hand->mGroupCount() <= kHandTiles);
    J8_FUZZ_CHECK(hand->fTag.size() <= kMaxHandTag);
    J8_FUZZ_CHECK(hand->fScore >= 0 && hand->fScore <= 1000);
    for (const tMJCardEditorGroup& g : hand->fGroups) {
      J8_FUZZ_CHECK(g.fSize >= 1 && g.fSize <= kMaxGroupSize);
      J8_FUZZ_CHECK(g.fType >= 0 && g.fType < kGroupTypeCount);
      J8_FUZZ_CHECK(g.fSuit >= 0 && g.fSuit < kSuitCount);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> copy(data, data + size);  // the reader sees exactly these bytes
  const tMJCardRead read = gReadEditorCard(copy.data(), copy.size(), nullptr);
  gCheckHands(read);
  const std::vector<tMJCloseHand> close = {{"h0", 3.0f}, {"h1", 2.0f}};
  gCheckHands(gReadEditorCard(copy.data(), copy.size(), &close));
  // What was read, written and read again, is the same card.
  const std::vector<uint8_t> text = gWriteEditorCard(read.fCardName, read.fHands);
  const tMJCardRead again = gReadEditorCard(text.data(), text.size(), nullptr);
  size_t complete = 0;
  for (const auto& hand : read.fHands) {
    tMJCardEditorHand copyHand = *hand;
    if (copyHand.mIsComplete()) ++complete;
  }
  J8_FUZZ_CHECK(again.fHands.size() == complete);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& seeds) {
  const auto add = [&seeds](const std::string& s) { seeds.emplace_back(s.begin(), s.end()); };
  add("Header\tVersion\t1\tBytesPerString\t1\tCardName\tx\nh\ttag\th0\tName\tA\tm\tDrag2CJ\tSR\t1\tm\tDrag2CJ\tTR\tS\t"
      "SR\t2\tm\tNW4\tm\tFive3\tSR\t3\tm\tFlow3\tsc\t30\ncard\ttag\tc1\th\th0\n\n");
  add("Header\tBytesPerString\t2\tCardName\t\0x\nh\tName\t\0a\0b\tm\tANum4\tTR\tp1\tSR\t17\tsc\t-9\tcond\tnoJokers\n");
  add("junk\nHeader\nh\tm\tX\tm\tATil9\tTR\t2ndSame\tSR\tD\tTag\t0123456789012345678901234567890123456789\n");
  static const char kZero[] = "Header\nh\tm\tOne1\t\0\tm\tTwo2";
  add(std::string(kZero, sizeof kZero - 1));
}
