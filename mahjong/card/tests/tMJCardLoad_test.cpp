// The card loader: headers, records, commit order, reuse, hand relations, conditions and limits.
#include "mahjong/card/tests/tMJCardFixture.h"
#include "mahjong/card/tMJCardText.h"

namespace {

// Records are read only after a header, so the texts below include this line. One byte per
// character lets the names be written as plain strings.
const std::string kHeader = "Header\tVersion\t3\tBytesPerString\t1\tCardName\tt\n";

// A database loaded from text alone (no built-in conditions, no evaluation).
struct tLoaded {
  tMJCardDB fDB;
  explicit tLoaded(const std::string& text) { fDB.mParseText(gBytes(text), u"internal"); }
  // A missing tag is reported as a failure and answered with an empty meld, so the test can go on
  // without following a null pointer.
  const tMJMeld& mMeld(const char* tag) {
    const uint32_t i = fDB.mFindMeld(tag);
    EXPECT_NE(i, kCardNoRecord) << tag;
    static const tMJMeld kNone;
    return i == kCardNoRecord ? kNone : *fDB.mGetMeld(i);
  }
  const tMJTileGroup& mGroup(const tMJMeld& meld, size_t g) { return *fDB.mGetTileGroup(meld.fGroups.at(g)); }
};

// Records before the header are ignored, not held back until it comes: "x" stays unknown while
// "y", after the header, is loaded from the same text.
TEST(tMJCardLoadTest, ATextWithoutHeaderLoadsNothing) {
  tLoaded loaded("M\tTag\tx\tTile\t1\tBam\n");
  EXPECT_EQ(loaded.fDB.mMeldCount(), 0u);
  tLoaded late("M\tTag\tx\tTile\t1\tBam\n" + kHeader + "M\tTag\ty\tTile\t2\tBam\n");
  EXPECT_EQ(late.fDB.mFindMeld("x"), kCardNoRecord);
  EXPECT_NE(late.fDB.mFindMeld("y"), kCardNoRecord);
  EXPECT_EQ(late.fDB.mGetVersion(), 3);
  EXPECT_EQ(late.fDB.mGetCardNames().at(0), u"t");
}

TEST(tMJCardLoadTest, MeldTilesSuitsAndRelations) {
  tLoaded loaded(kHeader +
                 "M\tTag\tm1\tTile\t1--3\tBam;Crak\tTR\tS\n"
                 "m\ttag\tm2\tTile\t5\tTR\tS\tSc\t7\n"  // TR is read as the suit; S is no key
                 "M\tTag\tm3\tTile\t2;4\tDot\tTile\t2;4\tDot\tTR\tS\tSR\tS\tSc\t12\tDouble\t2\n");
  // Tags are found whatever their case, here "M1" for "m1". The record key and its field names may
  // be in lower case too, as the line of m2 shows.
  const tMJMeld& m1 = loaded.mMeld("M1");
  ASSERT_EQ(m1.fGroups.size(), 1u);
  // Tile n sets bit n - 1, so the range 1--3 gives bits 0, 1 and 2, which is 0x7. The suit list
  // Bam;Crak sets one bit for each name in the same way.
  EXPECT_EQ(loaded.mGroup(m1, 0).fTileMask, 0x7u);
  EXPECT_EQ(loaded.mGroup(m1, 0).fSuitMask, 0x6u);
  EXPECT_EQ(loaded.mGroup(m1, 0).fTileRelation, gMakeRelation(1, 0, 1));
  const tMJMeld& m2 = loaded.mMeld("m2");
  // The suit field comes by position after the tiles, so TR is taken for a suit name and matches
  // none, which leaves the mask at 0.
  EXPECT_EQ(loaded.mGroup(m2, 0).fSuitMask, 0u);
  EXPECT_EQ(m2.fScore, 0);  // the rest of the line was skipped
  const tMJMeld& m3 = loaded.mMeld("m3");
  ASSERT_EQ(m3.fGroups.size(), 2u);
  EXPECT_EQ(loaded.mGroup(m3, 1).fSuitRelation, gMakeRelation(1, 0, 1));
  EXPECT_EQ(m3.fScore, 12);
  EXPECT_EQ(m3.fDouble, 2);
}

// Unknown tags are dropped at three levels: an alternative within a group, a group left without
// melds, and a hand named by a card.
TEST(tMJCardLoadTest, HandGroupsAlternativesAndUnknownTags) {
  tLoaded loaded(kHeader +
                 "M\tTag\tx\tTile\t1\tBam\nM\tTag\ty\tTile\t2\tBam\nM\tTag\tz\tTile\t3\tBam\n"
                 "H\tTag\th1\tM\tx;y;nothing;z\n"
                 "H\tTag\th2\tM\tx\tM\tnothing\tM\ty\n"
                 "Card\tTag\tc\tH\th2\tH\tmissing\tH\th1\n");
  const tMJCardHandRecord* h1 = loaded.fDB.mGetHand(loaded.fDB.mFindHand("h1"));
  ASSERT_NE(h1, nullptr);
  // Of the four alternatives "nothing" is unknown, so the single group keeps three.
  EXPECT_EQ(h1->fGroupSizes, std::vector<uint8_t>{3});
  const tMJCardHandRecord* h2 = loaded.fDB.mGetHand(loaded.fDB.mFindHand("H2"));
  ASSERT_NE(h2, nullptr);
  // The middle group had no known meld and disappears altogether. An entry of size 0 would leave
  // the hand with a group that cannot be filled.
  EXPECT_EQ(h2->fGroupSizes, (std::vector<uint8_t>{1, 1}));
  const tMJCard* card = loaded.fDB.mGetCard(0);
  ASSERT_NE(card, nullptr);
  // The card keeps the order in which it names its hands, h2 before h1, and not the order of their
  // records.
  EXPECT_EQ(card->fHands, (std::vector<uint32_t>{h2->fIndex, h1->fIndex}));
}

// Several groups and hands can use one meld record. A relation set by a hand therefore goes to a
// copy, or it would bind the other users of the meld too.
TEST(tMJCardLoadTest, HandRelationsGoToPrivateCopies) {
  tLoaded loaded(kHeader +
                 "M\tTag\tx\tTile\t1--9\tNumber\tTile\t1--9\tNumber\tTR\tS\tSR\tS\n"
                 "H\tTag\th\tM\tx\tM\tx\tTR\tS\tSR\t2\n");
  const tMJMeld& original = loaded.mMeld("x");
  // The TR and SR inside the meld's own line tie its tile groups to each other. They do not count
  // as hand relations, which come from the H line.
  EXPECT_FALSE(original.fHandRelations);
  EXPECT_EQ(original.fHandTileRelation, 0u);
  const tMJCardHandRecord* hand = loaded.fDB.mGetHand(loaded.fDB.mFindHand("h"));
  ASSERT_NE(hand, nullptr);
  ASSERT_EQ(hand->fMelds.size(), 2u);
  // The first group of the hand has no relation, so it uses the shared record itself.
  EXPECT_EQ(hand->fMelds[0], original.fIndex);
  const tMJMeld* copy = loaded.fDB.mGetMeld(hand->fMelds[1]);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->fIndex, original.fIndex);
  EXPECT_TRUE(copy->fHandRelations);
  EXPECT_EQ(copy->fHandTileRelation, gMakeRelation(1, 0, 0x10));   // the first relation
  EXPECT_EQ(copy->fHandSuitRelation, gMakeRelation(0, 0, 0x400));  // the second, on the same copy
  EXPECT_EQ(copy->mSuitSlot(), 2);
  // Original and one copy: the SR that follows TR must find the copy already made and not create a
  // second one.
  EXPECT_EQ(loaded.fDB.mMeldCount(), 2u);
  // The copy's first tile group carries the hand relation; the original's stays shared.
  EXPECT_NE(copy->fGroups[0], original.fGroups[0]);
  EXPECT_EQ(loaded.fDB.mGetTileGroup(copy->fGroups[0])->fTileRelation, gMakeRelation(1, 0, 0x10));
  EXPECT_EQ(loaded.fDB.mGetTileGroup(original.fGroups[0])->fTileRelation, 0u);
}

// The loader reads in one pass and resolves a condition where it is named, so the order of the
// lines decides whether a hand gets it.
TEST(tMJCardLoadTest, ConditionsMustBeDefinedBeforeTheirUse) {
  tLoaded loaded(kHeader +
                 "M\tTag\tx\tTile\t1\tBam\n"
                 "H\tTag\tearly\tM\tx\tCond\tnoJokers\n"
                 "Cond\tTag\tnoJokers\tWhat\tHand\n"
                 "Cond\tTag\tcardwide\tWhat\tCard\n"
                 "Cond\tTag\tunknown\tWhat\tHand\n"
                 "Cond\tTag\tconcealed\tWhat\tMeld\tTile\t5\n"
                 "H\tTag\tlate\tM\tx\tCond\tNOJOKERS;concealed\n");
  EXPECT_EQ(loaded.fDB.mConditionCount(), 2u);  // the card-kind and unknown tags are dropped
  const tMJCardHandRecord* early = loaded.fDB.mGetHand(loaded.fDB.mFindHand("early"));
  const tMJCardHandRecord* late = loaded.fDB.mGetHand(loaded.fDB.mFindHand("late"));
  ASSERT_TRUE(early != nullptr && late != nullptr);
  EXPECT_TRUE(early->fConditions.empty());
  // NOJOKERS is found whatever its case. The lookup also goes by kind, so a hand cannot pick up
  // the meld condition of the name "concealed".
  ASSERT_EQ(late->fConditions.size(), 1u);  // "concealed" exists only for melds
  EXPECT_FALSE(late->mAllowsJokers(loaded.fDB));
  const tMJCondition* meldConcealed = loaded.fDB.mGetCondition(loaded.fDB.mFindCondition("concealed", kCardKindMeld));
  ASSERT_NE(meldConcealed, nullptr);
  EXPECT_EQ(meldConcealed->fCode, kCondMeldConcealed);
  // Tile 5 sets bit 4, which is 0x10. The line names no suit, and the suit mask then comes out
  // with bits 0 to 11 set except bit 7.
  EXPECT_EQ(meldConcealed->fTileMask, 0x10u);
  EXPECT_EQ(meldConcealed->fSuitMask, 0xF7Fu);
}

// mSupersedes compares codes alone, while mSupersedesCondition also asks for equal kinds. "meld"
// has the same code as "exposed" but another kind, so it tells the two apart. The relation runs
// one way: concealed supersedes exposed, not the reverse.
TEST(tMJCardLoadTest, SupersedesNeedsTheSameKind) {
  tMJCondition hand, meld, exposed;
  hand.fKind = kCardKindHand;
  hand.fCode = kCondHandConcealed;
  exposed.fKind = kCardKindHand;
  exposed.fCode = kCondHandExposed;
  meld.fKind = kCardKindMeld;
  meld.fCode = kCondHandExposed;
  EXPECT_TRUE(hand.mSupersedes(kCondHandExposed));
  EXPECT_TRUE(hand.mSupersedesCondition(exposed));
  EXPECT_FALSE(hand.mSupersedesCondition(meld));
  EXPECT_FALSE(exposed.mSupersedes(kCondHandConcealed));
}

// Three melds with the same tiles show what is shared: the first tile group has no relation and
// the second has one. A group with a relation belongs to its meld, so even a repeated tag with
// equal text gives a new record.
TEST(tMJCardLoadTest, RecordsAreReusedAsTheRulesSay) {
  tLoaded loaded(kHeader +
                 "M\tTag\ta\tTile\t1\tBam\tTile\t1\tBam\tTR\tS\n"
                 "M\tTag\tb\tTile\t1\tBam\tTile\t1\tBam\tTR\tS\n"
                 "M\tTag\ta\tTile\t1\tBam\tTile\t1\tBam\tTR\tS\n");
  const tMJMeld& a = loaded.mMeld("a");
  const tMJMeld& b = loaded.mMeld("b");
  EXPECT_EQ(a.fGroups[0], b.fGroups[0]);   // equal plain groups are shared
  EXPECT_NE(a.fGroups[1], b.fGroups[1]);   // groups with a relation never are
  EXPECT_EQ(loaded.fDB.mMeldCount(), 3u);  // the second "a" has its own relation groups
}

TEST(tMJCardLoadTest, RecordLimitsAreKept) {
  // 14 distinct meld conditions (by score), a meld of 16 tile groups naming all of them, and a
  // hand of 16 groups of four alternatives.
  std::string text = kHeader;
  std::string names;
  // The scores 0 to 13 make the conditions differ. Fourteen equal lines would not test the limit,
  // as equal records can be reused.
  for (int i = 0; i < 14; ++i) {
    text += "Cond\tTag\tconcealed\tWhat\tMeld\tScore\t";
    text += std::to_string(i);
    text += "\n";
  }
  text += "M\tTag\tx\tTile\t1\tBam\nM\tTag\tlong-tag-of-more-than-thirty-one-characters";
  for (int i = 0; i < 16; ++i) text += "\tTile\t1\tBam";
  text += "\tCond\tconcealed\nH\tTag\th";
  for (int i = 0; i < 16; ++i) text += "\tM\tx;x;x;x";
  text += "\n";
  tLoaded loaded(text);
  EXPECT_EQ(loaded.fDB.mConditionCount(), 14u);
  // The tag is cut to 31 characters when stored, so it is looked up here in its cut form.
  const tMJMeld* big = loaded.fDB.mGetMeld(loaded.fDB.mFindMeld("long-tag-of-more-than-thirty-on"));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->fTag.fText.size(), 31u);
  // The line has 16 tile groups. Those past the fourteenth are dropped and the meld itself is
  // kept.
  EXPECT_EQ(big->fGroups.size(), 14u);
  const tMJCardHandRecord* h = loaded.fDB.mGetHand(loaded.fDB.mFindHand("h"));
  ASSERT_NE(h, nullptr);
  // 16 groups of 4 would be 64 melds, but a hand holds 50: 12 x 4 = 48 and then two more, which is
  // why the thirteenth group is only half full.
  EXPECT_EQ(h->fMelds.size(), 50u);
  EXPECT_EQ(h->fGroupSizes.size(), 13u);  // 12 full groups and two of the thirteenth's
}

TEST(tMJCardLoadTest, TwoByteNamesAndTheHeldCopy) {
  // BytesPerString comes before CardName on the line and must take effect at once, since the name
  // after it is already read two bytes at a time.
  std::string text = "Header\tBytesPerString\t2\tCardName\t";
  // The explicit length is needed because the text contains zero bytes, at which a plain C string
  // would end.
  text += std::string("\0C\0a\0r\0d", 8) + "\n";
  text += "M\tTag\tx\tName\t" + std::string("\0M\x01\x80", 4) + "\tTile\t1\tBam\n";
  text += "M\tTag\ty\tName\t\n";
  text += "M\tTag\tz\tName\t" + std::string("\0Q", 2);  // the text ends inside the name
  tLoaded loaded(text);
  EXPECT_EQ(loaded.fDB.mGetCardNames().at(0), u"Card");
  // The high byte comes first: 0x01 0x80 is the character 0x0180. The tile group checked next
  // proves that reading went on at the right byte after the name.
  EXPECT_EQ(loaded.mMeld("x").fName, (std::u16string{u'M', char16_t(0x0180)}));
  EXPECT_EQ(loaded.mMeld("x").fGroups.size(), 1u);
  // An empty name field is stored as a single space, not as an empty string.
  EXPECT_EQ(loaded.mMeld("y").fName, u" ");
  EXPECT_EQ(loaded.mMeld("z").fName, u"Q");
}

TEST(tMJCardLoadTest, LoadingNeedsTheMeldsAndRegistersTheBuiltInConditions) {
  tMJCardDB db;
  // Without melds the load fails before the built-in conditions are registered, so a failed load
  // leaves none behind.
  EXPECT_FALSE(db.mLoad({}, gCardOf({})));
  EXPECT_EQ(db.mConditionCount(), 0u);
  // An empty card text is no error: the melds and conditions are loaded and the card is simply
  // missing.
  EXPECT_TRUE(db.mLoad(gMeldText(), {}));
  EXPECT_EQ(db.mMeldCount(), 264u);
  EXPECT_EQ(db.mConditionCount(), 14u);  // the six of "melds.cd" among the fourteen
  EXPECT_EQ(db.mGetSourceNames().at(0), u"melds.cd");
  EXPECT_TRUE(db.mIsCard(gCardOf({})));
  EXPECT_FALSE(db.mIsCard(gBytes("no header")));
}

}  // namespace
