/*
 * Tests how a hand sorts, discards, takes back, melds, arranges by card and is saved. mStart has
 * to come first, since it makes the game whose wall, players and hands everything else uses. A
 * test then deals named tiles with gDeal, calls the hand and reads what changed in its lists and
 * counts, on the tiles, and in the player and game. Hands, melds and copies hold pointers to the
 * same tile objects, so the pointers gDeal returns show each change directly. Sounds, voices,
 * preferences and the clock go through fFake, and card matching through fCards, so these effects
 * can be read back as lists and values.
 */
#include "mahjong/engine/tHand.h"

#include <gtest/gtest.h>

#include "engine/foundation/tRandom.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

class tHandTest : public tMJGameTest {};

TEST_F(tHandTest, SortModesOrderTheConcealedTiles) {
  mStart(kMJChinese);
  gDeal(*fGame, mPlayer(1), "Rd 9b E 1k Wh 2d Gr N");
  tHand& hand = mHand(1);
  hand.fSortMode = tHand::kSortByKind;
  hand.mSortTiles();
  EXPECT_EQ(gNames(hand.fConcealed), "1k 9b 2d E N Wh Gr Rd");
  // Here each dragon follows a suit (Rd after characters, Gr after bamboos, Wh after dots) and N
  // comes before E, so this order can't be had from the kind numbers alone.
  hand.fSortMode = tHand::kSortByDisplayKey;
  hand.mSortTiles();
  EXPECT_EQ(gNames(hand.fConcealed), "1k Rd 9b Gr 2d Wh N E");
  // As arranged on the table: by the sprites' places.
  std::vector<tFakeSprite> sprites(hand.fConcealed.size());
  // The x places fall from 100 by 10 for each tile, so the last tile lies furthest left and
  // sorting by place must exactly reverse the order just checked.
  for (size_t i = 0; i < sprites.size(); ++i) {
    sprites[i].fX = static_cast<int16_t>(100 - 10 * static_cast<int>(i));
    hand.fConcealed[i]->fSprite = &sprites[i];
  }
  hand.fSortMode = tHand::kSortAsArranged;
  hand.mSortTiles();
  EXPECT_EQ(gNames(hand.fConcealed), "E N Wh 2d Gr 9b Rd 1k");
  // The sprites are locals that die with the test body while the tiles live on in the fixture's
  // game, so no tile may keep pointing at one.
  for (tMJLogicTile* tile : hand.fConcealed) tile->fSprite = nullptr;
}

TEST_F(tHandTest, TheDealersFourteenthTileStaysLastWhileDealing) {
  // The first three states belong to the deal and the passing of tiles; kPlayerTurn is the
  // contrast in which the dealer's hand sorts in full.
  for (const int32_t state : {tGame::kDealing, tGame::kCharleston3, tGame::kSecondCharleston3, tGame::kPlayerTurn}) {
    mStart(kMJAmerican);
    gDeal(*fGame, mPlayer(0), "9k 3k 1k");
    gDeal(*fGame, mPlayer(1), "9k 3k 1k");
    fGame->fState = state;
    mHand(0).mSortTiles();
    mHand(1).mSortTiles();
    // While dealing, only the tiles before the last are sorted: 9k 3k 1k gives 3k 9k and then the
    // untouched 1k. Player 1 is not the dealer, so its last tile gets no such treatment.
    EXPECT_EQ(gNames(mHand(0).fConcealed), state == tGame::kPlayerTurn ? "1k 3k 9k" : "3k 9k 1k") << state;
    EXPECT_EQ(gNames(mHand(1).fConcealed), "1k 3k 9k");
    // mSortPlain ignores the state and sorts the dealer's last tile in with the rest.
    mHand(0).mSortPlain();
    EXPECT_EQ(gNames(mHand(0).fConcealed), "1k 3k 9k");
    // gtest runs TearDown once more after the body, so it must bear being called again when the
    // game has already been ended.
    TearDown();
  }
}

TEST_F(tHandTest, TheDiscardKeepsItsBooks) {
  mStart(kMJJapanese);
  fFake.fPrefs["PassingPref"] = 2;
  fFake.fPrefs["PassingTimePref"] = 99;  // out of the table: the longest wait
  fFake.fFrameTime = 1e6;
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(2), "3k 4k 5k* 7d");
  tHand& hand = mHand(2);
  // Set beforehand so that the discard can be seen to clear it.
  hand.fKuikaeKind = 5;
  gRandomSeed = 1;
  hand.mDiscardTile(tiles[2]);
  EXPECT_EQ(hand.fDiscards, std::vector<tMJLogicTile*>{tiles[2]});
  EXPECT_FALSE(hand.mContainsConcealed(tiles[2]));
  // Kinds count from 0 in each suit of nine, so the 5k is kind 4; the red five is counted under
  // the same kind as a plain one.
  EXPECT_EQ(hand.fConcealedCounts.mGetCount(4), 0);
  EXPECT_EQ(fGame->fMoveNumber, 1);
  EXPECT_EQ(fGame->fDiscardCount, 1);
  EXPECT_EQ(fGame->fCurrentDiscard, tiles[2]);
  EXPECT_EQ(tiles[2]->fDiscardedMove, 1);
  EXPECT_EQ(tiles[2]->fOwner, &mPlayer(2));
  EXPECT_GE(tiles[2]->fDiscardSpot, 0);
  EXPECT_EQ(fGame->fFreeSpotCount, 99);
  EXPECT_EQ(fGame->fSeenCounts.mGetCount(4), 1);
  EXPECT_EQ(hand.fKuikaeKind, kMJNoKind);
  EXPECT_EQ(fFake.fSounds, std::vector<int32_t>{40});  // a red five is a dora discard
  EXPECT_TRUE(fFake.fVoices.empty());                  // Japanese call-outs are not the default style
  // Both times run from the frame time of 1e6: the hold ends 0.5e6 later, and the automatic pass
  // comes 60e6 later, the longest wait, because 99 lies outside the table.
  EXPECT_EQ(fFake.fHoldUntil, 1.5e6);
  EXPECT_EQ(fFake.fAutoPassDeadline, 1e6 + 60e6);
  EXPECT_EQ(fFake.fPlannerRestarts, std::vector<tPlayer*>{&mPlayer(2)});
  // A tile not held is not discarded, so the same tile cannot go twice.
  hand.mDiscardTile(tiles[2]);
  EXPECT_EQ(hand.mGetDiscardCount(), 1);
  // The refused discard must leave the move number alone too, or the game would count a move that
  // nobody made.
  EXPECT_EQ(fGame->fMoveNumber, 1);
  EXPECT_INVARIANTS(*fGame);
}

TEST_F(tHandTest, DiscardsAreCalledOutInTheDefaultVoice) {
  mStart(kMJAmerican);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(3), "7b J f2");
  for (tMJLogicTile* tile : tiles) mHand(3).mDiscardTile(tile);
  // 174 + 4 x kind + turn index 3: the joker calls as 35, a bonus tile as 34.
  EXPECT_EQ(fFake.fVoices, (std::vector<int32_t>{174 + 4 * 15 + 3, 174 + 4 * 35 + 3, 174 + 4 * 34 + 3}));
  EXPECT_EQ(fFake.fSounds, (std::vector<int32_t>{37, 37, 37}));
  EXPECT_EQ(fFake.fHandsShown, std::vector<tPlayer*>{&mPlayer(3)});  // the joker's discard redisplays
  // The fake's list keeps growing over the test, so a size still at 3 shows that the fourth
  // discard was silent.
  fFake.fPrefs["Voices"] = 0;
  gDeal(*fGame, mPlayer(3), "1b");
  mHand(3).mDiscardTile(mHand(3).fConcealed.front());
  EXPECT_EQ(fFake.fVoices.size(), 3u);
}

TEST_F(tHandTest, ARiichiDiscardIsMarkedOnce) {
  mStart(kMJJapanese);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), "1k 2k 3k");
  // The test touches the player only here, before both discards, so the second tile stays unmarked
  // purely because of what the first discard left behind.
  mPlayer(0).fRiichiMark = 2;
  mPlayer(0).fJapaneseDiscards = 3;
  mHand(0).mDiscardTile(tiles[0]);
  mHand(0).mDiscardTile(tiles[1]);
  EXPECT_EQ(tiles[0]->fRiichiDiscard, 1);
  EXPECT_EQ(tiles[1]->fRiichiDiscard, 0);
}

TEST_F(tHandTest, ReturningTheCurrentDiscardAndTheRobbedKong) {
  mStart(kMJChinese);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(1), "6d 6d");
  mHand(1).mDiscardTile(tiles[0]);
  const int32_t spot = tiles[0]->fDiscardSpot;
  mHand(1).mReturnLastDiscard();
  EXPECT_TRUE(mHand(1).fDiscards.empty());
  EXPECT_EQ(mHand(1).fTakenDiscards, std::vector<tMJLogicTile*>{tiles[0]});
  EXPECT_EQ(tiles[0]->fDiscardSpot, -1);
  // The freed spot goes back to the end of the free list, which is why it is found just below the
  // raised count.
  EXPECT_EQ(fGame->fFreeSpots[static_cast<size_t>(fGame->fFreeSpotCount - 1)], spot);
  // The last discard is still known after it was taken, although fDiscards is now empty.
  EXPECT_EQ(mHand(1).mGetLastDiscard(), tiles[0]);

  // A win claimed on a tile added to a kong: the kong becomes a pung again.
  std::vector<tMJLogicTile*> kong = gDeal(*fGame, mPlayer(2), "Gr Gr Gr Gr");
  tTileSet set(tTileSet::kKong, 1);
  for (tMJLogicTile* tile : kong) set.mAddTile(tile);
  mHand(2).mExposeSet(set);
  // This tile was never in the hand's own discards; it is the game's current discard while still
  // lying in the kong. In the claim state, mReturnLastDiscard must therefore look for it among the
  // melds.
  fGame->mSetDiscard(kong[3]);
  fGame->fState = tGame::kClaimAll;
  mHand(2).mReturnLastDiscard();
  EXPECT_EQ(mHand(2).fSets[0].fKind, tTileSet::kPung);
  EXPECT_EQ(mHand(2).fSets[0].mGetCount(), 3);
  EXPECT_FALSE(mHand(2).mIsInSets(kong[3]));
}

TEST_F(tHandTest, MeldsAreStoredAsGivenOrStamped) {
  mStart(kMJChinese);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), "2b 2b 2b 2b 5k 5k");
  for (tMJLogicTile* tile : tiles) tile->fFaceUp = 0;
  fGame->fMoveNumber = 9;
  tTileSet kong(tTileSet::kKong, 0);
  for (size_t i = 0; i < 4; ++i) kong.mAddTile(tiles[i]);
  mHand(0).mExposeSet(kong);
  // mExposeSet stores its copy before stamping, so the move 9 lands on the caller's set and the
  // stored one keeps 0. mAddSet below differs: there the stored meld carries the move. Code that
  // reads fMove from a hand's melds depends on which call put them there.
  EXPECT_EQ(mHand(0).fSets[0].fMove, 0);  // the copy is kept as given
  EXPECT_EQ(mHand(0).fSets[0].fExposed, 0);
  EXPECT_EQ(kong.fMove, 9);
  EXPECT_EQ(tiles[1]->fFaceUp, 1);
  tTileSet pair(tTileSet::kPair, 0);
  pair.mAddTile(tiles[4]);
  pair.mAddTile(tiles[5]);
  mHand(0).mAddSet(pair);
  EXPECT_EQ(mHand(0).fSets[1].fMove, 9);
  EXPECT_TRUE(mHand(0).fConcealed.empty());
  EXPECT_EQ(mHand(0).fConcealedCounts.mTotal(), 0);
  // The pair already stands last, so the call must leave the order as it is.
  mHand(0).mMovePairSetLast();
  EXPECT_EQ(mHand(0).fSets[1].fKind, tTileSet::kPair);
  EXPECT_INVARIANTS(*fGame);
}

TEST_F(tHandTest, MeldsSortByTheirFirstTilesFromAnIndexOn) {
  mStart(kMJChinese);
  const auto meld = [&](const char* names) {
    tTileSet set(tTileSet::kPung, 1);
    for (tMJLogicTile* tile : gDeal(*fGame, mPlayer(0), names)) set.mAddTile(tile);
    mHand(0).mExposeSet(set);
  };
  meld("Rd Rd Rd");
  meld("9b 9b 9b");
  meld("E E E");
  meld("1k 1k 1k");
  mHand(0).fSets.emplace_back(tTileSet::kPair, 1);  // a meld without tiles stays put
  // Shows each meld by the first two characters of its names plus a space, so a one-letter wind
  // such as E is followed by two spaces in the expected strings.
  const auto firsts = [&] {
    std::string out;
    for (const tTileSet& set : mHand(0).fSets)
      out += set.fTiles.empty() ? std::string("- ") : gNames(set.fTiles).substr(0, 2) + " ";
    return out;
  };
  mHand(0).fSortMode = tHand::kSortAsArranged;
  // As-arranged mode has no order to impose on melds, so they stay as they were exposed.
  mHand(0).mSortSets(0);
  EXPECT_EQ(firsts(), "Rd 9b E  1k - ");
  mHand(0).fSortMode = tHand::kSortByKind;
  // Starting at index 1 leaves the Rd meld in front, although its kind is the highest; only the
  // melds behind it are put in order.
  mHand(0).mSortSets(1);
  EXPECT_EQ(firsts(), "Rd 1k 9b E  - ");
  mHand(0).fSortMode = tHand::kSortByDisplayKey;
  mHand(0).mSortSets(0);
  EXPECT_EQ(firsts(), "1k Rd 9b E  - ");
}

TEST_F(tHandTest, AnExchangedJokerLeavesTheHandForItsNaturalTile) {
  mStart(kMJAmerican);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), "J 3k");
  tMJLogicTile* natural = gTakeTile(mWall(), "7b");
  // Marks the tile as claimed, so that the exchange can be seen to clear this and make player 0
  // the owner.
  natural->fClaimer = &mPlayer(2);
  EXPECT_TRUE(mHand(0).mExchangeTile(tiles[0], natural));
  // The natural tile takes the joker's own place in the list instead of going to the end.
  EXPECT_EQ(mHand(0).fConcealed, (std::vector<tMJLogicTile*>{natural, tiles[1]}));
  EXPECT_EQ(mHand(0).fConcealedCounts.mGetCount(kMJJoker), 0);
  EXPECT_EQ(mHand(0).fConcealedCounts.mGetCount(15), 1);
  EXPECT_EQ(natural->fClaimer, nullptr);
  EXPECT_EQ(natural->fOwner, &mPlayer(0));
  // The joker has left the hand, so a second exchange finds nothing to replace and reports false.
  EXPECT_FALSE(mHand(0).mExchangeTile(tiles[0], natural));
}

TEST_F(tHandTest, SpritesFollowTheirTilesAgain) {
  mStart(kMJChinese);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), "1k 2k 3k f1 5d");
  std::vector<tFakeSprite> sprites(tiles.size());
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->fSprite = &sprites[i];
  // Spreads the tiles over the flowers, a meld and the concealed tiles, so the update has to visit
  // all three places.
  mHand(0).mReplaceFlower();
  tTileSet chow(tTileSet::kChow, 1);
  for (size_t i = 0; i < 3; ++i) chow.mAddTile(tiles[i]);
  mHand(0).mExposeSet(chow);
  for (tFakeSprite& sprite : sprites) sprite.fAttached = nullptr;
  const int32_t redraws = fFake.fRedraws;
  mHand(0).mUpdateTileSprites();
  // One redraw covers the whole update, however many sprites are attached again.
  EXPECT_EQ(fFake.fRedraws, redraws + 1);
  for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(sprites[i].fAttached, tiles[i]) << i;
  for (tMJLogicTile* tile : tiles) tile->fSprite = nullptr;
}

TEST_F(tHandTest, TheFourthFlowerCompletesTheBouquetOnce) {
  mStart(kMJChinese);
  gDeal(*fGame, mPlayer(1), "f1 f2 f3 f4 1k");
  std::vector<tFakeSprite> sprites(4);
  for (size_t i = 0; i < 4; ++i) mHand(1).fConcealed[i]->fSprite = &sprites[i];
  fGame->fState = tGame::kDealDone;
  const size_t wall = mWall().fLive.size();
  // One call more than there are flowers: the extra one finds none and must neither draw a tile
  // nor pay the bouquet again.
  for (int32_t i = 0; i < 5; ++i) mHand(1).mReplaceFlower();
  EXPECT_EQ(mHand(1).mGetFlowerCount(), 4);
  EXPECT_EQ(mHand(1).mGetConcealedCount(), 1 + 4);  // a replacement for each flower
  EXPECT_EQ(mWall().fLive.size(), wall - 4);
  // The other three players pay 1000 each, 3 x 1000 = 3000, so the scores still add up to zero.
  EXPECT_EQ(mPlayer(1).fScore, 3000);
  for (const int32_t other : {0, 2, 3}) EXPECT_EQ(mPlayer(other).fScore, -1000);
  EXPECT_EQ(fFake.fBouquets, std::vector<tMJTileSprite*>{&sprites[3]});
  EXPECT_EQ(fFake.fHints, std::vector<std::string>{"tMJHelpOtherBouquetFlowers"});
  EXPECT_EQ(std::count(fFake.fSounds.begin(), fFake.fSounds.end(), 38), 5);
  EXPECT_EQ(sprites[0].fAttached, mHand(1).fFlowers[0]);
  EXPECT_INVARIANTS(*fGame);
  for (tMJLogicTile* tile : mHand(1).fFlowers) tile->fSprite = nullptr;
}

TEST_F(tHandTest, CopiesShareTilesAndOnlyTheCreatorReleasesItsCardMatch) {
  tFakeCards& cards = fCards;
  mStart(kMJAmerican, &cards);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), "1k 2k");
  tHand& hand = mHand(0);
  const uint32_t match = hand.mGetBestCardHand();
  EXPECT_NE(match, tMJCardEngine::kNoMatch);
  {
    // A copy that took over the match would release it at the end of this block and leave the hand
    // with a dead handle, so copies start with kNoMatch.
    tHand copy(hand);
    EXPECT_EQ(copy.fCardMatch, tMJCardEngine::kNoMatch);
    copy.fConcealed[0]->fMarked = 1;  // the copy's tile is the hand's tile
    EXPECT_EQ(tiles[0]->fMarked, 1);
  }
  EXPECT_TRUE(cards.fReleased.empty());
  EXPECT_EQ(hand.mGetBestCardHand(), match);
  hand.mAddTile(gTakeTile(mWall(), "3k"));
  // A new tile makes the found candidates out of date, so those are released while the match
  // itself is kept until mNewHand.
  EXPECT_EQ(cards.fCandidatesReleased, std::vector<uint32_t>{match});
  tHand other(fGame.get());
  other.mGetBestCardHand();
  const uint32_t otherMatch = other.fCardMatch;
  other = hand;  // copying in releases the old match first
  EXPECT_EQ(cards.fReleased, std::vector<uint32_t>{otherMatch});
  EXPECT_EQ(other.fCardMatch, tMJCardEngine::kNoMatch);
  mPlayer(0).mNewHand();
  EXPECT_EQ(cards.fReleased, (std::vector<uint32_t>{otherMatch, match}));
}

TEST_F(tHandTest, LatestTilesAndTheHonourPlaceholder) {
  mStart(kMJWestern);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), "1k E 2k S");
  // A drawing and a discarding on move 5 compare as equal, which makes a tie between the first and
  // third tiles.
  tiles[0]->fDrawnMove = 5;
  tiles[2]->fDiscardedMove = 5;
  tiles[1]->fDrawnMove = 3;
  tiles[3]->fDrawnMove = 3;
  EXPECT_EQ(mHand(0).mGetLatestTile(), tiles[2]);    // later ones win ties
  EXPECT_EQ(mHand(0).mGetLatestHonour(), tiles[1]);  // earlier ones win ties among honours
  tHand empty;
  EXPECT_EQ(empty.mGetLatestTile(), nullptr);
  // Unlike mGetLatestTile, this gives a placeholder tile for an empty hand and not null, so
  // callers can read its fields directly; kMJNoKind tells it apart.
  const tMJLogicTile* none = empty.mGetLatestHonour();
  EXPECT_EQ(none->fKind, kMJNoKind);
  EXPECT_EQ(none->fOwner, nullptr);
}

TEST_F(tHandTest, TheCardArrangementFillsJokerFreeGroupsFirst) {
  mStart(kMJAmerican);
  gDeal(*fGame, mPlayer(0), "f1 f3 2k 2k J J 5b");
  tMJHandCandidate& candidate = mHand(0).fCandidate;
  // Kind 1 is the 2k, 34 stands for any flower and 13 is the 5b; true lets jokers fill the group.
  // Groups without jokers have no substitute for a missing tile, so they choose first, yet the
  // melds end up in the order of the card.
  candidate.fGroups = {{{1, 1, 1, 1}, true}, {{34, 34}, false}, {{13}, false}};
  mHand(0).mArrangeByCard();
  ASSERT_EQ(mHand(0).mGetSetCount(), 3);
  EXPECT_EQ(gNames(mHand(0).fSets[0].fTiles), "2k J J 2k");  // a natural tile closes the meld
  EXPECT_EQ(gNames(mHand(0).fSets[1].fTiles), "f1 f3");
  EXPECT_EQ(gNames(mHand(0).fSets[2].fTiles), "5b");
  EXPECT_TRUE(mHand(0).fConcealed.empty());
  EXPECT_INVARIANTS(*fGame);
  // A joker group that cannot be filled adds nothing.
  mStart(kMJAmerican);
  gDeal(*fGame, mPlayer(0), "3k 4k J");
  // Neither group can be filled: the first needs two 3k and there is one, the second needs three
  // tiles and has only the 4k and the joker. The hand must come out whole, with no tile lost to a
  // half-filled group.
  mHand(0).fCandidate.fGroups = {{{2, 2}, false}, {{3, 3, 3}, true}};
  mHand(0).mArrangeByCard();
  EXPECT_EQ(mHand(0).mGetSetCount(), 0);
  EXPECT_EQ(gNames(mHand(0).fConcealed), "3k 4k J");
}

TEST_F(tHandTest, HandRecordsRoundTripByteExactAndRefuseDamage) {
  mStart(kMJJapanese);
  tHand& hand = mHand(1);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(1), "1k 2k 3k 4d 4d 4d 9b 9b N Wh");
  // Discarding the 9b and taking it back puts it among the taken discards, and the N then stays in
  // the discards, so both lists have something to save.
  hand.mDiscardTile(tiles[6]);
  hand.mReturnLastDiscard();
  hand.mDiscardTile(tiles[8]);
  tTileSet pung(tTileSet::kPung, 1);
  for (size_t i = 3; i < 6; ++i) pung.mAddTile(tiles[i]);
  hand.mExposeSet(pung);
  // The same pung now stands in two lists, and the last drawn tile is also a concealed one. The
  // record must accept these repeats, while the cases below refuse a tile that has two real
  // places.
  hand.fSpecialSets[3].push_back(pung);
  hand.fLastDrawn = tiles[7];
  hand.fSettleStep = 2;
  hand.fCardGroupCount = 2;
  hand.fCardGroups[0] = 4;
  hand.fCardGroups[1] = -3;
  hand.fKuikaeKind = 3;
  hand.fSpecialFlags = {1, 0, 1};
  hand.fTenpai = 1;
  hand.fWaitKinds = {3, 6};
  hand.fWinningKinds = {6};
  hand.fPassList.push_back(gTakeTile(mWall(), "Rd"));
  const std::vector<uint8_t> bytes = gRecordBytes(hand);
  tHand back(fGame.get());
  gExpectRoundTrip(bytes, back);
  // This compares pointers: a record names its tiles by serial, and reading it in the same game
  // must lead back to the very same objects.
  EXPECT_EQ(back.fConcealed, hand.fConcealed);
  EXPECT_EQ(back.fConcealedCounts, hand.fConcealedCounts);
  EXPECT_EQ(back.fSets[0].fTiles[2], tiles[5]);

  const auto refused = [&](const std::vector<uint8_t>& damaged, const std::string& what) {
    gExpectRefused(hand, damaged, what);
  };
  gExpectCutsRefused(hand, bytes);
  // Spoils a copy and writes that, so the hand itself stays good for the next case; the changes
  // made touch only the copy's own lists and values, never the shared tiles.
  const auto writtenWith = [&](auto&& spoil) {
    tHand spoilt(hand);
    spoil(spoilt);
    return gRecordBytes(spoilt);
  };
  refused(writtenWith([&](tHand& h) { h.fFlowers.push_back(h.fConcealed[0]); }), "a tile placed twice");
  refused(writtenWith([&](tHand& h) { h.fDiscards.push_back(h.fSets[0].fTiles[0]); }),
          "a meld tile among the discards");
  refused(writtenWith([&](tHand& h) { h.fTakenDiscards.push_back(h.fDiscards[0]); }), "a discard also taken");
  refused(writtenWith([&](tHand& h) { h.fSortMode = 3; }), "sort mode");
  refused(writtenWith([&](tHand& h) { h.fKuikaeKind = 49; }), "kuikae kind");
  refused(writtenWith([&](tHand& h) { h.fCardGroupCount = 51; }), "card groups");
  refused(writtenWith([&](tHand& h) { h.fWaitKinds.push_back(-1); }), "wait kind");
  refused(writtenWith([&](tHand& h) { h.fSpecialFlags[1] = 2; }), "flag");
  refused(writtenWith([&](tHand& h) { h.fSettleStep = 137; }), "settle step");
  refused(writtenWith([&](tHand& h) { h.fSets[0].fKind = 7; }), "meld kind");
  std::vector<uint8_t> serial = bytes;
  serial[1] = 0x88;  // the last drawn tile: serial 136 and on are not in this wall
  // Seven bits go in each byte, low ones first: 0x88 carries 8 and says more follows, and 0x01
  // adds 128, which makes 136. The 9b's serial is below 128 and took one byte, so the second byte
  // is inserted, not written over the next field.
  serial.insert(serial.begin() + 2, 0x01);
  refused(serial, "serial past the wall");
}

}  // namespace
