// The checks every machine makes on a move before it changes anything, and the move carried
// out. A claim that cannot stand counts as a pass (the answer is still given); every other
// move that fails a check is dropped whole.
#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tTurnHelpers.h"
#include "mahjong/engine/tWall.h"

namespace {

// Riichi is held as a count exactly one above the mark, not as a flag; mTakeBackDiscard ends it by
// setting the two equal.
bool gInRiichi(const tPlayer* p) { return p->fJapaneseDiscards == p->fRiichiMark + 1; }

// Whether the hand, without the tile, waits on some kind: a tile of that kind would complete it.
bool gReadyWithout(tGame& game, tHand& hand, tMJLogicTile* discard) {
  // The quick answer is tried first. Only when it says no is each kind from 0 to kMJRed put to a
  // trial copy of the hand.
  if (hand.mCanReachAfterDiscard(discard->fKind)) return true;
  tHand trial(hand);
  trial.mRemoveTile(discard);
  for (int32_t kind = 0; kind <= kMJRed; ++kind) {
    tMJLogicTile probe(kind, &game);
    probe.fOwner = hand.fOwner;
    trial.mAddTile(&probe);
    std::vector<tHand*> found;
    const bool wins = trial.mFindWinningArrangements(found);
    // The search hands over arrangements that must be freed here, on a win as well as on a
    // failure.
    for (tHand* arrangement : found) delete arrangement;
    // The probe lives on the stack for one round of the loop, so it has to leave the trial hand
    // before the round ends or the function returns.
    trial.mRemoveTile(&probe);
    if (wins) return true;
  }
  return false;
}

// The real tiles of a pass: -1 entries skipped.
std::vector<int32_t> gRealSerials(const std::vector<int32_t>& serials) {
  // For example 12, -1, 40 becomes 12, 40, and a list of -1 only becomes empty.
  std::vector<int32_t> real;
  for (const int32_t serial : serials)
    if (serial != -1) real.push_back(serial);
  return real;
}

// The first candidate set holding exactly the tiles of the serials, in any order; -1 for none.
int32_t gCandidateOf(const tGame& game, std::vector<int32_t> serials) {
  // The serials are taken by value, so sorting does not disturb the move. Sorted 9, 4, 7 equals a
  // set of 4, 7, 9, while 4, 7 alone matches nothing, as the whole lists are compared.
  std::sort(serials.begin(), serials.end());
  for (size_t i = 0; i < game.fSetList.size(); ++i) {
    std::vector<int32_t> held;
    for (const tMJLogicTile* tile : game.fSetList[i].fTiles) held.push_back(static_cast<int32_t>(tile->fSerial));
    std::sort(held.begin(), held.end());
    if (held == serials) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

bool tGame::mCanDeclareRiichi(tPlayer& player, tMJLogicTile* discard) {
  if (fRuleSet != kMJJapanese || gInRiichi(&player) || discard == nullptr) return false;
  const auto& sets = player.fHand->fSets;
  // Any set flagged exposed rules riichi out. A concealed kong has its flag cleared by
  // mDoPlayerAction and so does not count.
  if (std::any_of(sets.begin(), sets.end(), [](const tTileSet& s) { return s.fExposed != 0; })) return false;
  return gReadyWithout(*this, *player.fHand, discard);
}

// Nullptr when the move may be carried out, else why not.
static const char* gRefusal(tGame& game, const tMJMove& move) {
  // All checks only read the game, apart from trial copies of a hand. mApplyMove relies on them
  // and repeats almost none, so a new move kind needs its indices, serials and rule set checked
  // here first.
  tPlayer* p = game.mGetPlayer(move.fPlayer);
  if (p == nullptr) return "no such player";
  const int32_t state = game.fState;
  const auto tileOf = [&](int32_t serial) {
    // A negative serial must be caught before the cast, which would turn -1 into a huge unsigned
    // number.
    return serial >= 0 ? game.fWall->mGetTile(static_cast<uint32_t>(serial)) : nullptr;
  };
  // A pending action or a chosen discard closes the turn to further moves. After an accepted
  // discard, a second one is refused until the first has been carried out.
  const bool ownTurn = state == tGame::kPlayerTurn && p == game.fCurrentPlayer &&
                       p->fPendingAction == tPlayer::kNoAction && game.fCurrentDiscard == nullptr;
  switch (move.fKind) {
    case tMJMove::kClaim:
      if (state != tGame::kClaimAll && state != tGame::kClaimWindow && state != tGame::kCollectClaims)
        return "no claim is open";
      // Each player answers once per claim round. Whether the claim itself can stand is not judged
      // here; mApplyMove turns one that cannot into a pass.
      if (game.fClaims[static_cast<size_t>(game.mSeatOf(p))] != tGame::kNoAnswer) return "already answered";
      return nullptr;
    case tMJMove::kDiscard: {
      if (!ownTurn) return "not this player's turn";
      tMJLogicTile* tile = tileOf(move.fTile);
      if (tile == nullptr || !p->fHand->mContainsConcealed(tile)) return "the tile is not held concealed";
      if (game.mUsesKuikae() && tile->fKind == p->fHand->fKuikaeKind) return "the swap-call kind right after a chow";
      // A nonzero code declares riichi with this discard, so the hand must be ready without
      // exactly this tile.
      if (move.fCode != 0 && !game.mCanDeclareRiichi(*p, tile)) return "no riichi from this hand";
      return nullptr;
    }
    case tMJMove::kKong:
      // Whether a kong exists is not tested. If the hand has none, mDoPlayerAction finds no option
      // and drops the action.
      if (!ownTurn || game.mGetRuleSet() == kMJAmerican) return "no kong may be declared now";
      return nullptr;
    case tMJMove::kWin:
      if (!ownTurn) return "not this player's turn";
      if (!p->fCanWin) return "the hand does not win";
      return nullptr;
    case tMJMove::kSetDecision: {
      // A choice already made, an index of 0 or more, cannot be changed by a second move.
      if (state != tGame::kSetDecision || p != game.fCurrentPlayer || p->fChosenSet >= 0) return "no set to choose";
      if (gCandidateOf(game, move.fSerials) < 0) return "not one of the candidate sets";
      return nullptr;
    }
    case tMJMove::kJokerResolve: {
      if (state != tGame::kResolveJokers || p != game.fCurrentPlayer || p->fHand->fSets.empty())
        return "no joker to resolve";
      const tTileSet& set = p->fHand->fSets.back();
      tMJLogicTile* joker = tileOf(move.fTile);
      // Only a joker without a kind may be resolved, so a kind once given cannot be altered this
      // way.
      if (joker == nullptr || joker->fKind != kMJJoker || joker->fJokerKind != kMJNoKind || !set.mContains(joker))
        return "not an open joker of the newest set";
      const std::vector<int32_t> open = gOpenJokerKinds(set);
      // The code is the kind the joker is to stand for, and it must be one that the set's natural
      // tiles allow.
      if (std::find(open.begin(), open.end(), move.fCode) == open.end()) return "a kind the set does not leave open";
      return nullptr;
    }
    case tMJMove::kJokerRedeem: {
      if (!ownTurn || !game.mUsesJokers()) return "no redemption now";
      tPlayer* holder = game.mGetPlayer(move.fTarget);
      // The holder may be any seat, the player's own included. The index is checked here because
      // mApplyMove uses it directly.
      if (holder == nullptr || move.fIndex < 0 || move.fIndex >= holder->fHand->mGetSetCount()) return "no such set";
      const tTileSet& set = holder->fHand->fSets[static_cast<size_t>(move.fIndex)];
      tMJLogicTile* joker = move.fSerials.size() == 1 ? tileOf(move.fSerials[0]) : nullptr;
      if (!set.fExposed || joker == nullptr || joker->fKind != kMJJoker || !set.mContains(joker))
        return "the joker is not in that exposed set";
      tMJLogicTile* tile = tileOf(move.fTile);
      // The tile given must be the very kind the joker stands for: a joker standing for a 5 is
      // bought only with a 5.
      if (tile == nullptr || !p->fHand->mContainsConcealed(tile) || tile->fKind != joker->fJokerKind)
        return "the tile is not held or not of the joker's kind";
      return nullptr;
    }
    case tMJMove::kPass: {
      const bool western = game.mGetRuleSet() == kMJWestern;
      const bool american = game.mGetRuleSet() == kMJAmerican;
      // Relies on the order of the state values: the American passes run from kCharleston1 to
      // kMish and the Western ones stop at kCharleston3. A state inserted between them would open
      // to passes as well.
      if (!(american && state >= tGame::kCharleston1 && state <= tGame::kMish) &&
          !(western && state >= tGame::kCharleston1 && state <= tGame::kCharleston3))
        return "no pass is open";
      if (p->fPassed) return "already passed";
      // This limit counts the -1 entries too; the size rules further down count only real tiles.
      if (move.fSerials.size() > static_cast<size_t>(tMJMove::kMaxPassTiles)) return "too many entries";
      const std::vector<int32_t> real = gRealSerials(move.fSerials);
      for (size_t i = 0; i < real.size(); ++i) {
        tMJLogicTile* tile = tileOf(real[i]);
        if (tile == nullptr || !p->fHand->mContainsConcealed(tile)) return "a tile not held concealed";
        // Searches only the entries before this one, so the second mention of a serial is the one
        // refused.
        if (std::find(real.begin(), real.begin() + static_cast<std::ptrdiff_t>(i), real[i]) !=
            real.begin() + static_cast<std::ptrdiff_t>(i))
          return "a tile named twice";
      }
      const size_t n = real.size();
      const bool full =
          state == tGame::kCharleston1 || state == tGame::kCharleston2 || state == tGame::kSecondCharleston2;
      // Three cases: the full passes take exactly three tiles, kSecondCharleston1 takes none or
      // three, and the others take up to three. So 12, -1, -1 counts as one tile and is refused in
      // kCharleston1 but allowed in kCharleston3.
      if (full ? n != 3 : state == tGame::kSecondCharleston1 ? n != 0 && n != 3 : n > 3)
        return "a pass of a size the state does not allow";
      return nullptr;
    }
    case tMJMove::kDecline:
      if (game.mGetRuleSet() != kMJAmerican ||
          (state != tGame::kSecondCharleston1 && state != tGame::kOptionalCharleston && state != tGame::kMish))
        return "nothing to decline";
      if (p->fPassed) return "already passed";
      return nullptr;
    case tMJMove::kFrishVote:
      if (game.mGetRuleSet() != kMJAmerican || state != tGame::kFrish) return "no vote is open";
      if (p->fPassed) return "already voted";
      if (move.fCode != 0 && move.fCode != 1) return "a vote other than 0 or 1";
      return nullptr;
    case tMJMove::kNagareChoice:
      if (game.mGetRuleSet() != kMJJapanese) return "no redeal offer";
      if (move.fCode != 2 && move.fCode != 3) return "a choice other than 2 or 3";
      return nullptr;
    case tMJMove::kCancelClaim:
      // Only the current player, and only while a set is still to be chosen, may withdraw.
      if (state != tGame::kSetDecision || p != game.fCurrentPlayer) return "nothing to withdraw";
      return nullptr;
    default: return "an unknown move";
  }
}

bool tGame::mApplyMove(const tMJMove& move) {
  // Everything is checked before the first change, so a dropped move leaves no half-done state
  // behind.
  if (const char* why = gRefusal(*this, move)) {
    gDebugPrintf("mah-jongg: move %d of player %d dropped: %s\n", move.fKind, move.fPlayer, why);
    return false;
  }
  tPlayer* p = mGetPlayer(move.fPlayer);
  // Has no test for negative serials, unlike the one in gRefusal, because the serials used below
  // have passed that check.
  const auto tileOf = [&](int32_t serial) { return fWall->mGetTile(static_cast<uint32_t>(serial)); };
  switch (move.fKind) {
    case tMJMove::kClaim: {
      int32_t code = move.fCode;
      const bool robbing = fState == kClaimAll;
      // The range test relies on kPass and kWinClaim being the ends of the claim codes. A pung
      // claimed in kClaimAll, a chow under the American rules or a claim by the current player
      // ends up as kPass.
      if (code < kPass || code > kWinClaim || p == fCurrentPlayer || (robbing && code != kWinClaim) ||
          (fRuleSet == kMJAmerican && code == kChow) || (code != kPass && !mCanClaim(p, code)))
        code = kPass;
      // Called for a pass as well, so the round gets this player's answer either way.
      mSetClaim(p, code);
      return true;
    }
    case tMJMove::kDiscard: {
      tMJLogicTile* tile = tileOf(move.fTile);
      if (move.fCode != 0) p->mNoteJapaneseDiscard(tile);
      // The move only records the request; mDoPlayerAction carries it out. It needs both the
      // pending action and the current discard set below, and waits while there is no discard.
      p->fPendingAction = tPlayer::kDiscardAction;
      mSetDiscard(tile);
      return true;
    }
    case tMJMove::kKong: p->fPendingAction = tPlayer::kKongAction; return true;
    case tMJMove::kWin: p->fPendingAction = tPlayer::kWinAction; return true;
    case tMJMove::kSetDecision: p->fChosenSet = gCandidateOf(*this, move.fSerials); return true;
    case tMJMove::kJokerResolve: {
      tMJLogicTile* joker = tileOf(move.fTile);
      joker->fJokerKind = move.fCode;
      // Sorted again because the joker's kind has just changed, and the order was worked out
      // before that.
      p->fHand->fSets.back().mSort();
      if (fTable != nullptr) fTable->mDisplayHand(p);
      return true;
    }
    case tMJMove::kJokerRedeem: {
      tPlayer* holder = mGetPlayer(move.fTarget);
      tTileSet& set = holder->fHand->fSets[static_cast<size_t>(move.fIndex)];
      tMJLogicTile* joker = tileOf(move.fSerials[0]);
      tMJLogicTile* tile = tileOf(move.fTile);
      // The tile leaves the player's hand before it enters the set, so it is not held in two
      // places.
      p->fHand->mRemoveTile(tile);
      set.mReplaceTile(joker, tile);
      // mReplaceTile has just set the owner and cleared the claimer. The tile now takes the
      // joker's claimer, which must be read before the joker's own is cleared.
      tile->fOwner = holder;
      tile->fClaimer = joker->fClaimer;
      joker->fClaimer = nullptr;
      joker->fOwner = p;
      // Back in a hand the joker stands for nothing, so it can be given a new kind in a later set.
      joker->fJokerKind = kMJNoKind;
      p->fHand->mAddTile(joker);
      p->fHand->mSortTiles();
      if (fTable != nullptr) {
        fTable->mDisplayHand(holder);
        fTable->mDisplayHand(p);
      }
      return true;
    }
    case tMJMove::kPass:
      // These two states hand over the serials directly. The other passes give none and leave the
      // choice as marks on the concealed tiles.
      if (fState == kCharleston3 || fState == kSecondCharleston3) {
        mOnBlindPass(p, gRealSerials(move.fSerials));
        return true;
      }
      // Old marks, such as one on the drawn tile, are wiped first so that only the tiles named in
      // the move stay marked.
      for (tMJLogicTile* tile : p->fHand->fConcealed) tile->fMarked = 0;
      for (const int32_t serial : gRealSerials(move.fSerials)) tileOf(serial)->fMarked = 1;
      mOnCharlestonPass(p);
      return true;
    case tMJMove::kDecline:
      // A decline is a Charleston pass with no tile marked.
      for (tMJLogicTile* tile : p->fHand->fConcealed) tile->fMarked = 0;
      mOnCharlestonPass(p);
      return true;
    case tMJMove::kFrishVote:
      // gRefusal lets a vote through only under the American rules, which makes the cast valid.
      static_cast<tAmericanGame*>(this)->mOnFrishVote(p, static_cast<uint8_t>(move.fCode));
      return true;
    case tMJMove::kNagareChoice: mSetNagareChoice(move.fPlayer, move.fCode); return true;
    case tMJMove::kCancelClaim: mCancelPendingClaim(move.fPlayer); return true;
    default: return false;
  }
}

bool tGame::mApplyAction(const tMJAction& action) {
  // Only translates the action into a move. The move then goes through the same checks as one made
  // directly.
  tMJMove move;
  move.fPlayer = action.fSeat;
  switch (action.fType) {
    case tMJAction::kDiscard:
      move.fKind = tMJMove::kDiscard;
      move.fTile = action.fTileSerial;
      move.fCode = action.fRiichi != 0 ? 1 : 0;
      break;
    case tMJAction::kClaim:
      move.fKind = tMJMove::kClaim;
      move.fCode = action.fClaimCode;
      break;
    case tMJAction::kKong: move.fKind = tMJMove::kKong; break;
    case tMJAction::kWin: move.fKind = tMJMove::kWin; break;
    case tMJAction::kSetDecision:
      move.fKind = tMJMove::kSetDecision;
      for (const int32_t serial : action.fSerials)
        if (serial >= 0) move.fSerials.push_back(serial);
      break;
    case tMJAction::kJokerRedeem: {
      // The action names the joker's holder; the move names its set too.
      move.fKind = tMJMove::kJokerRedeem;
      move.fTile = action.fTileSerial;
      move.fTarget = action.fOwnerSeat;
      move.fSerials = {action.fJokerSerial};
      const tPlayer* holder = mGetPlayer(action.fOwnerSeat);
      const tMJLogicTile* joker =
          action.fJokerSerial >= 0 ? fWall->mGetTile(static_cast<uint32_t>(action.fJokerSerial)) : nullptr;
      if (holder != nullptr && joker != nullptr)
        for (size_t i = 0; i < holder->fHand->fSets.size(); ++i)
          if (holder->fHand->fSets[i].mContains(joker)) move.fIndex = static_cast<int32_t>(i);
      break;
    }
    case tMJAction::kCharleston:
      move.fKind = tMJMove::kPass;
      // The -1 entries are kept here; gRealSerials removes them when the pass is checked and
      // applied.
      move.fSerials.assign(action.fSerials.begin(), action.fSerials.end());
      break;
    case tMJAction::kFrishVote:
      move.fKind = tMJMove::kFrishVote;
      move.fCode = action.fVote;
      break;
    // An unknown action becomes a move kind that gRefusal turns down.
    default: move.fKind = -1; break;
  }
  return mApplyMove(move);
}
