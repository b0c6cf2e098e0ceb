// The hand planner: the slot catalogue, entering the hand, the phases and the ranking.
#include "mahjong/engine/tHandEval.h"

#include <algorithm>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tHandDescs.h"
#include "mahjong/engine/tPlayer.h"

namespace {

// The six pairs and four triples of copies, in catalogue order.
constexpr int32_t kPairCopies[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
// Row i leaves out copy 3 - i. The row order is also the slot order, so mFindPungSlot can turn a
// row number straight into a slot index.
constexpr int32_t kPungCopies[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};

}  // namespace

// Keys, type, kind and needed count stay, so the catalogue is built once and only its tiles change
// from one planning to the next.
void tMeldSlot::mEmpty() {
  for (tPlace& place : fTiles) place.fTile = nullptr;
  fHeld = 0;
  fInUse = 0;
  fEmpty = 1;
  fComplete = 0;
}

// The place must be free: fHeld goes up without a look at what was there, so filling one place
// twice would make the slot complete too early.
void tMeldSlot::mPlace(int32_t position, tMJLogicTile* tile) {
  fTiles[static_cast<size_t>(position)].fTile = tile;
  ++fHeld;
  fEmpty = 0;
  if (fHeld >= fNeeded) fComplete = 1;
}

tMJPlannerGroup tMeldSlot::mGroup() const {
  tMJPlannerGroup group;
  group.fMeldKind = fType;
  // Places still open are skipped, so the group's fCount can be below fNeeded and its tiles close
  // up.
  for (int32_t i = 0; i < fNeeded && i < 4; ++i)
    if (fTiles[static_cast<size_t>(i)].fTile != nullptr)
      group.fTiles[group.fCount++] = fTiles[static_cast<size_t>(i)].fTile;
  return group;
}

tHandEval::tHandEval() {
  for (tMeldSlot& slot : fMeldSlots) slot = tMeldSlot{};
}

tHandEval::~tHandEval() = default;

// The catalogue is built before the descriptions because mAddDesc hands this planner to each
// mSetup. mCreateDescs is virtual and is called here rather than in the constructor, where a
// derived planner's override would not run.
void tHandEval::mBindPlayer(tPlayer* player) {
  fDescCursor = 0;
  fPhase = kMapHand;
  fPlayer = player;
  fForce = 1;
  fOpenBudget = 1;
  fRanked.reserve(static_cast<size_t>(kMaxHandDescs));
  mBuildMeldSlots();
  mCreateDescs();
}

// Takes ownership. The index is set before mSetup runs, and it equals the description's position
// in fDescs.
void tHandEval::mAddDesc(std::unique_ptr<tHandDesc> desc) {
  desc->fDescIndex = fDescCount;
  desc->mSetup(*this);
  fDescs[static_cast<size_t>(fDescCount++)] = std::move(desc);
}

void tHandEval::mCreateDescs() {
  mDeleteDescs();
  fDescCount = 0;
  gCreateJapaneseDescs(*this);
}

// fRanked holds plain pointers into fDescs, so it must be emptied together with them.
void tHandEval::mDeleteDescs() {
  for (auto& desc : fDescs) desc.reset();
  fRanked.clear();
}

// Serials are kind * 4 + copy. Kind 5 with serials 23 and 21 has base 20; swapped to 21, 23 they
// are copies {1, 3}, row 4, so the slot is 5 * 6 + 4 = 34. kMeldSlotCount means no such slot.
uint32_t tHandEval::mFindPairSlot(int32_t kind, uint32_t a, uint32_t b) {
  if (kind < 0 || kind > 33) return kMeldSlotCount;
  if (a > b) std::swap(a, b);
  const uint32_t base = static_cast<uint32_t>(kind) * 4;
  for (uint32_t i = 0; i < 6; ++i)
    if (base + static_cast<uint32_t>(kPairCopies[i][0]) == a && base + static_cast<uint32_t>(kPairCopies[i][1]) == b)
      return static_cast<uint32_t>(kind) * 6 + i;
  return kMeldSlotCount;
}

// The serials may come in any order. Kind 2 with 11, 8, 10 sorts to 8, 10, 11, copies {0, 2, 3}
// over base 8: row 2, slot 204 + 8 + 2 = 214.
uint32_t tHandEval::mFindPungSlot(int32_t kind, uint32_t a, uint32_t b, uint32_t c) {
  if (kind < 0 || kind > 33) return kMeldSlotCount;
  uint32_t s[3] = {a, b, c};
  std::sort(s, s + 3);
  const uint32_t base = static_cast<uint32_t>(kind) * 4;
  for (uint32_t i = 0; i < 4; ++i) {
    bool same = true;
    for (int32_t j = 0; j < 3; ++j) same = same && base + static_cast<uint32_t>(kPungCopies[i][j]) == s[j];
    if (same) return kFirstPungSlot + static_cast<uint32_t>(kind) * 4 + i;
  }
  return kMeldSlotCount;
}

// The order of the three loops fixes the index ranges that the lookups compute: 34 * 6 pairs fill
// 0 to 203, 34 * 4 pungs 204 to 339, and 21 * 4 chows 340 to 423. Changing a loop means changing
// kFirstPungSlot, kFirstChowSlot and the find methods too.
void tHandEval::mBuildMeldSlots() {
  uint32_t index = 0;
  const auto fill = [&](int32_t type, int32_t kind, int32_t needed, const int32_t* keys, int32_t blank) {
    tMeldSlot& slot = fMeldSlots[index];
    slot = tMeldSlot{};
    slot.fIndex = static_cast<int32_t>(index++);
    slot.fType = type;
    slot.fKind = kind;
    slot.fNeeded = needed;
    for (int32_t i = 0; i < 4; ++i) slot.fTiles[static_cast<size_t>(i)].fKey = i < needed ? keys[i] : blank;
  };
  for (int32_t kind = 0; kind < 34; ++kind) {
    for (const auto& copies : kPairCopies) {
      const int32_t keys[2] = {kind * 4 + copies[0], kind * 4 + copies[1]};
      fill(tMeldSlot::kPair, kind, 2, keys, 200);
    }
  }
  for (int32_t kind = 0; kind < 34; ++kind) {
    for (const auto& copies : kPungCopies) {
      const int32_t keys[3] = {kind * 4 + copies[0], kind * 4 + copies[1], kind * 4 + copies[2]};
      fill(tMeldSlot::kPung, kind, 3, keys, 200);
    }
  }
  for (int32_t suit = 0; suit < 3; ++suit) {
    for (int32_t rank = 0; rank < 7; ++rank) {
      const int32_t k = suit * 9 + rank;
      const int32_t keys[3] = {k, k + 1, k + 2};
      // Chow places are keyed by kind, so the four slots of one start are identical and leave room
      // for the same chow up to four times. Start kind 12 (suit 1, rank 3) gets slots 380 to 383.
      for (int32_t copy = 0; copy < 4; ++copy) fill(tMeldSlot::kChow, k, 3, keys, kMJNoKind);
    }
  }
}

// Slots are candidates, not a division of the hand: one tile can sit in several pairs, pungs and
// chows at once. The sets already made go in first, and the concealed tiles then fill the places
// left.
void tHandEval::mMapHandToSlots() {
  for (tMeldSlot& slot : fMeldSlots) slot.mEmpty();
  tHand* hand = mHand();
  if (hand == nullptr) return;
  for (const tTileSet& set : hand->fSets) {
    if (set.fTiles.empty()) continue;
    const int32_t kind = set.fTiles.front()->fKind;
    if (kind < 0 || kind > 33) continue;
    if (set.fKind == tTileSet::kChow) {
      const tMJLogicTile* low =
          *std::min_element(set.fTiles.begin(), set.fTiles.end(),
                            [](const tMJLogicTile* a, const tMJLogicTile* b) { return a->fSerial < b->fSerial; });
      if (!gIsSuitKind(low->fKind) || low->fKind % 9 > 6) continue;
      const uint32_t first = mFirstChowSlotOf(low->fKind);
      for (uint32_t s = first; s < first + 4; ++s) {
        tMeldSlot& slot = fMeldSlots[s];
        // A complete copy is passed over, so a second equal chow lands in the next of the four
        // slots.
        if (!slot.fEmpty && slot.fComplete) continue;
        slot.fEmpty = 0;
        slot.fHeld = 3;
        slot.fComplete = 1;
        for (size_t i = 0; i < 3 && i < set.fTiles.size(); ++i) slot.fTiles[i].fTile = set.fTiles[i];
        break;
      }
    } else if (set.fKind == tTileSet::kPair) {
      if (set.fTiles.size() < 2) continue;
      const uint32_t s = mFindPairSlot(kind, set.fTiles[0]->fSerial, set.fTiles[1]->fSerial);
      if (s == kMeldSlotCount) continue;
      tMeldSlot& slot = fMeldSlots[s];
      slot.fEmpty = 0;
      slot.fComplete = 1;
      slot.fHeld = 2;
      // Places follow rising serials, as the keys do, whichever way round the set holds its two
      // tiles.
      const bool swapped = set.fTiles[0]->fSerial > set.fTiles[1]->fSerial;
      slot.fTiles[0].fTile = set.fTiles[swapped ? 1 : 0];
      slot.fTiles[1].fTile = set.fTiles[swapped ? 0 : 1];
    } else {
      // Every other set fills all four pung slots of its kind with its first three tiles, whatever
      // their copies. The tiles here therefore need not match the keys of their places.
      for (uint32_t s = kFirstPungSlot + static_cast<uint32_t>(kind) * 4;
           s < kFirstPungSlot + static_cast<uint32_t>(kind) * 4 + 4; ++s) {
        tMeldSlot& slot = fMeldSlots[s];
        slot.fEmpty = 0;
        slot.fComplete = 1;
        slot.fHeld = 3;
        for (size_t i = 0; i < 3 && i < set.fTiles.size(); ++i) slot.fTiles[i].fTile = set.fTiles[i];
      }
    }
  }
  std::array<bool, 34> inChow{};
  // Concealed tile i owns keep record i, so tiles past the fourteenth are neither recorded nor
  // entered.
  for (size_t i = 0; i < hand->fConcealed.size() && i < static_cast<size_t>(kKeepRecords); ++i) {
    tMJLogicTile* tile = hand->fConcealed[i];
    fKeepWeights[i].fTile = tile;
    const int32_t kind = tile->fKind;
    if (kind < 0 || kind > 33) continue;
    inChow.fill(false);
    for (tMeldSlot& slot : fMeldSlots) {
      if (slot.fType == tMeldSlot::kChow) {
        // One tile may enter only one of the four copies of a chow. Of two tiles of kind 5, the
        // first goes into copy 0 of chow 3-4-5, and the second finds that place taken and goes
        // into copy 1.
        if (inChow[static_cast<size_t>(slot.fKind)]) continue;
        for (int32_t p = 0; p < 3; ++p) {
          if (slot.fTiles[static_cast<size_t>(p)].fKey == kind &&
              slot.fTiles[static_cast<size_t>(p)].fTile == nullptr) {
            slot.mPlace(p, tile);
            inChow[static_cast<size_t>(slot.fKind)] = true;
            break;
          }
        }
      } else if (slot.fKind == kind) {
        for (int32_t p = 0; p < slot.fNeeded; ++p) {
          if (slot.fTiles[static_cast<size_t>(p)].fKey == static_cast<int32_t>(tile->fSerial)) {
            // A tile that an exposed set put there is replaced: the count stays.
            if (slot.fTiles[static_cast<size_t>(p)].fTile != nullptr) {
              slot.fTiles[static_cast<size_t>(p)].fTile = tile;
            } else {
              slot.mPlace(p, tile);
            }
            break;
          }
        }
      }
    }
  }
}

uint32_t tHandEval::mMark(const tMJLogicTile* tile) const {
  return tile != nullptr && tile->fSerial < kMJMaxTiles ? fMarks[tile->fSerial] : 0;
}

void tHandEval::mSetMark(const tMJLogicTile* tile, uint32_t mark) {
  if (tile != nullptr && tile->fSerial < kMJMaxTiles) fMarks[tile->fSerial] = mark;
}

// Since slots share tiles, marking one slot makes this true for every slot that holds one of its
// tiles.
bool tHandEval::mIsSlotMarked(const tMeldSlot& slot) const {
  for (const tMeldSlot::tPlace& place : slot.fTiles)
    if (place.fTile != nullptr && mMark(place.fTile) != 0) return true;
  return false;
}

// Marks are not counted: clearing a slot also clears tiles that were marked through another slot.
void tHandEval::mMarkSlot(const tMeldSlot& slot, uint32_t mark) {
  for (const tMeldSlot::tPlace& place : slot.fTiles)
    if (place.fTile != nullptr) mSetMark(place.fTile, mark);
}

tGame* tHandEval::mGame() const { return fPlayer != nullptr ? fPlayer->fGame : nullptr; }
tHand* tHandEval::mHand() const { return fPlayer != nullptr ? fPlayer->fHand : nullptr; }

// Without a game or stage the clock stays at 0, so the deadline of mStep() is never reached and
// the planning runs through.
double tHandEval::mClock() const {
  const tGame* game = mGame();
  return game != nullptr && game->fStage != nullptr ? game->fStage->mGetClockTime() : 0.0;
}

// Goes on from the current phase and does not start over; a finished planning needs mRestart
// first. A pending action of the player still stops it.
void tHandEval::mFinish() {
  fForce = 1;
  mStep();
}

void tHandEval::mStep() { mStep(mClock() + kPlannerSlice); }

// The phases run kMapHand, kEvaluate, kRank, kDone, which is not their numeric order. Each pass of
// the loop does one phase change or one description, and the stop conditions are tested again
// before the next.
void tHandEval::mStep(double deadline) {
  tHand* hand = mHand();
  const tGame* game = mGame();
  if (hand == nullptr || hand->fConcealed.empty()) return;
  if (game != nullptr && (game->fState == tGame::kDealing || game->fState == tGame::kDealDone)) return;
  for (;;) {
    if (!fForce && mClock() >= deadline) return;
    if (fPhase == kDone) return;
    if (fPlayer->fPendingAction != tPlayer::kNoAction) return;
    switch (fPhase) {
      case kMapHand:
        fRanked.clear();
        fWantedWeights.fill(0.0);
        fKeepWeights.fill(tKeepRecord{});
        // A suspended search belongs to the slots as they were, so it is dropped before they are
        // refilled.
        for (int32_t i = 0; i < fDescCount; ++i)
          if (fDescs[static_cast<size_t>(i)] != nullptr) fDescs[static_cast<size_t>(i)]->mDropSuspension();
        mMapHandToSlots();
        fDescCursor = 0;
        fPhase = kEvaluate;
        break;
      case kEvaluate:
        if (fDescCursor < fDescCount) {
          tHandDesc* desc = fDescs[static_cast<size_t>(fDescCursor)].get();
          desc->mClearTileMarks();
          desc->fDeadline = fForce ? kNoDeadline : deadline;
          bool evaluated = false;
          try {
            evaluated = desc->mEvaluate();
          } catch (const tHandDesc::tSuspended&) {
            // The slice is spent inside this description: the next step resumes it.
            desc->mReleaseAfterSuspension();
            return;
          }
          desc->mDropSuspension();
          if (evaluated && !desc->fConfigurations.empty()) {
            // Inserted before the first description with a greater fBestNeed, behind equals: into
            // 2, 3, 3 a need of 2 goes at index 1.
            const int32_t need = desc->fConfigurations.front().fNeed;
            auto at = std::find_if(fRanked.begin(), fRanked.end(),
                                   [need](const tHandDesc* r) { return r->fBestNeed > need; });
            fRanked.insert(at, desc);
          }
          ++fDescCursor;
        }
        // Tested after the cursor moves, so the last description leads on to ranking, and so does
        // an empty list.
        if (fDescCursor >= fDescCount) {
          fPhase = kRank;
          fDescCursor = 0;
        }
        break;
      default: mRankAndWeigh(); break;
    }
  }
}

std::vector<tHandDesc*> tHandEval::mFollowedDescs() const {
  std::vector<tHandDesc*> followed;
  if (fRanked.empty()) return followed;
  const double b = fRanked.front()->mGetDesirability();
  // A best of 17 gives 12, a best of 20 is capped at 13, and 14 or less gives the floor of 9. A
  // best below 9 fails its own threshold, so nothing is followed.
  const double threshold = std::clamp(b - std::max(15.0 - b, 5.0), 9.0, 13.0);
  const int32_t firstNeed = fRanked.front()->fNeed;
  const int32_t needLimit = firstNeed == 1 ? 1 : firstNeed == 2 ? 3 : 6;
  bool tanyao = false, chanta = false;
  for (size_t i = 0; i < fRanked.size() && i < 5; ++i) {
    tHandDesc* desc = fRanked[i];
    // The first description to fail ends the list, even if a later one needs fewer tiles.
    if (desc->mGetDesirability() < threshold || desc->fNeed > needLimit) break;
    const bool isTanyao = dynamic_cast<tTanyaoHandDesc*>(desc) != nullptr;
    const bool isChanta = dynamic_cast<tChantaHandDesc*>(desc) != nullptr;
    // All simples and terminals in every set exclude each other.
    if ((isTanyao && chanta) || (isChanta && tanyao)) continue;
    tanyao = tanyao || isTanyao;
    chanta = chanta || isChanta;
    followed.push_back(desc);
  }
  return followed;
}

void tHandEval::mRankAndWeigh() {
  // Forcing covers one planning; the next one runs in slices again.
  fForce = 0;
  // Highest desirability first. Ties can change places: 5a, 5b, 9 becomes 9, 5b, 5a.
  for (size_t i = 0; i < fRanked.size(); ++i)
    for (size_t j = i + 1; j < fRanked.size(); ++j)
      if (fRanked[i]->mGetDesirability() < fRanked[j]->mGetDesirability()) std::swap(fRanked[i], fRanked[j]);
  const std::vector<tHandDesc*> followed = mFollowedDescs();
  // Only 0 holds back the wanted weights below; with nothing followed the flag is -1 and they are
  // still given.
  const int32_t openFlag = followed.empty() ? -1 : followed.front()->fOpenAllowed;
  for (tHandDesc* desc : followed) {
    desc->mPrepareWeights();
    desc->mApplyWeights();
  }
  std::array<int32_t, 34> honours{};
  for (const tKeepRecord& record : fKeepWeights)
    if (record.fTile != nullptr && gIsHonourKind(record.fTile->fKind))
      ++honours[static_cast<size_t>(record.fTile->fKind)];
  const tGame* game = mGame();
  const int32_t seat = fPlayer != nullptr && game != nullptr ? fPlayer->mGetSeatIndex() : 5;
  const int32_t round = fPlayer != nullptr && game != nullptr ? game->fRoundWind : 5;
  // Cleared after the descriptions have applied their weights, so only the honours set below
  // remain.
  fWantedWeights.fill(0.0);
  if (openFlag != 0) {
    // Two concealed copies are required. The weight is set, not added, so a wind that is both seat
    // and round still gets 1.0.
    for (const int32_t kind : {kMJEast + seat, kMJEast + round, kMJWhite, kMJWhite + 1, kMJRed})
      if (kind >= 0 && kind < 34 && honours[static_cast<size_t>(kind)] >= 2)
        fWantedWeights[static_cast<size_t>(kind)] = 1.0;
  }
  // Set last, because readers take kDone as the sign that both weight tables are complete.
  fPhase = kDone;
}

// mBindPlayer gets here through the virtual call. The count restarts at zero, and entries of
// fDescs past the new count stay null.
void tChineseHandEval::mCreateDescs() {
  mDeleteDescs();
  fDescCount = 0;
  gCreateChineseDescs(*this);
}
