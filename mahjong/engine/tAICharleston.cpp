// The computer player's American card play and every Charleston pass: the American discard, the
// pass tiles from the card's candidates (with the general discard choice where the card offers
// none), the blind passes, the votes, and the Western passes.
#include <algorithm>

#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJAmericanChoice.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

namespace {

// What the card choices read of the player: its best card hand, its tiles and what it cannot see.
tMJAmericanView gViewOf(tPlayer& player) {
  tGame& game = *player.fGame;
  tHand& hand = *player.fHand;
  tMJAmericanView view;
  view.fCards = game.fCards;
  view.fMatch = hand.mGetBestCardHand();
  view.fSkill = player.mGetSkill();
  view.fTiles = hand.fConcealedCounts;
  view.fUnseen = hand.mCountUnseenTiles();
  for (const tMJLogicTile* tile : hand.fConcealed) view.fConcealed.push_back(tile->fKind);
  view.fTilesLeft = game.fWall != nullptr ? game.fWall->mGetTilesLeft() : 0;
  view.fDraw = [&game] { return static_cast<int32_t>(gRandomNext(game.mRandomState())); };
  return view;
}

}  // namespace

tMJLogicTile* tAI::mChooseDiscardAmerican(tPlayer& player, int32_t passCount) {
  const std::vector<tMJLogicTile*>& concealed = player.fHand->fConcealed;
  const int32_t place = gChooseAmericanDiscard(gViewOf(player), passCount);
  if (place < 0 || place >= static_cast<int32_t>(concealed.size())) return nullptr;
  return concealed[static_cast<size_t>(place)];
}

std::vector<tMJLogicTile*> tAI::mChooseGeneralPass(tPlayer& player, int32_t count) {
  // The choices come one after another from the hand without the tiles already chosen; the hand
  // gets its tiles back in their order.
  tHand& hand = *player.fHand;
  const std::vector<tMJLogicTile*> order = hand.fConcealed;
  std::vector<tMJLogicTile*> chosen;
  for (tMJLogicTile* tile : order)
    if (tile->fKind == kMJJoker) hand.mRemoveTile(tile);
  for (int32_t i = 0; i < count && !hand.fConcealed.empty(); ++i) {
    tMJLogicTile* tile = mChooseDiscard(player, i, count);
    if (tile == nullptr || !hand.mContainsConcealed(tile)) break;
    chosen.push_back(tile);
    hand.mRemoveTile(tile);
  }
  for (tMJLogicTile* tile : order)
    if (!hand.mContainsConcealed(tile)) hand.mAddTile(tile);
  hand.fConcealed = order;
  return chosen;
}

std::vector<tMJLogicTile*> tAI::mPickPassTiles(tPlayer& player, int32_t count) {
  bool noCandidate = false;
  const tMJAmericanView view = gViewOf(player);
  const std::vector<int32_t> places = gPickAmericanPassTiles(view, count, player.fGame->fState, noCandidate);
  if (noCandidate) return mChooseGeneralPass(player, count);
  std::vector<tMJLogicTile*> tiles;
  for (const int32_t place : places) {
    tMJLogicTile* tile = player.fHand->fConcealed[static_cast<size_t>(place)];
    if (tile->fKind != kMJJoker && static_cast<int32_t>(tiles.size()) < count) tiles.push_back(tile);
  }
  return tiles;
}

std::vector<tMJLogicTile*> tAI::mChooseBlindPass(tPlayer& player) {
  std::vector<tMJLogicTile*> tiles = mRankDiscards(player, true);
  if (tiles.size() > 3) tiles.resize(3);
  return tiles;
}

void tAI::mPostPass(tPlayer& player, const std::vector<tMJLogicTile*>& tiles, bool noteSent) {
  tMJAction pass;
  pass.fType = tMJAction::kCharleston;
  for (size_t i = 0; i < tiles.size() && i < pass.fSerials.size(); ++i)
    pass.fSerials[i] = static_cast<int32_t>(tiles[i]->fSerial);
  mPost(player, pass, noteSent);
}

void tAI::mPostVote(tPlayer& player, bool yes) {
  tMJAction vote;
  vote.fType = tMJAction::kFrishVote;
  vote.fVote = yes ? 1 : 0;
  mPost(player, vote, false);
}

void tAI::mPassAmerican(tPlayer& player) { mPostPass(player, mPickPassTiles(player, 3)); }

void tAI::mPassBlindAmerican(tPlayer& player) { mPostPass(player, mPickPassTiles(player, 3)); }

void tAI::mPassOptional(tPlayer& player) {
  for (tMJLogicTile* tile : player.fHand->fConcealed) tile->fMarked = 0;
  mPostPass(player, mPickPassTiles(player, 3));
}

void tAI::mPassMish(tPlayer& player) {
  // The mish takes at most three tiles of a player, as the pass check allows.
  mPostPass(player, mPickPassTiles(player, 3));
}

void tAI::mVoteSecondCharleston(tPlayer& player) {
  switch (gVoteSecondCharleston(gViewOf(player))) {
    // A yes in this state is a pass of three; the passes' own choice makes it.
    case kMJVoteYes:
    case kMJGoOnPassing: mPassAmerican(player); break;
    case kMJStopCharleston: mPostPass(player, {}, false); break;
  }
}

void tAI::mPassFrish(tPlayer& player) {
  const int32_t redeals =
      player.fGame->mGetRuleSet() == kMJAmerican ? static_cast<const tAmericanGame&>(*player.fGame).fFrishCount : 0;
  mPostVote(player, gVoteRedeal(gViewOf(player), redeals));
}

void tAI::mPassCharleston(tPlayer& player) {
  tGame& game = *player.fGame;
  if (game.mGetRuleSet() == kMJAmerican) {
    mPostPass(player, mPickPassTiles(player, 3));
  } else if (game.fState == tGame::kCharleston3) {
    mPostPass(player, mChooseBlindPass(player));
  } else {
    mPostPass(player, mChooseGeneralPass(player, 3));
  }
}
