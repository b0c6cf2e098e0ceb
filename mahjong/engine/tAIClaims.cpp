// The computer player's claims of a discard, its choice among candidate sets and its jokers.
#include <algorithm>

#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

namespace {

// Draws go through the game's own random state, so an added, removed or reordered draw shifts
// later random choices of the same game or simulation.
bool gChance(const tPlayer& player, double p) { return gRandomChance(p, player.fGame->mRandomState()); }

// Gives the lowest joker count among the candidates, since the claims are weighed by the cheapest
// set on offer. An empty list gives 0, the same as a set without jokers.
int32_t gFewestJokers(const std::vector<tTileSet>& sets) {
  int32_t j = sets.empty() ? 0 : sets.front().mCountJokers();
  for (const tTileSet& set : sets) j = std::min(j, set.mCountJokers());
  return j;
}

enum eDiscardClass { kSimple, kTerminal, kWind, kDragon, kOther };

// A kind that no test accepts becomes kOther, which the claim switches leave to their default
// branch, so it is refused there.
eDiscardClass gClassOf(int32_t kind) {
  if (gIsSimpleTile(kind)) return kSimple;
  if (gIsTerminalKind(kind)) return kTerminal;
  if (gIsWindKind(kind)) return kWind;
  return gIsDragonKind(kind) ? kDragon : kOther;
}

// The Chinese seat wind or round wind of the player.
bool gIsOwnWind(const tPlayer& player, int32_t kind) {
  // Subtracting kMJEast turns a wind into 0 to 3, the numbering of seats and rounds: kMJEast + 2
  // is the own wind of seat index 2, and of everyone while fRoundWind is 2.
  return gIsWindKind(kind) && (kind - kMJEast == player.mGetSeatIndex() || kind - kMJEast == player.fGame->fRoundWind);
}

}  // namespace

// Tells whether the player sits directly after the discarder, as a chow requires. The modulo wraps
// seat 3 round to seat 0; a discard without an owner counts as nobody's turn.
bool tAI::mIsNextAfter(const tPlayer& player, const tMJLogicTile& discard) {
  if (discard.fOwner == nullptr) return false;
  return player.mGetSeatIndex() == (discard.fOwner->mGetSeatIndex() + 1) % 4;
}

// The share of the wall still to be drawn, from 1 down to 0, used to make claims depend on how
// late the hand is. It is 0 without a wall.
double tAI::mWallFraction(const tGame& game) {
  if (game.fWall == nullptr) return 0;
  int32_t left = game.fWall->mGetTilesLeft();
  int32_t total = game.fWall->mGetTileCount();
  if (game.mGetRuleSet() != kMJWestern) {
    // Outside the Western rules 14 tiles come off both numbers, so the share reaches 0 while 14
    // tiles remain. With 136 tiles and 75 left it is 61 / 122 = 0.5.
    left = std::max(left - 14, 0);
    total -= 14;
  }
  return total > 0 ? static_cast<double>(left) / total : 0;
}

// A null result needs no further answer: either there is no discard, or it was a joker and the
// pass is already posted here. Callers must return at once, or they would answer twice.
tMJLogicTile* tAI::mDiscardToWeigh(tPlayer& player) {
  tMJLogicTile* discard = player.fGame->fCurrentDiscard;
  if (discard != nullptr && discard->fKind == kMJJoker) {
    mPostClaim(player, tMJAction::kPass);
    return nullptr;
  }
  return discard;
}

// The checks run from strongest to weakest: win, riichi, plan, pairs hand, kong or pung, chow.
// Each path posts one answer and returns, so a new branch must do the same.
void tAI::mConsiderClaim(tPlayer& player) {
  tGame& game = *player.fGame;
  tMJLogicTile* discard = mDiscardToWeigh(player);
  if (discard == nullptr) return;
  // The discard joins a copy so that the meld search can build sets with it while the real hand
  // stays as it is.
  tHand copy(*player.fHand);
  copy.mAddTile(discard);
  const bool japanese = game.mGetRuleSet() == kMJJapanese;
  // Furiten is asked of the real hand, without the discard. A furiten seat skips the win even when
  // fCanWin is set, and goes on to the checks below.
  const bool furiten = japanese && player.fHand->mIsFuriten(kMJNoKind);
  if (player.fCanWin && !furiten) {
    mPostClaim(player, tMJAction::kWinClaim);
    return;
  }
  // After riichi the hand may no longer change, so anything short of a win is passed.
  if (mIsInRiichi(player)) {
    mPostClaim(player, tMJAction::kPass);
    return;
  }
  if ((japanese || game.mGetRuleSet() == kMJChinese) && mConsiderClaimByPlan(player)) return;
  // Pairs are counted with the discard included, so four pairs and a single tile that it matches
  // already make five. Exposing a set would then spoil a nearly complete pairs hand.
  if (game.mAllowsPairsHands() && mCountConcealedPairs(copy) >= 5) {
    mPostClaim(player, tMJAction::kPass);
    return;
  }
  bool handled = false;
  std::vector<tTileSet> sets;
  if (copy.mFindMelds(discard, tHand::kFindKongs, sets) && mMayClaimKong(player, sets)) {
    // A kong in reach is the only set weighed: refused, it is no pung either.
    handled = mDecideKongClaim(player, sets);
  } else {
    sets.clear();
    if (copy.mFindMelds(discard, tHand::kFindPungs, sets)) handled = mDecidePungClaim(player, sets);
  }
  if (handled) return;
  sets.clear();
  if (game.mGetRuleSet() != kMJAmerican && copy.mFindMelds(discard, tHand::kFindChows, sets)) {
    // No pass follows here because the chow decision posts one itself when it refuses. The kong
    // and pung decisions post nothing on refusal, which is why the flow can go on after them.
    mDecideChowClaim(player, sets);
    return;
  }
  mPostClaim(player, tMJAction::kPass);
}

// The limit applies to Western games with jokers unless the special hands usage is 3: there a
// first candidate that is a kong with a joker is turned down, and the caller looks for pungs
// instead.
bool tAI::mMayClaimKong(const tPlayer& player, const std::vector<tTileSet>& kongs) const {
  const tGame& game = *player.fGame;
  if (game.mGetRuleSet() != kMJWestern || !game.mUsesJokers() || game.mGetSpecialHandsUsage() == 3) return true;
  return kongs.empty() || kongs.front().fKind != tTileSet::kKong || kongs.front().mCountJokers() == 0;
}

// Posts the kong claim and returns true, or posts nothing and returns false, leaving the answer to
// the caller.
bool tAI::mDecideKongClaim(tPlayer& player, const std::vector<tTileSet>& kongs) {
  const tGame& game = *player.fGame;
  const int32_t kind = game.fCurrentDiscard->fKind;
  const int32_t j = gFewestJokers(kongs);
  const int32_t skill = player.mGetSkill();
  // Each joker spent costs a third of the chance: 1, 2/3, 1/3, 0. A terminal kong with one joker
  // at Medium skill, without pairs hands, is claimed with 2/3 * 0.88, about 0.59.
  double b = 1 - j / 3.0;
  const double f = mWallFraction(game);
  const bool pairsHands = game.mAllowsPairsHands();
  bool claim = false;
  // With special hands usage 3 simple tiles are never taken for a kong, winds and dragons are
  // taken without a draw, and terminals lose their chance from two jokers on.
  if (game.mGetSpecialHandsUsage() == 3) {
    switch (gClassOf(kind)) {
      case kTerminal:
        if (j > 1) b = 0;
        claim = gChance(player, b * mRow(kWeightTerminalKong, skill));
        break;
      case kWind:
      case kDragon: claim = true; break;
      default: break;
    }
  } else {
    switch (gClassOf(kind)) {
      case kSimple:
        // Where pairs hands are allowed, one joker is already too many for a simple kong, while a
        // terminal kong tolerates one.
        if (pairsHands && j > 0) b = 0;
        claim = gChance(player, b * mRow(kWeightSimpleKong, skill));
        break;
      case kTerminal:
        if (pairsHands && j > 1) b = 0;
        claim = gChance(player, b * mRow(kWeightTerminalKong, skill));
        break;
      case kWind:
        // A Chinese own wind is claimed outright, whatever its jokers, and makes no random draw;
        // another wind goes by the joker factor and the skill row.
        if (game.mGetRuleSet() == kMJChinese)
          claim = gIsOwnWind(player, kind) || gChance(player, b * mRow(kWeightWindKong, skill));
        else
          claim = gChance(player, j < 3 ? b : f * b);
        break;
      case kDragon: claim = gChance(player, j < 3 ? b : f * b); break;
      default: break;
    }
  }
  // The kong claim leaves the answered mark to the claim window.
  if (claim) mPostClaim(player, tMJAction::kKongClaim, false);
  return claim;
}

// Like the kong decision, it posts only when it claims, so a false result lets the caller weigh a
// chow.
bool tAI::mDecidePungClaim(tPlayer& player, const std::vector<tTileSet>& pungs) {
  const tGame& game = *player.fGame;
  const int32_t kind = game.fCurrentDiscard->fKind;
  const int32_t skill = player.mGetSkill();
  bool claim = false;
  if (game.mGetRuleSet() == kMJJapanese) {
    // The planner's wanted weight for the kind is the whole chance here; jokers and the skill rows
    // play no part.
    claim = gChance(player, mWantedWeight(player, kind));
  } else {
    const int32_t j = gFewestJokers(pungs);
    // A pung has fewer places than a kong, so each joker costs half: 1, 0.5, 0. A terminal pung
    // with one joker at Easy is claimed with 0.5 * 0.7 = 0.35.
    double b = 1 - j / 2.0;
    const double f = mWallFraction(game);
    if (game.mGetSpecialHandsUsage() == 3) {
      switch (gClassOf(kind)) {
        case kTerminal:
          if (j > 1) b = 0;
          claim = gChance(player, b * mRow(kWeightTerminalPung, skill));
          break;
        case kWind: claim = gChance(player, b); break;
        // The wall share lowers the chance as the hand goes on: a jokerless dragon pung is near
        // certain with a full wall and an even bet at half.
        case kDragon: claim = gChance(player, f * b); break;
        default: break;
      }
    } else {
      switch (gClassOf(kind)) {
        // A simple pung must be free of jokers; with one, the test stops before any draw.
        case kSimple: claim = j == 0 && gChance(player, mRow(kWeightSimplePung, skill)); break;
        case kTerminal: claim = gChance(player, b * mRow(kWeightTerminalPung, skill)); break;
        case kWind:
          if (game.mGetRuleSet() == kMJChinese)
            claim = gIsOwnWind(player, kind) || gChance(player, mRow(kWeightWindPung, skill));
          else
            claim = gChance(player, j < 2 ? b : f * b);
          break;
        case kDragon: claim = gChance(player, j < 2 ? b : f * b); break;
        default: break;
      }
    }
  }
  if (claim) mPostClaim(player, tMJAction::kPung);
  return claim;
}

// Posts an answer either way, a chow or a pass, so the caller must not post after it. The result
// only tells which it was.
bool tAI::mDecideChowClaim(tPlayer& player, const std::vector<tTileSet>& chows) {
  const tGame& game = *player.fGame;
  const tMJLogicTile& discard = *game.fCurrentDiscard;
  const int32_t skill = player.mGetSkill();
  bool claim = false;
  if (game.mGetRuleSet() == kMJJapanese) {
    claim = mIsNextAfter(player, discard) && gChance(player, mWantedWeight(player, discard.fKind));
  } else if (gFewestJokers(chows) == 0 && !player.fHand->mHasConcealedKind(discard.fKind) &&
             mIsNextAfter(player, discard) && game.mGetSpecialHandsUsage() != 3) {
    // The negative start means no reason to chow was found, which ends in a pass without a draw.
    double p = -1;
    // With win restrictions 1 the skill's full chance applies. Otherwise only a hand that counts
    // no chow yet may take one, more readily as the wall empties: at half a wall, Easy has 0.5 *
    // 0.7 = 0.35.
    if (game.mGetWinRestrictions() == 1)
      p = mRow(kChowChance, skill);
    else if (player.fHand->mCountChows() == 0)
      p = (1 - mWallFraction(game)) * mRow(kChowChance, skill);
    // The draw comes before the score test, so it is made even when a minimum score above 2
    // refuses the chow.
    if (p >= 0) claim = gChance(player, p) && game.mGetMinimumScore() <= 2;
  }
  mPostClaim(player, claim ? tMJAction::kChow : tMJAction::kPass);
  return claim;
}

void tAI::mConsiderClaimAmerican(tPlayer& player) {
  tGame& game = *player.fGame;
  tMJLogicTile* discard = mDiscardToWeigh(player);
  if (discard == nullptr) return;
  // The cast is valid only for an American game, so the rule set must be tested first.
  if (game.mGetRuleSet() == kMJAmerican) {
    const auto& american = static_cast<const tAmericanGame&>(game);
    // This stands before the win check on purpose: with a hot wall and this penalty rule the seat
    // passes even a winning discard.
    if (american.mIsWallHot() && american.fRules.MJThrowPenalty == 1) {
      mPostClaim(player, tMJAction::kPass);
      return;
    }
  }
  if (player.fCanWin) {
    mPostClaim(player, tMJAction::kWinClaim);
    return;
  }
  const int32_t claim = player.fHand->mEvaluateCardClaim(discard);
  // An exposure keeps a tile to discard: an American kong draws no replacement.
  const int32_t size = claim == tHand::kFindQuints  ? 5
                       : claim == tHand::kFindKongs ? 4
                       : claim == tHand::kFindPungs ? 3
                                                    : 0;
  // The size counts the discard, so a pung takes two tiles from the hand and needs three
  // concealed: with exactly two, nothing would be left to discard.
  if (size > 0 && player.fHand->mGetConcealedCount() < size) {
    mPostClaim(player, tMJAction::kPass);
    return;
  }
  switch (claim) {
    case tHand::kFindQuints: mPostClaim(player, tMJAction::kQuint); break;
    case tHand::kFindKongs: mPostClaim(player, tMJAction::kKongClaim); break;
    case tHand::kFindPungs: mPostClaim(player, tMJAction::kPung); break;
    default: mPostClaim(player, tMJAction::kPass); break;
  }
}

// Names the chosen set by its tile serials, kind and exposed flag. An empty candidate list posts
// nothing.
void tAI::mDecideSet(tPlayer& player) {
  tGame& game = *player.fGame;
  const std::vector<tTileSet>& sets = game.fSetList;
  if (sets.empty()) return;
  tMJAction decision;
  decision.fType = tMJAction::kSetDecision;
  const auto serialsOf = [&decision](const tTileSet& set) {
    // Unused places must read -1, and clearing first also removes serials left by a partly filled
    // earlier attempt.
    decision.fSerials.fill(-1);
    for (size_t i = 0; i < set.fTiles.size(); ++i) decision.fSerials[i] = static_cast<int32_t>(set.fTiles[i]->fSerial);
  };
  const tTileSet* chosen = nullptr;
  if (game.mGetRuleSet() != kMJAmerican) {
    for (const tTileSet& set : sets) {
      const int32_t jokers = set.mCountJokers();
      // A lone joker is no useful choice and is skipped; if that leaves nothing, the first
      // candidate is taken. Among the others the fewest jokers win, and the earlier set on a tie.
      if (jokers == 1 && set.mGetCount() <= 1) continue;
      if (chosen == nullptr || jokers < chosen->mCountJokers()) chosen = &set;
    }
    if (chosen == nullptr) chosen = &sets.front();
    decision.fSetKind = chosen->fKind;
    decision.fSetFlag = chosen->fExposed;
    serialsOf(*chosen);
  } else {
    // The places of the first set, filled by the claim's recorded tiles: the discard first, then
    // the concealed tiles; a place none fills takes the first set's own tiles.
    const tTileSet& first = sets.front();
    const tHand& hand = *player.fHand;
    decision.fSetKind = first.fKind;
    decision.fSetFlag = first.fExposed;
    const tMJLogicTile* discard = game.fCurrentDiscard;
    bool discardUsed = false;
    std::vector<const tMJLogicTile*> taken;
    int32_t at = 0;
    bool filled = true;
    for (int32_t place = 0; place < first.mGetCount() && filled; ++place) {
      if (at >= hand.fCardGroupCount) {
        filled = false;
        break;
      }
      const int32_t entry = hand.fCardGroups[static_cast<size_t>(at)];
      // A joker entry takes up two places in fCardGroups, so the walk must step over both to stay
      // aligned with the next entry.
      at += entry == kMJJoker ? 2 : 1;
      const tMJLogicTile* tile = nullptr;
      // The discard fills the first place it matches and is used once; later places of the same
      // kind need concealed tiles.
      if (!discardUsed && discard != nullptr && gTileTypesMatch(entry, discard->fKind)) {
        tile = discard;
        discardUsed = true;
      } else {
        // The search takes the first matching tile not yet in the taken list, so two equal places
        // never receive the same physical tile.
        for (const tMJLogicTile* held : hand.fConcealed)
          if (tile == nullptr && gTileTypesMatch(entry, held->fKind) &&
              std::find(taken.begin(), taken.end(), held) == taken.end())
            tile = held;
      }
      if (tile == nullptr) {
        filled = false;
      } else {
        taken.push_back(tile);
        decision.fSerials[static_cast<size_t>(place)] = static_cast<int32_t>(tile->fSerial);
      }
    }
    if (!filled) serialsOf(first);
    // Only one of the engine's candidate sets is a decision every machine takes: the one holding
    // exactly the tiles filled (in the order filled), else the first with their kinds, else the
    // first set.
    const auto sameTiles = [&](const tTileSet& set, bool byKind) {
      if (static_cast<int32_t>(set.fTiles.size()) != first.mGetCount()) return false;
      std::vector<int32_t> want, have;
      for (int32_t place = 0; place < first.mGetCount(); ++place) {
        const int32_t serial = decision.fSerials[static_cast<size_t>(place)];
        const tMJLogicTile* tile = serial >= 0 ? game.fWall->mGetTile(static_cast<uint32_t>(serial)) : nullptr;
        want.push_back(tile == nullptr ? -1 : byKind ? tile->fKind : serial);
      }
      for (const tMJLogicTile* tile : set.fTiles)
        have.push_back(byKind ? tile->fKind : static_cast<int32_t>(tile->fSerial));
      std::sort(want.begin(), want.end());
      std::sort(have.begin(), have.end());
      return want == have;
    };
    const bool held = std::any_of(sets.begin(), sets.end(), [&](const tTileSet& set) { return sameTiles(set, false); });
    // An exact match keeps the serials in the order they were filled; only a miss overwrites them.
    if (!held) {
      const auto alike =
          std::find_if(sets.begin(), sets.end(), [&](const tTileSet& set) { return sameTiles(set, true); });
      serialsOf(alike != sets.end() ? *alike : first);
    }
  }
  mPost(player, decision);
}

// Works on chows of three whose lowest tile is a natural suit tile, and writes the kinds into the
// joker tiles themselves. It relies on the sort placing jokers last.
void tAI::mAssignJokerValues(tPlayer& /*player*/, tTileSet& set) {
  if (set.fKind != tTileSet::kChow || set.mGetCount() != 3) return;
  set.mSort();
  tMJLogicTile* a = set.fTiles[0];
  tMJLogicTile* b = set.fTiles[1];
  tMJLogicTile* c = set.fTiles[2];
  if (a->fKind == kMJJoker || !gIsSuitKind(a->fKind)) return;
  const int32_t k = a->fKind;
  // Suit kinds run in blocks of nine, so the remainder gives the rank 1 to 9, which keeps the
  // jokers from crossing into the next suit.
  const int32_t rank = k % 9 + 1;
  if (b->fKind == kMJJoker) {
    // With two jokers the natural tile goes in the middle where it can: a 5 gets 4 and 6. At the
    // ends both jokers go inward, so a 1 gets 2 and 3, and a 9 gets 8 and 7.
    if (rank == 1) {
      b->fJokerKind = k + 1;
      c->fJokerKind = k + 2;
    } else if (rank == 9) {
      b->fJokerKind = k - 1;
      c->fJokerKind = k - 2;
    } else {
      b->fJokerKind = k - 1;
      c->fJokerKind = k + 1;
    }
  } else if (c->fKind == kMJJoker) {
    // With one joker the second tile decides: 1 and 2 need a 3, 1 and 3 need a 2. Further up, 4
    // and 5 take the 3 below, 4 and 6 the gap at 5, and 8 with 9 can only take 7.
    if (rank == 1)
      c->fJokerKind = b->fKind == k + 1 ? k + 2 : k + 1;
    else if (rank == 8)
      c->fJokerKind = k - 1;
    else if (rank == 9)
      c->fJokerKind = k - 2;
    else
      c->fJokerKind = b->fKind == k + 1 ? k - 1 : k + 1;
  } else {
    return;
  }
  set.mSort();
}

bool tAI::mRedeemJoker(tPlayer& player, tMJLogicTile* tile) {
  tGame& game = *player.fGame;
  const int32_t rules = game.mGetRuleSet();
  // Exchanges are made for computer-played seats of this machine; a seat with human skill is left
  // to its player.
  if (!game.fNetwork->mIsLocalPlayer(player.fSeat) || player.mGetSkill() == tPlayer::kHuman) return false;
  if (!(rules == kMJAmerican || (rules == kMJWestern && game.mUsesJokers()))) return false;
  // The search covers every seat, the player's own included, and stops at the first exposed joker
  // it can replace.
  for (const tPlayer* owner : game.fSeatOrder) {
    for (const tTileSet& set : owner->fHand->fSets) {
      if (set.fExposed == 0) continue;
      for (const tMJLogicTile* joker : set.fTiles) {
        if (joker->fKind != kMJJoker) continue;
        const int32_t stands = joker->fJokerKind;
        const tMJLogicTile* given = nullptr;
        // Without a given tile, the first concealed tile of the kind the joker stands for is
        // offered.
        if (tile == nullptr) {
          for (const tMJLogicTile* held : player.fHand->fConcealed)
            if (given == nullptr && held->fKind == stands) given = held;
        } else if (tile->fKind == stands) {
          given = tile;
        }
        if (given == nullptr) continue;
        tMJAction redeem;
        redeem.fType = tMJAction::kJokerRedeem;
        redeem.fOwnerSeat = owner->fSeat;
        redeem.fJokerSerial = static_cast<int32_t>(joker->fSerial);
        redeem.fTileSerial = static_cast<int32_t>(given->fSerial);
        mPost(player, redeem);
        // One call posts at most one exchange; a further joker needs another call.
        return true;
      }
    }
  }
  return false;
}
