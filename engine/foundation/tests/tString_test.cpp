/*
 * Exercises the engine's UTF-16 string class: how it grows, converts, compares, searches, splits,
 * formats numbers and guards its indexes and iterators. Most tests are small tables of inputs and
 * expected results, with gNarrow turning a string into plain bytes for comparison. Capacities are
 * counted in units of two bytes each. Broken index or iterator rules surface as tAssertFailure
 * with fixed texts, while out-of-range substring and search positions are clamped or give an empty
 * or not-found result.
 */
#include "engine/foundation/tString.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/tJ8EngineErr.h"

namespace {

std::string gNarrow(const tString& s) { return s.mGetCString(); }

TEST(tString, GrowthRuleReservesByTheSteps) {
  struct tCase {
    int32_t fLength, fCapacity;
  };
  // The cases sit on both sides of each step. Below 50 the capacity is three times the length plus
  // one (49 gives 148), from 50 it is a fifth more (999 + 199 = 1198), and from 1000 a twentieth
  // more (1000 + 50 = 1050).
  for (const tCase c : {tCase{10, 31}, tCase{49, 148}, tCase{50, 60}, tCase{999, 1198}, tCase{1000, 1050}}) {
    tString s;
    s.mSetFromBytes(std::string(c.fLength, 'x').c_str(), c.fLength);
    EXPECT_EQ(s.mGetCapacity(), c.fCapacity) << c.fLength;
    EXPECT_EQ(s.mCapacityBytes(), 2 * c.fCapacity);
  }
  tString r;
  r.mReserve(7);
  EXPECT_EQ(r.mGetCapacity(), 7);  // exact, without the rule
  r.mReserve(3);
  EXPECT_EQ(r.mGetCapacity(), 7);
}

// Near the top of the range the rule still grows, and never past the largest length.
TEST(tString, GrowthRuleDoesNotOverflow) {
  EXPECT_EQ(tString::mGrownCapacity(1 << 29), (1 << 29) + (1 << 29) / 20);
  // A twentieth more would be 2205000000, which does not fit in 32 signed bits, so the result
  // stops at INT32_MAX.
  EXPECT_EQ(tString::mGrownCapacity(2100000000), INT32_MAX);
  EXPECT_EQ(tString::mGrownCapacity(INT32_MAX), INT32_MAX);
}

// Decimal text has at least one digit.
TEST(tString, DecimalTextOfZeroIsADigit) {
  EXPECT_EQ(gNarrow(tString::mDecimal(0)), "0");
  // The value is written as an expression because 2147483648 does not fit in an int before the
  // minus is applied.
  EXPECT_EQ(gNarrow(tString::mDecimal(-2147483647 - 1)), "-2147483648");
  EXPECT_EQ(gNarrow(tString::mDecimal(40)), "40");
}

TEST(tString, HugeLengthsWarnOnceAndKeepEverything) {
  const std::string big(64000, 'a');
  testing::internal::CaptureStdout();
  tString s;
  s.mSetFromBytes(big.c_str(), 64000);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "tString kMaxStringClassLength Warning!\n");
  EXPECT_EQ(s.mGetLength(), 64000);

  tString almost;
  almost.mSetFromBytes(big.c_str(), 63999);
  testing::internal::CaptureStdout();
  // 63999 + 1 reaches 64000, the length that warned above, so joining two shorter strings must
  // warn too, and just once.
  const tString sum = almost + tString("b");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "tString kMaxStringClassLength Warning!\n");
  EXPECT_EQ(sum.mGetLength(), 64000);
  EXPECT_EQ(sum[63999], u'b');
}

TEST(tString, ConversionsKeepTheirOwnCaches) {
  tString empty;
  // A string that holds nothing still gives a valid pointer to an empty text, not null.
  EXPECT_STREQ(empty.mGetCString(), "");
  EXPECT_EQ(empty.mGetLength(), 0);

  tString s("caf\xe9");  // bytes widen by zero extension
  EXPECT_EQ(s[3], u'\u00e9');
  const char* narrow = s.mGetCString();
  const char16_t* wide = s.mGetWideString();
  const char* utf8 = s.mGetUTF8Copy();
  EXPECT_STREQ(narrow, "caf\xe9");  // still valid after the other two conversions
  EXPECT_EQ(wide[3], u'\u00e9');
  EXPECT_EQ(wide[4], 0);
  EXPECT_STREQ(utf8, "caf\xc3\xa9");
  EXPECT_EQ(tString::mFromUTF8("caf\xc3\xa9"), s);
}

TEST(tString, ComparesByStoredBytesLowByteFirst) {
  const tString abc("abc");
  EXPECT_TRUE(abc == "abc");
  EXPECT_FALSE(abc == "ab");
  EXPECT_FALSE(abc == "abcd");
  EXPECT_TRUE(tString(u"\u0100") < tString("A"));  // 0x00 low byte comes first
  // When one string is the start of the other, the shorter comes first; otherwise the first
  // differing unit decides, whatever the lengths.
  EXPECT_LT(gCompareStrings(tString("ab"), tString("abc")), 0);
  EXPECT_GT(tString("b").mCompareTo(tString("abc")), 0);
  EXPECT_EQ(tString("Hello").mCompareNoCase(tString("hELLO")), 0);
  tString mixed("MiXeD 1");
  mixed.mToLower();
  EXPECT_EQ(mixed, "mixed 1");
  mixed.mToUpper();
  EXPECT_EQ(mixed, "MIXED 1");
}

TEST(tString, SubstringsAndSearches) {
  const tString hello("hello");
  // A count of -1 means the rest of the string, whereas another negative count, such as -4 below,
  // gives an empty result. A negative start is moved to 0 without shortening the count, so (-3, 2)
  // gives "he".
  EXPECT_EQ(gNarrow(hello.mSubString(2, -1)), "llo");
  EXPECT_EQ(gNarrow(hello.mSubString(-3, 2)), "he");
  EXPECT_EQ(gNarrow(hello.mSubString(9, 1)), "");
  EXPECT_EQ(gNarrow(hello.mSubString(1, -4)), "");
  EXPECT_EQ(gNarrow(hello.mSubString(3, 100)), "lo");
  EXPECT_EQ(gNarrow(hello.mSubStringFrom(1)), "ello");

  const tString text("hello lo");
  EXPECT_EQ(text.mFind("lo", 4), 6);
  EXPECT_EQ(text.mFind("lo", -5), 3);
  EXPECT_EQ(text.mFind("xyz"), -1);
  EXPECT_EQ(text.mFind("", 2), 2);
  EXPECT_EQ(text.mFindReverse("lo"), 6);
  // The position limits where a match may start: the one at 6 lies beyond 5, so the search falls
  // back to 3.
  EXPECT_EQ(text.mFindReverse("lo", 5), 3);
  // The pattern has ten characters and the text eight, so no start position can fit.
  EXPECT_EQ(text.mFindReverse("hello lo!!", 9), -1);
  EXPECT_EQ(text.mFindChar(' '), 5);
  EXPECT_EQ(text.mFindFirst(u'l').mGetIndex(), 2);
  EXPECT_EQ(text.mFindLastOf(u'l').mGetIndex(), 6);
  EXPECT_EQ(text.mFindFirst(u'z'), text.mEnd());
}

TEST(tString, SplitAtFirst) {
  struct tCase {
    const char *fText, *fBefore, *fAfter;
  };
  for (const tCase c :
       {tCase{"a,b,c", "a", "b,c"}, tCase{"abc", "abc", ""}, tCase{"abc,", "abc", ""}, tCase{",x", "", "x"}}) {
    tString s(c.fText);
    // The call returns the part before the separator and leaves the part after it in the string
    // itself, dropping the separator. Without one, the whole text is returned and the string ends
    // up empty.
    EXPECT_EQ(gNarrow(s.mSplitAtFirst(u',')), c.fBefore) << c.fText;
    EXPECT_EQ(gNarrow(s), c.fAfter) << c.fText;
  }
}

TEST(tString, NumbersFormatAndParse) {
  struct tFormat {
    int64_t fValue;
    int32_t fWidth;
    const char* fText;
  };
  // The width is a minimum number of digits and leaves out the sign, so -7 at width 2 becomes
  // "-07". INT64_MIN is included because its positive counterpart does not fit in 64 signed bits.
  for (const tFormat c : {tFormat{0, 3, "000"}, tFormat{123, 1, "123"}, tFormat{-7, 2, "-07"}, tFormat{-5, 2, "-05"},
                          tFormat{42, 0, "42"}, tFormat{INT64_MIN, 1, "-9223372036854775808"}}) {
    tString s("n=");
    s.mAppendNumber64(c.fValue, c.fWidth);
    EXPECT_EQ(gNarrow(s), std::string("n=") + c.fText);
  }
  EXPECT_EQ(gNarrow(tString::mFormatNumber(7, 3)), "007");

  struct tParse {
    const char* fText;
    int64_t fValue;
  };
  // Parsing stops at the first character that is not a digit, and gives 0 when no digit was read.
  for (const tParse c : {tParse{"1x2", 1}, tParse{"12 ", 12}, tParse{"", 0}, tParse{"+5", 5}, tParse{"-42", -42},
                         tParse{"x9", 0}, tParse{"007", 7}}) {
    EXPECT_EQ(tString(c.fText).mToLong(), c.fValue) << c.fText;
  }
}

TEST(tString, ConcatenationAndAppend) {
  const tString a("ab");
  const tString ab = a + "c";
  const tString abcd = a + tString("c") + "d";  // each step is a value of its own
  EXPECT_EQ(ab, "abc");
  EXPECT_EQ(abcd, "abcd");
  tString s("x");
  // Source and target are the same string, so growing the buffer must not lose the units still to
  // be copied.
  s += s;
  s.mAppendChar(u'!');
  s += "?";
  EXPECT_EQ(s, "xx!?");
}

TEST(tString, IndexAndIteratorChecksThrowTheirTexts) {
  tString s("abc");
  // An index equal to the length is allowed; the first one refused is length + 1.
  EXPECT_NO_THROW(s[3]);
  try {
    s[4];
    FAIL();
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "Invalid index for dereference of tString");
  }
  EXPECT_THROW(s[-1], tAssertFailure);

  tStringIterator unbound;
  try {
    *unbound;
    FAIL();
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "Access to uninitialized iterator");
  }
  try {
    tStringIterator(s, 4);
    FAIL();
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "Access past bounds of tString");
  }
  tStringIterator end = s.mEnd();
  EXPECT_THROW(++end, tAssertFailure);
  tStringIterator begin = s.mBegin();
  EXPECT_THROW(begin--, tAssertFailure);
  EXPECT_EQ(*(begin + 2), u'c');
  EXPECT_TRUE(begin < end);

  const tString other("abc");
  try {
    // Both strings hold "abc", so the check must tell which string the iterator belongs to and not
    // compare contents.
    s.mTerminateAt(other.mBegin());
    FAIL();
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "You can't use someone else's iterator to terminate yourself!");
  }
  s.mTerminateAt(s.mBegin() + 1);
  EXPECT_EQ(s, "a");
  const tString word("word");
  EXPECT_EQ(gNarrow(tString(word.mBegin() + 2)), "rd");
}

TEST(tString, CopyToBufferCutsAndTerminates) {
  const tString s("hello");
  char small[4] = {'x', 'x', 'x', 'x'};
  // The size includes the terminator, so four places hold three characters, and the return value
  // counts characters without the terminator.
  EXPECT_EQ(s.mCopyToBuffer(small, 4), 3);
  EXPECT_STREQ(small, "hel");
  EXPECT_EQ(s.mCopyToBuffer(small, 0), 0);
  char16_t wide[8];
  EXPECT_EQ(s.mCopyToBuffer(wide, 8), 5);
  EXPECT_EQ(wide[5], 0);
  char bounded[3];
  gStrCpy(bounded, sizeof bounded, "abcdef");
  EXPECT_STREQ(bounded, "ab");
  uint32_t v = 0x11223344;
  gSwapBytes32(v);
  EXPECT_EQ(v, 0x44332211u);
}

}  // namespace
