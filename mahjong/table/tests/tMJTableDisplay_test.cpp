// The table on screen, headless: the hand geometry against its value table, the marker places, the
// discard rows, the art's names and picture indexes, the claim notices, the tile-name tags, the
// hint countdown, the press on a tile that no hand holds, and a Chinese hand played with the display
// attached (every tile where its hand puts it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/table/tMJHintBox.h"
#include "mahjong/table/tMJMarkers.h"
#include "mahjong/table/tMJTableDisplay.h"
#include "mahjong/table/tests/tMJTableHarness.h"

namespace {

// Checks the table's display helpers first as plain functions, comparing computed places, art
// names, notices and scores with fixed values and needing no running game. A fixture then plays a
// seeded Chinese hand through the headless harness with a display attached, steps it frame by
// frame to a wanted state, and compares sprites with the same geometry and discard functions. The
// last tests drop the display and call the manager's senders directly, looking at the state they
// request and the packets that loop back. The running-game tests depend on the fixed seed and on
// the harness's frame limit.
std::string gText(const tString& text) { return text.mToUTF8(); }

// One expected result for a family, seat and table width. The height is not stored, because the
// test derives it from the width.
struct tGeometryRow {
  eMJHandFamily fFamily;
  int32_t fSeat;
  int32_t fWidth;
  tMJPoint fConcealed, fSets, fOther;  // fOther: flowers, placeholders for the user seats, or second row
};

TEST(tMJHandGeometry, EverySeatOfEveryFamilyMatchesTheValueTable) {
  using F = eMJHandFamily;
  // The 960 rows are listed in full because they are not the 640 rows scaled by one and a half:
  // the American user's concealed y goes from 388 to 590, not 582.
  const tGeometryRow rows[] = {
      {F::kAmerican, 0, 640, {138, 388}, {138, 378}, {281, 280}},
      {F::kAmerican, 0, 960, {207, 590}, {207, 575}, {422, 448}},
      {F::kAmerican, 1, 640, {}, {592, 380}, {}},
      {F::kAmerican, 1, 960, {}, {894, 578}, {}},
      {F::kAmerican, 2, 640, {}, {476, 24}, {}},
      {F::kAmerican, 2, 960, {}, {714, 32}, {}},
      {F::kAmerican, 3, 640, {}, {12, 42}, {}},
      {F::kAmerican, 3, 960, {}, {12, 71}, {}},
      {F::kChiWest, 0, 640, {106, 378}, {106, 370}, {106, 334}},
      {F::kChiWest, 0, 960, {159, 582}, {159, 570}, {159, 516}},
      {F::kChiWest, 1, 640, {}, {592, 380}, {556, 380}},
      {F::kChiWest, 1, 960, {}, {894, 578}, {840, 578}},
      {F::kChiWest, 2, 640, {}, {476, 24}, {476, 60}},
      {F::kChiWest, 2, 960, {}, {714, 32}, {714, 86}},
      {F::kChiWest, 3, 640, {}, {12, 42}, {48, 42}},
      {F::kChiWest, 3, 960, {}, {12, 71}, {66, 71}},
      {F::kJapanese, 0, 640, {112, 379}, {528, 371}, {528, 335}},
      {F::kJapanese, 0, 960, {168, 589}, {792, 577}, {792, 523}},
      {F::kJapanese, 1, 640, {}, {596, 34}, {560, 34}},
      {F::kJapanese, 1, 960, {}, {898, 34}, {844, 34}},
      {F::kJapanese, 2, 640, {}, {112, 26}, {112, 62}},
      {F::kJapanese, 2, 960, {}, {168, 26}, {168, 80}},
      {F::kJapanese, 3, 640, {}, {5, 398}, {41, 398}},
      {F::kJapanese, 3, 960, {}, {5, 625}, {59, 625}},
  };
  for (const tGeometryRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "family " << int(row.fFamily) << " seat " << row.fSeat << " width "
                                    << row.fWidth);
    // Three quarters of the width gives the two table sizes, 640 by 480 and 960 by 720.
    const tMJHandGeometry g = gMJHandGeometry(row.fFamily, row.fSeat, row.fWidth, row.fWidth * 3 / 4);
    // Rows for seats 1 to 3 leave fConcealed empty, so it is compared for the user's seat alone.
    if (row.fSeat == 0) {
      EXPECT_EQ(g.fConcealedOrigin, row.fConcealed);
    }
    EXPECT_EQ(g.fSetsOrigin, row.fSets);
    // The meaning of fOther depends on the row: the second sets row for Japanese, the placeholders
    // for the American user, the flowers otherwise. American seats 1 to 3 therefore do check
    // something: their flower origin must equal an empty point.
    const tMJPoint other = row.fFamily == F::kJapanese                     ? g.fSecondSetsRow
                           : row.fSeat == 0 && row.fFamily == F::kAmerican ? g.fPlaceholderOrigin
                                                                           : g.fFlowerOrigin;
    EXPECT_EQ(other, row.fOther);
  }
  // The user's placeholders, the Japanese limits and discard rows.
  EXPECT_EQ(gMJHandGeometry(F::kChiWest, 0, 640, 480).fPlaceholderOrigin, (tMJPoint{281, 262}));
  EXPECT_EQ(gMJHandGeometry(F::kChiWest, 0, 960, 720).fPlaceholderOrigin, (tMJPoint{422, 426}));
  // Indexed by seat, then by size, with 0 for 640 and 1 for 960, like the two tables below.
  const int32_t limits[4][2] = {{144, 228}, {26, 84}, {142, 226}, {26, 84}};
  const tMJPoint firstRows[4][2] = {
      {{242, 264}, {363, 400}}, {{426, 278}, {638, 437}}, {{372, 136}, {558, 211}}, {{176, 148}, {266, 242}}};
  // The third row lies two tile heights from the first, away from the table's middle. For seat 0
  // that is 264 + 2 * 36 = 336 and 400 + 2 * 54 = 508; seats 1 and 3 move in x, and seats 2 and 3
  // subtract.
  const tMJPoint thirdRows[4][2] = {
      {{242, 336}, {363, 508}}, {{498, 278}, {746, 437}}, {{372, 64}, {558, 103}}, {{104, 148}, {158, 242}}};
  for (int32_t seat = 0; seat < 4; ++seat) {
    for (int32_t large = 0; large < 2; ++large) {
      const tMJHandGeometry g = gMJHandGeometry(F::kJapanese, seat, large ? 960 : 640, large ? 720 : 480);
      EXPECT_EQ(g.fSetsRowLimit, limits[seat][large]) << seat;
      EXPECT_EQ(g.fDiscardRows[0], firstRows[seat][large]) << seat;
      EXPECT_EQ(g.fDiscardRows[2], thirdRows[seat][large]) << seat;
    }
  }
  EXPECT_EQ(gMJHandGeometry(F::kChiWest, 1, 640, 480).fMoveTurnedAgain, 1);
  EXPECT_EQ(gMJHandGeometry(F::kChiWest, 3, 640, 480).fMoveTurnedAgain, 0);
  // The size changes just past 640: that width still gets the small tile, and 641 already gets the
  // large one.
  EXPECT_EQ(gMJTileSize(640), (tMJPoint{26, 36}));
  EXPECT_EQ(gMJTileSize(641), (tMJPoint{39, 54}));
}

TEST(tMJMarkers, WindMarkerYakitoriBoneTenpaiAndDicePlaces) {
  // First index is the rule set in the order of ruleSets below, second is the position passed as
  // r. The Japanese places come in equal pairs, so r 0 and 1 share one and r 2 and 3 the other.
  const tMJPoint small[3][4] = {{{536, 309}, {536, 309}, {72, 90}, {72, 90}},
                                {{549, 381}, {549, 36}, {54, 36}, {54, 381}},
                                {{500, 309}, {500, 111}, {90, 111}, {90, 309}}};
  const tMJPoint large[3][4] = {{{804, 464}, {804, 464}, {108, 135}, {108, 135}},
                                {{824, 572}, {824, 54}, {81, 54}, {81, 572}},
                                {{825, 531}, {825, 135}, {135, 135}, {135, 531}}};
  // The order must stay the same as the outer rows of small and large, since i indexes all three.
  const int32_t ruleSets[3] = {kMJJapanese, kMJAmerican, kMJChinese};
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t r = 0; r < 4; ++r) {
      EXPECT_EQ(gMJWindMarkerPosition(ruleSets[i], r, 640, 480), small[i][r]) << i << " " << r;
      EXPECT_EQ(gMJWindMarkerPosition(ruleSets[i], r, 960, 720), large[i][r]) << i << " " << r;
    }
  }
  // Western shares the Chinese places; this is the value of large[2][2].
  EXPECT_EQ(gMJWindMarkerPosition(kMJWestern, 2, 960, 720), (tMJPoint{135, 135}));
  EXPECT_EQ(gMJYakitoriPosition(0, 640, 480), (tMJPoint{92, 462}));
  EXPECT_EQ(gMJYakitoriPosition(1, 960, 720), (tMJPoint{942, 15}));
  EXPECT_EQ(gMJYakitoriPosition(0, 960, 720), (tMJPoint{240, 684}));
  // The marker is centred along its side: (640 - 64) / 2 = 288 for seat 0, and for seat 3, where
  // it stands upright, (480 - 64) / 2 = 208 in y.
  EXPECT_EQ(gMJBoneMarkerPosition(0, 640, 480, 64, 8), (tMJPoint{288, 255}));
  EXPECT_EQ(gMJBoneMarkerPosition(0, 960, 720, 96, 12), (tMJPoint{432, 386}));
  EXPECT_EQ(gMJBoneMarkerPosition(2, 960, 720, 96, 12), (tMJPoint{432, 280}));
  EXPECT_EQ(gMJBoneMarkerPosition(3, 640, 480, 8, 64), (tMJPoint{216, 208}));
  // Also centred along the side, with integer division: (478 - 22) / 2 = 228 in y here, and (957 -
  // 76) / 2 = 440 in x for seat 2.
  EXPECT_EQ(gMJTenpaiMarkerPosition(1, 637, 478, 76, 22), (tMJPoint{558, 228}));
  EXPECT_EQ(gMJTenpaiMarkerPosition(2, 957, 718, 76, 22), (tMJPoint{440, 50}));
  const tRect plate(300, 5, 400, 20);
  // At 640 the die's place does not follow the plate's edges. At 960 the dice take the plate's
  // top, 5, and stand to the left of 300 or to the right of 400.
  EXPECT_EQ(gMJDiePosition(0, 1, 22, plate, 640), (tMJPoint{132, 0}));
  EXPECT_EQ(gMJDiePosition(1, 1, 22, plate, 960), (tMJPoint{251, 5}));
  EXPECT_EQ(gMJDiePosition(3, 0, 22, plate, 960), (tMJPoint{405, 5}));
}

TEST(tMJDiscardRows, EachRuleSetLaysItsSpotsInRows) {
  // Western with jokers: spot 14 opens the second row, spot 78 is the sixth row's second tile.
  const tMJPoint w14 = gMJDiscardPosition(kMJWestern, true, 14, 39, 54, 960);
  const tMJPoint w78 = gMJDiscardPosition(kMJWestern, true, 78, 39, 54, 960);
  // The cast drops the half pixel: 8.5 * 39 = 331.5 becomes 331, so left is 149. The first row
  // starts at y 162, which puts spot 14 at (149, 216) and spot 78 at (188, 432).
  const int32_t left = 480 - static_cast<int32_t>(8.5 * 39), base = 2 * 54 + 54;
  EXPECT_EQ(w14, (tMJPoint{left, base + 54}));
  EXPECT_EQ(w78, (tMJPoint{left + 39, base + 5 * 54}));
  // Without jokers spot 15 is the second tile of the second row: x is 320 - 182 + 26 = 164 and y
  // is 144.
  EXPECT_EQ(gMJDiscardPosition(kMJWestern, false, 15, 26, 36, 640), (tMJPoint{320 - 7 * 26 + 26, 2 * 36 + 36 + 36}));
  // Chinese rows hold 13 tiles, and half a row is 6.5 * 39 = 253.5, cut to 253.
  EXPECT_EQ(gMJDiscardPosition(kMJChinese, false, 0, 39, 54, 960), (tMJPoint{480 - 253, 162}));
  // Spot 27 is 2 * 13 + 1, the second tile of the third row, at (177, 180).
  EXPECT_EQ(gMJDiscardPosition(kMJChinese, false, 27, 26, 36, 640), (tMJPoint{320 - 169 + 26, 108 + 72}));
  // The American rows start at y 144 instead of 162 for this tile size, and spot 16 opens the
  // second row at y 198.
  EXPECT_EQ(gMJDiscardPosition(kMJAmerican, false, 16, 39, 54, 960), (tMJPoint{480 - 331, 108 + 36 + 54}));
}

TEST(tMJTileArtNames, FacesEdgesShadowsHighlightsSequencesAndTags) {
  tMJStageHooks prefs;
  const tMJArt plain = gMJChooseArt(prefs, 640, false);
  // Face numbers count from 1, so kind 0 is written 01, and the last argument becomes a letter, 0
  // for A up to 3 for D.
  EXPECT_EQ(gText(gMJFaceName(plain, gMJFaceNumber(0, false), 0)), "MJATSN01A");
  EXPECT_EQ(gText(gMJFaceName(plain, 43, 3)), "MJATSN43D");
  EXPECT_EQ(gText(gMJFaceName(gMJChooseArt(prefs, 641, true), gMJFaceNumber(kMJJoker, false), 1)), "MJATLJ44B");
  // These kinds are the fifth of each run of nine. With the flag set their face number is 1001
  // plus the kind, so 13 gives 1014, while without it 13 gives 14.
  for (const int32_t kind : {4, 13, 22}) {
    EXPECT_EQ(gText(gMJFaceName(plain, gMJFaceNumber(kind, true), 2)), "MJATSN" + std::to_string(1001 + kind) + "C");
  }
  EXPECT_EQ(gMJFaceNumber(13, false), 14);
  EXPECT_EQ(gText(gMJEdgeName(plain, 4)), "MJAES01A");
  EXPECT_EQ(gText(gMJEdgeName(plain, 2)), "MJAES03B");
  EXPECT_EQ(gText(gMJShadowName('L', 1)), "MJGSHL02A");
  EXPECT_EQ(gText(gMJHiliteName('S', 2)), "MJGHS03");
  EXPECT_EQ(gText(gMJSequenceName(0)), "MJA01");
  // The sequence number is not simply the kind plus one: 0 gives 01, but 35 gives 35 and 40 gives
  // 36. A joker has no sequence, hence the empty name below.
  EXPECT_EQ(gText(gMJSequenceName(35)), "MJA35");
  EXPECT_EQ(gText(gMJSequenceName(40)), "MJA36");
  EXPECT_EQ(gText(gMJSequenceName(kMJJoker)), "");
  EXPECT_EQ(gText(gMJWindMarkerName(kMJChinese, 1, 960, false, 2)), "MJGWSLNC");
  EXPECT_EQ(gText(gMJWindMarkerName(kMJJapanese, 0, 640, true, 0)), "MJGWESA");
  EXPECT_EQ(gText(gMJWindMarkerName(kMJAmerican, 0, 640, false, 3)), "MJGPSD");
  EXPECT_EQ(gText(gMJBoneMarkerName(640, 1)), "MJGGBV");
  EXPECT_EQ(gText(gMJBoneMarkerName(960, 2)), "MJGBLH");
  // The tile-name tags.
  const struct {
    // Up to kind 34 the tags fit a group of kind / 6 + 1 and an entry of kind % 6 * 2 + 1: kind 33
    // gives 06 and 07. Kinds 37 and above leave that pattern. Where the two numbers differ, with
    // own kind 43, the tag follows fKind, and no kind gives an empty tag.
    int32_t fOwn, fKind;
    const char* fTag;
  } tags[] = {{0, 0, "tMJG0101"},   {1, 1, "tMJG0103"},   {6, 6, "tMJG0201"},   {33, 33, "tMJG0607"},
              {34, 34, "tMJG0609"}, {37, 37, "tMJG0612"}, {38, 38, "tMJG0709"}, {41, 41, "tMJG0712"},
              {43, 46, "tMJG0801"}, {43, 48, "tMJG0803"}, {43, kMJNoKind, ""}};
  for (const auto& row : tags) {
    EXPECT_EQ(gText(gMJTileNameTag(row.fOwn, row.fKind)), row.fTag) << row.fKind;
  }
}

TEST(tMJHintBox, HintTagsClaimNoticesAndTheCountdown) {
  EXPECT_STREQ(gMJHintTag(0), "tMJHelpStartingGame");
  EXPECT_STREQ(gMJHintTag(44), "tMJHelpNumSeconds");
  EXPECT_STREQ(gMJHintTag(101), "tMJHelpRedeem");
  // Valid hint numbers run from 0 to 101; one past the end gives null instead of a tag.
  EXPECT_EQ(gMJHintTag(102), nullptr);
  EXPECT_EQ(gMJHintIndex("tMJHelpOM23"), 65);
  EXPECT_EQ(gMJHintIndex("tMJHelpNoSuchHint"), -1);
  using P = eMJNoticePlayer;
  struct tRow {
    // One code for each player number: 1 no claim, 2 chow, 3 pung, 4 kong, 6 win.
    int32_t fCodes[4];
    int32_t fUser;
    int32_t fRuleSet;
    // In order: the notice number or -1 for none, the first and second claimants or -1, then which
    // player fills each of the two name placeholders.
    tMJClaimHint fNotice;
  };
  const tRow rows[] = {
      // One claim: the user's pung, another's kong, another's chow, a quint under the American rules.
      {{1, 3, 1, 1}, 1, kMJChinese, {36, 1, -1, P::kDiscarder, P::kFirst}},
      {{4, 1, 1, 1}, 1, kMJChinese, {52, 0, -1, P::kFirst, P::kDiscarder}},
      {{1, 1, 2, 1}, 0, kMJChinese, {53, 2, -1, P::kFirst, P::kDiscarder}},
      {{1, 1, 2, 1}, 0, kMJAmerican, {54, 2, -1, P::kFirst, P::kDiscarder}},
      // The user's own win alone: no notice, the placeholders still set.
      {{6, 1, 1, 1}, 0, kMJChinese, {-1, 0, -1, P::kDiscarder, P::kFirst}},
      // A win by another and the user's pung; the user's win and another's pung.
      {{1, 6, 3, 1}, 2, kMJChinese, {65, 1, 2, P::kFirst, P::kSecond}},
      {{1, 6, 3, 1}, 1, kMJChinese, {-1, 1, 2, P::kFirst, P::kSecond}},
      {{6, 6, 1, 1}, 3, kMJChinese, {73, 0, 1, P::kFirst, P::kSecond}},
      {{4, 2, 1, 1}, 0, kMJChinese, {64, 0, 1, P::kSecond, P::kSecond}},
      {{3, 2, 1, 1}, 1, kMJChinese, {61, 0, 1, P::kFirst, P::kSecond}},
      {{3, 2, 4, 1}, 3, kMJChinese, {59, 2, 0, P::kFirst, P::kSecond}},
      {{1, 1, 1, 1}, 0, kMJChinese, {-1, -1, -1, P::kKeep, P::kKeep}},
  };
  // The rows also fix the ranking. With codes 3, 2, 4, 1 the kong of player 2 comes first and the
  // pung of player 0 second, and the chow is dropped. Two equal wins are taken in player order.
  for (const tRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.fCodes[0] << row.fCodes[1] << row.fCodes[2] << row.fCodes[3]);
    EXPECT_EQ(gMJPickClaimNotice(row.fCodes, row.fUser, row.fRuleSet), row.fNotice);
  }
  // The countdown of hint 44 stops at 0 instead of going on below it.
  EXPECT_EQ(gMJHintSecondsLeft(0), 30);
  // Half a second remains here, and the fraction is cut to 0. At 31000000 the plain difference
  // would be -1, which is where the stop at 0 matters.
  EXPECT_EQ(gMJHintSecondsLeft(29500000), 0);
  EXPECT_EQ(gMJHintSecondsLeft(31000000), 0);
  EXPECT_EQ(gMJHintSecondsLeft(95000000), 0);
}

TEST(tMJPlates, ScoresShowDollarsAndCentsUnderTheAmericanRules) {
  const tString dollar("$");
  // The sign goes before the currency mark. Amounts below one dollar have no leading zero, and the
  // cents keep two digits, as in $12.00.
  EXPECT_EQ(gText(gMJPlateScore(kMJAmerican, -1234, dollar)), "-$12.34");
  EXPECT_EQ(gText(gMJPlateScore(kMJAmerican, 50, dollar)), "$.50");
  EXPECT_EQ(gText(gMJPlateScore(kMJAmerican, 1200, dollar)), "$12.00");
  EXPECT_EQ(gText(gMJPlateScore(kMJChinese, -1234, dollar)), "-1234");
  EXPECT_EQ(gText(gMJPlateScore(kMJChinese, 0, dollar)), "0");
}

// A Chinese hand with the display attached (no stage: positions only).
class tDisplayedTable : public testing::Test {
 protected:
  // The display is handed to the harness as its view before it is attached, and the harness
  // constructor has already started the game by then. Attaching needs the finished manager, and
  // the sprites are built last. Width 960 is why the tests below use tiles of 39 by 54.
  void SetUp() override {
    fTable = std::make_unique<tTableHarness>(kMJChinese, 58, 2, nullptr, &fDisplay);
    fDisplay.mAttach(*fTable->fTable, 960);
    fDisplay.mBuildTable();
  }
  // The table goes first because its manager was given a pointer to the display.
  void TearDown() override { fTable.reset(); }
  tGame& mGame() { return *fTable->fTable->mGetGame(); }
  // Frames until the game is in state `state` with at least `discards` discards made.
  bool mRunTo(int32_t state, int32_t discards) {
    // The state is looked at after a frame, so at least one frame runs even if the game is already
    // there. False means either a broken tile invariant or that the frame limit ran out.
    for (int32_t i = 0; i < 20000; ++i) {
      if (!fTable->mFrame()) return false;
      if (mGame().mGetState() == state && mGame().fDiscardCount >= discards) return true;
    }
    return false;
  }

  // Declared before fTable so that it is destroyed after it and the view pointer stays valid.
  tMJTableDisplay fDisplay;
  std::unique_ptr<tTableHarness> fTable;
};

TEST_F(tDisplayedTable, EveryTileLiesWhereItsHandPutsIt) {
  // Twelve discards make sure there are lying tiles to compare as well as standing ones.
  ASSERT_TRUE(mRunTo(tGame::kPlayerTurn, 12));
  tGame& game = mGame();
  // There is one sprite for each tile of the wall's full set, wherever that tile is now.
  EXPECT_EQ(fDisplay.mSprites().size(), static_cast<size_t>(game.fWall->mGetTileCount()));
  const tMJHandGeometry user = gMJHandGeometry(eMJHandFamily::kChiWest, 0, 960, 720);
  int32_t discards = 0;
  for (tPlayer* player : game.fPlayers) {
    tHand& hand = *player->fHand;
    // Relative to the user, who is seat 0, the seat whose concealed tiles are shown.
    const int32_t seat = game.mGetRelativeSeat(player);
    for (tMJLogicTile* tile : hand.fConcealed) {
      auto* sprite = dynamic_cast<tMJTile*>(tile->fSprite);
      // The assertion leaves the test before a null sprite could be used below.
      ASSERT_NE(sprite, nullptr);
      // Concealed tiles of the other seats are parked at kOffTable and hidden, so the position
      // checks that follow do not apply to them.
      if (seat != 0) {
        EXPECT_EQ(sprite->mGetX(), tMJTile::kOffTable);
        EXPECT_FALSE(sprite->mIsVisible());
        continue;
      }
      // The row stands at 582 + 10 = 592. A marked tile is raised by 54 / 4 = 13 and stands at
      // 579.
      EXPECT_EQ(sprite->mGetY(), user.fConcealedOrigin.fY + 10 - (tile->fMarked != 0 ? 54 / 4 : 0));
      EXPECT_GE(sprite->mGetX(), user.fConcealedOrigin.fX);
      EXPECT_EQ(sprite->mGetChoice(), (tMJImageChoice{1, 4, 4, 2}));  // standing, face up
    }
    for (tMJLogicTile* tile : hand.fDiscards) {
      auto* sprite = dynamic_cast<tMJTile*>(tile->fSprite);
      ASSERT_NE(sprite, nullptr);
      // The expected place comes from the spot stored in the tile, not from its index in
      // fDiscards, because spots are numbered over the whole table.
      const tMJPoint at = gMJDiscardPosition(kMJChinese, false, tile->fDiscardSpot, 39, 54, 960);
      EXPECT_EQ((tMJPoint{sprite->mGetX(), sprite->mGetY()}), at);
      EXPECT_TRUE(sprite->mIsVisible());
      EXPECT_EQ(sprite->mGetChoice(), (tMJImageChoice{1, 1, 1, 0}));  // face up, lying
      ++discards;
    }
  }
  // Guards against a pass in which the discard loops had nothing to check.
  EXPECT_GT(discards, 0);
  // The user's concealed row runs left to right, one tile step apart.
  std::vector<int32_t> xs;
  for (tMJLogicTile* tile : game.mGetUserPlayer()->fHand->fConcealed) xs.push_back(tile->fSprite->mGetScreenX());
  // The last gap is left out: with 14 tiles the loop stops at index 12, so the final tile may
  // stand apart from the row. Writing the bound as i + 1 also keeps an empty row from wrapping the
  // unsigned size.
  for (size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], 39);
  // The hint box says something, the wall count is up.
  ASSERT_NE(fDisplay.mHintBox(), nullptr);
  EXPECT_FALSE(fDisplay.mHintBox()->mShownText().mIsEmpty());
  char left[8];
  // The count is padded to three digits, so 7 becomes 007, and is compared with the last three
  // characters of the text, whatever stands before them.
  std::snprintf(left, sizeof left, "%03d", game.fWall->mGetTilesLeft());
  const std::string wall = gText(fDisplay.mWallCountText().mGetShownText());
  EXPECT_EQ(wall.substr(wall.size() - 3), left) << wall;
}

TEST_F(tDisplayedTable, APressOnATileThatNoHandHoldsIsIgnored) {
  ASSERT_TRUE(mRunTo(tGame::kPlayerTurn, 1));
  tGame& game = mGame();
  // A tile of the wall is never taken; the current discard (held by no hand) neither, and is not dragged.
  tMJLogicTile* wallTile = nullptr;
  // Stops at the first tile still in the live wall; which one it is does not matter.
  for (int32_t i = 0; i < game.fWall->mGetTileCount() && wallTile == nullptr; ++i) {
    tMJLogicTile* tile = game.fWall->mGetTile(static_cast<uint32_t>(i));
    if (tile->fState == tMJLogicTile::kInLiveWall) wallTile = tile;
  }
  ASSERT_NE(wallTile, nullptr);
  const tRect bounds(0, 0, 39, 54);
  EXPECT_EQ(gMJPressResult(game, *wallTile, bounds, 5, 5), 0);
  // Built outside the wall and put into no hand, this stands in for a tile in play without a
  // holder. The assertion on mGetHolder confirms that before the press is tried.
  tMJLogicTile loose(5, &game);
  loose.mSetState(tMJLogicTile::kDrawn);
  ASSERT_EQ(loose.mGetHolder(), nullptr);
  EXPECT_EQ(gMJPressResult(game, loose, bounds, 5, 5), 0);
  // A tile of the user's hand arms the drag; another player's tile is a plain press.
  tMJLogicTile* own = game.mGetUserPlayer()->fHand->fConcealed.front();
  EXPECT_EQ(gMJPressResult(game, *own, bounds, 5, 5), 3);
  // The same tile pressed at x 50, outside bounds that end at 39, gives no result.
  EXPECT_EQ(gMJPressResult(game, *own, bounds, 50, 5), 0);
  // Takes the second in seat order if the user is first, otherwise the first, so it is another
  // player in either case.
  tPlayer* other = game.fSeatOrder[(game.fSeatOrder[0] == game.mGetUserPlayer()) ? 1 : 0];
  EXPECT_EQ(gMJPressResult(game, *other->fHand->fConcealed.front(), bounds, 5, 5), 2);
}

}  // namespace

namespace {

// The senders: a kong of the user's turn and a win claim in the claim window go out as packets.
TEST(tMJTableSenders, AKongInTheUsersTurnWaitsInLimboAndAWinInTheClaimWindowIsAClaim) {
  tTableHarness table(kMJChinese, 58);
  tMJManager& manager = *table.fTable;
  tGame& game = *manager.mGetGame();
  bool turn = false;
  for (int32_t i = 0; i < 20000 && !turn; ++i) {
    ASSERT_TRUE(table.mFrame()) << table.fFault;
    // Besides the turn, no packet may be outstanding; otherwise the 1 expected in fAwaitingPacket
    // below would not prove that mSendKong sent something.
    turn = game.mGetState() == tGame::kPlayerTurn && game.mIsUser(game.fCurrentPlayer) && manager.fAwaitingPacket == 0;
  }
  ASSERT_TRUE(turn);
  // Cleared so that the later check shows the sender itself setting it.
  manager.fUserActed = 0;
  manager.mSendKong();
  // The game is asked to wait in limbo while the packet is under way, and fLimboState keeps the
  // state it left.
  EXPECT_EQ(game.fRequestedState, tGame::kLimbo);
  EXPECT_EQ(game.fLimboState, tGame::kPlayerTurn);
  EXPECT_EQ(manager.fAwaitingPacket, 1);
  EXPECT_EQ(manager.fUserActed, 1);
  // A discard is not sent twice for one turn.
  game.fSelectedTile = game.mGetUserPlayer()->fHand->fConcealed.front();
  const size_t sounds = table.fStage.fSounds.size();
  manager.mSendDiscard();
  // The kong's packet is still awaited, so the discard is refused; an unchanged sound count is the
  // sign of that.
  EXPECT_EQ(table.fStage.fSounds.size(), sounds);
}

TEST(tMJTableSenders, AWinInTheClaimWindowSendsAClaimWithCodeSix) {
  tTableHarness table(kMJChinese, 58);
  tMJManager& manager = *table.fTable;
  tGame& game = *manager.mGetGame();
  bool window = false;
  // Runs until the game collects claims after a discard; any such window will do.
  for (int32_t i = 0; i < 20000 && !window; ++i) {
    ASSERT_TRUE(table.mFrame()) << table.fFault;
    window = game.mGetState() == tGame::kCollectClaims;
  }
  ASSERT_TRUE(window);
  const int32_t wins = table.fPackets[26];
  manager.mSendWinOrClaim();
  EXPECT_EQ(manager.fAwaitingPacket, 1);
  tEvtRecord event;
  bool claim = false;
  // From here the test pumps the network object itself instead of calling mFrame, so the table
  // does not process the claim and the packet can be seen on its way back. A few thinks are
  // allowed for the loopback.
  for (int32_t i = 0; i < 4 && !claim; ++i) {
    table.fNet.mIdle();
    while (gGetEvtMgr().mPopEvent(event)) {
      if (tPacketEvent::mIs(event)) {
        const tPacketEvent packet = tPacketEvent::mFrom(event);
        if (packet.fPacketType == 21) claim = true;
        // Whoever pops a packet event must delete its packet, as the harness does in its own
        // frames; the type is read before that.
        table.fNet.mDeletePacket(packet.fPacketId);
      }
    }
  }
  EXPECT_TRUE(claim);
  EXPECT_EQ(table.fPackets[26], wins);
}

}  // namespace
