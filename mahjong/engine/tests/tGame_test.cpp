// Games as self-contained models: two games side by side never touch each other, and a copy for
// a simulation plays without reaching the original's tiles, counters, sounds, table or peers.
#include "engine/foundation/tRandom.h"
#include "engine/foundation/tStream.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

std::vector<uint8_t> gGameBytes(const tGame& game) {
  std::vector<uint8_t> bytes;
  game.mWriteState(bytes);
  return bytes;
}

// What the fake services have been told, as one comparable record.
struct tHeard {
  std::vector<int32_t> fSounds, fVoices;
  double fHoldUntil, fAutoPassDeadline;
  int32_t fReadies, fRedraws, fWallCountShown;
  size_t fHandsShown, fHints, fPlannerRestarts;
  bool operator==(const tHeard&) const = default;
};

tHeard gHeard(const tFakeMJServices& fake) {
  return {fake.fSounds,         fake.fVoices,
          fake.fHoldUntil,      fake.fAutoPassDeadline,
          fake.fReadies,        fake.fRedraws,
          fake.fWallCountShown, fake.fHandsShown.size(),
          fake.fHints.size(),   fake.fPlannerRestarts.size()};
}

// One turn: the player of the move draws from the wall and discards what it drew.
tMJLogicTile* gPlayTurn(tGame& game) {
  tPlayer& player = *game.fPlayers[static_cast<size_t>(game.fMoveNumber % 4)];
  tMJLogicTile* tile = player.mDrawTile(tPlayer::kDrawFromWall);
  if (tile != nullptr) player.fHand->mDiscardTile(tile);
  return tile;
}

bool gHoldsOnlyOwnTiles(const tGame& game) {
  for (const tMJLogicTile* tile : game.fWall->fAllTiles)
    if (tile->fGame != &game) return false;
  for (const tPlayer* player : game.fPlayers) {
    if (player->fGame != &game || player->fHand->fGame != &game) return false;
    for (const auto* list : {&player->fHand->fConcealed, &player->fHand->fDiscards})
      for (const tMJLogicTile* tile : *list)
        if (game.fWall->mGetTile(tile->fSerial) != tile) return false;
  }
  return true;
}

TEST(tGameContext, TwoGamesPlaySideBySideAndNeitherDisturbsTheOther) {
  tFakeMJServices fakeA, fakeB;
  std::unique_ptr<tGame> a = gNewGame(kMJWestern);
  std::unique_ptr<tGame> b = gNewGame(kMJChinese);
  gInstallFakes(*a, fakeA);
  gInstallFakes(*b, fakeB);
  gRandomSeed = 11;
  a->fWall->mShuffle();
  b->fWall->mShuffle();
  const int32_t leftA = a->fWall->mGetTilesLeft();
  const int32_t leftB = b->fWall->mGetTilesLeft();
  constexpr int32_t kTurns = 12;
  for (int32_t turn = 0; turn < kTurns; ++turn) {
    for (auto [mover, other, otherFake] :
         {std::tuple{a.get(), b.get(), &fakeB}, std::tuple{b.get(), a.get(), &fakeA}}) {
      const std::vector<uint8_t> otherBefore = gGameBytes(*other);
      const tHeard otherHeard = gHeard(*otherFake);
      const tMJLogicTile* discard = gPlayTurn(*mover);
      ASSERT_NE(discard, nullptr) << "turn " << turn;
      EXPECT_EQ(mover->fCurrentDiscard, discard);
      EXPECT_EQ(gGameBytes(*other), otherBefore) << "turn " << turn;
      EXPECT_TRUE(gHeard(*otherFake) == otherHeard) << "turn " << turn;
    }
  }
  for (auto [game, fake, left] : {std::tuple{a.get(), &fakeA, leftA}, std::tuple{b.get(), &fakeB, leftB}}) {
    EXPECT_EQ(game->fMoveNumber, kTurns);
    EXPECT_EQ(game->fDiscardCount, kTurns);
    EXPECT_EQ(game->fWall->mGetTilesLeft(), left - kTurns);
    EXPECT_EQ(fake->fSounds.size(), static_cast<size_t>(kTurns));  // each discard sounds on its own table
    EXPECT_TRUE(gHoldsOnlyOwnTiles(*game));
    EXPECT_INVARIANTS(*game);
  }
  EXPECT_EQ(fakeB.fPlannerRestarts.size(), static_cast<size_t>(2 * kTurns));  // Chinese: after draw and discard
  EXPECT_TRUE(fakeA.fPlannerRestarts.empty());
}

class tGameCopyTest : public tMJGameTest {
 protected:
  // A hand in progress: melds, discards, a selected tile, a settled record.
  void mPlayAWhile(int32_t ruleSet) {
    mStart(ruleSet);
    gRandomSeed = 5;
    mWall().mShuffle();
    if (ruleSet == kMJJapanese) mWall().mBuildDeadWall(tWall::kDeadWallSize);
    for (int32_t i = 0; i < 4; ++i)
      for (int32_t n = 0; n < 13; ++n) mPlayer(i).mDrawTile(tPlayer::kDrawFromWall);
    for (int32_t turn = 0; turn < 6; ++turn) ASSERT_NE(gPlayTurn(*fGame), nullptr);
    tTileSet meld(tTileSet::kPung, 1);
    for (size_t i = 0; i < 3; ++i) meld.mAddTile(mHand(2).fConcealed[i]);
    mHand(2).mExposeSet(meld);
    fGame->fCurrentPlayer = &mPlayer(1);
    fGame->mSelectTile(mHand(1).fConcealed.front());
    auto* score = new tScore(*fGame);
    score->fOldScores = {100, 200, 300, 400};
    fGame->mLinkScore(score);
    ASSERT_EQ(gCheckInvariants(*fGame), "");
  }
};

TEST_F(tGameCopyTest, ACopysPlayLeavesTheOriginalByteIdenticalAndSilent) {
  for (const int32_t ruleSet : {kMJAmerican, kMJChinese, kMJJapanese, kMJWestern}) {
    SCOPED_TRACE(ruleSet);
    mPlayAWhile(ruleSet);
    const std::vector<uint8_t> before = gGameBytes(*fGame);
    const tHeard heard = gHeard(fFake);
    std::vector<uint8_t> saved(before.size() + 4, 0xEE);
    tBufferStream stream(saved.data(), saved.size());
    fGame->mSaveToStream(stream);  // the saved game's stream is the serial form
    EXPECT_EQ(stream.mTell(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), saved.begin()));
    std::unique_ptr<tGame> copy(fGame->mClone());
    EXPECT_EQ(gMJGame, fGame.get());  // the copy does not become the current game
    EXPECT_EQ(copy->mGetRuleSet(), ruleSet);
    EXPECT_EQ(gGameBytes(*copy), before);  // a faithful copy
    EXPECT_TRUE(gHoldsOnlyOwnTiles(*copy));
    EXPECT_EQ(copy->fTable, nullptr);
    EXPECT_INVARIANTS(*copy);
    for (size_t serial = 0; serial < copy->fWall->fAllTiles.size(); ++serial)
      EXPECT_NE(copy->fWall->fAllTiles[serial], mWall().fAllTiles[serial]);

    // The copy plays on: draws, discards, claims the discard into a meld, changes state.
    const uint32_t seed = gRandomSeed;
    for (int32_t turn = 0; turn < 4; ++turn) ASSERT_NE(gPlayTurn(*copy), nullptr);
    tPlayer& claimer = *copy->fPlayers[3];
    claimer.fHand->mReturnLastDiscard();
    copy->fCurrentDiscard->fClaimer = &claimer;
    copy->fCurrentPlayer = &claimer;
    copy->mSetState(tGame::kPlayerTurn, "test", __LINE__);
    copy->fPlayers[0]->fScore += 500;
    copy->mLinkScore(new tScore(*copy));
    EXPECT_NE(gGameBytes(*copy), before);
    EXPECT_NE(copy->mRandomState(), seed);  // it drew its discard spots from its own generator
    EXPECT_EQ(gRandomSeed, seed);           // and left the real game's draws to come as they were

    EXPECT_EQ(gGameBytes(*fGame), before);
    EXPECT_TRUE(gHeard(fFake) == heard);  // no sound, voice, deadline, redisplay, packet or planner
    EXPECT_INVARIANTS(*fGame);
    copy.reset();
    EXPECT_EQ(gMJGame, fGame.get());  // nor does its end clear the current game
    EXPECT_EQ(gGameBytes(*fGame), before);
    TearDown();
  }
}

}  // namespace
