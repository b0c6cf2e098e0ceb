/*
 * Checks the parser and the encoder on short in-memory sources: accepted lines, one sample for
 * each kind of rejected line, the length limits, and the exact bytes of an encoded table.
 */
#include "tools/stringc/tStringSource.h"

#include <gtest/gtest.h>

namespace {

TEST(StringSource, ParsesEntriesAndSkipsComments) {
  const tStringSource source = gParseStringSource(
      "\xEF\xBB\xBF# comment\n\ntHello\tHi there\r\ntBar\ta|b\tc\ntEmpty\t\ntE\t\xC3\xA9\xF0\x9F\x98\x80");
  ASSERT_TRUE(source.fErrors.empty());
  ASSERT_EQ(source.fEntries.size(), 4u);
  EXPECT_EQ(source.fEntries[0].fTag, "tHello");
  EXPECT_EQ(source.fEntries[0].fText, u"Hi there");
  EXPECT_EQ(source.fEntries[0].fLine, 3);
  EXPECT_EQ(source.fEntries[1].fText, u"a|b\tc");
  EXPECT_EQ(source.fEntries[2].fText, u"");
  EXPECT_EQ(source.fEntries[3].fText, u"\u00E9\U0001F600");
}

TEST(StringSource, ReportsEachBadLineWithItsNumber) {
  struct Case {
    std::string line;
    std::string reason;
  };
  const Case cases[] = {
      {"no tab here", "no tab"},
      {"\ttext", "empty tag"},
      {"t Space\tx", "printable ASCII"},
      {"t|Bar\tx", "printable ASCII"},
      {"t\xC3\xA9\tx", "printable ASCII"},
      {"tBad\t\xC3(", "UTF-8"},
      {"tOverlong\t\xC0\xAF", "UTF-8"},
      {"tSurrogate\t\xED\xA0\x80", "UTF-8"},
      {"tCut\t\xE2\x82", "UTF-8"},
      {"tCR\ta\rb", "carriage return"},
      {std::string(2048, 'x') + "\ty", "tag longer"},
      {"tLong\t" + std::string(2048, 'x'), "text longer"},
  };
  for (const Case& c : cases) {
    // The good first line shows that the number follows the faulty line and that a valid neighbour
    // adds no error.
    const tStringSource source = gParseStringSource("tGood\tfine\n" + c.line + "\n");
    // Exactly one error, because the parser leaves a line at its first fault.
    ASSERT_EQ(source.fErrors.size(), 1u) << c.line.substr(0, 40);
    EXPECT_EQ(source.fErrors[0].rfind("line 2: ", 0), 0u) << source.fErrors[0];
    EXPECT_NE(source.fErrors[0].find(c.reason), std::string::npos) << source.fErrors[0];
  }
}

TEST(StringSource, LimitsAreInclusiveAndDuplicatesRefused) {
  // 2047 of each is accepted; the cases above show 2048 refused.
  EXPECT_TRUE(gParseStringSource(std::string(2047, 't') + "\t" + std::string(2047, 'x')).fErrors.empty());
  const tStringSource twice = gParseStringSource("tA\tone\ntA\ttwo\n");
  ASSERT_EQ(twice.fErrors.size(), 1u);
  EXPECT_NE(twice.fErrors[0].find("line 2"), std::string::npos);
}

TEST(StringSource, EncodesLittleEndianLinesWithMark) {
  const tStringSource source = gParseStringSource("tA\tx\u00E9\n");
  const std::string table = gEncodeStringTable(source.fEntries);
  // The length is explicit because the literal contains zero bytes: two for the mark, then eight
  // units of two bytes make 18.
  const std::string expected("\xFF\xFE|\0t\0A\0|\0x\0\xE9\0\r\0\n\0", 18);
  EXPECT_EQ(table, expected);
}

}  // namespace
