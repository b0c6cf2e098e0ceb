// The card text's field readers and keyword tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mahjong/card/tMJCardText.h"

namespace {

// One row of the narrow reader's table. The length is given apart from the text because a row may
// hold a NUL in the middle, or hand over fewer bytes than the literal has: "abcdef" with length 2
// must yield "ab".
struct tFieldCase {
  const char* fText;
  size_t fLength;
  const char* fField;
  size_t fAfter;  // position after the read
};

TEST(tMJCardTextTest, NarrowFieldsTrimFoldLineEndsAndStopAtTheEnd) {
  const std::string longField(300, 'x');
  // The first row's position is 2 blanks + 5 for the quoted word + 2 blanks + the TAB = 10, so the
  // next read would start at "next".
  const tFieldCase cases[] = {
      {"  \"abc\"  \tnext", 14, "abc", 10},  // blanks and quotes trimmed, the TAB consumed
      {"\r\nrest", 6, "\n", 2},              // CR LF is one line end
      {"\nrest", 5, "\n", 1},
      {"\rrest", 5, "\n", 1},
      {"abc\r\n", 5, "abc", 3},  // text before a line end leaves it for the next read
      {"abc", 3, "abc", 3},      // the end stops the field
      {"abcdef", 2, "ab", 2},    // never read past the end given
      {"ab\0cd", 5, "ab", 2},    // a NUL stops it
      {"\"\"\tx", 4, "", 3},     // an empty quoted field
      {"", 0, "", 0},
  };
  for (const tFieldCase& c : cases) {
    char out[kCardFieldMax];
    const auto* text = reinterpret_cast<const uint8_t*>(c.fText);
    const uint8_t* after = gCardTextReadField(text, text + c.fLength, out, kCardFieldMax);
    EXPECT_STREQ(out, c.fField) << c.fText;
    EXPECT_EQ(static_cast<size_t>(after - text), c.fAfter) << c.fText;
  }
  char out[kCardFieldMax];
  const auto* text = reinterpret_cast<const uint8_t*>(longField.data());
  // The 300 characters must come out as 255 and then 45. The second read starts from the pointer
  // the first returned, so the sum shows that no character is dropped or read twice at the split.
  const uint8_t* after = gCardTextReadField(text, text + longField.size(), out, kCardFieldMax);
  EXPECT_EQ(std::strlen(out), 255u);  // the rest of a wide field becomes the next field
  EXPECT_EQ(after - text, 255);
  gCardTextReadField(after, text + longField.size(), out, kCardFieldMax);
  EXPECT_EQ(std::strlen(out), 45u);
}

TEST(tMJCardTextTest, WideFieldsReadPairsAndStopAtTheEnd) {
  // Characters are pairs with the high byte first, but the TAB that ends the field is a single
  // byte. Two pairs and the TAB make 5, which leaves the position on 'x'.
  const uint8_t ascii[] = {0, 'A', 0, 'b', '\t', 'x'};
  std::u16string out;
  const uint8_t* after = gCardTextReadWideField(ascii, ascii + sizeof ascii, out, kCardWideMax);
  EXPECT_EQ(out, u"Ab");  // a zero high byte does not end the field
  EXPECT_EQ(after, ascii + 5);
  const uint8_t high[] = {0x01, 0x80, '\r', '\n'};
  after = gCardTextReadWideField(high, high + sizeof high, out, kCardWideMax);
  EXPECT_EQ(out, std::u16string(1, char16_t(0x0180)));
  EXPECT_EQ(after, high + 2);  // left at the line end
  // Unlike the narrow reader, which returns "\n" and steps over it, the wide reader gives one
  // blank for a line end met at once and does not move.
  const uint8_t empty[] = {'\n'};
  after = gCardTextReadWideField(empty, empty + 1, out, kCardWideMax);
  EXPECT_EQ(out, u" ");
  EXPECT_EQ(after, empty);
  const uint8_t odd[] = {0, 'A', 0};  // half a character at the end is not read
  after = gCardTextReadWideField(odd, odd + sizeof odd, out, kCardWideMax);
  EXPECT_EQ(out, u"A");
  EXPECT_EQ(after, odd + 2);
  std::vector<uint8_t> longName;
  // 200 pairs are 400 bytes, more than one wide field takes; the result is cut at 127 characters.
  for (int i = 0; i < 200; ++i) longName.insert(longName.end(), {0, 'n'});
  after = gCardTextReadWideField(longName.data(), longName.data() + longName.size(), out, kCardWideMax);
  EXPECT_EQ(out.size(), 127u);
}

TEST(tMJCardTextTest, ItemsKeywordsAndIntegers) {
  // Semicolons part the items, and blanks and quotes around each are trimmed. The empty item
  // between the two adjacent semicolons still counts, so "z" is the fourth; it is ended by the end
  // pointer, not by a semicolon.
  const char field[] = " \"x\" ;y;; z ";
  const char* end = field + std::strlen(field);
  char item[kCardFieldMax];
  const char* pos = gCardTextNextItem(field, end, item, kCardFieldMax);
  EXPECT_STREQ(item, "x");
  pos = gCardTextNextItem(pos, end, item, kCardFieldMax);
  EXPECT_STREQ(item, "y");
  pos = gCardTextNextItem(pos, end, item, kCardFieldMax);
  EXPECT_STREQ(item, "");
  gCardTextNextItem(pos, end, item, kCardFieldMax);
  EXPECT_STREQ(item, "z");
  const char* const table[] = {"Alpha", "beta"};
  // Keywords match without regard to case and give their index. The last argument comes back for
  // an unknown word, a null word or a table count of 0, even when the word stands in the array.
  EXPECT_EQ(gCardTextFindKeyword("BETA", table, 2, -1), 1);
  EXPECT_EQ(gCardTextFindKeyword("gamma", table, 2, -1), -1);
  EXPECT_EQ(gCardTextFindKeyword(nullptr, table, 2, 7), 7);
  EXPECT_EQ(gCardTextFindKeyword("alpha", table, 0, 7), 7);
  EXPECT_EQ(gCardTextReadInt("25", 0), 25);
  // Reading stops at the first character that is not a digit. The fallback is returned only when
  // no number was read, and a value too large for 32 bits is held at the maximum.
  EXPECT_EQ(gCardTextReadInt("-3x", 0), -3);
  EXPECT_EQ(gCardTextReadInt("", 9), 9);
  EXPECT_EQ(gCardTextReadInt("x", 9), 9);
  EXPECT_EQ(gCardTextReadInt("99999999999", 0), 0x7FFFFFFF);
}

TEST(tMJCardTextTest, TablesHoldTheirWordsAndCodes) {
  // Each table call overwrites this count, so the lookups that follow must use the table fetched
  // last.
  int32_t n = 0;
  const tCardWord* values = gCardTileValues(n);
  EXPECT_EQ(n, 73);
  // Value v from 1 to 9 sets bit v - 1, so "1--3" gives bits 0 to 2. Zero has bit 14, hence 0x1FF
  // + 0x4000 = 0x41FF for "0--9". Words not in the table add no bits.
  EXPECT_EQ(gCardTextMaskOf("1--3", values, n), 0x7u);
  EXPECT_EQ(gCardTextMaskOf("0--9", values, n), 0x41FFu);
  EXPECT_EQ(gCardTextMaskOf("2;4;nothing", values, n), 0xAu);
  const tCardWord* suits = gCardSuits(n);
  EXPECT_EQ(n, 27);
  EXPECT_EQ(gCardTextMaskOf("Bam;Crak", suits, n), 0x6u);
  EXPECT_EQ(gCardTextMaskOf("k", suits, n), 0x4u);
  const tCardWord* relations = gCardRelations(n);
  EXPECT_EQ(n, 90);
  // A word has one code for melds and one for hands. In most rows the hand code's last part is the
  // meld's shifted left by four bits, such as 2 and 0x20 for "p1"; "13thSame", "2" and "Different
  // All" use the same code for both.
  const struct {
    const char* fWord;
    uint32_t fMeld, fHand;
  } codes[] = {
      {"S", gMakeRelation(1, 0, 1), gMakeRelation(1, 0, 0x10)},
      {"p1", gMakeRelation(1, 1, 2), gMakeRelation(1, 1, 0x20)},
      {"Minus4", gMakeRelation(1, 4, 4), gMakeRelation(1, 4, 0x40)},
      {"2ndMinus3", gMakeRelation(2, 3, 4), gMakeRelation(2, 3, 0x40)},
      {"4thPlus9", gMakeRelation(4, 9, 2), gMakeRelation(4, 9, 0x20)},
      {"13thSame", gMakeRelation(13, 0, 1), gMakeRelation(13, 0, 1)},
      {"2", gMakeRelation(0, 0, 0x400), gMakeRelation(0, 0, 0x400)},
      {"D", gMakeRelation(0, 0, 8), gMakeRelation(0, 0, 0x80)},
      {"Different All", gMakeRelation(0, 0, 0x100), gMakeRelation(0, 0, 0x100)},
  };
  for (const auto& c : codes) {
    const tCardWord* word = gCardTextFindWord(c.fWord, relations, n);
    // The assertion leaves the test on null, so the two reads through the pointer below are not
    // reached.
    ASSERT_NE(word, nullptr) << c.fWord;
    EXPECT_EQ(word->fMeldCode, c.fMeld) << c.fWord;
    EXPECT_EQ(word->fHandCode, c.fHand) << c.fWord;
  }
  EXPECT_EQ(gRelationGroup(gMakeRelation(2, 3, 0x40)), 2);
  EXPECT_EQ(gRelationOffset(gMakeRelation(2, 3, 0x40)), 3);
}

}  // namespace
