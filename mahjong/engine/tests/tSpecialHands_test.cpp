// The special hands: the shipped sets of each rule set (a winning, a failing and a waiting hand for
// every authored hand), the loader's numbering, the pattern language and the check's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "mahjong/engine/tSpecialHands.h"
#include "mahjong/engine/tests/tMJTestSupport.h"
#include "testsupport/tMJTestHands.h"

namespace {

// Bits, not plain values: mDealt tests each one with & and switches on the matching Chinese rule.
// The other rule sets ignore fOptions, so their rows use kNoOptions.
enum eOptions { kNoOptions = 0, kJewels = 1, kPairs = 2 };

// One row feeds three separate deals, so the three hands need not be variations of one another.
// fValue is compared exactly; the values in use (0, 0.5, 1 and 2) have exact binary forms, and a
// value such as 0.1 would have to match the loader's own rounding.
struct tSpecialCase {
  int32_t fRuleSet;
  int32_t fOptions;
  const char* fName;
  double fValue;
  const char* fWinning;  // credited with the hand first
  const char* fFailing;  // not credited with it
  const char* fWaiting;  // one tile short: waits on fWaitTile for the hand
  const char* fWaitTile;
};

// PrintToString finds this operator through the namespace of tSpecialCase, so the two must stay in
// the same one. Without it a failing row would be reported as raw bytes.
std::ostream& operator<<(std::ostream& os, const tSpecialCase& c) {
  return os << "rules " << c.fRuleSet << " " << c.fName << " (" << c.fWinning << ")";
}

// Other tests pick rows by position: 0 and 1 are the Chinese thirteen orphans and nine gates, 17
// is a Western row and 29 the first Japanese one. A row inserted further up shifts these, so add
// new rows at the end of the table or adjust the indexes. In the hand strings "?" opens concealed
// tiles, "+" an exposed set, and "|" separates the parts.
const tSpecialCase kShippedCases[] = {
    // Chinese.
    {kMJChinese, kNoOptions, "Thirteen orphans", 1, "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd Rd",
     "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd 2d", "? 1b 9b 1k 9k 1d 9d E S W N Wh Rd Rd", "Gr"},
    {kMJChinese, kNoOptions, "Nine gates", 1, "? 1k 1k 1k 2k 3k 4k 5k 6k 7k 8k 9k 9k 9k 5k",
     "? 1k 1k 1k 2k 3k 4k 5k 6k 7k 8k 9k 9k 9k 5b", "? 1k 1k 1k 2k 3k 4k 5k 6k 7k 8k 9k 9k 9k", "5k"},
    {kMJChinese, kNoOptions, "Four concealed pungs", 1, "? 1k 1k 1k 5b 5b 5b 7d 7d 7d E E E 2k 2k",
     "+1k 1k 1k | ? 5b 5b 5b 7d 7d 7d E E E 2k 2k", "? 1k 1k 1k 5b 5b 5b 7d 7d 7d E E E 2k", "2k"},
    {kMJChinese, kNoOptions, "Big three dragons", 1, "? Wh Wh Wh Gr Gr Gr Rd Rd Rd 1k 2k 3k 5d 5d",
     "? Wh Wh Wh Gr Gr Gr Rd Rd 1k 2k 3k 5d 5d 5d", "? Wh Wh Wh Gr Gr Gr Rd Rd 1k 2k 3k 5d 5d", "Rd"},
    {kMJChinese, kNoOptions, "Big four winds", 1, "+E E E | ? S S S W W W N N N 5d 5d",
     "+E E E | ? S S S W W W N N 5d 5d 5d", "+E E E | ? S S S W W W N N 5d 5d", "N"},
    {kMJChinese, kNoOptions, "Little four winds", 1, "? E E E S S S W W W N N 1k 2k 3k",
     "? E E E S S S W W 1k 2k 3k 5d 5d 5d", "? E E E S S S W W W N 1k 2k 3k", "N"},
    {kMJChinese, kNoOptions, "All honours", 1, "+E E E | ? S S S Wh Wh Wh Rd Rd Rd N N",
     "+E E E | ? S S S Wh Wh Wh Rd Rd Rd 1k 1k", "+E E E | ? S S S Wh Wh Wh Rd Rd Rd N", "N"},
    {kMJChinese, kNoOptions, "All terminals", 1, "+1k 1k 1k | ? 9k 9k 9k 1b 1b 1b 9d 9d 9d 1d 1d",
     "+1k 1k 1k | ? 9k 9k 9k 1b 1b 1b 9d 9d 9d 2d 2d", "+1k 1k 1k | ? 9k 9k 9k 1b 1b 1b 9d 9d 9d 1d", "1d"},
    {kMJChinese, kNoOptions, "All green", 1, "+Gr Gr Gr | ? 2b 3b 4b 6b 6b 6b 8b 8b 8b 2b 2b",
     "+Gr Gr Gr | ? 2b 3b 4b 6b 6b 6b 8b 8b 8b 5b 5b", "+Gr Gr Gr | ? 2b 3b 4b 6b 6b 6b 8b 8b 8b 2b", "2b"},
    {kMJChinese, kNoOptions, "Wriggling snake", 1, "? 1d 2d 3d 4d 5d 6d 7d 8d 9d E S W N 5d",
     "? 1d 2d 3d 4d 5d 6d 7d 8d 9d E S W N 5k", "? 1d 2d 3d 4d 5d 6d 7d 8d 9d E S W N", "7d"},
    {kMJChinese, kNoOptions, "Triple knitting", 0.5, "? 1k 1b 1d 4k 4b 4d 6k 6b 6d 8k 8b 8d 9k 9b",
     "? 1k 1b 1d 4k 4b 4d 6k 6b 6d 8k 8b 8d 9k 9k", "? 1k 1b 1d 4k 4b 4d 6k 6b 6d 8k 8b 8d 9k", "9d"},
    {kMJChinese, kJewels, "Jade dragon", 0.5, "+Gr Gr Gr | ? 2b 2b 2b 5b 5b 5b 7b 7b 7b 9b 9b",
     "+Gr Gr Gr | ? 2b 2b 2b 5b 5b 5b 7b 7b 7b 9d 9d", "+Gr Gr Gr | ? 2b 2b 2b 5b 5b 5b 7b 7b 7b 9b", "9b"},
    {kMJChinese, kJewels, "Ruby dragon", 0.5, "+Rd Rd Rd | ? 2k 2k 2k 5k 5k 5k 7k 7k 7k 9k 9k",
     "+Rd Rd Rd | ? 2k 2k 2k 5k 5k 5k 7k 7k 7k 9d 9d", "+Rd Rd Rd | ? 2k 2k 2k 5k 5k 5k 7k 7k 7k 9k", "9k"},
    {kMJChinese, kJewels, "Pearl dragon", 0.5, "+Wh Wh Wh | ? 2d 2d 2d 5d 5d 5d 7d 7d 7d 9d 9d",
     "+Wh Wh Wh | ? 2d 2d 2d 5d 5d 5d 7d 7d 7d 9b 9b", "+Wh Wh Wh | ? 2d 2d 2d 5d 5d 5d 7d 7d 7d 9d", "9d"},
    {kMJChinese, kPairs, "Seven pairs", 0.5, "? 1k 1k 3k 3k 5b 5b 7b 7b 9d 9d E E Rd Rd",
     "? 1k 1k 3k 3k 5b 5b 7b 7b 9d 9d E E Rd Gr", "? 1k 1k 3k 3k 5b 5b 7b 7b 9d 9d E E Rd", "Rd"},
    {kMJChinese, kPairs, "Knitting", 0.5, "? 1k 1b 2k 2b 3k 3b 5k 5b 6k 6b 8k 8b 9k 9b",
     "? 1k 1b 2k 2b 3k 3b 5k 5b 6k 6b 8k 8b 9k 9d", "? 1k 1b 2k 2b 3k 3b 5k 5b 6k 6b 8k 8b 9k", "9b"},
    // Western.
    {kMJWestern, kNoOptions, "Thirteen orphans", 1, "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd 1b",
     "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr 2k 1b", "? 9b 1k 9k 1d 9d E S W N Wh Gr Rd 1d", "1b"},
    {kMJWestern, kNoOptions, "Nine gates", 1, "? 1d 1d 1d 2d 3d 4d 5d 6d 7d 8d 9d 9d 9d 9d",
     "+1d 1d 1d | ? 2d 3d 4d 5d 6d 7d 8d 9d 9d 9d 9d", "? 1d 1d 1d 2d 3d 4d 5d 6d 7d 8d 9d 9d 9d", "2d"},
    {kMJWestern, kNoOptions, "Four concealed pungs", 1, "? 2k 2k 2k 4b 4b 4b 6d 6d 6d 8k 8k 8k S S",
     "+2k 2k 2k | ? 4b 4b 4b 6d 6d 6d 8k 8k 8k S S", "? 2k 2k 2k 4b 4b 4b 6d 6d 6d 8k 8k S S", "8k"},
    {kMJWestern, kNoOptions, "Big three dragons", 1, "+Wh Wh Wh | ? Gr Gr Gr Rd Rd Rd 5k 5k 5k 6b 6b",
     "+Wh Wh Wh | ? Gr Gr Gr Rd Rd 5k 5k 5k 6b 6b 6b", "+Wh Wh Wh | ? Gr Gr Gr Rd Rd Rd 5k 5k 6b 6b", "5k"},
    {kMJWestern, kNoOptions, "Big four winds", 1, "+E E E | +S S S | ? W W W N N N 2d 2d",
     "+E E E | +S S S | ? W W W N N 2d 2d 2d", "+E E E | +S S S | ? W W W N N 2d 2d", "N"},
    {kMJWestern, kNoOptions, "Little four winds", 0.5, "+E E E | ? S S S W W W N N 7b 8b 9b",
     "+E E E | ? S S S W W 7b 8b 9b 2d 2d 2d", "+E E E | ? S S S W W W N 7b 8b 9b", "N"},
    {kMJWestern, kNoOptions, "All honours", 1, "+Wh Wh Wh | ? E E E S S S N N N Rd Rd",
     "+Wh Wh Wh | ? E E E S S S N N N Rd 9d", "+Wh Wh Wh | ? E E E S S S N N N Rd", "Rd"},
    {kMJWestern, kNoOptions, "All terminals", 1, "+9b 9b 9b | ? 1k 1k 1k 9k 9k 9k 1d 1d 1d 9d 9d",
     "+9b 9b 9b | ? 1k 1k 1k 9k 9k 9k 1d 1d 1d 8d 8d", "+9b 9b 9b | ? 1k 1k 1k 9k 9k 9k 1d 1d 9d 9d", "1d"},
    {kMJWestern, kNoOptions, "All green", 1, "+6b 6b 6b | ? 2b 3b 4b 2b 3b 4b 8b 8b 8b Gr Gr",
     "+6b 6b 6b | ? 2b 3b 4b 2b 3b 4b 8b 8b 8b Rd Rd", "+6b 6b 6b | ? 2b 3b 4b 2b 3b 4b 8b 8b Gr Gr", "8b"},
    {kMJWestern, kNoOptions, "Wriggling snake", 1, "? 1b 2b 3b 4b 5b 6b 7b 8b 9b E S W N N",
     "? 1b 2b 3b 4b 5b 6b 7b 8b 9b E S W Wh N", "? 1b 2b 3b 4b 5b 6b 7b 8b 9b E S W N", "E"},
    {kMJWestern, kNoOptions, "Triple knitting", 0.5, "? 2k 2b 2d 3k 3b 3d 5k 5b 5d Wh Gr Rd 7k 7d",
     "? 2k 2b 2d 3k 3b 3d 5k 5b 5d Wh Gr Rd 7k 8d", "? 2k 2b 2d 3k 3b 3d 5k 5b 5d Wh Gr Rd 7k", "7b"},
    {kMJWestern, kNoOptions, "Knitting", 0.5, "? 1b 1d 2b 2d 4b 4d 5b 5d 6b 6d 7b 7d 9b 9d",
     "? 1b 1d 2b 2d 4b 4d 5b 5d 6b 6d 7b 7d 9b 9k", "? 1b 1d 2b 2d 4b 4d 5b 5d 6b 6d 7b 7d 9b", "9d"},
    {kMJWestern, kNoOptions, "Seven pairs", 0.5, "? 2k 2k 4k 4k 6b 6b 8b 8b 1d 1d S S Gr Gr",
     "? 2k 2k 4k 4k 6b 6b 8b 8b 1d 1d S S Gr Rd", "? 2k 2k 4k 4k 6b 6b 8b 8b 1d 1d S Gr Gr", "S"},
    // Japanese: the winning tile of the concealed hands comes last, drawn.
    {kMJJapanese, kNoOptions, "Thirteen orphans", 1, "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd | ? 9k",
     "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd | ? 8k", "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd", "E"},
    {kMJJapanese, kNoOptions, "Big four winds", 2, "+E E E | ? S S S W W W N N N 5d | ? 5d",
     "+E E E | ? S S S W W W N N 5d 5d | ? 5d", "+E E E | ? S S S W W W N N 5d 5d", "N"},
    {kMJJapanese, kNoOptions, "Nine gates", 1, "? 1b 1b 1b 2b 3b 4b 5b 6b 7b 8b 9b 9b 9b | ? 3b",
     "? 1b 1b 1b 2b 3b 4b 5b 6b 7b 8b 9b 9b 9b | ? 3d", "? 1b 1b 1b 2b 3b 4b 5b 6b 7b 8b 9b 9b 9b", "9b"},
    {kMJJapanese, kNoOptions, "Big three dragons", 1, "+Wh Wh Wh | ? Gr Gr Gr Rd Rd Rd 2k 3k 4k 9d | ? 9d",
     "+Wh Wh Wh | ? Gr Gr Gr Rd Rd 2k 3k 4k 9d 9d | ? 9d", "+Wh Wh Wh | ? Gr Gr Gr Rd Rd 2k 3k 4k 9d 9d", "Rd"},
    {kMJJapanese, kNoOptions, "Four concealed pungs", 1, "? 3k 3k 3k 5b 5b 5b 7d 7d 7d W W W 2k | ? 2k",
     "? 3k 3k 3k 5b 5b 5b 7d 7d 7d W W 2k 2k | ? W", "? 3k 3k 3k 5b 5b 5b 7d 7d 7d W W W | ? 2k", "2k"},
    {kMJJapanese, kNoOptions, "All honours", 1, "? E E S S W W N N Wh Wh Gr Gr Rd | ? Rd",
     "? E E S S W W N N Wh Wh Gr Gr Rd | ? 1k", "? E E S S W W N N Wh Wh Gr Gr Rd", "Rd"},
    {kMJJapanese, kNoOptions, "All green", 1, "? 2b 3b 4b 2b 3b 4b 6b 6b 6b 8b 8b Gr Gr | ? 8b",
     "? 2b 3b 4b 2b 3b 4b 6b 6b 6b 8b 8b Gr Gr | ? 7b", "? 2b 3b 4b 2b 3b 4b 6b 6b 6b 8b 8b Gr Gr", "Gr"},
    {kMJJapanese, kNoOptions, "Little four winds", 1, "+S S S | ? E E E W W W N 7k 8k 9k | ? N",
     "+S S S | ? E E E W W 7k 8k 9k 2d 2d | ? 2d", "+S S S | ? E E E W W W N 7k 8k 9k", "N"},
    {kMJJapanese, kNoOptions, "Seven pairs", 0, "? 1k 1k 3k 3k 5b 5b 7b 7b 9d 9d E E Rd | ? Rd",
     "? 1k 1k 1k 1k 5b 5b 7b 7b 9d 9d E E Rd | ? Rd", "? 1k 1k 3k 3k 5b 5b 7b 7b 9d 9d E E Rd", "Rd"},
};

// Each test deals through mDealt and then drives the game's own hand table. A second mDealt starts
// another game, so the tests finish with one returned player before they deal the next.
class tSpecialHandsTest : public tMJGameTest {
 protected:
  // A fresh game of the case's rules with the shipped sets loaded, and player 1 holding the hand.
  tPlayer& mDealt(const tSpecialCase& c, const char* hand) {
    // The order matters: the game must exist before its rules can be set, and the rules must be
    // set before mLoad, which reads them to decide which sets of hands enter the table. With the
    // options set after loading, the jewel and pairs rows would find no hand of their name.
    mStart(c.fRuleSet);
    if (c.fRuleSet == kMJChinese) {
      // The cast holds only because the rule set was tested on the line above; the two option
      // fields belong to the Chinese rules.
      auto& rules = static_cast<tChineseGame&>(*fGame).fRules;
      rules.MJJewelHands = (c.fOptions & kJewels) != 0;
      rules.MJPairsHands = (c.fOptions & kPairs) != 0;
    }
    fGame->fSpecialHands.mLoad(*fGame);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
    // used in a method that returns a reference. A misspelt hand is reported with its text and the
    // test goes on.
    EXPECT_TRUE(gBuildHand(*fGame, mPlayer(1), hand)) << hand;
    return mPlayer(1);
  }
  // Looked up through fGame at each call and not kept, so that it follows the game that the latest
  // mDealt started.
  tSpecialHands& mTable() { return fGame->fSpecialHands; }
  bool mNamed(int32_t index, const char* name) { return mTable().mGetName(index) == name; }
};

// Each row goes through three fresh games. The full hands are checked with waiting set to false,
// the hand one tile short with true; the first kind of check fills fSpecialHands, the second fills
// the wait table.
TEST_F(tSpecialHandsTest, EveryShippedHandWinsFailsAndWaits) {
  for (const tSpecialCase& c : kShippedCases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    tPlayer& winner = mDealt(c, c.fWinning);
    mTable().mCheckAll(winner, false);
    // Fatal, since front() on an empty list is undefined. The first credited hand has to be the
    // named one, so a hand earlier in the table that also fits these tiles fails the row.
    ASSERT_FALSE(winner.fSpecialHands.empty());
    EXPECT_TRUE(mNamed(winner.fSpecialHands.front(), c.fName))
        << mTable().mGetName(winner.fSpecialHands.front()).mToUTF8();
    EXPECT_EQ(mTable().mGetValue(winner.fSpecialHands.front()), c.fValue);
    EXPECT_EQ(winner.fCanWinSpecial, 1);
    EXPECT_EQ(winner.fHand->fSpecialFlags[0], 1);

    tPlayer& loser = mDealt(c, c.fFailing);
    mTable().mCheckAll(loser, false);
    // The failing hand may still earn some other hand, so the names are compared and the list need
    // not be empty. The Chinese big four winds row shows why: its failing tiles are pungs of E, S
    // and W with a pair of N, which is the wind part of the little four winds.
    for (const int32_t index : loser.fSpecialHands) EXPECT_FALSE(mNamed(index, c.fName));

    tPlayer& waiting = mDealt(c, c.fWaiting);
    mTable().mCheckAll(waiting, true);
    // A waiting check may record waits but must credit nothing: these tiles are one short of a
    // full hand.
    EXPECT_TRUE(waiting.fSpecialHands.empty());
    const int32_t kind = gKindNamed(c.fWaitTile);
    // The wait table can hold several entries for one hand, each with its own winning kinds, so
    // the result is gathered over all entries that carry the name. fOrder is the hand's index in
    // the special hands table, which is why mNamed can take it.
    bool waits = false;
    for (const tMJWaitEntry& entry : waiting.fHand->fWaitTable)
      if (mNamed(entry.fOrder, c.fName))
        waits = waits || std::count(entry.fWinningKinds.begin(), entry.fWinningKinds.end(), kind) > 0;
    EXPECT_TRUE(waits) << "no wait on " << c.fWaitTile;
    EXPECT_EQ(waiting.fHand->fTenpai, 1);
  }
}

// Both hands wait on many tiles at once, and their winning kinds may be spread over several
// entries or repeated. Collecting them in a set counts each kind once.
TEST_F(tSpecialHandsTest, ThirteenSidedAndNineSidedWaitsListEveryTile) {
  // One tile of each of the thirteen kinds: whichever of them comes next makes the pair, hence
  // thirteen different kinds below. The row passed in supplies only the rule set and options, not
  // the tiles.
  tPlayer& orphans = mDealt(kShippedCases[0], "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd");
  mTable().mCheckAll(orphans, true);
  std::set<int32_t> kinds;
  for (const tMJWaitEntry& entry : orphans.fHand->fWaitTable)
    if (entry.fOrder == 0) kinds.insert(entry.fWinningKinds.begin(), entry.fWinningKinds.end());
  EXPECT_EQ(kinds.size(), 13u);

  // Three 1k, one each of 2k to 8k and three 9k are 3 + 7 + 3 = 13 tiles, and a further tile of
  // any face in the suit completes the hand.
  tPlayer& gates = mDealt(kShippedCases[1], "? 1k 1k 1k 2k 3k 4k 5k 6k 7k 8k 9k 9k 9k");
  mTable().mCheckAll(gates, true);
  // The set is used again, so the orphans' kinds have to go first or the exact comparison below
  // would fail.
  kinds.clear();
  for (const tMJWaitEntry& entry : gates.fHand->fWaitTable)
    if (entry.fOrder == 1) kinds.insert(entry.fWinningKinds.begin(), entry.fWinningKinds.end());
  // Kinds 0 to 8 are 1k to 9k. fOrder 1 in the loop above relies on nine gates being the second
  // hand of the loaded Chinese set.
  EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// The texts are replaced by small ones of the test's own, so that the numbering, the reading of
// values and the effect of the options can be checked apart from the shipped hands. The C set
// comes first, then O, then P: 3 + 2 + 1 = 6 hands with indexes 0 to 5.
TEST_F(tSpecialHandsTest, LoaderNumbersTheChineseSetsInOrder) {
  mStart(kMJChinese);
  auto& rules = static_cast<tChineseGame&>(*fGame).fRules;
  rules.MJJewelHands = rules.MJPairsHands = 1;
  rules.MJPayment = 3;
  // Removes the shipped texts; any left behind could fill the gaps this test leaves on purpose,
  // such as the missing value of 001O.
  fFake.fTexts.clear();
  fFake.fTexts["tSpecialHandsMaxC"] = tString("3");
  fFake.fTexts["tSpecialHandsMaxO"] = tString("2");
  fFake.fTexts["tSpecialHandsMaxP"] = tString("1");
  // The keys are built from set number, set letter and a last letter for the part:
  // tSpecialHand001CA is the name and tSpecialHand001CC the pattern. The value, ending in B, is
  // given below for the C hands alone. The name is the tag itself, so a name read back shows which
  // text it came from.
  for (const char* tag : {"001C", "002C", "003C", "001O", "002O", "001P"}) {
    fFake.fTexts[std::string("tSpecialHand") + tag + "A"] = tString(tag);
    fFake.fTexts[std::string("tSpecialHand") + tag + "C"] = tString("pair 1 any any none none");
  }
  // Three ways to write a value: a word that is understood, a plain number, and a word that is
  // neither. The last one loads as 0 and does not drop the hand, as the count of 6 shows.
  fFake.fTexts["tSpecialHand001CB"] = tString("half");
  fFake.fTexts["tSpecialHand002CB"] = tString("10");
  fFake.fTexts["tSpecialHand003CB"] = tString("lots");
  mTable().mLoad(*fGame);
  // Fatal, because the loop below indexes the loaded list up to 5.
  ASSERT_EQ(mTable().mGetCount(), 6);
  const char* const expected[] = {"001C", "002C", "003C", "001O", "002O", "001P"};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(mTable().mLoaded()[static_cast<size_t>(i)].fIndex, i);
    EXPECT_TRUE(mNamed(i, expected[i]));
  }
  EXPECT_EQ(mTable().mGetValue(0), 0.5);
  EXPECT_EQ(mTable().mGetValue(1), 10);
  EXPECT_EQ(mTable().mGetValue(2), 0);         // no number
  EXPECT_EQ(mTable().mGetValue(3), 0);         // no text
  EXPECT_EQ(mTable().mBuiltIns().size(), 5u);  // payment 3

  // Without the options only the C set, and no built-in hands under payment 2.
  rules.MJJewelHands = rules.MJPairsHands = 0;
  rules.MJPayment = 2;
  // Loading again replaces the table: the count falls from 6 to 3 and does not grow to 9. The
  // built-in hands are emptied in the same way.
  mTable().mLoad(*fGame);
  EXPECT_EQ(mTable().mGetCount(), 3);
  EXPECT_TRUE(mTable().mBuiltIns().empty());
}

// mCheckHand returns true when the round of checks is over. With an empty table that must happen
// on the first call, or callers that loop until it returns true would never stop. A cursor of -1
// means that no round is under way.
TEST_F(tSpecialHandsTest, AmericanLoadsNothingAndEveryCheckEndsAtOnce) {
  mStart(kMJAmerican);
  mTable().mLoad(*fGame);
  EXPECT_EQ(mTable().mGetCount(), 0);
  EXPECT_TRUE(mTable().mCheckHand(mPlayer(1), false));
  EXPECT_EQ(mTable().mGetCursor(), -1);
}

// Relation words become numbers in one range: 0 to 13 are slots, one less than the number written,
// so face14 gives 13; 14 stands for no slot, and 15 to 17 are the named relations. Unknown tile
// and suit words have fallback values of their own, 23 and 0.
TEST(tSpecialWords, RelationsSlotsAndTokens) {
  EXPECT_EQ(gParseRelationWord("same"), 15);
  EXPECT_EQ(gParseRelationWord("different"), 16);
  EXPECT_EQ(gParseRelationWord("consec"), 17);
  EXPECT_EQ(gParseRelationWord("face1"), 0);
  EXPECT_EQ(gParseRelationWord("suit3"), 2);
  EXPECT_EQ(gParseRelationWord("face14"), 13);
  // A slot outside 0-13 is no slot.
  EXPECT_EQ(gParseRelationWord("suit0"), 14);
  // Zero would give slot -1 and face15 slot 14, both outside the range, so they fall back to 14
  // just like a suffix that is no number.
  EXPECT_EQ(gParseRelationWord("face0"), 14);
  EXPECT_EQ(gParseRelationWord("face15"), 14);
  EXPECT_EQ(gParseRelationWord("facex"), 14);
  EXPECT_EQ(gParseTileWord("anyOrWind"), 35);
  EXPECT_EQ(gParseTileWord("bogus"), 23);
  EXPECT_EQ(gParseSuitWord("cross"), 8);
  EXPECT_EQ(gParseSuitWord("bogus"), 0);
  // The position is advanced by each call, so the order of these calls is part of the test.
  // Brackets, commas and runs of spaces leave nothing in the tokens, and an empty token marks the
  // end of the text.
  size_t pos = 0;
  const std::string text = "pung(1, any)  pair";
  EXPECT_EQ(gNextPatternToken(text, pos), "pung");
  EXPECT_EQ(gNextPatternToken(text, pos), "1");
  EXPECT_EQ(gNextPatternToken(text, pos), "any");
  EXPECT_EQ(gNextPatternToken(text, pos), "pair");
  EXPECT_EQ(gNextPatternToken(text, pos), "");
}

TEST(tSpecialWords, PatternGroupsSplitKongsAndUnknownWords) {
  tSpecialHands table;
  // The table is captured by reference and keeps growing from call to call. The counts are
  // unaffected, because mAddHand returns the hand just added and only that hand's groups are
  // counted.
  const auto groups = [&table](const std::string& pattern, bool split) {
    return table.mAddHand(tString("x"), 1, pattern, "x", split).fGroups.size();
  };
  EXPECT_EQ(groups("pung 4 any any none none pair 1 any any none none", false), 2u);
  // With split set, a group with a count of 4 becomes four groups of one, which with the pair
  // makes five. Without it the count stays inside the group and there are two.
  EXPECT_EQ(groups("pung 4 any any none none pair 1 any any none none", true), 5u);
  // Two set words in front of a single count make one group, not two.
  EXPECT_EQ(groups("kong pung 1 any any none none", false), 1u);
  // An unknown word ends the pattern, also at the very end of the text.
  EXPECT_EQ(groups("pung 1 any any none none bogus pair 1 any any none none", false), 1u);
  EXPECT_EQ(groups("pair 1 any any none none pa", false), 1u);
  // The comma does not divide the word: it is read as pung and gives its one group. Read as "pu",
  // it would be an unknown word and end the pattern with no group at all.
  EXPECT_EQ(groups("pu,ng 1 any any none none", false), 1u);
  EXPECT_EQ(table.mAddHand(tString("c"), 1, "allhonors any", "c", false).fConstraints.size(), 1u);
  EXPECT_EQ(table.mLoaded().back().fConcealedOnly, 1);
}

// Hands of the tests' own patterns on a Western game (jokers in the wall, no split groups).
class tSpecialPatternTest : public tMJGameTest {
 protected:
  // The table is cleared before the one pattern is added, so a credited hand can only come from
  // that pattern. The flag "x" lets exposed sets pass and "c" makes the hand concealed only. Each
  // call starts a new game, so the calls of a test do not affect one another.
  bool mMatches(const std::string& pattern, const char* hand, const char* flag = "x") {
    mStart(kMJWestern);
    tSpecialHands& table = fGame->fSpecialHands;
    table.mClear();
    table.mAddHand(tString("test"), 1, pattern, flag, false);
    EXPECT_TRUE(gBuildHand(*fGame, mPlayer(1), hand)) << hand;
    table.mCheckAll(mPlayer(1), false);
    return !mPlayer(1).fSpecialHands.empty();
  }
};

TEST_F(tSpecialPatternTest, FaceSlotsSuitsConsecutiveAndConcealedOnly) {
  // After the count and the two tile words come the face relation and then the suit relation;
  // "none" leaves that property free. This pattern takes any four pungs and a pair.
  const std::string anyPungs = "pung 4 any any none none pair 1 any any none none";
  EXPECT_TRUE(mMatches(anyPungs, "? 1k 1k 1k 3b 3b 3b 5d 5d 5d 7k 7k 7k 2b 2b"));
  // All four pungs share slot face1 and so one face. 1k, 1b and 1d supply three and the jokers
  // stand in for the fourth. In the hand after it the third pung is 2d, and three jokers cannot
  // mend that as well.
  const std::string oneFace = "pung 4 any any face1 none pair 1 any any none none";
  EXPECT_TRUE(mMatches(oneFace, "? 1k 1k 1k 1b 1b 1b 1d 1d 1d J J J 5d 5d"));
  EXPECT_FALSE(mMatches(oneFace, "? 1k 1k 1k 1b 1b 1b 2d 2d 2d J J J 5d 5d"));
  // Two slots must hold different faces.
  const std::string twoFaces = "pung 2 any any face1 none pung 2 any any face2 none pair 1 any any none none";
  EXPECT_TRUE(mMatches(twoFaces, "? 2k 2k 2k 2b 2b 2b 7d 7d 7d 7k 7k 7k E E"));
  // Three pungs of face 2 and one of jokers: the second slot needs two pungs of another face, and
  // the jokers can make only one.
  EXPECT_FALSE(mMatches(twoFaces, "? 2k 2k 2k 2b 2b 2b 2d 2d 2d J J J E E"));
  // "same" reaches across groups, so the pair has to be in the suit of the pungs. That is why
  // changing only the pair from 9k to 9b breaks the match.
  const std::string oneSuit = "pung 4 any any none same pair 1 any any none same";
  EXPECT_TRUE(mMatches(oneSuit, "? 1k 1k 1k 3k 3k 3k 5k 5k 5k 7k 7k 7k 9k 9k"));
  EXPECT_FALSE(mMatches(oneSuit, "? 1k 1k 1k 3k 3k 3k 5k 5k 5k 7k 7k 7k 9b 9b"));
  const std::string consecutive = "pung 3 any any consec same pair 1 any any none none";
  EXPECT_TRUE(mMatches(consecutive, "? 2k 2k 2k 3k 3k 3k 4k 4k 4k 7d 7d"));
  // Faces 2, 3 and 5 leave a gap. The next hand has faces 2, 3 and 4 but its middle pung in
  // another suit, so the two relations are each shown to fail on their own.
  EXPECT_FALSE(mMatches(consecutive, "? 2k 2k 2k 3k 3k 3k 5k 5k 5k 7d 7d"));
  EXPECT_FALSE(mMatches(consecutive, "? 2k 2k 2k 3b 3b 3b 4k 4k 4k 7d 7d"));
  // A hand marked concealed only is not tested once a set is exposed.
  EXPECT_TRUE(mMatches(anyPungs, "+1k 1k 1k | ? 3b 3b 3b 5d 5d 5d 7k 7k 7k 2b 2b", "x"));
  EXPECT_FALSE(mMatches(anyPungs, "+1k 1k 1k | ? 3b 3b 3b 5d 5d 5d 7k 7k 7k 2b 2b", "c"));
  // Runs of seven to nine; "nojoker" refuses jokers; chows take jokers.
  EXPECT_TRUE(mMatches("run 1 9 any any none none pung 1 any any none none pair 1 any any none none",
                       "? 1d 2d 3d 4d 5d 6d 7d 8d 9d E E E N N"));
  EXPECT_FALSE(mMatches("run 1 9 any any none none pung 1 any any none none pair 1 any any none none",
                        "? 1d 2d 3d 4d 5d 6d 7d 8d 1b E E E N N"));
  EXPECT_TRUE(
      mMatches("chow 4 any any none none pair 1 any any none none", "? 1k J 3k 4b 5b 6b 7d 8d 9d 2k 3k 4k N N"));
  // The very hand that matched above, with the joker as 2k between 1k and 3k; only the added words
  // make the difference.
  EXPECT_FALSE(mMatches("chow 4 any any none none pair 1 any any none none nojoker any",
                        "? 1k J 3k 4b 5b 6b 7d 8d 9d 2k 3k 4k N N"));
}

TEST_F(tSpecialHandsTest, WesternCreditsOnlyTheFirstHandFound) {
  // Big four winds and all honours at once: only the first in the table.
  tPlayer& player = mDealt(kShippedCases[17], "+E E E | ? S S S W W W N N N Rd Rd");
  mTable().mCheckAll(player, false);
  ASSERT_EQ(player.fSpecialHands.size(), 1u);
  EXPECT_TRUE(mNamed(player.fSpecialHands.front(), "Big four winds"));
}

TEST_F(tSpecialHandsTest, JapaneseExclusions) {
  // Taken for the Japanese rule set alone; the hands below are written out in full.
  const tSpecialCase& japanese = kShippedCases[29];
  // Four concealed pungs won on the tile of a pung (three held of the latest kind) is no hand.
  tPlayer& pung = mDealt(japanese, "? 3k 3k 3k 5b 5b 5b 7d 7d 7d 2k 2k W W | ? W");
  mTable().mCheckAll(pung, false);
  for (const int32_t index : pung.fSpecialHands) EXPECT_FALSE(mNamed(index, "Four concealed pungs"));
  // Seven pairs does not stand beside another hand: all honours as pairs is all honours only.
  tPlayer& honours = mDealt(japanese, "? E E S S W W N N Wh Wh Gr Gr Rd | ? Rd");
  mTable().mCheckAll(honours, false);
  ASSERT_EQ(honours.fSpecialHands.size(), 1u);
  EXPECT_TRUE(mNamed(honours.fSpecialHands.front(), "All honours"));
  // Big three dragons in both its shapes is credited once.
  tPlayer& dragons = mDealt(japanese, "+Wh Wh Wh | ? Gr Gr Gr Rd Rd Rd 2k 2k 2k 9d | ? 9d");
  mTable().mCheckAll(dragons, false);
  EXPECT_EQ(std::count_if(dragons.fSpecialHands.begin(), dragons.fSpecialHands.end(),
                          [&](int32_t i) { return mNamed(i, "Big three dragons"); }),
            1);
  // The built-in shapes set the winning-shape flag and credit nothing.
  tPlayer& plain = mDealt(japanese, "? 1k 2k 3k 4b 5b 6b 7d 8d 9d 2k 2k 2k 5d | ? 5d");
  mTable().mCheckAll(plain, false);
  EXPECT_TRUE(plain.fSpecialHands.empty());
  EXPECT_EQ(plain.fHand->fSpecialFlags[1], 1);
}

TEST_F(tSpecialHandsTest, OneHandPerStepAndACopyStartsClean) {
  tPlayer& player = mDealt(kShippedCases[29], "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd | ? 9k");
  const int32_t total = mTable().mGetCount() + static_cast<int32_t>(mTable().mBuiltIns().size());
  // Starts at 1 because the last call, the one that returns true, ends the loop without being
  // counted. With ten hands the loop body runs nine times and the total is ten.
  int32_t steps = 1;
  while (!mTable().mCheckHand(player, false)) ++steps;
  EXPECT_EQ(steps, total);
  EXPECT_FALSE(mTable().mLoaded()[0].fMatch.fMatchedSets.empty());
  // A copy takes over the hands but not the progress: the match recorded for the first hand and
  // the cursor both start afresh.
  const tSpecialHands copy(mTable());
  EXPECT_EQ(copy.mGetCount(), mTable().mGetCount());
  EXPECT_TRUE(copy.mLoaded()[0].fMatch.fMatchedSets.empty());
  EXPECT_EQ(copy.mGetCursor(), -1);
}

}  // namespace

namespace {

// The re-check of recorded matches: a match stands while the player still holds every tile of
// its sets.
TEST_F(tSpecialHandsTest, ARecordedMatchStandsWhileItsTilesAreHeld) {
  tPlayer& player = mDealt(kShippedCases[0], "? 1b 9b 1k 9k 1d 9d E S W N Wh Gr Rd Rd");
  mTable().mCheckAll(player, false);
  ASSERT_FALSE(player.fSpecialHands.empty());
  EXPECT_TRUE(mTable().mMatchRecursive(player));
  // A waiting check that credits nothing re-checks: with a tile of the match gone, none stands.
  tMJLogicTile* gone = player.fHand->fConcealed.back();
  player.fHand->mRemoveTile(gone);
  EXPECT_FALSE(mTable().mMatchRecursive(player));
  player.fHand->mAddTile(gone);
  // The match stands again without a new check, so the failed re-check must not have erased the
  // recorded sets.
  EXPECT_TRUE(mTable().mMatchRecursive(player));
}

}  // namespace

namespace {

// Counts the matcher's steps and answers as the game's own matcher.
class tCountingMatcher : public tMJSpecialHandsMatcher {
 public:
  // Passes the call on unchanged, so the win check ends as usual while the count proves that it
  // went through the installed matcher.
  bool mCheckHand(tHand& hand, bool waiting) override {
    ++fSteps;
    return gMJGameSpecialHands().mCheckHand(hand, waiting);
  }
  int32_t fSteps = 0;
};

}  // namespace

TEST_F(tSpecialHandsTest, TheGameLoadsItsHandsAtTheStartAndItsWinCheckCreditsThem) {
  const tSpecialCase& orphans = kShippedCases[0];
  tPlayer& player = mDealt(orphans, orphans.fWinning);
  // Emptied so that a positive count after mStartGame can only come from the game's own loading,
  // not from mDealt.
  fGame->fSpecialHands.mClear();
  // Before a start the game holds a matcher that stands for no special hands. The comparison is by
  // address, as both matchers are shared objects.
  ASSERT_EQ(fGame->fSpecialMatcher, &gMJNoSpecialHands());
  ASSERT_TRUE(fGame->mStartGame());
  EXPECT_GT(fGame->fSpecialHands.mGetCount(), 0);
  EXPECT_EQ(fGame->fSpecialMatcher, &gMJGameSpecialHands());
  // The win check after a draw credits the hand and lets the player win.
  fGame->fCurrentPlayer = &player;
  fGame->fStateAfterClaims = tGame::kPlayerTurn;
  player.fCanWin = 0;
  // The win check runs in steps and returns true when it is finished, so the loop needs no body.
  while (!fGame->mStepWinCheck()) {}
  ASSERT_FALSE(player.fSpecialHands.empty());
  EXPECT_TRUE(mNamed(player.fSpecialHands.front(), orphans.fName));
  EXPECT_EQ(player.fCanWin, 1);
  // A matcher of the caller's own stays installed through a new start.
  tCountingMatcher counting;
  fGame->fSpecialMatcher = &counting;
  ASSERT_TRUE(fGame->mStartGame());
  EXPECT_EQ(fGame->fSpecialMatcher, &counting);
  // The pointer alone would not show that the matcher is used; a second win check has to raise the
  // count.
  while (!fGame->mStepWinCheck()) {}
  EXPECT_GT(counting.fSteps, 0);
}
