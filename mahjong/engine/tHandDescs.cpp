// The description catalogue: candidate slots, usable tests and the classes' own evaluations and
// weights.
#include "mahjong/engine/tHandDescs.h"

#include <cmath>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"

namespace {

// Pair slots come first, six for each of 34 kinds (0 to 203), then four pungs per kind. Honours
// start at kind 27, so their pungs start at 204 + 4 * 27 = 312, and the dragons, from kind 31, at
// 204 + 4 * 31 = 328.
constexpr uint32_t kHonourPungs = 312;  // the 28 wind and dragon pungs
constexpr uint32_t kDragonPungs = 328;
// The chows are 3 suits * 7 starting ranks * 4 slots. kSetCount is 136 + 84, so a range of that
// length from kFirstPungSlot covers every pung and chow, provided the chows directly follow the
// pungs.
constexpr uint32_t kPairCount = 204, kPungCount = 136, kChowCount = 84, kSetCount = 220;

uint32_t gPungsOf(int32_t kind) { return kFirstPungSlot + 4 * static_cast<uint32_t>(kind); }

bool gIsTerminalOrHonour(int32_t kind) { return gIsTerminalKind(kind) || gIsHonourKind(kind); }

}  // namespace

// Chicken family.

void tChickenHandDesc::mSetupChicken(tHandEval& planner, std::string name, int32_t pungs, bool openAllowed) {
  // Positions below pungs take pungs, the rest up to four take chows, and the fifth takes the
  // pair. With pungs = 2, position 0 is a value honour, 1 any pung, 2 and 3 are chows.
  mSetupBase(planner, std::move(name), 1.0, openAllowed);
  const tPlayer* player = planner.fPlayer;
  // kMJNoKind stands for a wind that is not known, so the setup also works for a planner without a
  // player or a game.
  const int32_t seat = player != nullptr ? kMJEast + player->mGetSeatIndex() : kMJNoKind;
  const int32_t round = player != nullptr && player->fGame != nullptr ? kMJEast + player->fGame->fRoundWind : kMJNoKind;
  for (int32_t p = 0; p < 4; ++p) {
    std::vector<uint32_t>& list = fCandidates[static_cast<size_t>(p)];
    if (p == 0 && pungs > 0) {
      // The first pung must be one of value honours: the dragons, the seat wind or the round wind.
      // A wind that is both is appended once, giving 16 candidates instead of 20.
      gAppendRange(list, kDragonPungs, 12);
      for (int32_t wind = kMJEast; wind <= kMJNorth; ++wind)
        if (wind == seat || wind == round) gAppendRange(list, gPungsOf(wind), 4);
    } else if (p < pungs) {
      gAppendRange(list, kFirstPungSlot, kPungCount);
    } else {
      gAppendRange(list, kFirstChowSlot, kChowCount);
    }
  }
  // No other setup here fills the pair position. The other four-set descriptions leave it empty,
  // and mAcceptsPairKind limits what mAddPairOptions may pair for them.
  gAppendRange(fCandidates[4], 0, kPairCount);
}

void t3_1HandDesc::mSetup(tHandEval& planner) {
  mSetupChicken(planner, "3 pungs, a chow, and a pair (FanPai)", 3, true);
}
void t2_2HandDesc::mSetup(tHandEval& planner) {
  mSetupChicken(planner, "2 pungs, 2 chows, and a pair (FanPai)", 2, true);
}
void t1_3HandDesc::mSetup(tHandEval& planner) {
  mSetupChicken(planner, "1 pung, 3 chows, and a pair (FanPai)", 1, true);
}
// The one member of the family that is set up as not open.
void t0_4HandDesc::mSetup(tHandEval& planner) { mSetupChicken(planner, "4 chows and a pair (PinHuu)", 0, false); }

// One-suit hands.

namespace {

const char* const kSuitNames[3] = {"Crak", "Bam", "Dot"};

// Keep records holding a tile outside the suit (honours too when they count).
int32_t gCountOutside(const tHandEval& planner, int32_t suit, bool honoursCount) {
  // For suit 0 and tiles of kinds 3, 12 and 30 the result is 1 without honours (kind 12) and 2
  // with them.
  int32_t outside = 0;
  for (const tHandEval::tKeepRecord& record : planner.fKeepWeights) {
    if (record.fTile == nullptr) continue;
    const int32_t kind = record.fTile->fKind;
    // The honour test comes first, so the suit comparison decides for the other kinds only.
    if (gIsHonourKind(kind) ? honoursCount : gSuitOf(kind) != suit) ++outside;
  }
  return outside;
}

// The first tile speaks for its whole set, since a meld never mixes suits. Empty sets are passed
// over, and a hand without sets passes.
bool gSetsWithin(const tHand& hand, int32_t suit, bool honoursAllowed) {
  for (const tTileSet& set : hand.fSets) {
    if (set.fTiles.empty()) continue;
    const int32_t kind = set.fTiles.front()->fKind;
    if (!(gSuitOf(kind) == suit || (honoursAllowed && gIsHonourKind(kind)))) return false;
  }
  return true;
}

}  // namespace

void tCleanHandDesc::mSetupSuit(tHandEval& planner, int32_t suit) {
  // mIsUsable and mAcceptsPairKind read the suit later, so it must be stored here.
  fSuit = suit;
  mSetupBase(planner, std::string("Clean Hand - ") + kSuitNames[suit], 4.0, true);
  for (int32_t p = 0; p < 4; ++p) {
    std::vector<uint32_t>& list = fCandidates[static_cast<size_t>(p)];
    // Each position gets the same 28 + 36 + 28 = 92 candidates. For suit 1 the pungs start at kind
    // 9, slot 204 + 36 = 240, and run to 275; the chows start 28 slots into theirs.
    gAppendRange(list, kHonourPungs, 28);
    gAppendRange(list, gPungsOf(9 * suit), 36);
    gAppendRange(list, kFirstChowSlot + 28 * static_cast<uint32_t>(suit), 28);
  }
}

// Exposed sets cannot be changed any more, so one in another suit rules the hand out. Four held
// tiles of other suits still pass, five do not; honours belong to the hand and are not counted.
bool tCleanHandDesc::mIsUsable() {
  return tHandDesc::mIsUsable() && gSetsWithin(mHand(), fSuit, true) && gCountOutside(*fPlanner, fSuit, false) < 5;
}

void tPureHandDesc::mSetupSuit(tHandEval& planner, int32_t suit) {
  fSuit = suit;
  mSetupBase(planner, std::string("Pure Hand - ") + kSuitNames[suit], 8.0, true);
  for (int32_t p = 0; p < 4; ++p) {
    std::vector<uint32_t>& list = fCandidates[static_cast<size_t>(p)];
    gAppendRange(list, gPungsOf(9 * suit), 36);
    gAppendRange(list, kFirstChowSlot + 28 * static_cast<uint32_t>(suit), 28);
  }
}

// Honours count as outside here, both in the exposed sets and among the held tiles. Three honours
// and two tiles of other suits make 5 and pass; a sixth such tile fails.
bool tPureHandDesc::mIsUsable() {
  return tHandDesc::mIsUsable() && gSetsWithin(mHand(), fSuit, false) && gCountOutside(*fPlanner, fSuit, true) < 6;
}

// Seven pairs.

void tDirtyPairsHandDesc::mSetup(tHandEval& planner) {
  mSetupBase(planner, "Dirty Pairs", 2.0, false);
  // The pairs are no searched positions: mEvaluate writes them into fChosen itself, so no
  // candidate lists are filled.
  fPositionCount = 0;
}

// Builds its single arrangement by pairing equal tiles directly, without mSearch, and therefore
// resets the counters, the start time and the list itself.
bool tDirtyPairsHandDesc::mEvaluate() {
  if (!mIsUsable()) return false;
  fConfigCount = 0;
  fOpenUsed = 0;
  fStartTime = fPlanner->mClock();
  fConfigurations.clear();
  // One past the last index, so the best arrangement names no description until a real one
  // replaces it.
  fBestConfiguration.fDescIndex = fPlanner->mDescCount();
  const tHand& hand = mHand();
  // An exposed set excludes seven pairs. The list is already cleared, so this refusal leaves no
  // arrangement of an earlier evaluation behind.
  if (!hand.fSets.empty()) return false;
  // Pairs the concealed tiles in order: each tile with the next one of its kind still unpaired.
  std::vector<const tMJLogicTile*> left(hand.fConcealed.begin(), hand.fConcealed.end());
  // kMeldSlotCount means no slot; entries beyond the pairs found keep it.
  fChosen.fill(kMeldSlotCount);
  size_t pairs = 0;
  for (size_t i = 0; i < left.size();) {
    size_t j = i + 1;
    while (j < left.size() && left[j]->fKind != left[i]->fKind) ++j;
    // A tile without a partner stays in left and counts towards the need. Kinds above 33 have no
    // pair slots, so they are never paired.
    if (j == left.size() || left[i]->fKind > 33) {
      ++i;
      continue;
    }
    // This method does not take the marks back; mApplyWeights begins by clearing them.
    fPlanner->mSetMark(left[i], 1);
    fPlanner->mSetMark(left[j], 1);
    if (pairs < fChosen.size())
      fChosen[pairs] = tHandEval::mFindPairSlot(left[i]->fKind, left[i]->fSerial, left[j]->fSerial);
    ++pairs;
    // The later tile goes first, because erasing i would shift j. The index i then stays, as the
    // next tile has moved into its place, so four equal tiles make two pairs.
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(j));
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Of 14 tiles with five pairs, 4 are left and the need is 2. With three pairs 8 are left, the
  // need would be 4, and it becomes 14, the value a description starts with.
  const int32_t need = static_cast<int32_t>(left.size()) / 2;
  fNeed = fBestNeed = need > 3 ? 14 : need;
  const tHandConfiguration c = mCurrentConfiguration();
  if (mInsertConfiguration(fConfigurations, c)) fBestConfiguration = c;
  fPositionCount = 0;
  return true;
}

// Pairs the tiles of the keep records anew instead of using the marks of the evaluation, then
// raises the weight of each paired tile.
void tDirtyPairsHandDesc::mApplyWeights() {
  mClearTileMarks();
  // A complete seven pairs keeps every tile as it is.
  if (fNeed == 0) return;
  auto& records = fPlanner->fKeepWeights;
  for (size_t i = 0; i < records.size(); ++i) {
    for (size_t j = i + 1; j < records.size(); ++j) {
      const tMJLogicTile* a = records[i].fTile;
      const tMJLogicTile* b = records[j].fTile;
      // The marks are tested inside the inner loop, so a tile paired once is passed over from then
      // on. Of three equal tiles two gain and the third does not.
      if (a == nullptr || b == nullptr || fPlanner->mMark(a) != 0 || fPlanner->mMark(b) != 0 || a->fKind != b->fKind)
        continue;
      fPlanner->mSetMark(a, 1);
      fPlanner->mSetMark(b, 1);
    }
  }
  // With worth 2.0 and need 2 each paired tile gains 2 * 2.0 / 2 = 2.0, with need 3 about 1.33.
  // The return at need 0 also keeps this from dividing by zero.
  for (tHandEval::tKeepRecord& record : records)
    if (record.fTile != nullptr && fPlanner->mMark(record.fTile) != 0) record.fWeight += 2 * fValue / fNeed;
  // The marks belong to the planner, which all its descriptions share, so none may be left set.
  mClearTileMarks();
}

// Pung hands.

void tToiToiHandDesc::mSetup(tHandEval& planner) {
  mSetupBase(planner, "Toi-Toi", 5.0, true);
  for (int32_t p = 0; p < 4; ++p) gAppendRange(fCandidates[static_cast<size_t>(p)], kFirstPungSlot, kPungCount);
}

// An exposed chow can no longer become a pung, so a single one rules the hand out.
bool tToiToiHandDesc::mIsUsable() {
  if (!tHandDesc::mIsUsable()) return false;
  for (const tTileSet& set : mHand().fSets)
    if (set.fKind == tTileSet::kChow) return false;
  return true;
}

void tSanankoHandDesc::mSetup(tHandEval& planner) {
  mSetupBase(planner, "Sananko", 3.0, false);
  for (int32_t p = 0; p < 3; ++p) gAppendRange(fCandidates[static_cast<size_t>(p)], kFirstPungSlot, kPungCount);
  // Only three sets must be pungs; the fourth may be a pung or a chow.
  gAppendRange(fCandidates[3], kFirstPungSlot, kSetCount);
}

// Terminals and simples.

namespace {

// With needsOne, one matching tile per set is enough; without it every tile must match. An exposed
// 1-2-3 passes for Chanta through its 1 and fails for Tanyao because of it. A hand without sets
// passes, but an empty set fails, unlike in gSetsWithin.
bool gSetsHoldOnly(const tHand& hand, bool (*test)(int32_t kind), bool needsOne) {
  for (const tTileSet& set : hand.fSets) {
    if (set.fTiles.empty()) return false;
    bool any = false;
    for (const tMJLogicTile* tile : set.fTiles) {
      const bool hit = test(tile->fKind);
      if (!needsOne && !hit) return false;
      any = any || hit;
    }
    if (needsOne && !any) return false;
  }
  return true;
}

}  // namespace

void tChantaHandDesc::mSetup(tHandEval& planner) {
  mSetupBase(planner, "Chanta", 2.0, true);
  for (int32_t p = 0; p < 4; ++p) {
    std::vector<uint32_t>& list = fCandidates[static_cast<size_t>(p)];
    gAppendRange(list, kHonourPungs, 28);
    // The 1 and the 9 of each suit, as kinds.
    for (const int32_t kind : {0, 8, 9, 17, 18, 26}) gAppendRange(list, gPungsOf(kind), 4);
    for (int32_t suit = 0; suit < 3; ++suit) {
      // Only 1-2-3 and 7-8-9 contain a terminal, so only the chows starting at ranks 0 and 6
      // qualify, four slots each.
      gAppendRange(list, tHandEval::mFirstChowSlotOf(9 * suit), 4);
      gAppendRange(list, tHandEval::mFirstChowSlotOf(9 * suit + 6), 4);
    }
  }
}

bool tChantaHandDesc::mEvaluate() {
  if (!gSetsHoldOnly(mHand(), gIsTerminalOrHonour, true)) return false;
  return mWideningScheme();
}

void tChantaHandDesc::mApplyWeights() {
  // Zero-based ranks 3 to 5 fit neither 1-2-3 nor 7-8-9 and lose weight; the remaining simples can
  // complete such a chow and stay as they are. With a = 1.5 an honour gains 1.5, a terminal gains
  // 1 and a middle tile loses 1; below 1 the truncated amounts are 0.
  mApplyMarkWeights(0.25, [](int32_t kind, double a) {
    if (gIsHonourKind(kind)) return a;
    if (gIsTerminalKind(kind)) return std::trunc(a);
    const int32_t rank = kind % 9;
    return rank >= 3 && rank <= 5 ? -std::trunc(a) : 0.0;
  });
}

void tTanyaoHandDesc::mSetup(tHandEval& planner) {
  mSetupBase(planner, "Tanyao", 1.0, true);
  for (int32_t p = 0; p < 4; ++p) {
    std::vector<uint32_t>& list = fCandidates[static_cast<size_t>(p)];
    // Ranks 1 to 7, the tiles 2 to 8, give 7 * 4 = 28 pungs per suit. The chows start at ranks 1
    // to 5, from 2-3-4 to 6-7-8, which gives 5 * 4 = 20.
    for (int32_t suit = 0; suit < 3; ++suit) gAppendRange(list, gPungsOf(9 * suit + 1), 28);
    for (int32_t suit = 0; suit < 3; ++suit) gAppendRange(list, tHandEval::mFirstChowSlotOf(9 * suit + 1), 20);
  }
}

bool tTanyaoHandDesc::mEvaluate() {
  const tHand& hand = mHand();
  const tGame* game = fPlanner->mGame();
  const bool kuitan = game != nullptr && game->mUsesKuitan();
  // Exposed sets are accepted if the hand still counts as concealed or the game allows an open
  // Tanyao. Without a game that rule counts as off.
  if (!(hand.fSets.empty() || hand.mIsConcealed() || kuitan)) return false;
  if (!gSetsHoldOnly(
          hand, [](int32_t kind) { return gIsSimpleTile(kind); }, false))
    return false;
  return mWideningScheme();
}

void tTanyaoHandDesc::mApplyWeights() {
  mApplyMarkWeights(0.25, [](int32_t kind, double a) { return gIsSimpleTile(kind) ? a : -std::trunc(a); });
}

// Key melds.

void tItsuHandDesc::mSetupSuit(tHandEval& planner, int32_t suit, const char* name) {
  mSetupBase(planner, name, 2.0, true);
  // The three key chows start at ranks 0, 3 and 6 and have a single candidate each; for suit 1
  // these are kinds 9, 12 and 15.
  for (int32_t p = 0; p < 3; ++p)
    fCandidates[static_cast<size_t>(p)].push_back(tHandEval::mFirstChowSlotOf(9 * suit + 3 * p));
  gAppendRange(fCandidates[3], kFirstPungSlot, kSetCount);
}

void tSanshokuHandDesc::mSetup(tHandEval& planner) {
  // fNumber is the zero-based lowest rank, at most 6. The value 4 is named 5, 6, 7 and takes the
  // chows starting at kinds 4, 13 and 22.
  const std::string n = std::to_string(fNumber + 1), n2 = std::to_string(fNumber + 2), n3 = std::to_string(fNumber + 3);
  mSetupBase(planner, "Sanshoku - " + n + ", " + n2 + ", " + n3, 3.0, true);
  for (int32_t suit = 0; suit < 3; ++suit)
    fCandidates[static_cast<size_t>(suit)].push_back(tHandEval::mFirstChowSlotOf(9 * suit + fNumber));
  gAppendRange(fCandidates[3], kFirstPungSlot, kSetCount);
}

void tSanshokuDokouHandDesc::mSetup(tHandEval& planner) {
  mSetupBase(planner, "Sanshoku Dokou - " + std::to_string(fNumber + 1), 2.0, true);
  // One suit per position with all four pung slots of the number; fNumber 8 gives kinds 8, 17 and
  // 26.
  for (int32_t suit = 0; suit < 3; ++suit)
    gAppendRange(fCandidates[static_cast<size_t>(suit)], gPungsOf(9 * suit + fNumber), 4);
  gAppendRange(fCandidates[3], kFirstPungSlot, kSetCount);
}

void tShousangenHandDesc::mSetup(tHandEval& planner) {
  mSetupBase(planner, "Shousangen", 3.0, true);
  // Both positions draw on the same twelve dragon pungs. The remaining dragon comes in as the
  // pair, through mAcceptsPairKind.
  for (int32_t p = 0; p < 2; ++p) gAppendRange(fCandidates[static_cast<size_t>(p)], kDragonPungs, 12);
  for (int32_t p = 2; p < 4; ++p) gAppendRange(fCandidates[static_cast<size_t>(p)], kFirstPungSlot, kSetCount);
}

bool tShousangenHandDesc::mIsUsable() {
  if (!tHandDesc::mIsUsable()) return false;
  std::array<int32_t, 3> dragons{};
  int32_t others = 0;
  // An exposed dragon set counts as three tiles, a kong too. The held dragons are added from the
  // keep records below.
  for (const tTileSet& set : mHand().fSets) {
    if (set.fTiles.empty()) continue;
    const int32_t kind = set.fTiles.front()->fKind;
    if (gIsDragonKind(kind))
      dragons[static_cast<size_t>(kind - kMJWhite)] += 3;
    else
      ++others;
  }
  for (const tHandEval::tKeepRecord& record : fPlanner->fKeepWeights)
    if (record.fTile != nullptr && gIsDragonKind(record.fTile->fKind))
      ++dragons[static_cast<size_t>(record.fTile->fKind - kMJWhite)];
  // Two of the four sets must be dragon pungs, so there is room for at most two other exposed
  // sets.
  if (others > 2) return false;
  // Three white and two green pass without a red one; two and two do not, but one of each does.
  return (dragons[0] > 0 && dragons[1] > 0 && dragons[2] > 0) || dragons[0] + dragons[1] + dragons[2] >= 5;
}

// Two identical chows.

void tIipeekoHandDesc::mSetup(tHandEval& planner) {
  mSetupBase(planner, "Iipeeko", 1.0, false);
  // Positions 0 and 1 stay empty here; mEvaluate fills them anew for each chow it tries.
  for (int32_t p = 2; p < 4; ++p) gAppendRange(fCandidates[static_cast<size_t>(p)], kFirstPungSlot, kSetCount);
}

// Tries one twin chow after another: a search of the two twins alone, then, if they are close
// enough, one of all four sets. The results are gathered per suit, merged and only then completed
// with pairs.
bool tIipeekoHandDesc::mEvaluate() {
  if (!mStartEvaluation()) return false;
  fBestConfiguration.fDescIndex = fPlanner->mDescCount();
  bool near = false;
  std::array<std::vector<tHandConfiguration>, 3> results;
  for (int32_t suit = 0; suit < 3; ++suit) {
    for (int32_t rank = 0; rank < 6; ++rank) {
      // Slots b and b + 1 are two copies of the same chow.
      const uint32_t b = tHandEval::mFirstChowSlotOf(9 * suit + rank);
      fConfigurations.clear();
      // Limits the first search to the twins, whose six tiles are the starting need; the second
      // search goes back to four positions and twelve tiles.
      fPositionCount = 2;
      mStartSearch(6);
      fPlanner->fOpenBudget = 1;
      fCandidates[0] = {b};
      fCandidates[1] = {b + 1};
      mSearch(0);
      // A twin chow more than two tiles away is no plan.
      if (fConfigurations.empty() || fConfigurations.front().fNeed > 2) continue;
      auto& list = results[static_cast<size_t>(suit)];
      // Drops the arrangement of the twins alone, so that only four-set arrangements reach the
      // list.
      fConfigurations.clear();
      fPositionCount = 4;
      mStartSearch(12);
      mSearchUpTo(1, 5);
      list.insert(list.begin(), fConfigurations.begin(), fConfigurations.end());
      near = near || !fConfigurations.empty();
    }
  }
  fConfigurations.clear();
  for (const auto& list : results)
    for (const tHandConfiguration& c : list) mInsertConfiguration(fConfigurations, c);
  // Takes the need from the merged list, since the last search left its own; twelve means that all
  // four sets are missing.
  fBestNeed = fConfigurations.empty() ? 12 : fConfigurations.front().fNeed;
  mRefineWithPairs();
  // Without any four-set arrangement the need becomes far larger than a hand can have. This must
  // follow the refinement, which works with the need set above.
  if (!near) fBestNeed = 1000;
  return mFinishEvaluation();
}

// The sets of the two planners.

namespace {

// The number is stored before the planner receives the description, because the setups build names
// and slots from it. Classes without fNumber ignore it, which is decided at compile time.
template <class tDesc>
void gAdd(tHandEval& planner, int32_t number = 0) {
  auto desc = std::make_unique<tDesc>();
  if constexpr (requires { desc->fNumber; }) desc->fNumber = number;
  planner.mAddDesc(std::move(desc));
}

// Both planners begin with these ten, so their order is the same in both.
void gAddCommonHead(tHandEval& planner) {
  gAdd<t3_1HandDesc>(planner);
  gAdd<t2_2HandDesc>(planner);
  gAdd<t1_3HandDesc>(planner);
  gAdd<t0_4HandDesc>(planner);
  gAdd<tCleanHandCrakDesc>(planner);
  gAdd<tCleanHandBamDesc>(planner);
  gAdd<tCleanHandDotDesc>(planner);
  gAdd<tPureHandCrakDesc>(planner);
  gAdd<tPureHandBamDesc>(planner);
  gAdd<tPureHandDotDesc>(planner);
}

}  // namespace

void gCreateJapaneseDescs(tHandEval& planner) {
  gAddCommonHead(planner);
  gAdd<tChantaHandDesc>(planner);
  gAdd<tCrakItsuHandDesc>(planner);
  gAdd<tBamItsuHandDesc>(planner);
  gAdd<tDotItsuHandDesc>(planner);
  gAdd<tDirtyPairsHandDesc>(planner);
  gAdd<tTanyaoHandDesc>(planner);
  gAdd<tIipeekoHandDesc>(planner);
  // A chow can start at seven ranks, while a pung exists for all nine.
  for (int32_t n = 0; n < 7; ++n) gAdd<tSanshokuHandDesc>(planner, n);
  for (int32_t n = 0; n < 9; ++n) gAdd<tSanshokuDokouHandDesc>(planner, n);
  gAdd<tToiToiHandDesc>(planner);
  gAdd<tSanankoHandDesc>(planner);
  gAdd<tShousangenHandDesc>(planner);
}

// The order differs from the Japanese one after the common head: Dirty Pairs directly follows it
// here but comes after Chanta and the three Itsu there, so an index is valid only within its own
// planner.
void gCreateChineseDescs(tHandEval& planner) {
  gAddCommonHead(planner);
  gAdd<tDirtyPairsHandDesc>(planner);
  gAdd<tToiToiHandDesc>(planner);
}
