/*
 * Checks conversion between strings and UTF-8 in both directions: a round trip, the cut at the
 * length limit, and bytes that are not valid UTF-8.
 */
#include "engine/text/tTextConvert.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TextConvert, RoundTripsUtf8) {
  const tString text(u"Gr\u00FC\u00DFe \U0001F600");
  const char* bytes = gStringToMultiByte(text);
  // The literal is split because an 'e' right after \x9F would be read as another hex digit.
  EXPECT_STREQ(bytes,
               "Gr\xC3\xBC\xC3\x9F"
               "e \xF0\x9F\x98\x80");
  tString back;
  gMultiByteToString(back, bytes);
  EXPECT_EQ(back, text);
}

TEST(TextConvert, LongTextsAreCutAtACharacterBoundaryAndTerminated) {
  // 4094 ASCII bytes then a two-byte character: it does not fit before the terminator.
  std::u16string units(4094, u'a');
  units += u'\u00E9';
  const char* bytes = gStringToMultiByte(tString(units.c_str()));
  EXPECT_EQ(std::strlen(bytes), 4094u);
  // 4094 units then a surrogate pair: the pair is dropped whole.
  std::string utf8(4094, 'b');
  utf8 += "\xF0\x9F\x98\x80";
  tString result;
  gMultiByteToString(result, utf8.c_str());
  // The pair would need 4094 + 2 = 4096 units, one more than the 4095 that the next case shows to
  // be the limit.
  EXPECT_EQ(result.mGetLength(), 4094);
  std::string many(9000, 'c');
  gMultiByteToString(result, many.c_str());
  EXPECT_EQ(result.mGetLength(), 4095);
}

TEST(TextConvert, BytesThatAreNotUtf8BecomeOneUnitEach) {
  tString result;
  // 0xE9 opens a three-byte sequence, but '!' cannot continue it, so the byte becomes U+00E9 by
  // itself.
  gMultiByteToString(result, "caf\xE9!");
  ASSERT_EQ(result.mGetLength(), 5);
  EXPECT_EQ(result[3], char16_t(0xE9));
  gMultiByteToString(result, "cut \xC3");
  EXPECT_EQ(result.mGetLength(), 5);
}

}  // namespace
