#include "mahjong/engine/tMJAmericanChoice.h"

#include <algorithm>

#include "mahjong/engine/tMJTileKinds.h"

namespace {

int32_t gDraw(const tMJAmericanView& view) { return view.fDraw ? view.fDraw() & 0x7fff : 0; }

// The places of the concealed tiles whose kinds match the kinds given, each kind taking the first
// free tile that matches it.
std::vector<int32_t> gPlacesOf(const tMJAmericanView& view, std::vector<int32_t> kinds) {
  std::vector<int32_t> places;
  for (size_t t = 0; t < view.fConcealed.size() && !kinds.empty(); ++t)
    for (size_t k = 0; k < kinds.size(); ++k)
      if (gTileTypesMatch(view.fConcealed[t], kinds[k])) {
        places.push_back(static_cast<int32_t>(t));
        kinds[k] = kinds.back();
        kinds.pop_back();
        break;
      }
  return places;
}

// The first of the intersections of the candidates' lists, in turn, that falls below limit: the
// place of the list before it (0 when none falls short). The lists become the intersections.
int32_t gCommonSpares(std::vector<tMJTileList>& lists, int32_t n, int32_t limit) {
  for (int32_t i = 1; i < n; ++i) {
    lists[i].mIntersect(lists[i - 1]);
    if (lists[i].mGetCount() < limit) return i - 1;
  }
  return 0;
}

// The figures of the best candidate alone (the matcher asked for one); false without one.
bool gFirstCandidate(const tMJAmericanView& view, int32_t& used, int32_t& spare, int32_t& jokers) {
  std::vector<tMJTileList> lists;
  return view.fCards != nullptr &&
         view.fCards->mListSpareTiles(view.fMatch, view.fSkill, view.fTiles, view.fUnseen, 1, lists) > 0 &&
         view.fCards->mGetCandidateFigures(view.fMatch, 0, used, spare, jokers);
}

}  // namespace

int32_t gAmericanDepth(int32_t skill) { return skill == 1 ? 1 : skill == 2 ? 2 : 4; }

int32_t gChooseAmericanDiscard(const tMJAmericanView& view, int32_t passCount) {
  if (view.fConcealed.empty()) return -1;
  std::vector<tMJTileList> lists;
  const int32_t n = view.fCards == nullptr
                        ? 0
                        : view.fCards->mListSpareTiles(view.fMatch, view.fSkill, view.fTiles, view.fUnseen,
                                                       gAmericanDepth(view.fSkill), lists);
  if (n == 0) return gDraw(view) % static_cast<int32_t>(view.fConcealed.size());
  int32_t best = gCommonSpares(lists, n, passCount);
  int32_t kind = kMJNoKind;
  if (view.fSkill == 1) {
    if (lists[best].mGetCount() > 0) kind = lists[best].mGetTile(gDraw(view) % lists[best].mGetCount());
  } else {
    if (view.fSkill == 3) {
      int32_t used = 0, spare = 0, jokers = 0;
      const bool first = view.fCards->mGetCandidateFigures(view.fMatch, 0, used, spare, jokers);
      if (!first || view.fTilesLeft < 52 - 4 * (used + jokers)) {
        // The best hand cannot be completed from the wall: discard from the whole hand.
        best = 0;
        lists[0].mReset();
        for (int32_t k : view.fConcealed) lists[0].mAdd(k, 0, false);
      }
    }
    // The tile with the fewest unseen copies (doubled, except jokers and flowers), ties by a draw.
    int32_t lowest = 0;
    for (int32_t i = 0; i < lists[best].mGetCount(); ++i) {
      const int32_t k = lists[best].mGetTile(i);
      const int32_t unseen = std::max(0, view.fUnseen.mGetCount(k));
      const int32_t score = k == kMJJoker || gTileTypesMatch(k, kMJAnyBonus) ? unseen : 2 * unseen;
      if (i == 0 || score < lowest || (score == lowest && gDraw(view) % 2 == 0)) {
        kind = k;
        lowest = score;
      }
    }
  }
  for (size_t t = 0; t < view.fConcealed.size(); ++t)
    if (gTileTypesMatch(view.fConcealed[t], kind)) return static_cast<int32_t>(t);
  return 0;
}

std::vector<int32_t> gPickAmericanPassTiles(const tMJAmericanView& view, int32_t count, int32_t state,
                                            bool& noCandidate) {
  noCandidate = false;
  std::vector<tMJTileList> lists;
  const int32_t n = view.fCards == nullptr
                        ? 0
                        : view.fCards->mListSpareTiles(view.fMatch, view.fSkill, view.fTiles, view.fUnseen,
                                                       gAmericanDepth(view.fSkill), lists);
  if (n == 0) {
    noCandidate = true;
    return {};
  }
  // Jokers are never passed.
  for (tMJTileList& list : lists) {
    tMJTileList kept;
    for (int32_t i = 0; i < list.mGetCount(); ++i)
      if (list.mGetTile(i) != kMJJoker) kept.mAdd(list.mGetTile(i), 0, false);
    list = kept;
  }
  const bool mayBeShort = state == 8 || state == 11 || state == 12 || state == 13;
  const int32_t limit = mayBeShort ? 0 : count;
  const int32_t best = n > 1 && lists[0].mGetCount() > limit ? gCommonSpares(lists, n, limit) : 0;
  const tMJTileList& from = lists[best];
  const int32_t m = from.mGetCount();
  std::vector<int32_t> kinds;
  if (m < count) {
    for (int32_t i = 0; i < m; ++i) kinds.push_back(from.mGetTile(i));
    if (m < limit) {
      // The best candidate's own choice fills the pass.
      std::vector<int32_t> more(static_cast<size_t>(limit - m), kMJNoKind);
      view.fCards->mPickCandidateTiles(view.fMatch, 0, more.data(), limit - m);
      for (int32_t k : more)
        if (k != kMJJoker && k != kMJNoKind) kinds.push_back(k);
    }
  } else {
    const int32_t step = count > 0 ? m / count : 1;
    for (int32_t j = 0; j < count; ++j) kinds.push_back(from.mGetTile(j * step + gDraw(view) % step));
  }
  return gPlacesOf(view, kinds);
}

eMJSecondCharlestonVote gVoteSecondCharleston(const tMJAmericanView& view) {
  int32_t used = 0, spare = 0, jokers = 0;
  if (!gFirstCandidate(view, used, spare, jokers)) return kMJVoteYes;
  const int32_t threshold = view.fSkill == 1 ? 11 : view.fSkill == 2 ? 10 : 9;
  return used + jokers < threshold ? kMJGoOnPassing : kMJStopCharleston;
}

bool gVoteRedeal(const tMJAmericanView& view, int32_t redealCount) {
  int32_t used = 0, spare = 0, jokers = 0;
  if (!gFirstCandidate(view, used, spare, jokers)) return true;
  const int32_t threshold = redealCount + (view.fSkill == 1 ? 10 : view.fSkill == 2 ? 9 : 8);
  return spare > threshold || (spare == threshold && jokers == 0);
}
