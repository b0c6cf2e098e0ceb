// The computer player's turn and its discard choice: the keep values of the tiles, the safety
// filter and the wanted tile of the lucky draw.
#include "mahjong/engine/tAI.h"

#include <algorithm>
#include <memory>

#include "engine/foundation/tJ8EngineErr.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

namespace {

// The draw comes from the random state of the player's own game, so an added, dropped or reordered
// call changes the results of the draws after it.
bool gChance(const tPlayer& player, double p) { return gRandomChance(p, player.fGame->mRandomState()); }

int32_t gHeld(const tHand& hand, int32_t kind) {
  int32_t count = 0;
  hand.mHasTile(kind, count);
  return count;
}

// The set of the list with the fewest jokers, the first of equal counts.
const tTileSet& gFewestJokers(const std::vector<tTileSet>& sets) {
  // The list must not be empty, and the result refers into it: clearing the list ends its life,
  // which is why the grouping walk copies the set first.
  const tTileSet* best = &sets.front();
  for (const tTileSet& set : sets)
    if (set.mCountJokers() < best->mCountJokers()) best = &set;
  return *best;
}

}  // namespace

// The game keeps only the address, so the AI object must outlive the game's use of it.
void gInstallComputerPlayers(tGame& game, tAI& ai) { game.fAI = &ai; }

// The test is for equality, not for "at least": with a mark of 5 only the value 6 counts as
// riichi, while 5 and 7 do not.
bool tAI::mIsInRiichi(const tPlayer& player) { return player.fJapaneseDiscards == player.fRiichiMark + 1; }

// The action is taken by value and its seat is stamped here, so callers fill in only the type and
// its details. The player must sit at this machine.
void tAI::mPost(tPlayer& player, tMJAction action, bool noteSent) {
  tGame& game = *player.fGame;
  action.fSeat = player.fSeat;
  J8_ASSERT(game.fNetwork->mIsLocalPlayer(player.fSeat), "a computer player acts only for a seat of this machine");
  game.fNetwork->mPostAction(action);
  if (noteSent && game.fTable != nullptr) game.fTable->mSetActionSent();
}

void tAI::mPostClaim(tPlayer& player, int32_t code, bool noteSent) {
  tMJAction claim;
  claim.fType = tMJAction::kClaim;
  claim.fClaimCode = code;
  mPost(player, claim, noteSent);
}

// A kong or a discard ends the turn: the game waits in limbo for the packet.
void tAI::mPostKong(tPlayer& player) {
  tMJAction kong;
  kong.fType = tMJAction::kKong;
  mPost(player, kong);
  mAwaitPacket(*player.fGame);
}

// Unlike a kong or a discard, a win does not put the game into limbo here.
void tAI::mPostWin(tPlayer& player) {
  tMJAction win;
  win.fType = tMJAction::kWin;
  mPost(player, win);
}

void tAI::mPostDiscard(tPlayer& player, const tMJLogicTile& tile) {
  tMJAction discard;
  discard.fType = tMJAction::kDiscard;
  discard.fTileSerial = static_cast<int32_t>(tile.fSerial);
  // The Japanese discard choice marks the tile it declares riichi with.
  discard.fRiichi =
      &tile == fRiichiTile && player.fGame->mCanDeclareRiichi(player, const_cast<tMJLogicTile*>(&tile)) ? 1 : 0;
  // The mark is spent by whichever discard comes next, even one that does not declare. It is
  // compared by address, so another tile of the same kind does not declare riichi.
  fRiichiTile = nullptr;
  mPost(player, discard);
  mAwaitPacket(*player.fGame);
}

void tAI::mAwaitPacket(tGame& game) {
  // The current state must be saved before the switch; the other way round, limbo itself would be
  // remembered as the state to return to.
  game.mSetLimboState(game.mGetState());
  game.mSetState(tGame::kLimbo, __FILE__, __LINE__);
}

// Tries the moves in fixed order: win, joker redemption, kong, discard. Each of the first three
// returns once it is made, so one call does not go on to a discard after it. The American rules
// take their own road.
void tAI::mTakeTurn(tPlayer& player) {
  tGame& game = *player.fGame;
  if (game.mGetRuleSet() == kMJAmerican) {
    mTakeTurnAmerican(player);
    return;
  }
  tHand& hand = *player.fHand;
  if (player.fCanWin) {
    const tMJLogicTile* latest = hand.mGetLatestTile();
    const bool claimed = latest != nullptr && latest->fClaimer == &player;
    // Furiten holds back only a win on a tile this player claimed. A win on any other latest tile
    // is posted at once, and a barred one falls through to the ordinary turn.
    if (!(claimed && hand.mIsFuriten(kMJNoKind))) {
      mPostWin(player);
      return;
    }
  }
  if (mRedeemJoker(player, nullptr)) return;
  const int32_t usage = game.mGetSpecialHandsUsage();
  if (game.fWall != nullptr && !game.fWall->mIsExhausted()) {
    for (const tMJLogicTile* tile : hand.fConcealed) {
      const int32_t k = tile->fKind;
      const bool simplesBarred = usage == 3 && gIsSimpleTile(k);
      // A barred simple tile counts as 0 held, which sends it to the branch for fewer than four,
      // where the same flag stops it; so it can never lead to a kong.
      const int32_t c = simplesBarred ? 0 : gHeld(hand, k);
      bool kong = false;
      if (c < 4) {
        // A tile for a pung already shown.
        if (hand.mHasPungSet() && !simplesBarred) {
          for (const tTileSet& set : hand.fSets) {
            if (set.fKind != tTileSet::kPung) continue;
            // Jokers may stand in the pung, so its first real tile tells its kind: joker, 5, 5 is
            // a pung of kind 5. A pung of jokers alone matches nothing.
            const auto real = std::find_if(set.fTiles.begin(), set.fTiles.end(),
                                           [](const tMJLogicTile* t) { return t->fKind != kMJJoker; });
            kong = kong || (real != set.fTiles.end() && (*real)->fKind == k);
          }
        }
      } else {
        kong = !(game.mGetRuleSet() == kMJJapanese && mIsInRiichi(player) && !hand.mIsWaitingOn(k));
      }
      if (kong) {
        mPostKong(player);
        return;
      }
    }
  }
  tMJLogicTile* tile = mChooseDiscard(player, 0, 1);
  // Right after a chow the swap-call kind may not go (kuikae): the first tile of another kind.
  if (tile != nullptr && game.mUsesKuikae() && tile->fKind == hand.fKuikaeKind) {
    // The replacement is simply the first in hand order, not the next best in the ranking. If no
    // other kind is concealed, the first choice stands.
    const auto other = std::find_if(hand.fConcealed.begin(), hand.fConcealed.end(),
                                    [&hand](const tMJLogicTile* t) { return t->fKind != hand.fKuikaeKind; });
    if (other != hand.fConcealed.end()) tile = *other;
  }
  // A hand without a concealed tile has nothing to give; the turn machine never asks then.
  if (tile != nullptr) mPostDiscard(player, *tile);
}

void tAI::mTakeTurnAmerican(tPlayer& player) {
  if (player.fCanWin) {
    mPostWin(player);
    return;
  }
  // The discard is chosen before the joker is tried because mRedeemJoker takes the choice into
  // account as an argument. If it redeems, nothing is discarded in this call.
  tMJLogicTile* tile = mChooseDiscardAmerican(player, 1);
  if (mRedeemJoker(player, tile)) return;
  if (tile != nullptr) mPostDiscard(player, *tile);
}

void tAI::mClaimWin(tPlayer& player) {
  if (player.fCanWin) mPostClaim(player, tMJAction::kWinClaim);
}

// The Japanese and Chinese choosers may answer null, and the general ranking then decides. Its
// first entry wins; with an empty ranking the first concealed tile goes, and null comes back only
// from a hand with none.
tMJLogicTile* tAI::mChooseDiscard(tPlayer& player, int32_t /*passIndex*/, int32_t /*passCount*/) {
  tGame& game = *player.fGame;
  tHand& real = *player.fHand;
  if (game.mGetRuleSet() == kMJJapanese) {
    // In riichi the drawn tile goes straight back. The check that it is still concealed keeps an
    // outdated fLastDrawn from naming a tile that has left the hand.
    if (mIsInRiichi(player) && real.fLastDrawn != nullptr && real.mContainsConcealed(real.fLastDrawn))
      return real.fLastDrawn;
    if (tMJLogicTile* tile = mChooseDiscardJapanese(player)) return tile;
  }
  if (game.mGetRuleSet() == kMJChinese) {
    if (tMJLogicTile* tile = mDecideChineseDiscard(player)) return tile;
  }
  const std::vector<tMJLogicTile*> candidates = mRankDiscards(player, false);
  if (!candidates.empty()) return candidates.front();
  return real.fConcealed.empty() ? nullptr : real.fConcealed.front();
}

std::vector<tMJLogicTile*> tAI::mRankDiscards(tPlayer& player, bool blindPass) {
  tGame& game = *player.fGame;
  tHand& real = *player.fHand;
  // Melds are set aside on this copy, so the real hand keeps its sets. The tile objects are shared
  // by both, which is why the pointers returned stay good after the copy is gone.
  tHand copy(real);
  // The coin is tossed only if the restriction is not 2 and the minimum score is above 2;
  // otherwise no random number is used.
  const bool pairsMode = game.mGetWinRestrictions() == 2 || (game.mGetMinimumScore() > 2 && gChance(player, 0.5));
  mGroupHandTiles(copy, pairsMode);
  if (copy.fConcealed.size() == 2) {
    // Two tiles beside the sets: a joker goes, and a blind pass gives nothing.
    if (blindPass) return {};
    for (tMJLogicTile* tile : copy.fConcealed)
      if (tile->fKind == kMJJoker) return {tile};
  }
  std::vector<tMJLogicTile*> order;
  for (tMJLogicTile* tile : copy.fConcealed)
    if (tile->fKind != kMJJoker) order.push_back(tile);
  std::stable_sort(order.begin(), order.end(),
                   [](const tMJLogicTile* a, const tMJLogicTile* b) { return a->fKeepValue < b->fKeepValue; });
  std::vector<tMJLogicTile*> keep, candidates;
  for (tMJLogicTile* tile : order) {
    // The scoring helpers only add to the keep value, and the tile object outlives this call, so
    // without the reset values would pile up from one ranking to the next.
    tile->fKeepValue = 0;
    (mScoreDiscardCandidate(player, *tile) ? keep : candidates).push_back(tile);
  }
  // A blind pass gives only tiles the hand does not keep, and has no late defence.
  if (candidates.empty()) {
    if (blindPass) return {};
    candidates = !keep.empty() ? keep : order;
  }
  const int32_t skill = player.mGetSkill();
  if (skill > 1) {
    std::vector<tMJLogicTile*> safe;
    if (mFilterSafeDiscards(player, candidates, safe)) {
      candidates = safe;
    } else if (!blindPass && game.fWall != nullptr && game.fWall->mGetTileCount() > 0 &&
               static_cast<double>(game.fWall->mGetTilesLeft()) / game.fWall->mGetTileCount() < 0.25) {
      // Late in the game, with nothing safe among the loose tiles, the whole concealed hand is
      // searched, melds and jokers included. With 136 tiles this starts at 33 left (0.243); 34
      // give exactly 0.25 and do not count. The cast matters, since whole-number division would
      // give 0 for nearly the whole game.
      candidates = real.fConcealed;
      safe.clear();
      if (mFilterSafeDiscards(player, candidates, safe)) candidates = safe;
    }
  }
  if (!blindPass && candidates.empty()) candidates = real.fConcealed;
  if (skill == 2 || skill == 3) {
    // Two narrowings, each applied only if it leaves something: first tiles without a partner,
    // then simples. A paired 5, a lone north and a lone 3 become north and 3, then 3 alone.
    std::vector<tMJLogicTile*> unpaired, simples;
    for (tMJLogicTile* tile : candidates)
      if (!mValuePairedTile(player, *tile)) unpaired.push_back(tile);
    if (!unpaired.empty()) candidates = unpaired;
    for (tMJLogicTile* tile : candidates)
      if (gIsSimpleTile(tile->fKind)) simples.push_back(tile);
    if (!simples.empty()) candidates = simples;
  }
  return candidates;
}

void tAI::mGroupHandTiles(tHand& hand, bool pairsMode) {
  const tGame& game = *hand.fGame;
  // Five or more pairs are left ungrouped where pairs hands are allowed, so that no pung breaks
  // them up.
  if (mCountConcealedPairs(hand) > 4 && game.mAllowsPairsHands()) return;
  // A set goes aside on the copy only: its tiles stay as they are (a set shown would reveal them).
  const auto walk = [&hand](int32_t mode, const auto& choose) {
    std::vector<tTileSet> found;
    for (size_t i = 0; i < hand.fConcealed.size();) {
      found.clear();
      if (hand.mFindMelds(hand.fConcealed[i], mode, found)) {
        if (const tTileSet* set = choose(found)) {
          // The index is not advanced after this: mAddSet has to take the tiles out of fConcealed,
          // so that another tile stands at i. The loop would not end if the list did not shrink.
          tTileSet aside = *set;
          hand.mAddSet(aside);
          continue;
        }
      }
      ++i;
    }
  };
  // The order gives pungs first call on the tiles, then chows, then a pair; each walk sees only
  // what the earlier ones left.
  walk(tHand::kFindPungs, [](const std::vector<tTileSet>& sets) { return &gFewestJokers(sets); });
  if (pairsMode) return;
  const tPlayer* owner = hand.fOwner;
  const int32_t skill = owner != nullptr ? owner->mGetSkill() : 2;
  if (game.mGetSpecialHandsUsage() != 3) {
    walk(tHand::kFindChows, [&](const std::vector<tTileSet>& sets) -> const tTileSet* {
      // Where pairs hands are allowed, each chow found is taken only by chance, by skill. A
      // refused one may be offered again from its next tile, with a new draw.
      if (game.mAllowsPairsHands() && !gRandomChance(mRow(kChowChance, skill), hand.fGame->mRandomState()))
        return nullptr;
      const tTileSet& best = gFewestJokers(sets);
      return best.mCountJokers() == 0 ? &best : nullptr;
    });
  }
  walk(tHand::kFindPairs,
       [&hand](const std::vector<tTileSet>& sets) { return hand.mHasPairSet() ? nullptr : &sets.front(); });
}

uint32_t tAI::mCountConcealedPairs(const tHand& hand) {
  if (!hand.fSets.empty()) return 0;
  uint32_t paired = 0;
  std::vector<tTileSet> found;
  for (tMJLogicTile* tile : hand.fConcealed) {
    found.clear();
    if (hand.mFindMelds(tile, tHand::kFindPairs, found)) ++paired;
  }
  // Tiles were counted, not pairs, hence the halving: two pairs give 4 / 2 = 2, and an odd tile
  // left over is dropped. A hand that has a set answers 0 before this.
  return paired / 2;
}

// Each seat adds 4 - n for its discards and again for its sets. One copy discarded by one player
// and three shown by another give 3 + 1 = 4.
int32_t tAI::mRateSeenCopies(tPlayer& player, int32_t kind) {
  int32_t rating = 0;
  for (const tPlayer* other : player.fGame->fSeatOrder) {
    int32_t n = 0;
    if (other->fHand->mCountDiscardedKind(kind, n)) rating += 4 - n;
    if (other->fHand->mCountKindInSets(kind, n)) rating += 4 - n;
  }
  return rating;
}

// Besides answering, this raises the tile's keep value, so a second call adds the rating again.
// Copies are counted in the real hand, not in the grouped copy.
bool tAI::mValuePairedTile(tPlayer& player, tMJLogicTile& tile) {
  if (gHeld(*player.fHand, tile.fKind) <= 1) return false;
  tile.fKeepValue += mRateSeenCopies(player, tile.fKind);
  return true;
}

// Exactly two: a kind held three times is not a pair here.
bool tAI::mIsPairInHand(tPlayer& player, const tMJLogicTile& tile) { return gHeld(*player.fHand, tile.fKind) == 2; }

bool tAI::mAddChowPotential(tPlayer& player, tMJLogicTile& tile) {
  const int32_t k = tile.fKind;
  if (!gIsSuitKind(k)) return false;
  const tHand& hand = *player.fHand;
  const auto has = [&hand](int32_t kind) { return hand.mHasConcealedKind(kind); };
  const auto add = [&](std::initializer_list<int32_t> kinds) {
    for (const int32_t kind : kinds) tile.fKeepValue += mRateSeenCopies(player, kind);
    // True means a partner tile was found, even if the ratings added come to 0.
    return true;
  };
  // Suit kinds run in blocks of nine, so kind 12 is 12 % 9 + 1 = rank 4. If 11 is held, the chow
  // lacks 10 or 13, and both are rated. The first partner found decides. The cases at the ends
  // keep k - 2 to k + 2 from reaching into the neighbouring suit.
  switch (k % 9 + 1) {
    case 1:
      if (has(k + 1)) return add({k + 2});
      if (has(k + 2)) return add({k + 1});
      return false;
    case 2:
      if (has(k - 1)) return add({k + 1});
      if (has(k + 1)) return add({k - 1, k + 2});
      if (has(k + 2)) return add({k + 1});
      return false;
    case 8:
      if (has(k - 1)) return add({k - 2, k + 1});
      if (has(k + 1)) return add({k - 1});
      if (has(k - 2)) return add({k - 1});
      return false;
    case 9:
      if (has(k - 1)) return add({k - 2});
      if (has(k - 2)) return add({k - 1});
      return false;
    default:
      if (has(k - 1)) return add({k - 2, k + 1});
      if (has(k - 2)) return add({k - 1});
      if (has(k + 2)) return add({k + 1});
      if (has(k + 1)) return add({k - 1, k + 2});
      return false;
  }
}

// True puts the tile among those to keep, false among the discards. With usage 3 simples go at
// once and only paired tiles are kept, since chows are then of no use.
bool tAI::mScoreDiscardCandidate(tPlayer& player, tMJLogicTile& tile) {
  const tGame& game = *player.fGame;
  const bool usage3 = game.mGetSpecialHandsUsage() == 3;
  if (usage3 && gIsSimpleTile(tile.fKind)) return false;
  if (mValuePairedTile(player, tile)) return true;
  if (usage3) return false;
  if (!mAddChowPotential(player, tile)) return false;
  const int32_t skill = player.mGetSkill();
  // Skill 1 skips the draw and keeps the tile; other skills keep it only by chance.
  if (skill != 1 && !gChance(player, mRow(kChowChance, skill))) return false;
  if (game.mGetWinRestrictions() == 1) return true;
  // Under the other restrictions one chow in the real hand is enough, and tiles for a further one
  // are let go.
  return player.fHand->mCountChows() == 0;
}

bool tAI::mFilterSafeDiscards(tPlayer& player, const std::vector<tMJLogicTile*>& candidates,
                              std::vector<tMJLogicTile*>& safe) {
  const tGame& game = *player.fGame;
  // Below skill 3 a kind is safe once some seat has discarded it or shows it in a set. Skill 3
  // also tests the tile against the other players' hands.
  const bool hard = player.mGetSkill() == 3;
  std::vector<tTileSet> found;
  for (tMJLogicTile* tile : candidates) {
    bool isSafe = false;
    for (tPlayer* other : game.fSeatOrder) {
      const tHand& hand = *other->fHand;
      if (hand.mHasDiscardedKind(tile->fKind, false) || hand.mHasKindInSets(tile->fKind)) isSafe = true;
      if (!hard || other == &player || !isSafe) continue;
      found.clear();
      if (hand.mFindPungs(tile, found)) {
        // Only the next seat can chow a discard, so only that hand is tested for it; the remainder
        // wraps seat 3 round to 0.
        isSafe = false;
      } else if (other->mGetSeatIndex() == (player.mGetSeatIndex() + 1) % 4) {
        found.clear();
        if (hand.mFindChows(tile, found)) isSafe = false;
      }
    }
    if (isSafe) safe.push_back(tile);
  }
  return !safe.empty();
}

int32_t tAI::mChooseWantedTile(tPlayer* asked) {
  if (asked == nullptr) return kMJNoKind;
  tPlayer& player = *asked;
  const tGame& game = *player.fGame;
  if (game.mGetRuleSet() == kMJJapanese) return mGetPlannerWantedTile(player);
  tHand copy(*player.fHand);
  // Pairs mode sets aside pungs only, so tiles that could form chows or pairs stay in the running.
  mGroupHandTiles(copy, true);
  std::vector<const tMJLogicTile*> honours, terminals, others;
  // Runs from the last tile to the first; testing before the decrement keeps the unsigned index
  // from wrapping, also for an empty hand.
  for (size_t i = copy.fConcealed.size(); i-- > 0;) {
    const tMJLogicTile* tile = copy.fConcealed[i];
    if (gIsHonourKind(tile->fKind) && mIsPairInHand(player, *tile))
      honours.push_back(tile);
    else if (gIsTerminalKind(tile->fKind) && mIsPairInHand(player, *tile))
      terminals.push_back(tile);
    else
      others.push_back(tile);
  }
  const bool usage3 = game.mGetSpecialHandsUsage() == 3;
  const tWall* wall = game.fWall;
  const auto inWall = [wall](const tMJLogicTile* tile) { return wall != nullptr && wall->mHasKind(tile->fKind); };
  // Pairs are tried first, honours before terminals before the rest. The first two lists hold
  // nothing but pairs, so the second round can add only lone tiles from the others, and nothing at
  // all with usage 3. A kind no longer in the wall is passed over, and without a wall the answer
  // is kMJNoKind.
  for (const bool paired : {true, false}) {
    for (const auto* list : {&honours, &terminals, &others}) {
      if (list == &others && usage3) continue;
      for (const tMJLogicTile* tile : *list)
        if ((!paired || mIsPairInHand(player, *tile)) && inWall(tile)) return tile->fKind;
    }
  }
  return kMJNoKind;
}
