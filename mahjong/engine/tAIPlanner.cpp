// The computer player's use of the hand planners: the planners' lifecycle, the Japanese discard
// with riichi, the Chinese discard, the plan-guided claim and the planner's wanted tiles.
#include <algorithm>
#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tHandDesc.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tWall.h"

tAI::tAI() = default;
tAI::~tAI() = default;

// Lifecycle.

void tAI::mCreatePlanners(tGame& game) {
  // Clearing first means a rule set other than Chinese or Japanese leaves the seats without
  // planners, which the lookups then report as null.
  mDeletePlanners();
  const int32_t ruleSet = game.mGetRuleSet();
  if (ruleSet != kMJChinese && ruleSet != kMJJapanese) return;
  for (size_t i = 0; i < fPlanners.size() && i < game.fPlayers.size(); ++i) {
    fPlanners[i] = ruleSet == kMJChinese ? std::make_unique<tChineseHandEval>() : std::make_unique<tHandEval>();
    // Planners are stored by index in fPlayers but looked up by fSeat, so the two orders must
    // agree for a player to find its planner.
    fPlanners[i]->mBindPlayer(game.fPlayers[i]);
  }
}

void tAI::mDeletePlanners() {
  for (auto& planner : fPlanners) planner.reset();
  fRiichiTile = nullptr;  // a tile of the hand the planners planned
  // The next round of planning slices starts at the first player again.
  fNextPlanner = 0;
}

// Gives null for a seat outside 0 to 3, for an empty slot, and for a planner bound to a different
// player object, so callers must test the result.
tHandEval* tAI::mPlannerOf(const tPlayer& player) const {
  if (player.fSeat < 0 || player.fSeat >= 4) return nullptr;
  tHandEval* planner = fPlanners[static_cast<size_t>(player.fSeat)].get();
  return planner != nullptr && planner->fPlayer == &player ? planner : nullptr;
}

// Runs an unfinished plan to its end at once, without the frame slices of mStepPlanners, so the
// caller can read weights and ranked plans straight away. The result is still null when the player
// has no planner.
tHandEval* tAI::mFinishedPlanner(const tPlayer& player) {
  tHandEval* planner = mPlannerOf(player);
  if (planner != nullptr && planner->fPhase != tHandEval::kDone) planner->mFinish();
  return planner;
}

void tAI::mRestartPlanner(tPlayer* player) {
  if (player == nullptr) return;
  if (tHandEval* planner = mPlannerOf(*player)) planner->mRestart();
}

void tAI::mSetPlannerFreshHand(tPlayer* player) {
  if (player == nullptr) return;
  if (tHandEval* planner = mPlannerOf(*player)) planner->fForce = 1;
}

// Also advances the plan by a step, so polling it makes progress. A missing player or planner
// counts as finished, as does a hand with no concealed tiles, so that a caller waiting on the
// answer is not held up.
bool tAI::mIsPlannerFinished(tPlayer* player) {
  if (player == nullptr) return true;
  tHandEval* planner = mPlannerOf(*player);
  if (planner == nullptr) return true;
  planner->mStep();
  return planner->fPhase == tHandEval::kDone || player->fHand->fConcealed.empty();
}

void tAI::mStepPlanners(tGame& game) {
  // One slice a frame for all the planners together, so four planning at a hand's start keep the
  // frame as short as one; a planner cut off by the deadline goes first in the next frame.
  const size_t n = game.fPlayers.size();
  // A negative value marks the deadline as not set yet. The first planner that may run sets it
  // from its own clock, and the rest share what is left of that slice.
  double deadline = -1;
  for (size_t i = 0; i < n; ++i) {
    // The order wraps round the table: with four players and fNextPlanner at 2, the seats run 2,
    // 3, 0, 1.
    const size_t seat = (i + fNextPlanner) % n;
    tPlayer* player = game.fPlayers[seat];
    // While a player's turn is on, only the current player's planner gets time.
    if (game.fState == tGame::kPlayerTurn && player != game.fCurrentPlayer) continue;
    tHandEval* planner = mPlannerOf(*player);
    if (planner == nullptr) continue;
    if (deadline < 0) deadline = planner->mClock() + kPlannerSlice;
    planner->mStep(deadline);
    if (planner->fPhase != tHandEval::kDone && planner->mClock() >= deadline) {
      // Remembers the planner that was cut off, not the one after it, so that it resumes first. A
      // planner that finishes right at the deadline does not end the loop.
      fNextPlanner = seat;
      return;
    }
  }
}

// Reads the best plan as it stands without finishing the planner. It counts the completed chows of
// that plan by kind and answers true at the fourth of one kind.
bool tAI::mPlannerHasFourSameChows(tPlayer* player) {
  const tHandEval* planner = player != nullptr ? mPlannerOf(*player) : nullptr;
  if (planner == nullptr || planner->mBest() == nullptr) return false;
  std::array<int32_t, 34> chows{};
  for (const uint32_t s : planner->mBest()->fBestConfiguration.fSlots) {
    // Entries below the chow range are other melds, and those from kMeldSlotCount up have no entry
    // in fMeldSlots to read.
    if (s < kFirstChowSlot || s >= kMeldSlotCount) continue;
    const tMeldSlot& slot = planner->fMeldSlots[s];
    if (slot.fComplete && ++chows[static_cast<size_t>(slot.fKind)] == 4) return true;
  }
  return false;
}

// Discards.

double tAI::mNeighbourScore(uint32_t mask) {
  static constexpr uint8_t kOne[] = {0x07, 0x47, 0x70, 0x71};
  static constexpr uint8_t kTwo[] = {0x02, 0x03, 0x20, 0x21, 0x22, 0x23, 0x27, 0x42,
                                     0x43, 0x60, 0x61, 0x62, 0x63, 0x67, 0x72, 0x73};
  static constexpr uint8_t kThree[] = {0x04, 0x05, 0x10, 0x11, 0x12, 0x13, 0x24, 0x25, 0x44, 0x45,
                                       0x46, 0x50, 0x51, 0x52, 0x53, 0x64, 0x65, 0x74, 0x75};
  static constexpr uint8_t kSix[] = {0x06, 0x14, 0x15, 0x16, 0x17, 0x26, 0x30, 0x31, 0x32, 0x33, 0x34,
                                     0x35, 0x36, 0x37, 0x54, 0x55, 0x56, 0x57, 0x66, 0x76, 0x77};
  const auto in = [mask](const auto& row) {
    for (const uint8_t m : row)
      if (m == mask) return true;
    return false;
  };
  if (in(kOne)) return 1;
  if (in(kTwo)) return 2;
  if (in(kThree)) return 3;
  if (in(kSix)) return 6;
  // A mask found in no row, such as 0 for a tile without neighbours, adds nothing and so marks the
  // loosest tile.
  return 0;
}

// Works in three steps: gather the records of lowest keep weight, narrow them to safe discards
// where there are some, then take the tile least connected to the rest of the hand. Returns null
// when no record offers a tile outside skippedKind.
tMJLogicTile* tAI::mPickLeastKept(tPlayer& player, const tHandEval& planner, int32_t skippedKind) {
  const auto& records = planner.fKeepWeights;
  double lowest = 10000.0;
  std::vector<size_t> near;
  for (size_t i = 0; i < records.size(); ++i) {
    const tMJLogicTile* tile = records[i].fTile;
    if (tile == nullptr || (skippedKind != kMJNoKind && tile->fKind == skippedKind)) continue;
    const double w = records[i].fWeight;
    // While the lowest weight is not negative, only exact ties are gathered. The first negative
    // weight switches the records after it to the band rules below.
    if (lowest >= 0.0) {
      if (w < lowest) {
        lowest = w;
        near.assign(1, i);
      } else if (w == lowest) {
        near.push_back(i);
      }
    } else if (w < lowest - 0.25) {
      // Negative weights within 0.25 of the lowest count as equal. With the lowest at -0.5, a
      // weight of -0.6 joins the band, while -0.8 moves it; after the rescan -0.6 is still in and
      // -0.5 is out.
      lowest = w;
      near.clear();
      // The loop's increment wraps this value to 0. The rescan also picks up the record that moved
      // the band, and the scan ends because each restart lowers the band by more than 0.25.
      i = static_cast<size_t>(-1);  // the band moved: scan again from the first record
    } else if (w < 0.0 && w < lowest + 0.25) {
      near.push_back(i);
    }
  }
  std::vector<tMJLogicTile*> candidates;
  for (const size_t i : near) candidates.push_back(records[i].fTile);
  std::vector<tMJLogicTile*> safe;
  if (!candidates.empty() && mFilterSafeDiscards(player, candidates, safe)) candidates = safe;
  tMJLogicTile* best = nullptr;
  double bestScore = 10000.0;
  for (tMJLogicTile* t : candidates) {
    const int32_t k = t->fKind;
    double score = 0;
    int32_t same = 0;
    for (const tHandEval::tKeepRecord& record : records) {
      if (record.fTile == nullptr || record.fTile == t || record.fTile->fKind != k) continue;
      // Other copies of the kind make a tile costly to give up: one adds 5, two add 20 together,
      // three add 50.
      score += same == 0 ? 5.0 : same == 1 ? 15.0 : 30.0;
      ++same;
    }
    if (same >= 2 || !gIsSuitKind(k)) {
      // The tiny amount only breaks ties: a lone suit tile at 0 goes before a lone honour at
      // 0.0001.
      score += 0.0001;
    } else {
      // The window reaches three kinds either way but stays inside the suit. For kind 10 it is 9
      // to 13, since k / 9 * 9 gives 9 as the suit's first kind.
      const int32_t low = std::max(k - 3, k / 9 * 9), high = std::min(k + 3, k / 9 * 9 + 8);
      uint32_t mask = 0;
      for (const tHandEval::tKeepRecord& record : records) {
        const tMJLogicTile* u = record.fTile;
        if (u == nullptr || u == t || u->fKind == k || u->fKind < low || u->fKind > high) continue;
        // Bits 0 to 2 stand for the kinds three to one below, bits 4 to 6 for one to three above;
        // bit 3 would be the tile itself and stays clear. Kinds 3 and 5 around 4 give mask 0x14,
        // which scores 6.
        mask |= 1u << static_cast<uint32_t>(u->fKind - k + 3);
      }
      score += mNeighbourScore(mask);
      int32_t bits = 0;
      for (uint32_t b = 0; b < 7; ++b) bits += (mask >> b) & 1u;
      // Crowded neighbourhoods cost one more for each neighbouring kind past the fourth, so six
      // add 2.
      if (bits > 4) score += bits - 4;
    }
    // The strict comparison keeps the earliest candidate among equal scores.
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best;
}

// Null means either no planner or no tile to offer; only the second case is logged.
tMJLogicTile* tAI::mDecideChineseDiscard(tPlayer& player) {
  tHandEval* planner = mFinishedPlanner(player);
  if (planner == nullptr) return nullptr;
  tMJLogicTile* tile = mPickLeastKept(player, *planner, kMJNoKind);
  if (tile == nullptr && !gDebugQuiet) gDebugPrintf("mDecideChineseDiscard failed!!!! Choosing random discard.\n");
  return tile;
}

namespace {

// Compares tile objects, not kinds, so a spare copy of a kind the plan uses still counts as
// outside it.
bool gInSlots(const tHandEval& planner, const tHandConfiguration& c, const tMJLogicTile* tile) {
  for (const uint32_t s : c.fSlots) {
    if (s >= kMeldSlotCount) continue;
    for (const tMeldSlot::tPlace& place : planner.fMeldSlots[s].fTiles)
      if (place.fTile == tile) return true;
  }
  return false;
}

}  // namespace

tMJLogicTile* tAI::mChooseDiscardJapanese(tPlayer& player) {
  // Cleared on every call and set again only when riichi is chosen, so a non-null value goes with
  // the tile returned by this same call.
  fRiichiTile = nullptr;
  tHandEval* planner = mFinishedPlanner(player);
  if (planner == nullptr) return nullptr;
  tGame& game = *player.fGame;
  tHand& hand = *player.fHand;
  const bool considered = hand.fTenpai != 0 && hand.mIsAllSelfDrawn() && !mIsInRiichi(player) &&
                          !(!game.mUsesFuritenReach() && hand.mIsFuriten(kMJNoKind)) && game.fWall != nullptr &&
                          !game.fWall->mIsExhausted();
  if (considered) {
    const int32_t left = game.fWall->mGetTilesLeft();
    int32_t d = 0;
    for (const tHandEval::tKeepRecord& record : planner->fKeepWeights) {
      const tMJLogicTile* t = record.fTile;
      if (t == nullptr) continue;
      // Each tile adds at most one for dora, one for kan dora and one for being a red five,
      // however high its counts are.
      d += (t->fDoraCount != 0 ? 1 : 0) + (t->fKanDoraCount != 0 ? 1 : 0) +
           (game.mUsesRedFives() && t->mIsRedFive() ? 1 : 0);
    }
    // Signed throughout: a tile whose dora outweigh the hand never forces the declaration.
    int32_t best = d > 0 ? 2 * d - 2 : 0;
    // The starting value of best is the mark a plan has to beat: three dora give 4, while one or
    // none give 0.
    tMJLogicTile* chosen = nullptr;
    for (const tHandEval::tKeepRecord& record : planner->fKeepWeights) {
      tMJLogicTile* t = record.fTile;
      if (t == nullptr) break;
      if (!hand.mCanReachAfterDiscard(t->fKind) || planner->fRanked.empty()) continue;
      // Only the first five ranked plans are weighed for each possible discard.
      for (size_t i = 0; i < planner->fRanked.size() && i < 5; ++i) {
        const tHandDesc& desc = *planner->fRanked[i];
        const int32_t v = static_cast<int32_t>(desc.fValue) - t->fDoraCount - t->fKanDoraCount + d;
        // The plan must be one tile short and must not use the tile being thrown, or the discard
        // would break the very hand it is judged by.
        if (desc.fBestConfiguration.fNeed == 1 && v > best && !gInSlots(*planner, desc.fBestConfiguration, t)) {
          best = v;
          chosen = t;
        }
      }
    }
    uint32_t& random = game.mRandomState();
    // When no plan beat the starting mark, best still holds it, so two dora in hand are enough to
    // pass this test.
    bool riichi = best > 1;
    // The limit varies with the draw: remainder 0 gives 60 and 9 gives 51. The next test uses 50
    // down to 41 for hands not yet decided. Each draw advances the game's random state and happens
    // only if the earlier tests failed, so reordering them changes later random results.
    if (!riichi && best == 1) riichi = left < 60 - gRandomNext(random) % 10;
    if (!riichi) riichi = left < 50 - gRandomNext(random) % 10;
    if (riichi) {
      // Riichi was decided without a plan naming the tile, so the first record whose discard still
      // allows it is used. If there is none, the ordinary discard below applies.
      if (chosen == nullptr) {
        for (const tHandEval::tKeepRecord& record : planner->fKeepWeights) {
          if (record.fTile != nullptr && hand.mCanReachAfterDiscard(record.fTile->fKind)) {
            chosen = record.fTile;
            break;
          }
        }
      }
      if (chosen != nullptr) {
        fRiichiTile = chosen;
        return chosen;
      }
    }
  }
  return mPickLeastKept(player, *planner, game.mUsesKuikae() ? hand.fKuikaeKind : kMJNoKind);
}

// Claims and wanted tiles.

int32_t tAI::mPlanDoubles(tGame& game, const tHand& hand) {
  // Holds a temporary score object when the game has none, and keeps it alive until the doubles
  // are summed.
  std::unique_ptr<tScore> own;
  tScore* score = game.fScoreList;
  if (score == nullptr) {
    own = std::make_unique<tScore>(game);
    score = own.get();
  }
  std::vector<int32_t> doubles;
  score->mCollectYaku(hand, doubles, false);
  return score->mSumJapaneseDoubles(doubles);
}

// True means an answer, pass or claim, has been posted; false leaves the decision to the caller.
// The plan is tested on a copy of the hand: the doubles with its finished melds are compared with
// the doubles after taking the discard.
bool tAI::mConsiderClaimByPlan(tPlayer& player) {
  tGame& game = *player.fGame;
  if (game.fWall != nullptr && game.fWall->mIsExhausted()) {
    mPostClaim(player, tMJAction::kPass);
    return true;
  }
  const tHandEval* planner = mFinishedPlanner(player);
  tMJLogicTile* discard = game.fCurrentDiscard;
  if (planner == nullptr || planner->mBest() == nullptr || !planner->mBest()->fOpenAllowed || discard == nullptr)
    return false;
  const tHandConfiguration& plan = planner->mBest()->fBestConfiguration;
  tHand copy(*player.fHand);
  for (const uint32_t s : plan.fSlots) {
    if (s >= kMeldSlotCount || !planner->fMeldSlots[s].fComplete) continue;
    const tMJPlannerGroup group = planner->fMeldSlots[s].mGroup();
    // A finished meld already among the hand's sets must not be added again, or its doubles would
    // count twice.
    const bool shown =
        std::any_of(copy.fSets.begin(), copy.fSets.end(), [&](const tTileSet& set) { return set.mContainsAll(group); });
    if (shown) continue;
    tTileSet set(group);
    copy.mAddSet(set);
  }
  const int32_t base = mPlanDoubles(game, copy);
  // A dealer streak of five or more raises the doubles needed from one to two.
  const int32_t minimum = game.fDealerStreak > 4 ? 2 : 1;
  int32_t claimType = -1;
  for (const uint32_t s : plan.fSlots) {
    if (s >= kMeldSlotCount) continue;
    const tMeldSlot& slot = planner->fMeldSlots[s];
    if ((slot.fType != tMeldSlot::kChow && slot.fType != tMeldSlot::kPung) || slot.fHeld != slot.fNeeded - 1) continue;
    // Chow places are keyed by kind, so any copy fits; pung places are keyed by the serial of one
    // particular tile.
    const int32_t key = slot.fType == tMeldSlot::kChow ? discard->fKind : static_cast<int32_t>(discard->fSerial);
    int32_t place = -1;
    for (int32_t p = 0; p < slot.fNeeded && place < 0; ++p)
      if (slot.fTiles[static_cast<size_t>(p)].fTile == nullptr && slot.fTiles[static_cast<size_t>(p)].fKey == key)
        place = p;
    if (place < 0) continue;
    // The planner's own slot must stay as it is, so the discard is placed in a copy.
    tMeldSlot trial = slot;
    trial.mPlace(place, discard);
    // Shown on the copy only: the tiles themselves are not turned.
    tTileSet set(trial.mGroup());
    set.fExposed = 1;
    copy.fSets.push_back(set);
    for (tMJLogicTile* tile : set.fTiles) copy.mRemoveTile(tile);
    const int32_t p = mPlanDoubles(game, copy);
    // A claim must reach the minimum and either raise the doubles or keep them level with at most
    // three tiles still needed. Going from 1 to 1 with three needed passes at a minimum of 1 but
    // fails at 2.
    if ((p > base && p >= minimum) || (p == base && plan.fNeed <= 3 && p >= minimum)) {
      claimType = slot.fType;
      break;
    }
  }
  if (claimType < 0 || (claimType == tMeldSlot::kChow && !mIsNextAfter(player, *discard))) return false;
  mPostClaim(player, claimType == tMeldSlot::kChow ? tMJAction::kChow : tMJAction::kPung);
  if (game.mGetRuleSet() == kMJChinese && !gDebugQuiet)
    gDebugReport("Sending claim packet for player %d, %s (%d)\n", player.fSeat, __FILE__, __LINE__);
  return true;
}

double tAI::mWantedWeight(tPlayer& player, int32_t kind) {
  const tHandEval* planner = mFinishedPlanner(player);
  if (planner == nullptr || kind < 0 || kind >= 34) return 0;
  return planner->fWantedWeights[static_cast<size_t>(kind)];
}

// Names the first empty place in the best plan, or kMJNoKind when there is no plan or nothing is
// missing.
int32_t tAI::mGetPlannerWantedTile(tPlayer& player) {
  const tHandEval* planner = mFinishedPlanner(player);
  if (planner == nullptr || planner->mBest() == nullptr) return kMJNoKind;
  for (const uint32_t s : planner->mBest()->fBestConfiguration.fSlots) {
    if (s >= kMeldSlotCount) continue;
    const tMeldSlot& slot = planner->fMeldSlots[s];
    for (int32_t p = 0; p < slot.fNeeded; ++p) {
      const tMeldSlot::tPlace& place = slot.fTiles[static_cast<size_t>(p)];
      // A chow place's key is already a kind. Other melds key their places by serial, so the kind
      // comes from the slot.
      if (place.fTile == nullptr) return slot.fType == tMeldSlot::kChow ? place.fKey : slot.fKind;
    }
  }
  return kMJNoKind;
}
