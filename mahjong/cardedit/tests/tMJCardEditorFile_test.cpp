// The card file and page of the editor: golden card text and page, the round trip through the
// editor's reader, a saved card in the engine's card database with the project's "melds.cd",
// the reader's mends of damaged cards, and the page's escaping.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/foundation/tRandom.h"
#include "mahjong/card/tMJCardDB.h"
#include "mahjong/cardedit/tMJCardEditorFile.h"
#include "mahjong/cardedit/tMJCardPage.h"
#include "mahjong/engine/tMJTileKinds.h"

namespace {

using tHands = std::vector<std::unique_ptr<tMJCardEditorHand>>;

// Binary mode keeps the page's "\r\n" as it is. A file that can't be opened reads as an empty
// string, so a missing golden file shows up as a difference.
std::string gRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string gText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Compares with the golden file; the actual output is left beside it on a difference.
void gExpectGolden(const std::vector<uint8_t>& bytes, const std::string& name) {
  const std::string path = std::string(J8_TEST_DATA_DIR) + "/" + name;
  const std::string expected = gRead(path);
  if (expected != gText(bytes)) {
    std::ofstream(path + ".actual", std::ios::binary) << gText(bytes);
    // A non-fatal failure, so the checks after the golden comparison still run.
    ADD_FAILURE() << name << " differs; the output is in " << path << ".actual";
  }
}

tMJCardEditorGroup gG(int32_t type, int32_t suit, int32_t size, uint8_t flags = 0) {
  tMJCardEditorGroup g;
  g.fType = type;
  g.fSuit = suit;
  g.fSize = size;
  // One argument sets both flags, so groups made here are either joker-free and concealed together
  // or neither.
  g.fJokerFlag = g.fConcealedFlag = flags;
  return g;
}

std::unique_ptr<tMJCardEditorHand> gHand(const std::u16string& name, int32_t score,
                                         std::vector<tMJCardEditorGroup> groups, bool concealed = false) {
  auto hand = std::make_unique<tMJCardEditorHand>();
  hand->fName = name;
  hand->fScore = score;
  hand->fGroups = std::move(groups);
  hand->fConcealedHand = concealed ? 1 : 0;
  return hand;
}

// Three hands, the third fresh: a dragon pair and its Same, a like-numbers hand, and New Hand.
tHands gCard() {
  // The first two hands must hold exactly 14 tiles to count as complete (2+2+4+3+3 and 4+4+4+1+1);
  // the third has one tile and stays incomplete. Their names carry &, <, > and quotes for the
  // page's escaping. The incomplete hand stands last, so the complete ones keep the same positions
  // after a round trip.
  tHands hands;
  hands.push_back(gHand(u"Dragons & <Winds>", 30,
                        {gG(kGroupSuitDragon, 0, 2, 1), gG(kGroupSame, 1, 2, 1), gG(kGroupNorth, 4, 4),
                         gG(kGroupOne + 4, 2, 3), gG(kGroupFlowers, 4, 3)}));
  hands.push_back(gHand(u"Like \"Kongs\"", 25,
                        {gG(kGroupAnyNumber, 0, 4), gG(kGroupSame, 1, 4), gG(kGroupPlusOne, 2, 4),
                         gG(kGroupAnyTile, 4, 1, 1), gG(kGroupOne + 6, 3, 1, 1)},
                        true));
  hands.push_back(gHand(u"New Hand", 25, {gG(kGroupAnyNumber, 0, 1, 1)}));
  return hands;
}

// Echoes the tag in brackets, so the page shows which text was asked for and where. It widens byte
// by byte, which suits the ASCII tags.
std::u16string gTexts(const std::string& tag) { return u"[" + std::u16string(tag.begin(), tag.end()) + u"]"; }

TEST(tMJCardFileTest, TheGoldenCardText) {
  const std::vector<uint8_t> text = gWriteEditorCard(u"Summer", gCard());
  gExpectGolden(text, "summer.crd");
  const std::string s = gText(text);
  // Only complete hands get a record; the card record lists every hand.
  EXPECT_NE(s.find("h\ttag\th0\t"), std::string::npos);
  EXPECT_NE(s.find("h\ttag\th1\t"), std::string::npos);
  EXPECT_EQ(s.find("h\ttag\th2\t"), std::string::npos);
  // The incomplete h2 is still listed here although it has no record of its own.
  EXPECT_NE(s.find("\th\th0\th\th1\th\th2\n\n"), std::string::npos);
  // Suit relations are written counting from 1: the pair's 0 becomes SR 1 and the Same group's 1
  // becomes SR 2. The Same group repeats the dragon's meld tag and is told apart by TR S; CJ comes
  // from both flags being set.
  EXPECT_NE(s.find("\tm\tDrag2CJ\tSR\t1\tm\tDrag2CJ\tTR\tS\tSR\t2"), std::string::npos);
  EXPECT_EQ(gCardNameOfFile(u"Summer.crd"), u"Summer");
  // The ending is matched by case, so an upper-case one stays part of the name.
  EXPECT_EQ(gCardNameOfFile(u"Summer.CRD"), u"Summer.CRD");
}

TEST(tMJCardFileTest, TheReaderGivesBackWhatWasWritten) {
  tHands card = gCard();
  // The name also has a character above 0xFF, which one byte can't hold, so the writer's and
  // reader's handling of wider characters is tested too.
  card[0]->fName = u"\u00e9t\u00e9 \u0152uvre";  // low bytes of 0x80 and above
  const std::vector<uint8_t> text = gWriteEditorCard(u"S\u00f8mmer", card);
  // A null close list asks for every hand; the viewer's case below passes one.
  const tMJCardRead read = gReadEditorCard(text.data(), text.size(), nullptr);
  EXPECT_TRUE(read.fNotes.empty());
  EXPECT_EQ(read.fCardName, u"S\u00f8mmer");
  ASSERT_EQ(read.fHands.size(), 2u);  // the incomplete hand has no record
  // One index serves both lists only because the hand without a record comes last.
  for (size_t h = 0; h < 2; ++h) {
    const tMJCardEditorHand& a = *card[h];
    const tMJCardEditorHand& b = *read.fHands[h];
    EXPECT_EQ(a.fName, b.fName);
    EXPECT_EQ(a.fScore, b.fScore);
    EXPECT_EQ(a.fConcealedHand, b.fConcealedHand);
    // The hands were built without tags, so these are the ones the writer gave them by position.
    EXPECT_EQ(b.fTag, std::string("h").append(std::to_string(h)));
    ASSERT_EQ(a.mGroupCount(), b.mGroupCount());
    for (int32_t i = 0; i < a.mGroupCount(); ++i) {
      EXPECT_EQ(a.fGroups[size_t(i)].fType, b.fGroups[size_t(i)].fType) << h << " " << i;
      EXPECT_EQ(a.fGroups[size_t(i)].fSuit, b.fGroups[size_t(i)].fSuit) << h << " " << i;
      EXPECT_EQ(a.fGroups[size_t(i)].fSize, b.fGroups[size_t(i)].fSize);
    }
  }
  // The viewer keeps the close hands only, each with its closeness.
  const std::vector<tMJCloseHand> close = {{"H1", 12.5f}};
  // The list says "H1" while the file says "h1", so the match must ignore case. The hand keeps the
  // file's spelling.
  const tMJCardRead viewed = gReadEditorCard(text.data(), text.size(), &close);
  ASSERT_EQ(viewed.fHands.size(), 1u);
  EXPECT_EQ(viewed.fHands[0]->fTag, "h1");
  EXPECT_FLOAT_EQ(float(viewed.fHands[0]->fCloseness), 12.5f);
}

// The tiles a hand shows in the editor, as the engine counts them.
tMJTileCounts gShownTiles(const tMJCardEditorHand& hand) {
  tMJTileCounts counts;
  counts.mCompact();
  for (int32_t i = 0; i < hand.mGroupCount(); ++i) {
    const int32_t kind = hand.mShownKind(i);
    // Kinds 34 to 41 are counted as the one bonus kind. The whole group is added under its first
    // kind, so three flowers shown as 34, 35 and 36 count as three of kMJAnyBonus.
    counts.mAdd(kind >= 34 && kind <= 41 ? kMJAnyBonus : kind, hand.fGroups[size_t(i)].fSize);
  }
  return counts;
}

TEST(tMJCardFileTest, ASavedCardPlaysInTheEngineAsTheEditorShowedIt) {
  const std::string meldFile = gRead(J8_MELD_FILE);
  ASSERT_FALSE(meldFile.empty());
  // Set before the hands are made, so whatever draws on the shared generator gives the same result
  // on every run.
  gRandomSeed = 3;
  const tHands card = gCard();
  const std::vector<uint8_t> text = gWriteEditorCard(u"Summer", card);
  tMJCardDB db;
  ASSERT_TRUE(db.mLoad(std::vector<uint8_t>(meldFile.begin(), meldFile.end()), text));
  ASSERT_NE(db.mGetCard(0), nullptr);
  EXPECT_EQ(db.mGetCard(0)->fHands.size(), 2u);  // h2 has no record
  for (size_t h = 0; h < 2; ++h) {
    const tMJTileCounts held = gShownTiles(*card[h]);
    // Checks the count before matching: a hand that lost or gained a tile in the layout would
    // otherwise fail further down with a less clear message.
    ASSERT_EQ(held.mTotal(), 14);
    // Left empty, so the hand has to be complete from the held tiles alone.
    tMJTileCounts unseen;
    unseen.mCompact();
    const uint32_t result = db.mCopyResult(db.mCardResult());
    // A count above zero must be certain before candidate 0 is fetched and dereferenced.
    ASSERT_GT(db.mMatchCard(result, 4, held, unseen, 10, -1), 0) << h;
    const tMJCardCandidate* best = db.mGetResultCandidate(result, 0);
    EXPECT_TRUE(best->mIsComplete()) << h;
    // A candidate names a hand in play, and that one names the card's record, so two lookups lead
    // back to the tag.
    const tMJCardHandRecord* record = db.mGetHand(db.mGetHandInPlay(best->fHandInPlay)->fHand);
    // Completeness alone could come from another hand on the card; tag, score and name show that
    // it is the one the editor displayed.
    EXPECT_EQ(record->fTag.fText, std::string("h").append(std::to_string(h)));
    EXPECT_EQ(record->fScore, card[h]->fScore);
    EXPECT_EQ(record->fName, card[h]->fName);
  }
}

TEST(tMJCardFileTest, DamagedCardsAreMended) {
  // Each case is one hand line after this header, without which no hand would be read at all.
  const std::string header = "Header\tVersion\t1\tBytesPerString\t1\tCardName\tx\n";
  struct tCase {
    const char* fWhat;
    std::string fBody;
    int32_t fGroups;    // of the first hand
    int32_t fType0;     // its first group's type
    int32_t fSuitLast;  // its last group's suit relation
    int32_t fScore;
    // Zero where the line gives no tag.
    size_t fTagLength;
  };
  // Longer than the 35 characters kept, so the cut is visible in the length.
  const std::string longTag(50, 't');
  // The numbers follow the struct: groups, first type, last suit, score, tag length. SR counts
  // from 1, so the meld with SR 2 is expected as suit 1, and a line without a score expects 25. A
  // leading Same has nothing to copy and is read as Any Number, even on an Even meld. The last
  // case passes its length of 11, as a literal taken without one would end at the zero byte.
  const tCase cases[] = {
      {"a tag is cut to 35", "h\ttag\t" + longTag + "\tm\tANum3\tSR\t1\tsc\t30\n", 1, 0, 0, 30, 35},
      {"a meld tag without a size is skipped", "h\tm\tANum\tm\tX\tm\tOne4\tSR\t2\n", 1, kGroupOne, 1, 25, 0},
      {"a size of 7 is skipped", "h\tm\tANum7\tm\tNine2CJ\n", 1, kGroupNine, kSuitAny, 25, 0},
      {"an SR naming no earlier group is any suit", "h\tm\tOne3\tSR\t5\n", 1, kGroupOne, kSuitAny, 25, 0},
      {"a leading Same is plain", "h\tm\tEven3\tTR\tS\tSR\t1\n", 1, kGroupAnyNumber, 0, 25, 0},
      {"a leading Plus 1 is plain", "h\tm\tANum3\tTR\tp1\n", 1, kGroupAnyNumber, kSuitAny, 25, 0},
      {"an unknown TR changes nothing", "h\tm\tFive3\tTR\tzz\n", 1, kGroupOne + 4, kSuitAny, 25, 0},
      {"a score above 1000 is clamped", "h\tm\tRD3\tsc\t5000\n", 1, kGroupRedDragon, kSuitNone, 1000, 0},
      {"a negative score is clamped", "h\tm\tRD3\tsc\t-7\n", 1, kGroupRedDragon, kSuitNone, 0, 0},
      {"groups past 14 are dropped",
       [] {
         std::string s = "h";
         // Twenty groups of one tile each exceed the limit of 14 groups while every single meld is
         // valid.
         for (int i = 0; i < 20; ++i) s += "\tm\tOne1";
         return s += "\n";
       }(),
       14, kGroupOne, kSuitAny, 25, 0},
      {"a zero byte and a cut line", std::string("h\tm\tWD2\t\0\tm", 11) + "\tOne1\tS", 1, kGroupWhiteDragon, kSuitNone,
       25, 0},
  };
  for (const tCase& c : cases) {
    const std::string text = header + c.fBody;
    const tMJCardRead read = gReadEditorCard(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nullptr);
    // Stops the test here on a wrong count, since the first hand is dereferenced next.
    ASSERT_EQ(read.fHands.size(), 1u) << c.fWhat;
    const tMJCardEditorHand& hand = *read.fHands[0];
    EXPECT_EQ(hand.mGroupCount(), c.fGroups) << c.fWhat;
    EXPECT_EQ(hand.fGroups[0].fType, c.fType0) << c.fWhat;
    EXPECT_EQ(hand.fGroups.back().fSuit, c.fSuitLast) << c.fWhat;
    EXPECT_EQ(hand.fScore, c.fScore) << c.fWhat;
    EXPECT_EQ(hand.fTag.size(), c.fTagLength) << c.fWhat;
    // The other mends must leave a note for the user; this case is not held to that.
    if (std::string(c.fWhat) != "a zero byte and a cut line") {
      EXPECT_FALSE(read.fNotes.empty()) << c.fWhat;
    }
  }
  // No header: no hands. A text beyond the size limit is cut, and said so.
  const std::string noHeader = "h\tm\tOne4\n";
  EXPECT_TRUE(
      gReadEditorCard(reinterpret_cast<const uint8_t*>(noHeader.data()), noHeader.size(), nullptr).fHands.empty());
  // Grows past the size limit with whole, valid hands, so both the byte limit and the hand limit
  // are met. That is why at least two notes are expected.
  std::string big = header;
  while (big.size() <= kMaxCardFileBytes) big += "h\tm\tOne4\tm\tTwo4\tm\tThre4\tm\tFour2\n";
  const tMJCardRead cut = gReadEditorCard(reinterpret_cast<const uint8_t*>(big.data()), big.size(), nullptr);
  EXPECT_EQ(cut.fHands.size(), size_t(kMaxHands));
  EXPECT_GE(cut.fNotes.size(), 2u);
}

TEST(tMJCardPageTest, TheGoldenPageAndItsEscapes) {
  gExpectGolden(gWriteCardPage(u"Summer.html", gCard(), gTexts), "summer.html");
  EXPECT_EQ(gCardPageHeading(u"x.html"), u"x");
  EXPECT_EQ(gCardPageHeading(u"x.htm"), u"x");
  EXPECT_EQ(gCardPageHeading(u"x.HTM"), u"x.HTM");
  EXPECT_EQ(gCardPageEscape(u"a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  // Covers a character below 0x100, one above it and a surrogate pair, which must come out as one
  // reference, not two.
  EXPECT_EQ(gCardPageEscape(u"\u00e9\u20ac\U0001F600"), "&#233;&#8364;&#128512;");
  // Two Any Number kongs show the abbreviation 9 eight times.
  tHands kongs;
  // The four groups make 4+4+3+3 = 14 tiles, as an incomplete hand would get no row.
  kongs.push_back(gHand(
      u"k", 25, {gG(kGroupAnyNumber, 0, 4), gG(kGroupAnyNumber, 1, 4), gG(kGroupNorth, 4, 3), gG(kGroupEven, 2, 3)}));
  const std::string page = gText(gWriteCardPage(u"k.htm", kongs, gTexts));
  std::string eight;
  // Holds four tags, one kong's worth; the row uses it twice, once in black for suit 0 and once in
  // green for suit 1.
  for (int i = 0; i < 4; ++i) eight += "[tCEAbrMeldValue9]";
  std::string row = "<font color=\"#000000\">";
  row.append(eight).append("</font>&nbsp;<font color=\"#008000\">").append(eight);
  EXPECT_NE(page.find(row), std::string::npos);
  // Both kongs share one comment, which lists their positions 1 and 2.
  EXPECT_NE(
      page.find("[tCEGroupAnyNumberCommentStart] 1[tCEGroupAnyNumberCommentSeperator]2 [tCEGroupAnyNumberCommentEnd]"),
      std::string::npos);
}

}  // namespace
