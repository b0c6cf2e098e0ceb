/*
 * Checks how single tiles and melds behave: their kinds and sort keys, the order tiles take inside
 * a meld, the place of a claimed tile, positions in the hand, and the records they are written to
 * and read from. The plain tests build a tile without a game. The fixture tests start a game under
 * a rule set first, because kinds, sort keys and the seats named in records depend on it. Many
 * tiles are fetched from the wall by serial, and suit tiles run four to a kind, so serial 16 is a
 * tile of kind 4.
 */
#include "mahjong/engine/tMJLogicTile.h"

#include <gtest/gtest.h>

#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

class tMJTileTest : public tMJGameTest {};

TEST(tMJLogicTile, NextKindCyclesEachSuitWindsAndDragons) {
  // Suits are runs of nine kinds, so 8 wraps to 0, 17 to 9 and 26 to 18. Winds and dragons wrap
  // within their own groups. Kind 34 lies past the honours and simply steps to 35.
  const std::pair<int32_t, int32_t> cases[] = {{0, 1},
                                               {8, 0},
                                               {17, 9},
                                               {26, 18},
                                               {kMJEast, kMJSouth},
                                               {kMJNorth, kMJEast},
                                               {kMJWhite, kMJGreen},
                                               {kMJRed, kMJWhite},
                                               {34, 35}};
  for (const auto& [kind, next] : cases) EXPECT_EQ(tMJLogicTile(kind).mGetNextKind(), next) << kind;
}

TEST(tMJLogicTile, DisplayKeysGroupEachDragonWithASuit) {
  // The first suit keeps its kinds as keys and red follows at 9. The second suit is shifted by one
  // (17 gives 18) with green at 19, the third by two (26 gives 28) with white at 29. Kinds 34 and
  // 41 are shifted by four, and the joker's 47 is the highest key here.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},         {8, 8},         {kMJRed, 9},   {9, 10},
                                               {17, 18},       {kMJGreen, 19}, {18, 20},      {26, 28},
                                               {kMJWhite, 29}, {kMJNorth, 31}, {kMJEast, 32}, {kMJWest, 33},
                                               {kMJSouth, 34}, {34, 38},       {41, 45},      {kMJJoker, 47}};
  for (const auto& [kind, key] : cases) EXPECT_EQ(tMJLogicTile(kind).mGetDisplayKey(), key) << kind;
}

TEST(tMJLogicTile, ResetKeepsKindAndSerialAndHidesTheSprite) {
  tMJLogicTile tile(kMJJoker);
  tFakeSprite sprite;
  tile.fSprite = &sprite;
  tile.fSerial = 140;
  tile.fJokerKind = 4;
  tile.fDiscardSpot = 7;
  tile.fFaceUp = 1;
  tile.mReset();
  EXPECT_EQ(tile.fKind, kMJJoker);
  EXPECT_EQ(tile.fSerial, 140u);
  EXPECT_EQ(tile.fJokerKind, kMJNoKind);
  EXPECT_EQ(tile.fDiscardSpot, -1);
  EXPECT_EQ(tile.fFaceUp, 0);
  EXPECT_EQ(sprite.fHides, 1);
  tile.mReveal();
  // The tile is already face up, so this call must not count. The first reveal and the change of
  // state make up the two updates expected below.
  tile.mReveal();
  tile.mSetState(1);
  tile.mSetRiichiDiscard(1);
  EXPECT_EQ(sprite.fUpdates, 2);  // only changes refresh the sprite, the riichi mark never
}

TEST_F(tMJTileTest, BonusKindsAndMatchingFollowTheRuleSet) {
  for (const int32_t ruleSet : {kMJAmerican, kMJChinese}) {
    mStart(ruleSet);
    const bool american = ruleSet == kMJAmerican;
    tMJLogicTile flower(35, fGame.get());
    // Under American rules the flower gives up its own kind for kMJAnyBonus, which is why it also
    // matches 40. Under Chinese rules it stays 35 and matches only itself here.
    EXPECT_EQ(flower.mGetKind(), american ? kMJAnyBonus : 35);
    EXPECT_EQ(flower.mIsSameKind(40), american);
    // The American key is -7, below the suit keys, so bonus tiles sort to the front. The Chinese
    // key is 35 + 4 = 39, behind the winds.
    EXPECT_EQ(flower.mGetDisplayKey(), american ? 35 - 42 : 39);
    // mStart runs again in the next pass, so the fixture is cleared by hand. GoogleTest calls
    // TearDown once more after the test, so it has to bear a repeated call.
    TearDown();
  }
  EXPECT_EQ(tMJLogicTile(35).mGetKind(), kMJAnyBonus);  // no game: the American branch
}

TEST_F(tMJTileTest, AJokerSortsByTheKindItStandsForAfterTheNaturals) {
  mStart(kMJAmerican);
  tMJLogicTile* four = mWall().mGetTile(12 * 4);  // 4 of bamboos
  tMJLogicTile* joker = mWall().mGetTile(137);
  tMJLogicTile* five = mWall().mGetTile(13 * 4);
  // The bamboos start at kind 9, so kind 12 is the fourth. The joker must land between serial 48
  // of kind 12 and serial 52 of kind 13.
  joker->fJokerKind = 12;
  EXPECT_TRUE(tMJLogicTile::mCompare(four, joker));
  EXPECT_TRUE(tMJLogicTile::mCompare(joker, five));
  joker->fJokerKind = kMJNoKind;
  EXPECT_TRUE(tMJLogicTile::mCompare(mWall().mGetTile(147), joker));                // even after the bonus tiles
  EXPECT_TRUE(tMJLogicTile::mCompare(mWall().mGetTile(145), mWall().mGetTile(0)));  // bonus tiles first
}

// A meld built one tile at a time under American rules, as tile serials in their final order.
struct tMeldOrder {
  const char* fName;
  std::vector<uint32_t> fAdded;
  int32_t fJokerKind;  // of serial 136
  std::vector<uint32_t> fHeld;
};

TEST_F(tMJTileTest, AmericanMeldsCloseWithANaturalTile) {
  mStart(kMJAmerican);
  // Serials 16 to 18 are naturals of kind 4; 136 and 137 are jokers. A joker standing for kind 4
  // sorts behind the naturals, 16 17 136, and then the last natural goes to the end: 16 136 17.
  // The kong 16 17 18 136 likewise becomes 16 17 136 18. The pair is left ending in its joker.
  const tMeldOrder cases[] = {
      {"resolved joker", {16, 17, 136}, 4, {16, 136, 17}},
      {"unresolved joker", {16, 136, 17}, kMJNoKind, {16, 136, 17}},
      {"joker first", {136, 16, 17}, 4, {16, 136, 17}},
      {"two jokers", {136, 16, 137}, kMJNoKind, {136, 137, 16}},
      {"kong", {16, 136, 17, 18}, 4, {16, 17, 136, 18}},
      {"pair", {136, 16}, 4, {16, 136}},
  };
  for (const auto& c : cases) {
    // This must be set before the tiles are added, because mAddTile settles the order and nothing
    // sorts the meld afterwards.
    mWall().mGetTile(136)->fJokerKind = c.fJokerKind;
    tTileSet meld(tTileSet::kPung, 1);
    for (const uint32_t serial : c.fAdded) meld.mAddTile(mWall().mGetTile(serial));
    std::vector<uint32_t> held;
    for (const tMJLogicTile* tile : meld.fTiles) held.push_back(tile->fSerial);
    EXPECT_EQ(held, c.fHeld) << c.fName;
  }
}

TEST_F(tMJTileTest, MeldsHoldFiveTilesAtMostAndReplaceBySerial) {
  mStart(kMJChinese);
  tTileSet meld(tTileSet::kQuint, 1);
  for (uint32_t serial = 0; serial < 5; ++serial) EXPECT_TRUE(meld.mAddTile(mWall().mGetTile(serial)));
  EXPECT_FALSE(meld.mAddTile(mWall().mGetTile(5)));
  EXPECT_EQ(meld.mGetCount(), 5);
  EXPECT_FALSE(meld.mContains(nullptr));
  // Serial 9 is of another kind than serial 2, yet it takes over slot 2 without any sorting. It
  // inherits the old tile's owner and loses the claimer set here.
  tMJLogicTile* replacement = mWall().mGetTile(9);
  replacement->fClaimer = &mPlayer(2);
  mWall().mGetTile(2)->fOwner = &mPlayer(1);
  EXPECT_TRUE(meld.mReplaceTile(mWall().mGetTile(2), replacement));
  EXPECT_EQ(meld.mIndexOf(replacement), 2);
  EXPECT_EQ(replacement->fClaimer, nullptr);
  EXPECT_EQ(replacement->fOwner, &mPlayer(1));
  meld.mRemoveTile(replacement);
  EXPECT_EQ(meld.mIndexOf(replacement), -1);
}

TEST_F(tMJTileTest, EdgeAndMiddleWaits) {
  mStart(kMJJapanese);
  // The wait holds when the winning tile fills the middle (4 into 3-5) or the only open end (3
  // onto 1-2, 7 onto 8-9). It fails for 2 onto 3-4, since a 5 would have completed a chow as well.
  const struct {
    const char* fChow;
    int32_t fWinning;  // index of the winning tile in the chow as named
    bool fWait;
  } cases[] = {{"3k 4k 5k", 1, true},  {"1k 2k 3k", 2, true},  {"7d 8d 9d", 0, true},
               {"2b 3b 4b", 0, false}, {"1k 2k 3k", 0, false}, {"7d 8d 9d", 2, false}};
  for (const auto& c : cases) {
    // The wall is reset here and the hand at the end of the pass, so each row is dealt from a full
    // wall to an empty hand, even when it names an earlier chow again.
    mWall().mReset();
    const std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), c.fChow);
    tTileSet chow(tTileSet::kChow, 0);
    for (tMJLogicTile* tile : tiles) chow.mAddTile(tile);
    EXPECT_EQ(chow.mIsEdgeOrMiddleWait(tiles[static_cast<size_t>(c.fWinning)]), c.fWait)
        << c.fChow << " " << c.fWinning;
    // The same tiles declared as a pung must give no such wait: the answer depends on fKind as
    // well as on the tiles.
    chow.fKind = tTileSet::kPung;
    EXPECT_FALSE(chow.mIsEdgeOrMiddleWait(tiles[static_cast<size_t>(c.fWinning)]));
    mPlayer(0).mResetHand();
  }
}

TEST_F(tMJTileTest, TheClaimedTileShowsWhereItCameFrom) {
  mStart(kMJChinese);
  // Player 0 claims from the seat d places after it: the discarder sits at seat (0 + d).
  const struct {
    int32_t fKind;
    int32_t fTiles;
    int32_t fDiscarder;
    // In a pung or chow of three the index is 3 - d, so distances 1, 2 and 3 give 2, 1 and 0. A
    // kong of four uses 3, 2 and 0. The pair puts the claimed tile first, and a kong holding only
    // three tiles has it at index 1.
    int32_t fPlace;
  } cases[] = {{tTileSet::kPung, 3, 1, 2}, {tTileSet::kPung, 3, 2, 1}, {tTileSet::kPung, 3, 3, 0},
               {tTileSet::kChow, 3, 1, 2}, {tTileSet::kKong, 4, 1, 3}, {tTileSet::kKong, 4, 2, 2},
               {tTileSet::kKong, 4, 3, 0}, {tTileSet::kPair, 2, 1, 0}, {tTileSet::kKong, 3, 1, 1}};
  for (const auto& c : cases) {
    tTileSet meld(c.fKind, 1);
    for (int32_t i = 0; i < c.fTiles; ++i) {
      tMJLogicTile* tile = mWall().mGetTile(static_cast<uint32_t>(i));
      // The cases share the wall's first tiles, so each pass resets them and hands them back to
      // player 0; otherwise the last discarder would still own one.
      tile->mReset();
      tile->fOwner = &mPlayer(0);
      meld.mAddTile(tile);
    }
    tMJLogicTile* claimed = meld.fTiles[1];
    // gSeatDistance(discarder, claimer) is how far the discarder sits after the claimer.
    claimed->fOwner = &mPlayer(c.fDiscarder);
    claimed->fClaimer = &mPlayer(0);
    meld.mPlaceClaimedTile();
    EXPECT_EQ(meld.mIndexOf(claimed), c.fPlace) << c.fKind << " from " << c.fDiscarder;
    for (const tMJLogicTile* tile : meld.fTiles) EXPECT_EQ(tile->fClaimedMark, tile == claimed ? 1 : 0);
  }
}

TEST_F(tMJTileTest, TheDealersFirstDiscardIsPlacedByTheClaimersSeat) {
  mStart(kMJWestern);
  // The dealer in seat 0 sits three places after claimer 1, two after claimer 2 and one after
  // claimer 3, which gives the first, middle and last place. The last case has four tiles, so its
  // last index is 3.
  for (const auto& [claimer, tiles, place] : {std::tuple{1, 3, 0}, std::tuple{2, 3, 1}, std::tuple{3, 4, 3}}) {
    tTileSet meld(tTileSet::kPung, 1);
    for (int32_t i = 0; i < tiles; ++i) {
      tMJLogicTile* tile = mWall().mGetTile(static_cast<uint32_t>(20 + i));
      tile->mReset();
      tile->fOwner = &mPlayer(claimer);
      meld.fTiles.push_back(tile);
    }
    tMJLogicTile* first = meld.fTiles[1];
    first->fOwner = &mPlayer(0);
    first->fDiscardedMove = 1;
    first->fClaimer = &mPlayer(claimer);
    meld.mPlaceClaimedTileByOwner();
    EXPECT_EQ(meld.mIndexOf(first), place) << claimer;
    EXPECT_EQ(first->fClaimedMark, 1);
  }
}

TEST_F(tMJTileTest, HandPositionsFollowTheTableRows) {
  mStart(kMJChinese);
  const std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(1), "1k 2k 3k 4k f1");
  tHand& hand = mHand(1);
  EXPECT_EQ(tiles[2]->mGetHandPosition(), 3);
  hand.mReplaceFlower();
  EXPECT_EQ(tiles[4]->mGetHandPosition(), 1);  // the first flower set aside
  tTileSet meld(tTileSet::kChow, 1);
  for (int32_t i = 0; i < 3; ++i) meld.mAddTile(tiles[static_cast<size_t>(i)]);
  // Exposing takes three tiles out of the concealed row, so the 4k moves up to position 1. Melds
  // are numbered behind 14 concealed places: meld 0 starts at 15 and its second tile is 16.
  hand.mExposeSet(meld);
  EXPECT_EQ(tiles[1]->mGetHandPosition(), 16);  // meld 0, tile 1
  EXPECT_EQ(tiles[3]->mGetHandPosition(), 1);
  mPlayer(1).fHandOpen = 1;
  EXPECT_EQ(tiles[3]->mGetHandPosition(), 20);  // 1 + 14 + 4 melds' room, one more past 17
  EXPECT_EQ(mWall().mGetTile(100)->mGetHandPosition(), 0);
}

TEST_F(tMJTileTest, TileRecordsRoundTripByteExactAndPlayersByTheirSeats) {
  mStart(kMJJapanese);
  tMJLogicTile tile(kMJJoker, fGame.get());
  tile.fSerial = 135;
  tile.fDoraCount = 2;
  tile.fKanUraDoraCount = 1;
  tile.fState = tMJLogicTile::kReplacement;
  tile.fJokerKind = 5;
  // 300 needs more than one byte in the record. The spot 99 and the serial 135 below are and above
  // are the highest values accepted; the next test refuses 100 and 136.
  tile.fDrawnMove = 300;
  tile.fDiscardedMove = 12;
  tile.fDiscardSpot = 99;
  tile.fFaceUp = tile.fClaimedMark = tile.fReservedFlagB = 1;
  tile.fOwner = &mPlayer(2);
  tile.fClaimer = &mPlayer(3);
  const std::vector<uint8_t> bytes = gRecordBytes(tile);
  tMJLogicTile back(0, fGame.get());
  gExpectRoundTrip(bytes, back);
  EXPECT_EQ(back.fOwner, &mPlayer(2));
  // Seats rotated: the record names whoever sits there now.
  std::swap(fGame->fSeatOrder[2], fGame->fSeatOrder[0]);
  tVarReader rotated(bytes.data(), bytes.size());
  ASSERT_TRUE(back.mRead(rotated, 136));
  EXPECT_EQ(back.fOwner, &mPlayer(0));
}

TEST_F(tMJTileTest, DamagedTileRecordsChangeNothing) {
  mStart(kMJChinese);
  tMJLogicTile good(7, fGame.get());
  good.fSerial = 28;
  std::vector<uint8_t> bytes;
  good.mWrite(bytes);
  // Byte offsets of the single-byte fields of this record, and what is put there.
  const struct {
    const char* fWhat;
    size_t fAt;
    // Longer values store their low bits first. In a signed field 0x40 of the first byte is the
    // sign, so 0x41 is -1 and 0xA4 0x01 is 36 + 64 = 100. The serial is unsigned, so 0x88 0x01 is
    // 8 + 128 = 136.
    std::vector<uint8_t> fValue;
  } cases[] = {{"dora count 9", 0, {9}},        {"negative move", 4, {0x41}}, {"spot 100", 7, {0xA4, 0x01}},
               {"serial 136", 9, {0x88, 0x01}}, {"state 4", 10, {4}},         {"kind 44", 11, {44}},
               {"joker kind 50", 12, {50}},     {"flag 2", 13, {2}},          {"owner 14", 19, {14}},
               {"claimer 3", 20, {3}}};
  // The offsets hold only while each field fits its expected bytes. A changed layout must stop the
  // test here, or the damage would hit the wrong fields.
  ASSERT_EQ(bytes.size(), 21u);
  for (const auto& c : cases) {
    std::vector<uint8_t> damaged = bytes;
    damaged[c.fAt] = c.fValue[0];
    // The second byte of a two-byte value is slipped in behind the first, so the later fields move
    // along but keep their values.
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(c.fAt) + 1, c.fValue.begin() + 1, c.fValue.end());
    tMJLogicTile target(3, fGame.get());
    target.fSerial = 12;
    tVarReader reader(damaged.data(), damaged.size());
    EXPECT_FALSE(target.mRead(reader, 136)) << c.fWhat;
    // Even a fault in the last bytes, such as the claimer's, must leave the kind and serial alone,
    // so nothing may be stored before the whole record has been checked.
    EXPECT_EQ(target.fKind, 3) << c.fWhat;
    EXPECT_EQ(target.fSerial, 12u) << c.fWhat;
  }
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    tMJLogicTile target(3, fGame.get());
    tVarReader reader(bytes.data(), cut);
    EXPECT_FALSE(target.mRead(reader, 136)) << cut;
    EXPECT_EQ(target.fKind, 3);
  }
}

TEST_F(tMJTileTest, MeldRecordsRoundTripAndRefuseDamage) {
  mStart(kMJWestern);
  tTileSet meld(tTileSet::kKong, 0);
  for (const uint32_t serial : {40u, 41u, 42u, 140u}) meld.mAddTile(mWall().mGetTile(serial));
  meld.fMove = 17;
  const std::vector<uint8_t> bytes = gRecordBytes(meld);
  tTileSet back;
  // The record names tiles by serial, so reading it needs the wall to turn serials back into that
  // wall's own tile objects.
  tMeldOnWall backOnWall{back, mWall()};
  gExpectRoundTrip(bytes, backOnWall);
  EXPECT_EQ(back.fTiles[3], mWall().mGetTile(140));

  tTileSet target(tTileSet::kPair, 1);
  tMeldOnWall targetOnWall{target, mWall()};
  const auto refused = [&](std::vector<uint8_t> damaged, const char* what) {
    gExpectRefused(targetOnWall, damaged, what);
  };
  std::vector<uint8_t> kind6 = bytes;
  kind6[1] = 6;
  refused(kind6, "kind 6");
  std::vector<uint8_t> six = bytes;
  // The count goes from four to six and two more serials follow, so the refusal comes from the
  // limit of five and not from missing bytes.
  six[3] = 6;
  six.push_back(0x05);
  six.push_back(0x06);
  refused(six, "six tiles");
  std::vector<uint8_t> twice = bytes;
  twice[5] = 40;  // the second tile names the first again
  refused(twice, "a tile twice");
  std::vector<uint8_t> beyond = bytes;
  // Serial 140 fills bytes 7 and 8. The new pair reads 24 + 128 = 152, the first serial out of
  // range.
  beyond[7] = 0x98;  // serial 152 and up are no tiles
  beyond[8] = 0x01;
  refused(beyond, "serial past the wall");
  refused(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), "cut short");
}

}  // namespace
