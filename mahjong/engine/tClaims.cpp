// Claims on a discard: recording and testing a claim, the resolution of the collected claims
// (base, Japanese and American), the set decision and the withdrawal of a pending claim.
#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "game/common/tSoundIds.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tTurnHelpers.h"
#include "mahjong/engine/tWall.h"

namespace {

// Any code other than chow, pung or kong falls to quints, so callers must first limit the code to
// the set claims.
int32_t gMeldMode(int32_t code) {
  switch (code) {
    case tGame::kChow: return tHand::kFindChows;
    case tGame::kPung: return tHand::kFindPungs;
    case tGame::kKongClaim: return tHand::kFindKongs;
    default: return tHand::kFindQuints;
  }
}

// Suit kinds run 0 to 8, 9 to 17 and 18 to 26, so these are the ends beyond which a chow cannot
// extend.
bool gIsNine(int32_t kind) { return kind == 8 || kind == 17 || kind == 26; }
bool gIsOne(int32_t kind) { return kind == 0 || kind == 9 || kind == 18; }

// The kind that may not be discarded right after a claimed chow.
void gRecordSwapCallKind(tHand& hand, const tTileSet& chow, const tMJLogicTile* discard) {
  // Cleared first, so a ban from an earlier chow does not outlast this one.
  hand.fKuikaeKind = kMJNoKind;
  if (chow.mGetCount() != 3) return;
  const int32_t first = chow.fTiles[0]->fKind;
  const int32_t third = chow.fTiles[2]->fKind;
  // Taking kind 2 for the chow 2, 3, 4 bars kind 5, which would have completed the same pair of
  // tiles. Taking kind 4 bars kind 1 in the same way. A middle tile bars nothing here, nor does a
  // chow ending at the suit's edge on that side.
  if (discard == chow.fTiles[0] && !gIsNine(third)) hand.fKuikaeKind = third + 1;
  if (discard == chow.fTiles[2] && !gIsOne(first)) hand.fKuikaeKind = first - 1;
}

}  // namespace

void tGame::mSetClaim(tPlayer* player, int32_t code) {
  if (player == nullptr) return;
  const auto s = static_cast<size_t>(mSeatOf(player));
  // Once the wall is exhausted, only a win is still recorded as a claim; other codes are stored as
  // a pass.
  if (!fWall->mIsExhausted() || code == kWinClaim) {
    fClaims[s] = code;
    if (code == kPass && player->fCanWinSpecial) player->fPassedWin = 1;
  } else {
    fClaims[s] = kPass;
  }
}

// Lends the discard to the hand, looks for sets that use it, and takes it back. The hand keeps its
// tiles but is left sorted.
bool tGame::mDiscardCompletes(tPlayer* player, int32_t code) {
  if (player == nullptr || fCurrentDiscard == nullptr) return false;
  if (code != kChow && code != kPung && code != kKongClaim && code != kQuint) return false;
  tHand& hand = *player->fHand;
  hand.mAddTile(fCurrentDiscard);
  hand.mSortTiles();
  std::vector<tTileSet> found;
  const bool can = hand.mFindMelds(fCurrentDiscard, gMeldMode(code), found);
  hand.mRemoveTile(fCurrentDiscard);
  return can;
}

bool tGame::mCanClaim(tPlayer* player, int32_t code) {
  if (player == nullptr || fCurrentDiscard == nullptr) return false;
  switch (code) {
    // Only the seat after the discarder may chow; after seat 3 that is seat 0.
    case kChow: return mDiscardCompletes(player, code) && mSeatOf(player) == (mSeatOf(fCurrentPlayer) + 1) % 4;
    case kPung:
    case kKongClaim:
    case kQuint: return mDiscardCompletes(player, code);
    // A win is not worked out here: fCanWin must already be up to date.
    case kWinClaim: return player->fCanWin != 0;
    default: return false;
  }
}

// The claim that takes the discard, by the seats after the discarder in order (the discarder's
// own entry counts as a pass): the highest code, the first of equal ones; or, with firstTakes,
// the first claim of a pung or more whatever its code.
static int32_t gChooseClaim(tGame& game, bool firstTakes, tPlayer*& taker) {
  const int32_t d = game.mSeatOf(game.fCurrentPlayer);
  game.fClaims[static_cast<size_t>(d)] = tGame::kPass;
  int32_t best = tGame::kPass;
  taker = game.fCurrentPlayer;
  for (int32_t k = 1; k < 4; ++k) {
    // With the discarder at seat 2 the order is 3, 0, 1, which is what decides between equal
    // claims.
    const auto s = static_cast<size_t>((d + k) % 4);
    const int32_t code = game.fClaims[s];
    if (firstTakes ? code >= tGame::kPung : code > best) {
      best = code;
      taker = game.fSeatOrder[s];
      if (firstTakes) break;
    }
  }
  return best;
}

void tGame::mResolveClaims() {
  tPlayer* taker = nullptr;
  const int32_t best = gChooseClaim(*this, false, taker);
  // The four-kong draw is checked before a claim is carried out, but a win claim goes ahead of it.
  // When mKongAbort returns true the hand is already over, so nothing may follow.
  if (fRuleSet == kMJJapanese && best != kWinClaim && static_cast<tJapaneseGame*>(this)->mKongAbort()) return;
  mCarryOutClaim(best, taker);
}

bool tJapaneseGame::mKongAbort() {
  int32_t kongs = 0;
  int32_t holders = 0;
  for (const tPlayer* player : fPlayers) {
    const int32_t held = player->fHand->mGetKongCount();
    kongs += held;
    holders += held > 0;
  }
  // Four kongs end the hand only when at least two players share them: 3 and 1 end it, while all
  // four with one player let it go on.
  if (kongs <= 3 || holders <= 1) return false;
  fHandResult = kAbortiveDraw;
  mSetState(kHandOver, kSource, kJapaneseLine);
  mHint("tMJHelp4KongRedeal");
  return true;
}

// Lends the discard to the taker first and then settles the outcome: a set is exposed, several
// possible sets open a decision, a win ends the hand, and a pass takes the tile back.
void tGame::mCarryOutClaim(int32_t best, tPlayer* taker) {
  tMJLogicTile* discard = fCurrentDiscard;
  tPlayer* discarder = fCurrentPlayer;
  fSetList.clear();
  // In this state the tile was just added to a pung to make a kong, so a win claim robs it.
  const bool robbing = fState == kClaimAll;
  // When nobody robs the kong, the taker is the kong's owner, whose set already holds the tile;
  // adding it again would duplicate it.
  if (!(robbing && taker == fCurrentPlayer)) {
    taker->fHand->mAddTile(discard);
    taker->fHand->mSortTiles();
  }
  if (best >= kChow && best <= kQuint) {
    taker->fHand->mFindMelds(discard, gMeldMode(best), fSetList);
    if (fSetList.empty()) {
      // A claim the checks let through with no set to make: nobody takes the tile.
      gDebugPrintf("mah-jongg: a claim of code %d found no set\n", best);
      taker->fHand->mRemoveTile(discard);
      taker = discarder;
      best = kPass;
    } else if (fSetList.size() >= 2) {
      mSetState(kSetDecision, kSource, kLine);
      // The tile leaves the hand again until the player chooses. It stays the current discard,
      // which is how mApplySetDecision knows the set comes from a claim.
      taker->fHand->mRemoveTile(discard);
      taker->fHand->mSortTiles();
      mHighlightCandidateSet(0);
      mSetCurrentPlayer(taker);
      if (fTable != nullptr) fTable->mPlayCallout(best, mSeatOf(taker));
      return;
    } else {
      taker->fHand->mExposeSet(fSetList.front());
      taker->fHand->mUpdateTileSprites();
      if (best == kChow) gRecordSwapCallKind(*taker->fHand, taker->fHand->fSets.back(), discard);
    }
  }
  if (best == kWinClaim) {
    if (robbing) fKongRobbed = 1;
    gTakeBestArrangement(*taker);
    fHandResult = mSeatOf(taker);
    mSetState(kHandOver, kSource, kLine);
  }
  if (best == kPass) {
    if (robbing) {
      // Nobody robbed the kong, so its owner goes on to the replacement tile and the added tile
      // stops being claimable.
      mSetState(kReplacementDraw, kSource, kLine);
      discard->fMarked = 0;
      mSetDiscard(nullptr);
    } else {
      mNextTurn();
      // Takes back the tile lent above, since on a pass the taker is the discarder.
      taker->fHand->mRemoveTile(discard);
    }
  } else {
    mClaimTail(best, discarder, taker, discard);
  }
  taker->mDeleteWinningArrangements();
  fEnteredAt = fStage->mGetFrameTime();
}

// Moves the claimed tile out of the discarder's discards and hands the turn to the taker. The tile
// is passed in separately because the current discard is cleared along the way.
void tGame::mClaimTail(int32_t best, tPlayer* discarder, tPlayer* taker, tMJLogicTile* discard) {
  discarder->fHand->mReturnLastDiscard();
  discarder->fHand->mSortTiles();
  mSetCurrentPlayer(taker);
  // The notice reads the claims, so it has to come before they are reset below.
  if (fTable != nullptr) fTable->mShowClaimNotice(best, fClaims.data());
  mSetDiscard(nullptr);
  discard->fClaimer = taker;
  if (!taker->fHand->fSets.empty())
    for (tMJLogicTile* tile : taker->fHand->fSets.back().fTiles) tile->fMarked = 0;
  fClaims = {};
  // A win has already set the hand-over state, which must not be overwritten.
  if (best != kWinClaim) {
    mSetState(kResolveJokers, kSource, kLine);
    fCandidateIndex = 0;
  }
  taker->fHand->mUpdateTileSprites();
  if (fTable != nullptr) {
    fTable->mDisplayHand(discarder);
    fTable->mDisplayHand(taker);
    fTable->mPlayCallout(best, mSeatOf(taker));
    fStage->mPlaySound(kSoundMJMeld);
  }
}

// Settles multiple wins before the ordinary claims: three winners make an abortive draw, two share
// the tile through a copy, and none or one goes to the base resolution.
void tJapaneseGame::mResolveClaims() {
  const int32_t d = mSeatOf(fCurrentPlayer);
  fClaims[static_cast<size_t>(d)] = kPass;
  std::vector<int32_t> winners;
  // Winners are listed by seat number, not by their distance from the discarder.
  for (int32_t s = 0; s < 4; ++s)
    if (s != d && fClaims[static_cast<size_t>(s)] == kWinClaim) winners.push_back(s);
  if (winners.size() == 3) {
    fHandResult = kAbortiveDraw;
    mSetState(kHandOver, kSource, kJapaneseLine);
    mHint("tMJHelpClaimRedeal");
    if (fTable != nullptr) fTable->mShowMessage("tMJHelpClaimRedeal", nullptr);
    return;
  }
  if (winners.size() == 1) {
    fWinnerCount = 1;
    fWinnerTurn1 = winners[0];
  } else if (winners.size() == 2) {
    fWinnerCount = 2;
    fWinnerTurn1 = winners[0];
    fWinnerTurn2 = winners[1];
  }
  for (tPlayer* player : fPlayers)
    if (player != fCurrentPlayer) player->fIppatsu = 0;
  if (winners.size() != 2) {
    if (winners.size() == 1) fCurrentDiscard->mSetClaimedMark(1);
    tGame::mResolveClaims();
    return;
  }
  // A double win: both winners take the tile, the first of them a copy of its own.
  tMJLogicTile* discard = fCurrentDiscard;
  tPlayer* discarder = fCurrentPlayer;
  discard->mSetClaimedMark(1);
  tPlayer* first = fSeatOrder[static_cast<size_t>(fWinnerTurn1)];
  tPlayer* second = fSeatOrder[static_cast<size_t>(fWinnerTurn2)];
  // One tile object cannot belong to two hands, so the first winner ends up with an extra tile of
  // the same kind.
  tMJLogicTile* copy = fWall->mAddExtraTile(discard->fKind);
  copy->fFaceUp = 1;
  // The copy takes over the move number of the real discard.
  copy->fDiscardedMove = discard->fDiscardedMove;
  first->fHand->mAddTile(discard);
  first->fHand->mSortTiles();
  gTakeBestArrangement(*first);
  // The copy stands for the discard wherever the first winner's hand holds it.
  first->fHand->mExchangeTile(discard, copy);
  // The first winner's arrangement was made with the real discard. The sets are switched to the
  // copy as well, before the second winner receives the real tile.
  copy->fOwner = first;
  for (tTileSet& set : first->fHand->fSets) set.mReplaceTile(discard, copy);
  if (fTable != nullptr) fTable->mShowExtraWinningTile(copy);
  second->fHand->mAddTile(discard);
  second->fHand->mSortTiles();
  gTakeBestArrangement(*second);
  // The result names the second winner; mGetOtherWinner finds the first from the two stored seats.
  fHandResult = fWinnerTurn2;
  mSetState(kHandOver, kSource, kJapaneseLine);
  discarder->fHand->mReturnLastDiscard();
  discarder->fHand->mSortTiles();
  copy->fClaimer = first;
  discard->fClaimer = second;
  mSetDiscard(nullptr);
  fClaims = {};
  mSetCurrentPlayer(second);
  for (tPlayer* winner : {first, second}) {
    winner->mDeleteWinningArrangements();
    if (fTable != nullptr) {
      fTable->mShowClaimNotice(kWinClaim, fClaims.data());
      fTable->mDisplayHand(winner);
      fTable->mPlayCallout(kWinClaim, mSeatOf(winner));
      fStage->mPlaySound(kSoundMJMeld);
    }
  }
  if (fTable != nullptr) fTable->mDisplayHand(discarder);
  fEnteredAt = fStage->mGetFrameTime();
}

// With winners at seats 1 and 3 and the result at 3, the answer is 1. When both or neither match
// the result there is no other winner, and 8, which is no seat, is returned.
int32_t tJapaneseGame::mGetOtherWinner() const {
  const bool firstIs = fWinnerTurn1 == fHandResult;
  const bool secondIs = fWinnerTurn2 == fHandResult;
  if (firstIs == secondIs) return 8;
  return firstIs ? fWinnerTurn2 : fWinnerTurn1;
}

void tAmericanGame::mResolveClaims() {
  // The first claim after the discarder takes the tile, whatever its code.
  tPlayer* taker = nullptr;
  int32_t best = gChooseClaim(*this, true, taker);
  tMJLogicTile* discard = fCurrentDiscard;
  tPlayer* discarder = fCurrentPlayer;
  fSetList.clear();
  // Chows never get this far, since the choice above only accepts a pung or more.
  if (best >= kPung && best <= kQuint) {
    taker->fHand->mAddTile(discard);
    taker->fHand->mSortTiles();
    taker->fHand->mFindMelds(discard, gMeldMode(best), fSetList);
    if (fSetList.size() >= 2) {
      mSetState(kSetDecision, kSource, kLine);
      // As in the base rules, the tile goes back until the player has picked one of the sets.
      taker->fHand->mRemoveTile(discard);
      mHighlightCandidateSet(0);
      mSetCurrentPlayer(taker);
      if (fTable != nullptr) fTable->mPlayCallout(best, mSeatOf(taker));
      return;
    }
    if (fSetList.empty()) {
      gDebugPrintf("mah-jongg: a claim of code %d found no set\n", best);
      taker->fHand->mRemoveTile(discard);
      best = kPass;
      taker = discarder;
    } else {
      taker->fHand->mExposeSet(fSetList.front());
      taker->fHand->mUpdateTileSprites();
    }
  } else if (best == kWinClaim) {
    taker->fHand->mAddTile(discard);
    taker->fHand->mSortTiles();
    fHandResult = mSeatOf(taker);
    mSetState(kHandOver, kSource, kLine);
  }
  if (best == kPass) {
    // No tile was lent for a pass here, so unlike the base version there is nothing to take back.
    mNextTurn();
  } else {
    mClaimTail(best, discarder, taker, discard);
    // The table pauses a second on an American claim.
    if (fTable != nullptr) fTable->mSetHoldUntil(fStage->mGetFrameTime() + 1000000);
  }
  taker->mDeleteWinningArrangements();
  fEnteredAt = fStage->mGetFrameTime();
}

// Carries out the player's choice among fSetList in one of three ways: a single tile turns a pung
// into a kong, a set without a current discard comes from the player's own hand, and otherwise the
// set claims the discard.
void tGame::mApplySetDecision() {
  tPlayer* p = fCurrentPlayer;
  const int32_t k = p->fChosenSet;
  // A choice out of range changes nothing, so the decision stays open.
  if (k < 0 || k >= static_cast<int32_t>(fSetList.size())) return;
  fClaims = {};
  mHighlightCandidateSet(k);
  // A copy, so the work below does not depend on the list entry.
  tTileSet chosen = fSetList[static_cast<size_t>(k)];
  tHand& hand = *p->fHand;
  const auto exposeOthers = [&] {
    for (size_t i = 0; i < fSetList.size(); ++i)
      if (static_cast<int32_t>(i) != k) fSetList[i].mExpose();
  };
  if (chosen.mGetCount() < 2) {
    if (fRuleSet == kMJAmerican) return;
    tMJLogicTile* tile = chosen.fTiles.front();
    tTileSet* pung = gPungForKong(hand, tile);
    if (pung == nullptr) return;
    pung->mAddTile(tile);
    pung->fKind = tTileSet::kKong;
    hand.mRemoveTile(tile);
    // The added tile is offered as a discard and the state opens it to claims, so mCarryOutClaim
    // can treat a win on it as robbing the kong.
    mSetDiscard(tile);
    fKongChecksDone = 0;
    mSetState(kClaimAll, kSource, kLine);
    hand.mUpdateTileSprites();
    if (fTable != nullptr) fTable->mDisplayHand(p);
    mAnimateTile(tile);
    exposeOthers();
  } else if (fCurrentDiscard == nullptr) {
    // Read before the set is exposed, because a set declared from the hand must be turned back to
    // concealed afterwards.
    const bool concealed = chosen.fExposed == 0;
    hand.mExposeSet(chosen);
    exposeOthers();
    if (concealed) {
      hand.fSets.back().mSetConcealed();
      if (hand.fSets.back().fKind == tTileSet::kKong) hand.fSets.back().mHideMiddleTiles();
    }
    hand.mUpdateTileSprites();
    mSetState(kResolveJokers, kSource, kLine);
  } else {
    tMJLogicTile* discard = fCurrentDiscard;
    // The discarder comes from the tile's owner, because the current player is already the one who
    // claimed.
    tPlayer* discarder = discard->fOwner;
    if (discarder != nullptr) {
      discarder->fHand->mReturnLastDiscard();
      discarder->fHand->mSortTiles();
    }
    mSetDiscard(nullptr);
    // The tile must be in the hand before the set that contains it is exposed.
    hand.mAddTile(discard);
    hand.mExposeSet(chosen);
    if (chosen.fKind == tTileSet::kChow) gRecordSwapCallKind(hand, hand.fSets.back(), discard);
    discard->fClaimer = p;
    fClaims = {};
    hand.mUpdateTileSprites();
    if (fTable != nullptr) {
      fTable->mDisplayHand(p);
      if (discarder != nullptr) fTable->mDisplayHand(discarder);
    }
    mSetState(kResolveJokers, kSource, kLine);
  }
  for (tMJLogicTile* tile : chosen.fTiles) tile->fMarked = 0;
  hand.mUpdateTileSprites();
}

// Drops the open claim and returns to the state recorded in fStateAfterClaims, either the claim
// window or the player's turn. Any other recorded state is left without a state change.
void tGame::mCancelPendingClaim(int32_t playerNumber) {
  tPlayer* player = mGetPlayer(playerNumber);
  if (player == nullptr) return;
  mClearCandidateHighlight();
  // In limbo the candidate sets and recorded claims are kept; only the highlight is cleared.
  if (fState != kLimbo) {
    fSetList.clear();
    fCandidateIndex = -1;
    if (fTable != nullptr) fTable->mClearUserAnswered();
    fClaims = {};
  }
  if (fStateAfterClaims == kClaimWindow) {
    // A set decision makes the claimant the current player, so the turn goes back to the discard's
    // owner before claims reopen.
    if (fCurrentDiscard != nullptr && fCurrentDiscard->fOwner != nullptr) mSetCurrentPlayer(fCurrentDiscard->fOwner);
    if (fTable != nullptr) fTable->mUpdateActionButtons();
    mSetState(kClaimWindow, kSource, kLine);
  } else if (fStateAfterClaims == kPlayerTurn) {
    if (fTable != nullptr) fTable->mUpdateActionButtons();
    tMJLogicTile* latest = fCurrentPlayer != nullptr ? fCurrentPlayer->fHand->fLastDrawn : nullptr;
    // Back in the turn, the last drawn tile is selected again unless it already is.
    if (latest != nullptr && latest != fSelectedTile) mSelectTile(latest);
    mSetState(kPlayerTurn, kSource, kLine);
  }
  if (fTable != nullptr) fTable->mDisplayHand(player);
}
