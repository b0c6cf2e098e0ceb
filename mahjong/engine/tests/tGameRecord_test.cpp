// The game state record: every rule set's game in several states reads back into a fresh game
// byte for byte, and a damaged record is refused with the running game untouched.
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

// Builds games in known states, writes them with mWriteState and reads the bytes back with
// mReadState, then damages the bytes to see them refused. gState is the measure throughout: two
// games count as equal when their records are byte for byte the same. The fixture's mGameAt sets
// up the states, and tNamesNetwork supplies the names block that opens the record. The damage test
// works out byte offsets from the source game's own values, so gFixedFieldsSize and those sums
// must follow the record's layout whenever it changes.
std::vector<uint8_t> gState(const tGame& game) {
  std::vector<uint8_t> bytes;
  game.mWriteState(bytes);
  return bytes;
}

// The names block as a network object would frame it: a count and that many bytes.
class tNamesNetwork : public tFakeMJServices {
 public:
  void mWriteNames(std::vector<uint8_t>& out) override {
    gAppendVarSigned(out, static_cast<int32_t>(fNames.size()));
    out.insert(out.end(), fNames.begin(), fNames.end());
  }
  bool mReadNames(tVarReader& in, bool commit) override {
    int32_t count = 0;
    std::vector<uint8_t> names(8);
    // The range 0 to 8 matches the buffer of 8 bytes, so a count that passes cannot overrun it. On
    // failure fNames is unchanged, because the bytes go to a local vector.
    if (!in.mSignedIn(count, 0, 8) || !in.mBytes(names.data(), static_cast<size_t>(count))) return false;
    names.resize(static_cast<size_t>(count));
    // With commit false the block is only parsed and checked; the stored names change on a
    // committing read alone.
    if (commit) fNames = names;
    fReads += commit ? 0 : 1;
    return true;
  }
  std::vector<uint8_t> fNames{7, 8, 9};
  int32_t fReads = 0;
};

enum eStage { kFresh, kInPlay, kScored };

class tGameRecordTest : public ::testing::Test {
 protected:
  std::unique_ptr<tGame> mGame(int32_t ruleSet, tNamesNetwork& fake) {
    std::unique_ptr<tGame> game = gNewGame(ruleSet);
    gInstallFakes(*game, fake);
    return game;
  }
  // A game in one of several states: fresh; a hand in play with melds, discards, a selected tile,
  // candidate sets and counters; then scored, with an extra hand and a dropped player.
  std::unique_ptr<tGame> mGameAt(int32_t ruleSet, eStage stage) {
    // The stages build on each other: each one adds to the state of the one before, and the
    // function returns as soon as the requested stage is reached.
    std::unique_ptr<tGame> game = mGame(ruleSet, fFake);
    // The text holds a zero byte and one above 127, so it survives only if the record stores it by
    // length and as raw bytes. It is set directly, so no card file is needed.
    if (ruleSet == kMJAmerican) static_cast<tAmericanGame&>(*game).fCardText = {'C', 'A', 'R', 'D', 0, 200};
    if (stage == kFresh) return game;
    // The seed is set right before the shuffle so that the deal does not depend on what ran
    // earlier.
    gRandomSeed = 9;
    game->fWall->mShuffle();
    // The dead wall is set up after the shuffle and before the first draw, so the Japanese record
    // covers one too.
    if (ruleSet == kMJJapanese) game->fWall->mBuildDeadWall(tWall::kDeadWallSize);
    for (tPlayer* player : game->fPlayers)
      for (int32_t n = 0; n < 13; ++n) player->mDrawTile(tPlayer::kDrawFromWall);
    // Turns 0 to 4 go to players 0, 1, 2, 3 and 0 again, so the first player ends up with two
    // discards. Each discards the tile just drawn and keeps the 13 dealt.
    for (int32_t turn = 0; turn < 5; ++turn) {
      tPlayer& player = *game->fPlayers[static_cast<size_t>(turn % 4)];
      player.fHand->mDiscardTile(player.mDrawTile(tPlayer::kDrawFromWall));
    }
    // The two orders are shifted by different amounts, 1 and 2, so a reader that ignored them or
    // used one for the other would be noticed.
    std::rotate(game->fTurnOrder.begin(), game->fTurnOrder.begin() + 1, game->fTurnOrder.end());
    std::rotate(game->fSeatOrder.begin(), game->fSeatOrder.begin() + 2, game->fSeatOrder.end());
    tHand& hand = *game->fPlayers[2]->fHand;
    tTileSet meld(tTileSet::kPung, 1);
    // The first three concealed tiles are taken whether or not they match; the record only needs a
    // meld to carry. They are collected before mExposeSet, which changes the hand.
    for (size_t i = 0; i < 3; ++i) meld.mAddTile(hand.fConcealed[i]);
    hand.mExposeSet(meld);
    game->fSetList = {meld, meld};
    // The last valid index into the two candidate sets.
    game->fCandidateIndex = 1;
    game->fCurrentPlayer = game->fPlayers[1];
    game->mSelectTile(game->fPlayers[1]->fHand->fConcealed.front());
    // The values from here on are chosen to differ from one another where a mix-up is likely: the
    // states are distinct, and the kitty is negative to exercise the sign.
    game->fHandNumber = 3;
    game->fDealEndMove = 52;
    game->fDealerStreak = 2;
    game->fClaims = {1, 3, 1, 6};
    game->fClaimCount = 4;
    game->fState = tGame::kClaimWindow;
    game->fRequestedState = tGame::kCollectClaims;
    game->fLimboState = tGame::kPlayerTurn;
    game->fKitty = -120;
    game->fDice = {4, 6};
    game->fSpareFlag = 1;
    if (stage == kInPlay) return game;
    auto* score = new tScore(*game);
    score->fOldScores = {100, -200, 300, 400};
    game->mLinkScore(score);
    game->fSettleArrangements.push_back(new tHand(*game->fPlayers[3]->fHand));
    // The dropped player makes the record carry a present reference with position 3, which the
    // damage test later overwrites.
    game->fDroppedPlayer = game->fPlayers[3];
    game->fDroppedState = tGame::kLimbo;
    game->fHandResult = 2;
    return game;
  }
  tNamesNetwork fFake;
};

TEST_F(tGameRecordTest, EveryRuleSetsGameReadsBackByteForByte) {
  for (const int32_t ruleSet : {kMJAmerican, kMJChinese, kMJJapanese, kMJWestern})
    for (const eStage stage : {kFresh, kInPlay, kScored}) {
      SCOPED_TRACE(testing::Message() << "rule set " << ruleSet << " stage " << stage);
      std::unique_ptr<tGame> game = mGameAt(ruleSet, stage);
      std::vector<uint8_t> bytes = {0xAB};  // the record follows what the file holds before it
      game->mWriteState(bytes);
      const std::vector<uint8_t> record(bytes.begin() + 1, bytes.end());
      // A second write gives the same bytes, so writing neither alters the game nor depends on
      // what the buffer already held.
      EXPECT_EQ(record, gState(*game));

      tNamesNetwork other;
      // The receiving side starts with no names, so equality after the read shows that they came
      // from the record.
      other.fNames.clear();
      std::unique_ptr<tGame> fresh = mGame(ruleSet, other);
      // A win kind is set beforehand so that the 0 expected after the read is the work of
      // mReadState and not just a fresh game's value.
      if (ruleSet == kMJJapanese) static_cast<tJapaneseGame&>(*fresh).mSetWinKind2();
      // Reading starts behind the 0xAB byte, and pos must end exactly at the end of the buffer.
      size_t pos = 1;
      fresh->mReadState(bytes.data(), bytes.size(), pos);
      EXPECT_EQ(pos, bytes.size());
      if (ruleSet == kMJJapanese) {
        EXPECT_EQ(static_cast<tJapaneseGame&>(*fresh).mGetWinKind(), 0);
      }
      EXPECT_EQ(other.fNames, fFake.fNames);
      EXPECT_EQ(gState(*fresh), record);
      EXPECT_INVARIANTS(*fresh);
      EXPECT_EQ(fresh->fPlayers.size(), 4u);
      // Links must lead into the new game. Equal bytes cannot show this, because the record holds
      // positions and serials rather than pointers.
      for (const tPlayer* player : fresh->fPlayers) EXPECT_EQ(player->fGame, fresh.get());
      if (stage != kFresh) {
        EXPECT_EQ(fresh->fCurrentPlayer, fresh->fPlayers[1]);
        EXPECT_EQ(fresh->fSelectedTile->fGame, fresh.get());
        EXPECT_EQ(fresh->fSetList.size(), 2u);
      } else {
        EXPECT_EQ(fresh->fCurrentDiscard, nullptr);
      }
    }
}

// Byte offsets of the record's items, from the values that the fields hold: the fixed fields,
// then the players, the seat and start orders and the two player references.
size_t gFixedFieldsSize(const tGame& g) {
  std::vector<uint8_t> bytes;
  tVarWriter w(bytes);
  for (const int32_t v :
       {g.fMoveNumber, g.fHandNumber, g.fKitty, g.fDealEndMove, g.fDice[0], g.fDice[1], g.fDealerRepeats, g.fDealerWins,
        g.fDealerStreak, g.fRoundWind, g.fHandResult, g.fClaimCount, g.fSpare, g.fCandidateIndex})
    w.mSigned(v);
  // Six more numbers are counted as zeros, which fits only while each takes as many bytes as a
  // zero does.
  for (int32_t i = 0; i < 6; ++i) w.mSigned(0);
  for (const int32_t v : {g.fStateAfterClaims, g.fRequestedState, g.fLimboState, g.fDroppedState, g.fState,
                          g.fCheckIndex, g.fFreeSpotCount, g.fClaimCount})
    w.mSigned(v);
  for (const int32_t v : g.fFreeSpots) w.mSigned(v);
  for (const int32_t v : g.fClaims) w.mSigned(v);
  return bytes.size();
}

// Replaces the erase bytes at offset at with the code of value, in the coding the field uses. The
// new code may be longer than the old one, which shifts the rest but leaves it well formed, so a
// case damages a single field. The vector is taken by value, so the caller's good record stays
// intact.
std::vector<uint8_t> gSplice(std::vector<uint8_t> bytes, size_t at, size_t erase, int32_t value, bool isUnsigned) {
  std::vector<uint8_t> code;
  isUnsigned ? gAppendVarU32(code, static_cast<uint32_t>(value)) : gAppendVarSigned(code, value);
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + erase));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), code.begin(), code.end());
  return bytes;
}

TEST_F(tGameRecordTest, ADamagedRecordIsRefusedAndTheRunningGameKeepsItsState) {
  for (const int32_t ruleSet : {kMJAmerican, kMJWestern}) {
    SCOPED_TRACE(ruleSet);
    std::unique_ptr<tGame> source = mGameAt(ruleSet, kScored);
    const std::vector<uint8_t> good = gState(*source);
    // The offsets add up in record order. With three names the block takes 1 + 3 = 4 bytes, so the
    // fixed fields start at 4. Each order is a count and four positions, hence the steps of 5.
    const size_t names = 1 + fFake.fNames.size();
    const size_t players = names + gFixedFieldsSize(*source);
    size_t seats = players + 1;
    for (const tPlayer* player : source->fTurnOrder) seats += gRecordBytes(*player).size();
    const size_t start = seats + 5;
    const size_t dropped = start + 5;
    const size_t scores = dropped + 4;  // the dropped and the current player, each 1 and a position
    std::vector<uint8_t> chain;
    source->fScoreList->mWriteToBuffer(chain);
    const size_t discard = scores + 1 + chain.size() + 1 + gRecordBytes(*source->fWall).size();
    // These checks prove that the offsets hit the intended bytes. With a wrong offset a case would
    // damage some other field and could still throw, passing for the wrong reason.
    for (const size_t count : {players, seats, start}) ASSERT_EQ(good[count], 4) << count;
    ASSERT_EQ(good[dropped], 1) << "a dropped player";
    std::vector<uint8_t> spots;
    for (const int32_t spot : source->fFreeSpots) gAppendVarSigned(spots, spot);
    std::vector<uint8_t> count;
    gAppendVarSigned(count, source->fFreeSpotCount);
    // Counted backwards from the player count: four claims of one byte each, the free spots, one
    // byte of claim count, then the spot count itself.
    const size_t spotCount = players - 4 - spots.size() - 1 - count.size();  // before it the claim count
    ASSERT_TRUE(std::equal(count.begin(), count.end(), good.begin() + static_cast<std::ptrdiff_t>(spotCount)));
    ASSERT_EQ(good[discard], 1) << "the current discard is present";
    ASSERT_EQ(good[discard + 2], 1) << "and so is the selected tile";
    // The tile count is used as a serial just past the last one.
    const auto serials = static_cast<int32_t>(source->fWall->fAllTiles.size());

    struct tCase {
      const char* fName;
      std::vector<uint8_t> fBytes;
    };
    // A names count of 8 is within what mReadNames allows, but it swallows five bytes beyond the
    // three names, so the fields behind it are read out of step.
    std::vector<tCase> cases = {
        {"five players", gSplice(good, players, 1, 5, false)},
        {"a huge player count", gSplice(good, players, 1, 1 << 30, false)},
        {"a seat position of 4", gSplice(good, seats + 1, 1, 4, false)},
        {"a seat named twice", gSplice(good, seats + 2, 1, good[seats + 1], false)},
        {"three seats", gSplice(good, seats, 1, 3, false)},
        {"a start position of -1", gSplice(good, start + 4, 1, -1, false)},
        {"a dropped player at position 7", gSplice(good, dropped + 1, 1, 7, false)},
        {"a discard serial past the wall", gSplice(good, discard + 1, 1, serials, true)},
        {"a huge selected serial", gSplice(good, discard + 3, 1, 1 << 30, true)},
        {"a names block longer than the record", gSplice(good, 0, 1, 8, false)},
        {"a spot count of 101", gSplice(good, spotCount, count.size(), 101, false)},
    };
    // The tail: candidate sets, hand copies and card text counts out of bounds.
    const std::vector<uint8_t> card =
        ruleSet == kMJAmerican ? static_cast<tAmericanGame&>(*source).fCardText : std::vector<uint8_t>{};
    // The card text ends the American record behind a one-byte length. A length of 7 for its 6
    // bytes therefore asks for one byte too many.
    const size_t cardAt = good.size() - card.size() - (ruleSet == kMJAmerican ? 1 : 0);
    if (ruleSet == kMJAmerican) {
      cases.push_back({"a card text longer than the record", gSplice(good, cardAt, 1, 7, false)});
      cases.push_back({"a card text beyond the packet limit", gSplice(good, cardAt, 1, 40000, false)});
      cases.push_back({"a negative card text length", gSplice(good, cardAt, 1, -1, false)});
    }
    // Cuts at each length from 0 up to one byte short, so no shorter prefix may pass as a complete
    // record.
    for (size_t cut = 0; cut < good.size(); ++cut)
      cases.push_back(
          {"a truncated record", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))});

    std::unique_ptr<tGame> running = mGameAt(ruleSet, kInPlay);
    const std::vector<uint8_t> before = gState(*running);
    for (const tCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.fName << " (" << c.fBytes.size() << " bytes)");
      size_t pos = 0;
      EXPECT_THROW(running->mReadState(c.fBytes.data(), c.fBytes.size(), pos), tDataError);
      // The caller's position moves only after a successful read.
      EXPECT_EQ(pos, 0u);
      // An assertion that stops the test, because later cases would otherwise be compared with a
      // game already changed.
      ASSERT_EQ(gState(*running), before);
    }
    EXPECT_EQ(fFake.fNames, (std::vector<uint8_t>{7, 8, 9}));  // no refused record took the names over
    size_t pos = 0;
    // The in-play game takes over the scored state in full, which also shows that the refusals
    // left it usable.
    running->mReadState(good.data(), good.size(), pos);  // and the sound record still reads
    EXPECT_EQ(gState(*running), good);
    EXPECT_INVARIANTS(*running);
  }
}

TEST_F(tGameRecordTest, AGameWithoutAWallKeepsNoDiscard) {
  // Both games are fresh, so no tile has been drawn from the wall deleted below.
  std::unique_ptr<tGame> source = mGameAt(kMJChinese, kFresh);
  std::unique_ptr<tGame> other = mGameAt(kMJChinese, kFresh);
  delete source->fWall;
  source->fWall = nullptr;
  // The discard points at a live tile of another game's wall, so it is not null although this game
  // has no wall. The record must drop it, as there is no wall to look its serial up in.
  source->fCurrentDiscard = other->fWall->fAllTiles[5];
  const std::vector<uint8_t> bytes = gState(*source);
  std::unique_ptr<tGame> fresh = mGame(kMJChinese, fFake);
  size_t pos = 0;
  fresh->mReadState(bytes.data(), bytes.size(), pos);
  EXPECT_EQ(fresh->fWall, nullptr);
  EXPECT_EQ(fresh->fCurrentDiscard, nullptr);
  EXPECT_EQ(pos, bytes.size());
}

}  // namespace
