// Whole hands played through the records by a simple table of rules: the deal, bonus tiles,
// draws, concealed kongs with their replacements, discards, claimed pungs and win searches, with
// the tile accounting checked after every operation.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

// mPlayHand drives one hand and calls the helpers in turn. A helper that meets a broken invariant
// only returns early; the failure recorded by mCheck is what finally stops the hand.
class tMJScenarioTest : public tMJGameTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  // Stops the hand at the first broken invariant, naming the operation after which it broke.
  bool mCheck(const char* after) {
    const std::string faults = gCheckInvariants(*fGame);
    EXPECT_EQ(faults, "") << "after " << after << " (seed " << fSeed << ", turn " << fTurn << ")";
    return faults.empty();
  }

  void mReplaceBonusTiles(tPlayer& player) {
    if (fGame->mGetRuleSet() == kMJAmerican) return;  // American bonus tiles stay in the hand
    // A replacement tile can itself be a bonus tile, so this goes on until the concealed tiles
    // hold none.
    while (player.fHand->mHasFlowerConcealed() || player.fHand->mHasSeasonConcealed()) {
      const bool flower = player.fHand->mHasFlowerConcealed();
      flower ? player.fHand->mReplaceFlower() : player.fHand->mReplaceSeason();
      ++fBonusTiles;
      // No tile is drawn here while the state is kDealDone, so mPlayHand must set the state before
      // it calls this.
      if (fGame->mGetState() != tGame::kDealDone) player.mDrawTile(tPlayer::kDrawReplacement);
      if (!mCheck("a bonus replacement") || mWall().mIsExhausted()) return;
    }
  }

  // Declares a concealed kong of four held tiles, when the hand has one.
  bool mConcealedKong(tPlayer& player) {
    // Exposing a kong changes fConcealed under this loop, so every path past the test for four
    // tiles returns instead of going on.
    for (tMJLogicTile* tile : player.fHand->fConcealed) {
      int32_t count = 0;
      if (tile->fKind == kMJJoker || !player.fHand->mHasTile(tile->fKind, count) || count < 4) continue;
      std::vector<tTileSet> options;
      fGame->fCurrentPlayer = &player;
      player.fHand->mFindKongOptions(tile->fKind, options);
      if (options.empty() || options[0].mGetCount() != 4) return false;
      player.fHand->mExposeSet(options[0]);
      player.fHand->fSets.back().mHideMiddleTiles();
      ++fKongs;
      if (!mCheck("a concealed kong")) return false;
      player.mDrawTile(tPlayer::kDrawReplacement);
      return mCheck("the kong's replacement");
    }
    return false;
  }

  // Claims the current discard for a kong or a pung, by the first player after the discarder who
  // can; a kong takes its replacement tile.
  tPlayer* mClaimPung(tPlayer& discarder) {
    tMJLogicTile* discard = fGame->fCurrentDiscard;
    for (int32_t d = 1; d < 4; ++d) {
      tPlayer* claimer = fGame->fSeatOrder[static_cast<size_t>((discarder.mGetSeatIndex() + d) % 4)];
      std::vector<tTileSet> melds;
      const bool kong = claimer->fHand->mFindKongs(discard, melds);
      // A kong is always taken, a pung only when the random number is 0, about one time in three.
      // The number is drawn only if a pung is possible, which keeps a seed's hand repeatable.
      if (!kong && (!claimer->fHand->mFindPungs(discard, melds) || gRandomModulo(3) != 0)) continue;
      // The order matters: the tile leaves the discarder before it joins the claimer, so it is
      // never in two places, and it must be in the claimer's hand before the meld is exposed.
      // fClaimer has to be set before mPlaceClaimedTile.
      discarder.fHand->mReturnLastDiscard();
      discard->fClaimer = claimer;
      claimer->fHand->mAddTile(discard);
      tTileSet meld = melds.front();
      claimer->fHand->mExposeSet(meld);
      claimer->fHand->fSets.back().mPlaceClaimedTile();
      ++(kong ? fKongs : fClaims);
      fGame->mSetDiscard(nullptr);
      // Null also means that nobody claimed, so the caller tells a broken check apart only by
      // HasFailure.
      if (!mCheck(kong ? "a claimed kong" : "a claimed pung")) return nullptr;
      if (kong && (claimer->mDrawTile(tPlayer::kDrawReplacement) == nullptr || !mCheck("the kong's replacement")))
        return nullptr;
      return claimer;
    }
    return nullptr;
  }

  // Every other player asks whether the discard wins, as the claim checks do.
  void mWinSearches(const tPlayer& discarder) {
    tMJLogicTile* discard = fGame->fCurrentDiscard;
    for (tPlayer* player : fGame->fPlayers) {
      if (player == &discarder) continue;
      // The discard is lent to the hand for the search and taken back before the next player's
      // turn. The accounting is checked only after the last loan has ended.
      player->fHand->mAddTile(discard);
      // Arrangements left from an earlier discard would otherwise be counted as a win again.
      player->mDeleteWinningArrangements();
      player->fHand->mFindWinningArrangements(player->fWinningArrangements);
      player->fHand->mRemoveTile(discard);
      // A complete hand is four melds and a pair, which makes five sets.
      for (const tHand* arrangement : player->fWinningArrangements) EXPECT_EQ(arrangement->mGetSetCount(), 5);
      fWins += !player->fWinningArrangements.empty();
    }
    mCheck("the win searches");
  }

  void mPlayHand(int32_t ruleSet, uint32_t seed) {
    fSeed = seed;
    fTurn = 0;
    mStart(ruleSet);
    // The seed is set after mStart, so whatever mStart draws cannot alter the shuffle or the later
    // choices.
    gRandomSeed = seed;
    mWall().mShuffle();
    if (!mCheck("the shuffle")) return;
    if (ruleSet == kMJJapanese) mWall().mBuildDeadWall(tWall::kDeadWallSize);
    if (!mCheck("the dead wall")) return;
    fGame->fState = tGame::kDealing;
    // Thirteen rounds for four players deal 52 tiles; the dealer's extra tile makes 53.
    for (int32_t round = 0; round < 13; ++round)
      for (tPlayer* player : fGame->fSeatOrder) player->mDrawTile(tPlayer::kDrawFromWall);
    fGame->fSeatOrder[0]->mDrawTile(tPlayer::kDrawFromWall);
    if (!mCheck("the deal")) return;
    for (tPlayer* player : fGame->fSeatOrder) player->fHand->mSortTiles();
    fGame->fState = tGame::kDealDone;
    for (tPlayer* player : fGame->fSeatOrder) mReplaceBonusTiles(*player);
    fGame->fState = tGame::kPlayerTurn;
    tPlayer* current = fGame->fSeatOrder[0];
    bool drawn = true;  // the dealer's fourteenth tile
    for (; fTurn < 300 && !mWall().mIsExhausted(); ++fTurn) {
      fGame->fCurrentPlayer = current;
      if (!drawn) {
        if (current->mDrawTile(tPlayer::kDrawFromWall) == nullptr) break;
        if (!mCheck("a draw")) return;
      }
      mReplaceBonusTiles(*current);
      // The replacements above may have used up the wall, and their helper returns without saying
      // so.
      if (mWall().mIsExhausted()) break;
      if (mConcealedKong(*current) && mWall().mIsExhausted()) break;
      if (fGame->fHandResult == 7) break;  // the fifth kong
      tHand& hand = *current->fHand;
      if (hand.fConcealed.empty()) break;
      hand.mDiscardTile(hand.fConcealed[static_cast<size_t>(gRandomModulo(hand.mGetConcealedCount()))]);
      if (!mCheck("a discard")) return;
      mWinSearches(*current);
      // A claimer discards at once without drawing from the wall first. That discard is neither
      // searched for wins nor offered for a claim; play goes on with the seat after the claimer.
      if (tPlayer* claimer = mClaimPung(*current)) {
        current = claimer;
        if (current->fHand->fConcealed.empty()) break;
        current->fHand->mDiscardTile(current->fHand->fConcealed.back());
        if (!mCheck("the claimer's discard")) return;
      }
      // This catches failures in helpers whose results were not looked at. It returns rather than
      // breaks, so the minimum length below is not asked of such a hand.
      if (HasFailure() || fGame->fHandResult == 7) return;
      current = current->mGetNextSeatPlayer();
      drawn = false;
      current->fFirstTurn = 0;
    }
    EXPECT_GT(fTurn, 20) << "seed " << seed;
  }

  uint32_t fSeed = 0;
  int32_t fTurn = 0;
  // These add up over all the hands of one rule set; mPlayHand resets only the seed and the turn.
  int32_t fBonusTiles = 0, fKongs = 0, fClaims = 0, fWins = 0;
};

TEST_P(tMJScenarioTest, TheTileAccountingHoldsAfterEveryOperation) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    mPlayHand(GetParam(), seed * 7919);
    if (HasFailure()) return;
    TearDown();
  }
  // The hands went through every kind of operation.
  EXPECT_GT(fClaims, 10);
  EXPECT_GT(fKongs, 2);
  // Bonus replacements must occur under Chinese and Western rules and must not occur under the
  // other two.
  EXPECT_EQ(fBonusTiles > 0, GetParam() != kMJAmerican && GetParam() != kMJJapanese);
}

std::string gRuleSetName(const ::testing::TestParamInfo<int32_t>& info) {
  // The rule set is the index, so the constants must run from 1 to 4 in this order. The empty
  // entry only fills index 0, as GoogleTest does not accept an empty name.
  static const char* const kNames[] = {"", "American", "Chinese", "Japanese", "Western"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(RuleSets, tMJScenarioTest, ::testing::Values(kMJAmerican, kMJChinese, kMJJapanese, kMJWestern),
                         gRuleSetName);

TEST(tMJInvariants, TheCheckerNamesEachKindOfFault) {
  tFakeMJServices fake;
  std::unique_ptr<tGame> game = gNewGame(kMJChinese);
  gInstallFakes(*game, fake);
  tPlayer& player = *game->fPlayers[1];
  std::vector<tMJLogicTile*> tiles = gDeal(*game, player, "1k 2k 3k");
  EXPECT_EQ(gCheckInvariants(*game), "");
  // Each fault is undone before the next is made, so that a message can only come from the fault
  // just planted. The last one stays in place.
  player.fHand->fFlowers.push_back(tiles[0]);  // in two places
  EXPECT_NE(gCheckInvariants(*game).find("in 2 places"), std::string::npos);
  player.fHand->fFlowers.clear();
  tiles[1]->fOwner = game->fPlayers[2];  // held by another
  EXPECT_NE(gCheckInvariants(*game).find("held by another"), std::string::npos);
  tiles[1]->fOwner = &player;
  game->fWall->fKindCounts.mAdd(5, 1);  // counts off
  EXPECT_NE(gCheckInvariants(*game).find("the wall counts"), std::string::npos);
  game->fWall->fKindCounts.mRemove(5, 1);
  // The popped tile is the 3k, kind 2, which is now in no place while the hand's count still
  // includes it; one change must yield both messages.
  player.fHand->fConcealed.pop_back();  // a tile nowhere, and the hand's counts off
  const std::string faults = gCheckInvariants(*game);
  EXPECT_NE(faults.find("in 0 places"), std::string::npos);
  EXPECT_NE(faults.find("concealed of kind 2"), std::string::npos);
  game.reset();
}

}  // namespace
