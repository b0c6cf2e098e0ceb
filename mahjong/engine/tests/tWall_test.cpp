/*
 * Exercises the wall of tiles: building the set, shuffling, drawing from either end, setting the
 * Japanese dead wall aside, rigged deals, and writing and reading records. The fixture tests start
 * a game, act on its wall and compare fLive, fKindCounts and the tiles' own state with fixed
 * expectations. Shuffles hang on gRandomSeed, so a test that pins or compares an order sets it
 * first. Tests that loop over rule sets call TearDown themselves before the next mStart. Sprites
 * are lent from the stack and must be off the tiles before the test body ends.
 */
#include "mahjong/engine/tWall.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/foundation/tRandom.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

class tWallTest : public tMJGameTest {
 protected:
  std::vector<uint32_t> mLiveSerials(size_t n) const {
    std::vector<uint32_t> serials;
    for (size_t i = 0; i < n && i < fGame->fWall->fLive.size(); ++i) serials.push_back(fGame->fWall->fLive[i]->fSerial);
    return serials;
  }
  std::vector<uint8_t> mWallBytes() const {
    std::vector<uint8_t> bytes;
    fGame->fWall->mWrite(bytes);
    return bytes;
  }
};

// One row gives the layout for a rule set with its options: 34 kinds of four tiles fill serials 0
// to 135, then come eight jokers if there are jokers, then eight bonus tiles if there are any.
struct tWallCase {
  const char* fName;
  int32_t fRuleSet;
  bool fJokers;   // Western MJJokers
  bool fFlowers;  // Chinese MJCFlowers, Western MJWFlowers
  int32_t fTotal;
  int32_t fFirstJoker;  // -1 for none
  int32_t fFirstBonus;
};

TEST_F(tWallTest, EachRuleSetHasItsTileSetInSerialOrder) {
  const tWallCase cases[] = {
      {"American", kMJAmerican, true, true, 152, 136, 144},
      {"Chinese", kMJChinese, false, true, 144, -1, 136},
      {"Chinese plain", kMJChinese, false, false, 136, -1, -1},
      {"Japanese", kMJJapanese, false, false, 136, -1, -1},
      {"Western", kMJWestern, true, true, 152, 136, 144},
      {"Western flowers", kMJWestern, false, true, 144, -1, 136},
      {"Western jokers", kMJWestern, true, false, 144, 136, -1},
      {"Western plain", kMJWestern, false, false, 136, -1, -1},
  };
  for (const auto& c : cases) {
    mStart(c.fRuleSet);
    // mStart already makes a wall, so options changed here reach the tile set only when
    // mCreateTiles and mReset build it anew.
    if (auto* chinese = dynamic_cast<tChineseGame*>(fGame.get())) chinese->fRules.MJCFlowers = c.fFlowers;
    if (auto* western = dynamic_cast<tWesternGame*>(fGame.get())) {
      western->fRules.MJJokers = c.fJokers;
      western->fRules.MJWFlowers = c.fFlowers;
    }
    mWall().mCreateTiles();
    mWall().mReset();
    ASSERT_EQ(mWall().mGetTileCount(), c.fTotal) << c.fName;
    for (int32_t serial = 0; serial < c.fTotal; ++serial) {
      const tMJLogicTile* tile = mWall().mGetTile(static_cast<uint32_t>(serial));
      // Four consecutive serials share a kind: serial 135 gives 135 / 4 = 33, the last ordinary
      // kind. Each bonus tile is a kind of its own, so American serial 146 is kMJFirstFlower + 2.
      int32_t kind = serial / 4;
      if (c.fFirstJoker >= 0 && serial >= c.fFirstJoker && serial < c.fFirstJoker + 8) kind = kMJJoker;
      if (c.fFirstBonus >= 0 && serial >= c.fFirstBonus) kind = kMJFirstFlower + serial - c.fFirstBonus;
      EXPECT_EQ(tile->fKind, kind) << c.fName << " " << serial;
      EXPECT_EQ(tile->fSerial, static_cast<uint32_t>(serial));
    }
    EXPECT_EQ(mWall().fKindCounts.mTotal(), c.fTotal) << c.fName;
    EXPECT_EQ(mWall().fKindCounts.mGetCount(kMJAnyBonus), c.fFirstBonus >= 0 ? 8 : 0) << c.fName;
    EXPECT_EQ(mWall().mGetTile(static_cast<uint32_t>(c.fTotal)), nullptr);
    EXPECT_INVARIANTS(*fGame);
    // Ends this game so the next row can call mStart. The framework runs TearDown again after the
    // body, so it has to bear being called twice in a row.
    TearDown();
  }
}

TEST(tWallReseed, GoldenSeeds) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 3001}, {1, 28258}, {3001, 8251}, {12345, 35203}, {0xFFFFFFFF, 26893}};
  for (const auto& [seed, next] : cases) EXPECT_EQ(gWallReseed(seed), next) << seed;
}

// Pins the first ten serials and also the seed left behind, since the next shuffle starts from it.
// A change in the number or order of random draws shows up here even if the result is still well
// mixed.
TEST_F(tWallTest, TheShuffleDependsOnlyOnThePreviousSeed) {
  mStart(kMJJapanese);
  gRandomSeed = 0;
  mWall().mShuffle();
  EXPECT_EQ(mLiveSerials(10), (std::vector<uint32_t>{19, 37, 63, 127, 90, 124, 133, 60, 103, 105}));
  EXPECT_EQ(gRandomSeed, 4160455393u);
  TearDown();
  mStart(kMJAmerican);
  gRandomSeed = 12345;
  mWall().mShuffle();
  EXPECT_EQ(mLiveSerials(10), (std::vector<uint32_t>{16, 8, 147, 140, 2, 145, 151, 97, 49, 150}));
  EXPECT_EQ(gRandomSeed, 1414251579u);
  EXPECT_INVARIANTS(*fGame);
}

// Takes four tiles from a 144-tile wall, by front draw, replacement, draw by kind and a draw while
// dealing, then empties it. The first draw also has to clear the current discard and update its
// sprite once.
TEST_F(tWallTest, DrawsTakeTheFrontAndReplacementsTheBack) {
  mStart(kMJChinese);
  tFakeSprite sprite;
  tMJLogicTile* discard = mWall().mGetTile(100);
  discard->fSprite = &sprite;
  fGame->mSetDiscard(discard);
  tMJLogicTile* first = mWall().fLive.front();
  tMJLogicTile* last = mWall().fLive.back();
  EXPECT_EQ(mWall().mDrawFront(), first);
  EXPECT_EQ(first->fState, tMJLogicTile::kDrawn);
  EXPECT_EQ(first->fFaceUp, 1);
  EXPECT_EQ(fGame->fCurrentDiscard, nullptr);
  EXPECT_EQ(sprite.fUpdates, 1);
  EXPECT_EQ(mWall().mDrawReplacement(), last);
  EXPECT_EQ(last->fState, tMJLogicTile::kReplacement);
  EXPECT_TRUE(mWall().mHasKind(33));
  tMJLogicTile* red = mWall().mDrawKind(33);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->fKind, 33);
  fGame->fState = tGame::kDealing;
  EXPECT_EQ(mWall().mDrawFront()->fFaceUp, 0);  // dealt tiles stay face down
  EXPECT_EQ(mWall().mGetTilesLeft(), 144 - 4);
  while (mWall().mDrawFront() != nullptr) {}
  EXPECT_EQ(mWall().mDrawReplacement(), nullptr);
  EXPECT_EQ(mWall().mDrawKind(5), nullptr);
  EXPECT_EQ(mWall().fKindCounts.mTotal(), 0);
  // The sprite lives in this stack frame while the tile lasts until TearDown, so the pointer has
  // to go first.
  discard->fSprite = nullptr;
}

// A row asks whether the wall counts as used up with fLive tiles left. In the Japanese rows the
// limit rises with the kong: one live tile is enough without a kong but not after one. The Chinese
// wall ends at 14 tiles.
struct tExhaustion {
  int32_t fRuleSet;
  int32_t fKongs;  // Japanese replacement draws from the 14-tile dead wall
  int32_t fLive;
  bool fExhausted;
};

TEST_F(tWallTest, ExhaustionByRuleSet) {
  const tExhaustion cases[] = {
      {kMJJapanese, 0, 0, true}, {kMJJapanese, 0, 1, false}, {kMJJapanese, 1, 1, true}, {kMJJapanese, 1, 2, false},
      {kMJChinese, 0, 14, true}, {kMJChinese, 0, 15, false}, {kMJAmerican, 0, 0, true}, {kMJAmerican, 0, 1, false},
      {kMJWestern, 0, 0, true},  {kMJWestern, 0, 1, false},
  };
  for (const auto& c : cases) {
    mStart(c.fRuleSet);
    // The dead wall is set aside before the kongs so that their replacements come out of it; the
    // front draws then bring the live wall down to the wanted size.
    if (c.fRuleSet == kMJJapanese) mWall().mBuildDeadWall(tWall::kDeadWallSize);
    for (int32_t i = 0; i < c.fKongs; ++i) mWall().mDrawReplacement();
    while (static_cast<int32_t>(mWall().fLive.size()) > c.fLive) mWall().mDrawFront();
    EXPECT_EQ(mWall().mIsExhausted(), c.fExhausted) << c.fRuleSet << " " << c.fKongs << " " << c.fLive;
    TearDown();
  }
}

// Builds the 14-tile dead wall and draws five replacements from it. The indicators are looked up
// by position, yet must remain the same tiles while the list shrinks through four kongs.
TEST_F(tWallTest, DeadWallIndicatorsStayPutAcrossKongs) {
  mStart(kMJJapanese);
  gRandomSeed = 77;
  mWall().mShuffle();
  std::vector<tFakeSprite> sprites(mWall().fAllTiles.size());
  for (size_t i = 0; i < sprites.size(); ++i) mWall().fAllTiles[i]->fSprite = &sprites[i];
  tMJLogicTile* lastLive = mWall().fLive.back();
  mWall().mBuildDeadWall(tWall::kDeadWallSize);
  EXPECT_EQ(mWall().mGetDeadWallTile(0), lastLive);
  EXPECT_EQ(mWall().fLive.size(), 136u - 14u);
  EXPECT_EQ(mWall().fKindCounts.mTotal(), 136);  // the counts cover both walls
  for (int32_t i = 0; i < 14; ++i) {
    EXPECT_EQ(mWall().mGetDeadWallTile(i)->fState, tMJLogicTile::kInDeadWall);
    // Dead tiles lie in stacks of two, an even position with the odd one after it, hence the
    // alternating values here and the ura indicator at 5 beside the dora indicator at 4.
    EXPECT_EQ(static_cast<tFakeSprite*>(mWall().mGetDeadWallTile(i)->fSprite)->fStacking, i % 2 == 0 ? 2000 : -1);
  }
  tMJLogicTile* dora = mWall().mGetDoraIndicator();
  tMJLogicTile* ura = mWall().mGetUraDoraIndicator();
  tMJLogicTile* kan = mWall().mGetKanDoraIndicator();
  EXPECT_EQ(dora, mWall().mGetDeadWallTile(4));
  EXPECT_EQ(ura, mWall().mGetDeadWallTile(5));
  EXPECT_EQ(kan, mWall().mGetDeadWallTile(6));
  EXPECT_EQ(mWall().mGetKanUraDoraIndicator(), mWall().mGetDeadWallTile(7));
  EXPECT_EQ(dora->fFaceUp, 1);
  for (const tMJLogicTile* tile : mWall().fAllTiles)
    EXPECT_EQ(tile->fDoraCount, tile->fKind == dora->mGetNextKind() ? 1 : 0);
  // The tiles revealed as kan dora indicators, kong by kong, are those of n - 8, n - 6, n - 4, n - 2
  // as the wall stood at the start.
  const std::vector<tMJLogicTile*> kanIndicators = {kan, mWall().mGetDeadWallTile(8), mWall().mGetDeadWallTile(10),
                                                    mWall().mGetDeadWallTile(12)};
  // With n = 14 the kan indicators are the starting positions 6, 8, 10 and 12. They were fetched
  // before this loop because the list shrinks with each draw, and each kong has to leave the next
  // one face up.
  for (int32_t kong = 0; kong < 4; ++kong) {
    tMJLogicTile* replacement = mWall().mDrawReplacement();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->fState, tMJLogicTile::kReplacement);
    EXPECT_EQ(static_cast<tFakeSprite*>(replacement->fSprite)->fStacking, 0);
    replacement->fOwner = &mPlayer(0);
    mHand(0).mAddTile(replacement);
    EXPECT_EQ(mWall().mGetDoraIndicator(), dora) << kong;
    EXPECT_EQ(mWall().mGetUraDoraIndicator(), ura) << kong;
    EXPECT_EQ(kanIndicators[static_cast<size_t>(kong)]->fFaceUp, 1) << kong;
    EXPECT_INVARIANTS(*fGame);
  }
  int32_t kanDora = 0;
  // Summing, instead of expecting ones, keeps the total at 16 even if two indicators point to the
  // same kind and its tiles count twice.
  for (const tMJLogicTile* tile : mWall().fAllTiles) kanDora += tile->fKanDoraCount;
  EXPECT_EQ(kanDora, 4 * 4);  // four indicators, each kind four tiles
  // A fifth replacement leaves nine dead tiles: no dora indicator position inside the list.
  mWall().mDrawReplacement();
  EXPECT_EQ(mWall().mGetDeadWallCount(), 9);
  EXPECT_EQ(mWall().mGetDoraIndicator(), nullptr);
  EXPECT_EQ(mWall().mGetDeadWallTile(9), nullptr);
  EXPECT_EQ(mWall().mGetDeadWallTile(-1), nullptr);
  EXPECT_GT(fFake.fDeadWallShown, 5);
  for (tMJLogicTile* tile : mWall().fAllTiles) tile->fSprite = nullptr;
}

// Turns position 12 face up by hand instead of drawing kongs. Its partner 13 then sets the kan ura
// kind, while the plain ura kind comes from position 5. Separate fields keep the two apart even if
// the kinds coincide.
TEST_F(tWallTest, UraDoraCountsTheStacksOfRevealedIndicators) {
  mStart(kMJJapanese);
  mWall().mBuildDeadWall(tWall::kDeadWallSize);
  mWall().mGetDeadWallTile(12)->fFaceUp = 1;  // a revealed kan dora indicator; its stack is 12 and 13
  mWall().mCountUraDora();
  const int32_t uraKind = mWall().mGetUraDoraIndicator()->mGetNextKind();
  const int32_t kanUraKind = mWall().mGetDeadWallTile(13)->mGetNextKind();
  for (const tMJLogicTile* tile : mWall().fAllTiles) {
    EXPECT_EQ(tile->fUraDoraCount, tile->fKind == uraKind ? 1 : 0);
    EXPECT_EQ(tile->fKanUraDoraCount, tile->fKind == kanUraKind ? 1 : 0);
  }
}

// Suits start at 0 for krak, 9 for bams and 18 for dots, so bams5 is 9 + 5 - 1 = 13. A leading
// zero is accepted, as in dots05. Wrong case, a stray space or a missing or out-of-range number
// gives 45, the answer for a name that is no tile.
TEST(tWallNames, TestDealNames) {
  const std::pair<const char*, int32_t> cases[] = {
      {"krak1", 0},  {"krak9", 8},   {"bams5", 13}, {"dots9", 26}, {"dots05", 22}, {"winde", 27},  {"winds", 28},
      {"windw", 29}, {"windn", 30},  {"dragw", 31}, {"dragg", 32}, {"dragr", 33},  {"flow1", 34},  {"flow4", 37},
      {"seas1", 38}, {"seas4", 41},  {"joke", 43},  {"joker", 43}, {"krak0", 45},  {"krak10", 45}, {"krak", 45},
      {"flow5", 45}, {"seas0", 45},  {"windx", 45}, {"Krak1", 45}, {"drag", 45},   {"dotsx", 45},  {"bams-1", 45},
      {"", 45},      {"krak1 ", 45}, {"dragR", 45},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(tWall::mParseTileName(tString(name)), kind) << name;
}

class tMapDeals : public tMJTestDeals {
 public:
  int32_t mGetCount(const char* tag) override {
    // Looks the tag up without inserting it, so a missing one counts zero. mGetText indexes
    // without a check, so its caller must keep i below this count.
    const auto at = fLists.find(tag);
    return at == fLists.end() ? 0 : static_cast<int32_t>(at->second.size());
  }
  tString mGetText(const char* tag, int32_t i) override { return tString(fLists[tag][static_cast<size_t>(i)].c_str()); }
  std::map<std::string, std::vector<std::string>> fLists;
};

TEST_F(tWallTest, ATestDealWithoutListsIsThePlainShuffle) {
  mStart(kMJChinese);
  gRandomSeed = 5;
  mWall().mShuffle();
  const std::vector<uint32_t> plain = mLiveSerials(144);
  tMapDeals deals;
  deals.fLists["tEastTile02"] = {"krak1"};  // for the second deal only
  gRandomSeed = 5;
  mWall().mBuildRiggedDeal(deals);
  EXPECT_EQ(mLiveSerials(144), plain);
  EXPECT_INVARIANTS(*fGame);
}

// Names are laid where dealing will find them. Each round gives four tiles to each of four seats,
// so east takes 0 to 3, 16 to 19 and 32 to 35, then its 13th tile at 3 * 16 = 48 and, after one
// tile for each seat, its 14th at 52.
TEST_F(tWallTest, ATestDealLaysTheNamedTilesInDealingOrder) {
  mStart(kMJJapanese);
  tMapDeals deals;
  std::vector<std::string> east(16, "krak1");
  // Entry 4 becomes dots5, kind 22, and entry 12 becomes dots4, kind 21, the values checked at
  // positions 16 and 48.
  for (size_t i = 4; i < 16; ++i) east[i] = "dots" + std::to_string(i % 9 + 1);
  east[13] = "dragr";
  east[1] = "bogus";
  deals.fLists["tEastTile01"] = east;
  deals.fLists["tSouthTile01"] = std::vector<std::string>(13, "winds");  // only four souths exist
  deals.fLists["tDeadTile01"] = {"bams1", "bams2"};
  deals.fLists["tDrawTile01"] = {"bams9", "seas1", "bams8"};  // no seasons in this tile set
  gRandomSeed = 9;
  mWall().mBuildRiggedDeal(deals);
  const auto kindAt = [&](size_t position) { return mWall().fLive[position]->fKind; };
  // East's first round: krak1, (bogus: left as shuffled), krak1, krak1; then south's four.
  EXPECT_EQ(kindAt(0), 0);
  EXPECT_EQ(kindAt(2), 0);
  EXPECT_EQ(kindAt(3), 0);
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(kindAt(i), kMJSouth);
  EXPECT_EQ(kindAt(16), 22);      // east's second round starts at 16 with dots5
  EXPECT_EQ(kindAt(48), 21);      // east's 13th tile, dots4
  EXPECT_EQ(kindAt(52), kMJRed);  // east's 14th tile
  EXPECT_EQ(kindAt(53), 17);      // the draw list follows
  // The season cannot be had and takes up no position, so bams8, kind 16, comes right after bams9.
  EXPECT_EQ(kindAt(54), 16);
  EXPECT_EQ(mWall().fLive.back()->fKind, 10);  // the dead list ends the wall
  EXPECT_EQ(mWall().fLive[mWall().fLive.size() - 2]->fKind, 9);
  EXPECT_EQ(mWall().fLive.size(), 136u);
  for (const tMJLogicTile* tile : mWall().fAllTiles) EXPECT_EQ(tile->fState, tMJLogicTile::kInLiveWall);
  EXPECT_INVARIANTS(*fGame);
  // The next call reads deal 02, which has no lists.
  deals.fLists["tEastTile02"] = {"dragw"};
  mWall().mBuildRiggedDeal(deals);
  EXPECT_EQ(kindAt(0), kMJWhite);
}

TEST_F(tWallTest, TheWallOrderRebuildsFromSerials) {
  mStart(kMJWestern);
  // The list and its counts are cleared together: mAppendTile adds to both, and the total checked
  // below would otherwise still hold the old tiles.
  mWall().fLive.clear();
  mWall().fKindCounts.mClear();
  EXPECT_TRUE(mWall().mAppendTile(151));
  EXPECT_TRUE(mWall().mAppendTile(0));
  EXPECT_FALSE(mWall().mAppendTile(0));    // already in the wall
  EXPECT_FALSE(mWall().mAppendTile(152));  // no such tile
  EXPECT_EQ(mLiveSerials(5), (std::vector<uint32_t>{151, 0}));
  EXPECT_EQ(mWall().fKindCounts.mTotal(), 2);
}

TEST_F(tWallTest, WallRecordsRoundTripByteExactAndRefuseDamage) {
  mStart(kMJJapanese);
  gRandomSeed = 3;
  mWall().mShuffle();
  mWall().mBuildDeadWall(tWall::kDeadWallSize);
  mWall().mDrawReplacement();
  const tMJLogicTile* dealt = gDeal(*fGame, mPlayer(1), "1k 9d").front();
  mWall().fOrderReceived = 1;
  const std::vector<uint8_t> bytes = mWallBytes();

  tWall copy(fGame.get());
  gExpectRoundTrip(bytes, copy);
  EXPECT_EQ(copy.mGetTile(dealt->fSerial)->fOwner, &mPlayer(1));
  EXPECT_EQ(copy.fDead.size(), 13u);

  // The wall is compared with this snapshot at the end, because a refused read must leave it as it
  // was.
  const std::vector<uint8_t> before = mWallBytes();
  const auto refused = [&](const std::vector<uint8_t>& damaged, const std::string& what) {
    gExpectRefused(mWall(), damaged, what);
  };
  gExpectCutsRefused(mWall(), bytes, 7);
  // Damage made by writing a wall put wrong for a moment.
  const auto writtenWith = [&](auto&& spoil, auto&& mend) {
    // The mend comes before the bytes are used, so the wall asked to refuse them is itself in
    // order.
    spoil();
    std::vector<uint8_t> damaged = mWallBytes();
    mend();
    return damaged;
  };
  tMJLogicTile* second = mWall().fLive[1];
  refused(writtenWith([&] { mWall().fLive[1] = mWall().fLive[0]; }, [&] { mWall().fLive[1] = second; }),
          "a tile placed twice");
  refused(writtenWith([&] { mWall().fKindCounts.mAdd(3, 1); }, [&] { mWall().fKindCounts.mRemove(3, 1); }),
          "kind counts");
  refused(writtenWith([&] { mWall().fAllTiles[0]->fSerial = 1; }, [&] { mWall().fAllTiles[0]->fSerial = 0; }),
          "record out of place");
  refused(writtenWith([&] { mWall().fAllTiles[0]->fKind = 5; }, [&] { mWall().fAllTiles[0]->fKind = 0; }),
          "record of another kind");
  std::vector<uint8_t> chinese;
  {
    tChineseGame other;
    other.mCreatePlayersAndWall({4, 2, 2, 2});
    other.fWall->mReset();
    other.fWall->mWrite(chinese);
  }
  ASSERT_EQ(gMJGame, nullptr);  // the other game cleared the current one when it went
  refused(chinese, "another rule set's 144 tiles");
  EXPECT_EQ(before, mWallBytes());
}

}  // namespace
