#include "engine/foundation/tUnicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tSystemClock.h"
#include "platform/headless/tFakeSystemClock.h"

namespace {

struct tDecoded {
  std::vector<int32_t> fAnswers;
  std::vector<char16_t> fUnits;
};

tDecoded gDecode(const std::vector<uint8_t>& bytes) {
  tUnicodeConverter state;
  tDecoded result;
  for (uint8_t b : bytes) {
    char16_t out[2];
    int32_t count = 0;
    result.fAnswers.push_back(gUTF8DecodeByte(state, b, out, &count));
    for (int32_t i = 0; i < count; ++i) result.fUnits.push_back(out[i]);
  }
  return result;
}

TEST(tUnicode, DecoderVectors) {
  struct tCase {
    const char* fName;
    std::vector<uint8_t> fBytes;
    std::vector<int32_t> fAnswers;
    std::vector<char16_t> fUnits;
  };
  const std::vector<tCase> cases = {
      {"euro", {0xE2, 0x82, 0xAC}, {2, 1, 0}, {0x20AC}},
      {"astral", {0xF0, 0x90, 0x90, 0xB7}, {3, 2, 1, 0}, {0xD801, 0xDC37}},
      {"stray continuation", {0x80, 0x41}, {-1, 0}, {0x41}},
      {"broken sequence", {0xC3, 0x41}, {1, 0}, {0x41}},
      {"past U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, {3, 2, 1, 0}, {0xFFFD}},
      {"overlong NUL", {0xC0, 0x80}, {1, 0}, {0xFFFD}},
      {"overlong slash", {0xE0, 0x80, 0xAF}, {2, 1, 0}, {0xFFFD}},
      {"encoded surrogate", {0xED, 0xA0, 0x81}, {2, 1, 0}, {0xFFFD}},
      {"largest", {0xF4, 0x8F, 0xBF, 0xBF}, {3, 2, 1, 0}, {0xDBFF, 0xDFFF}},
      {"six bytes", {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, {5, 4, 3, 2, 1, 0}, {0xFFFD}},
      {"ascii", {0x61, 0x00}, {0, 0}, {0x61, 0x00}},
  };
  for (const tCase& c : cases) {
    const tDecoded d = gDecode(c.fBytes);
    EXPECT_EQ(d.fAnswers, c.fAnswers) << c.fName;
    EXPECT_EQ(d.fUnits, c.fUnits) << c.fName;
  }
}

TEST(tUnicode, EncoderVectors) {
  struct tCase {
    std::u16string fUnits;
    std::string fBytes;
  };
  const std::vector<tCase> cases = {
      {u"\xD801\xDC37", "\xF0\x90\x90\xB7"},
      {u"\xD801", "\xEF\xBF\xBD"},  // an unpaired surrogate is never written as such
      {u"\xDC37x", "\xEF\xBF\xBDx"},
      {u"abc", "abc"},
      {u"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
      {u"", ""},
  };
  for (const tCase& c : cases) {
    std::vector<char> out(c.fUnits.size() * 3 + 1, 0);
    const int32_t n = gUTF16ToUTF8(c.fUnits.c_str(), out.data());
    EXPECT_EQ(std::string(out.data(), n), c.fBytes);
  }
}

TEST(tUnicode, StringUtf8RoundTripAndStops) {
  const tString s = tString::mFromUTF8("a\xF0\x90\x90\xB7z");
  ASSERT_EQ(s.mGetLength(), 4);
  EXPECT_EQ(s[1], 0xD801);
  EXPECT_EQ(s.mToUTF8(), "a\xF0\x90\x90\xB7z");
  EXPECT_EQ(tString::mFromUTF8("ab\x80zz"), tString("ab"));  // a bad byte stops the decoding
  // A sequence cut off at the end of one text does not leak into the next.
  tString first;
  first.mSetFromUTF8("x\xE2\x82");
  tString second;
  second.mSetFromUTF8("\xAC");
  EXPECT_EQ(first, "x");
  EXPECT_EQ(second.mGetLength(), 0);
}

// System names cross into text and back byte for byte, whatever the bytes are.
TEST(tUnicode, SystemBytesSurviveTheRoundTrip) {
  const std::string cases[] = {
      "",
      "plain/ascii.txt",
      "caf\xC3\xA9/\xE4\xB8\xAD\xF0\x9F\x80\x84",  // well-formed: 2, 3 and 4 bytes
      "home\xE9/x",                                // a Latin-1 byte
      "\xFF\xFE\x80\xBF",                          // bytes that start nothing
      "\xC0\xAF\xE0\x80\xAF",                      // overlong forms
      "\xED\xA0\x80\xED\xBF\xBF",                  // encoded surrogates
      "\xF4\x90\x80\x80\xF8\x88\x80\x80\x80",      // past U+10FFFF, five bytes
      "\xE4\xB8/\xF0\x9F\x80",                     // sequences cut short
      "\xC3\xA9\xC3",                              // cut short at the end
      std::string("a\0b", 3),
  };
  for (const std::string& bytes : cases) EXPECT_EQ(gSystemBytesFromText(gTextFromSystemBytes(bytes)), bytes) << bytes;
  // Well-formed text decodes as UTF-8 does; each other byte is one reserved unit.
  EXPECT_EQ(gTextFromSystemBytes("caf\xC3\xA9"), tString(u"caf\u00e9"));
  EXPECT_EQ(gTextFromSystemBytes("a\xE9"
                                 "b"),
            tString(u"a\xDCE9"
                    "b"));
  EXPECT_EQ(gTextFromSystemBytes("\xE4\xB8/"), tString(u"\xDCE4\xDCB8/"));
  EXPECT_EQ(gTextFromSystemBytes("\xF0\x9F\x80\x84"), tString(u"\U0001F004"));
  // Engine text goes out as UTF-8; a lone surrogate that no system byte stands for as U+FFFD.
  EXPECT_EQ(gSystemBytesFromText(tString(u"\u00e9\U0001F004")), "\xC3\xA9\xF0\x9F\x80\x84");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC41, 0};
  EXPECT_EQ(gSystemBytesFromText(tString(lone)),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(tUnicode, DateTexts) {
  const tDate june(0, 30, 6, 2000, 9, 5, 7);
  EXPECT_EQ(june.mGetDateText(u'-'), "2000-06-30");
  EXPECT_EQ(june.mGetTimeText(u':'), "09:05:07");
  const tDate july(0, 4, 7, 1999, 23, 59, 59);
  EXPECT_EQ(gDateToDateText(july, 0), "19990704");
  EXPECT_EQ(gDateToTimeText(july, 0), "235959");
  EXPECT_EQ(tDate(0, 1, 1, 1601, 0, 0, 0).fTicks, 0u);  // the epoch itself
  EXPECT_EQ(tDate(0, 1, 1, 1970, 0, 0, 0).fTicks, 116444736000000000u);
  EXPECT_EQ(tDate(0, 29, 2, 2001, 0, 0, 0).fTicks, 0u);  // no such day
  EXPECT_EQ(tDate(0, 29, 2, 2000, 0, 0, 0).mGetDateText(u'/'), "2000/02/29");
  tDateParts parts;
  ASSERT_TRUE(gDateToParts(july, parts));
  EXPECT_EQ(parts.fDayOfWeek, 0);  // a Sunday

  EXPECT_EQ(tDate(tString("6/30/2000"), 3661.0, false).mGetTimeText(u':'), "01:01:01");
  EXPECT_EQ(tDate(tString("30.6.2000"), 0.0, true).mGetDateText(u'-'), "2000-06-30");
}

TEST(tUnicode, NowComesFromTheSystemClock) {
  tFakeSystemClock fake;
  fake.fWallMicroseconds = 962323200000000;  // 2000-06-30 00:00 UTC
  gSetSystemClock(&fake);
  EXPECT_EQ(gGetNow().mGetDateText(u'-'), "2000-06-30");
  gSetSystemClock(nullptr);
}

TEST(tUnicode, NameTables) {
  EXPECT_EQ(gGetWeekdayName(0, true), "Sun");
  EXPECT_EQ(gGetWeekdayName(6, false), "Saturday");
  EXPECT_EQ(gGetMonthName(5, true), "May");
  EXPECT_EQ(gGetMonthName(5, false), "May");
  EXPECT_EQ(gGetMonthName(12, false), "December");
  EXPECT_EQ(gGetMonthName(13, false), "");
}

}  // namespace
