/*
 * Checks how templates with percent tags are filled from named values and which error codes the
 * failures throw. The tests add values to a tFormatStr, format a template and compare the UTF-8
 * result; tag parsing and number cutting are also tested on their own. The last tests add a fake
 * string-list part, which has to be started through the part registry before list tags can be
 * resolved.
 */
#include "engine/foundation/tFormatStr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tStringList.h"

namespace {

std::string gUtf8(const tString& text) { return text.mToUTF8(); }

// A fresh formatter for each call, so no value carries over from one case to the next.
std::string gFormatWith(const tString& format, void (*addValues)(tFormatStr&)) {
  tFormatStr formatter;
  addValues(formatter);
  return gUtf8(formatter.mFormat(format));
}

// A name can be a full tag spec that brings its own defaults: "#:wide:8:2" stores width 8 and
// precision 2 under the name wide.
void gStandardValues(tFormatStr& f) {
  f.mAddText("player1", "Ann");
  f.mAddText("name", "Al");
  f.mAddInt("score", 42);
  f.mAddInt("#:neg", -7);
  f.mAddDouble("half", 3.75);
  f.mAddDouble("two", 2.0);
  f.mAddDouble("#:dec1:0:1", 3.75);
  f.mAddDouble("#:dec0:0:0", 3.75);
  f.mAddDouble("#:round:0:2", 1.15);
  f.mAddDouble("#:wide:8:2", 1.5);
  f.mAddDouble("#:huge:0:2", 1e300);
}

struct tCase {
  const char* fFormat;
  const char* fExpected;
};

TEST(tFormatStrTest, TemplatesFormatAsExpected) {
  // A width pads on the left unless L is given: Al in width 5 gets three spaces. What the template
  // tag states beats the value's own spec and the rest is kept, so %#:wide:10% takes width 10 from
  // the template and two digits from the value. A lone percent sign at the end stays as text,
  // while one with text after it and no closing sign is a failure.
  const tCase cases[] = {
      {"", ""},
      {"no tags here", "no tags here"},
      {"50%% done", "50% done"},
      {"100%", "100%"},
      {"%", "%"},
      {"Hello %player1% world", "Hello Ann world"},
      {"%player1%", "Ann"},
      {"[%$:name:5:L%]", "[Al   ]"},
      {"[%name:5%]", "[   Al]"},
      {"[%#:score:6%]", "[    42]"},
      {"%neg%", "-7"},
      {"%score%/%#:score%", "42/42"},
      {"%two%", "2.0"},
      {"%dec1%", "3.7"},
      {"%dec0%", "3."},
      {"%round%", "1.15"},
      {"[%wide%]", "[    1.50]"},
      {"%#:half:0:3%", "3.750"},
      {"[%#:wide:10%]", "[      1.50]"},
      {"%huge%", "9000000000000000000.00"},  // past what a double's digits show, no fraction
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(gFormatWith(c.fFormat, gStandardValues), c.fExpected) << c.fFormat;
  }
}

TEST(tFormatStrTest, FractionalDigitsAreTruncatedNotRounded) {
  EXPECT_EQ(gUtf8(gFormatFixed(3.75, 1)), "3.7");
  EXPECT_EQ(gUtf8(gFormatFixed(3.75, 0)), "3.");
  EXPECT_EQ(gUtf8(gFormatFixed(2.0, 1)), "2.0");
  // 1.15 and 0.29 are stored slightly low as doubles, so cutting the binary value would give 1.14
  // and 0.28. The digits have to be cut from the decimal form.
  EXPECT_EQ(gUtf8(gFormatFixed(1.15, 2)), "1.15");
  EXPECT_EQ(gUtf8(gFormatFixed(0.29, 2)), "0.29");
  EXPECT_EQ(gUtf8(gFormatFixed(2.675, 2)), "2.67");
  EXPECT_EQ(gUtf8(gFormatFixed(0.999, 2)), "0.99");
  EXPECT_EQ(gUtf8(gFormatFixed(1.5, 20)), "1.50000000000000000000");
  // The cut goes toward zero; rounding down would give -1.3.
  EXPECT_EQ(gUtf8(gFormatFixed(-1.25, 1)), "-1.2");
  // Without a precision on the value or the template tag, one digit.
  EXPECT_EQ(gFormatWith("%half%", gStandardValues), "3.7");
}

TEST(tFormatStrTest, LaterValueOfANameWins) {
  tFormatStr f;
  f.mAddText("tile", "Red dragon");
  EXPECT_EQ(gUtf8(f.mFormat("%tile%")), "Red dragon");
  f.mAddText("tile", "North wind");
  EXPECT_EQ(gUtf8(f.mFormat("%tile%")), "North wind");
  f.mAddInt("tile", 3);
  EXPECT_EQ(gUtf8(f.mFormat("%tile%")), "3");
}

TEST(tFormatStrTest, FailuresThrowTheirCode) {
  struct tFailure {
    const char* fFormat;
    eFormatException fCode;
  };
  // A text mark is refused over integers and doubles, and a tag with a table over a value added
  // without one. The fourth row shows that a template fails as a whole even when its first tag
  // could be filled.
  const tFailure failures[] = {
      {"a%b", kFormatNoField},
      {"%#:8%", kFormatBadTag},
      {"%missing%", kFormatNoValue},
      {"%player1% and %missing%", kFormatNoValue},
      {"%$:score%", kFormatTextOverNumber},
      {"%$:half%", kFormatTextOverNumber},
      {"%$Winds:player1%", kFormatTableMismatch},
  };
  for (const tFailure& c : failures) {
    tFormatStr f;
    gStandardValues(f);
    try {
      f.mFormat(c.fFormat);
      ADD_FAILURE() << c.fFormat << " did not throw";
    } catch (const tFormatError& error) {
      EXPECT_EQ(error.mCode(), c.fCode) << c.fFormat;
    }
  }
}

TEST(tFormatStrTest, BadValuesAreRefused) {
  tFormatStr f;
  // Each lambda returns the code it caught. kFormatNoListEntry stands for nothing thrown, which
  // works because none of these calls expects that code.
  EXPECT_EQ(
      [&] {
        try {
          f.mAddText(nullptr, "x");
        } catch (const tFormatError& e) {
          return e.mCode();
        }
        return kFormatNoListEntry;
      }(),
      kFormatNoField);
  EXPECT_EQ(
      [&] {
        try {
          f.mAddText("#:count", "x");
        } catch (const tFormatError& e) {
          return e.mCode();
        }
        return kFormatNoListEntry;
      }(),
      kFormatBadTag);
  EXPECT_EQ(
      [&] {
        try {
          f.mAddDouble("$:x", 1.0);
        } catch (const tFormatError& e) {
          return e.mCode();
        }
        return kFormatNoListEntry;
      }(),
      kFormatBadTag);
  EXPECT_EQ(
      [&] {
        try {
          f.mAddInt("", 1);
        } catch (const tFormatError& e) {
          return e.mCode();
        }
        return kFormatNoListEntry;
      }(),
      kFormatNoField);
  EXPECT_EQ(
      [&] {
        try {
          f.mAddInt("#:6", 1);
        } catch (const tFormatError& e) {
          return e.mCode();
        }
        return kFormatNoListEntry;
      }(),
      kFormatBadTag);
  // An integer marked as text becomes a list index and needs a list tag.
  f.mAddInt("$:wind", 2);
  EXPECT_THROW(f.mFormat("%wind%"), tFormatError);
}

TEST(tFormatStrTest, ParsesTagTexts) {
  struct tParse {
    const char* fSpec;
    const char* fName;
    int32_t fType, fWidth, fPrecision;
    char fJustify;
    const char* fTable;
  };
  // Type 0 has no mark, 1 is #, 2 is $ and 3 names a table. An unmarked first field is the table
  // only when the next one is neither a number nor L: Winds:wind has a table, name:5:L and name:L
  // have none. Absent fields give width 0, precision -1 and justification R; the surplus ones of
  // the last row are ignored.
  const tParse cases[] = {
      {"tile", "tile", 0, 0, -1, 'R', ""},
      {"#:score:6", "score", 1, 6, -1, 'R', ""},
      {"$:name:12:L", "name", 2, 12, -1, 'L', ""},
      {"#:value:8:2", "value", 1, 8, 2, 'R', ""},
      {"Winds:wind", "wind", 3, 0, -1, 'R', "Winds"},
      {"$Winds:wind:4", "wind", 3, 4, -1, 'R', "Winds"},
      {"name:L", "name", 0, 0, -1, 'L', ""},
      {"name:5:2", "name", 0, 5, 2, 'R', ""},
      {"name:5:L", "name", 0, 5, -1, 'L', ""},
      {"a:b:c:d:e:f:g:h:i:j:k:l", "b", 3, 0, -1, 'R', "a"},
  };
  for (const tParse& c : cases) {
    tFormatTag tag(c.fSpec);
    tag.mParse();
    EXPECT_STREQ(tag.mGetName(), c.fName) << c.fSpec;
    EXPECT_EQ(tag.mGetType(), c.fType) << c.fSpec;
    EXPECT_EQ(tag.mGetWidth(), c.fWidth) << c.fSpec;
    EXPECT_EQ(tag.mGetPrecision(), c.fPrecision) << c.fSpec;
    EXPECT_EQ(tag.mGetJustify(), c.fJustify) << c.fSpec;
    EXPECT_STREQ(tag.mGetTable(), c.fTable) << c.fSpec;
  }
}

TEST(tFormatStrTest, LongTextsAreCutNotOverrun) {
  const std::string longName(300, 'n');
  tFormatStr f;
  f.mAddText(longName.c_str(), "v");
  EXPECT_EQ(gUtf8(f.mFormat(tString(("%" + longName + "%").c_str()))), "v");
  // The stored name and the template's tag are both cut to the same length, which is why the
  // lookup above matches; the name kept is 50 characters long.
  EXPECT_STREQ(f.mFindValue(std::string(50, 'n').c_str())->mGetName(), std::string(50, 'n').c_str());
}

TEST(tFormatStrTest, KeepsTheFirst200Segments) {
  std::string format;
  for (int i = 0; i < 150; ++i) format += "x%tile%";  // 300 segments
  tFormatStr f;
  f.mAddText("tile", "T");
  const std::string result = gUtf8(f.mFormat(tString(format.c_str())));
  std::string expected;
  // Each round makes two segments, so the limit of 200 leaves 100 pairs. The rest is dropped
  // without an error.
  for (int i = 0; i < 100; ++i) expected += "xT";
  EXPECT_EQ(result, expected);
}

// A string-list service with one list, for the list tags and mFormatFromList.
class tFakeStrManager : public tStrManagerPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override {}
  void mStop() override {}
  // 7 is just an id the fake picks; the two methods below answer for it alone.
  int32_t mFindList(const char* name) override { return std::string(name) == "Winds" ? 7 : -1; }
  int32_t mGetListCount(int32_t id) override { return id == 7 ? static_cast<int32_t>(fEntries.size()) : 0; }
  tString mGetListEntry(int32_t id, int32_t index) override {
    if (id != 7 || index < 0 || index >= static_cast<int32_t>(fEntries.size())) return tString();
    return tString(fEntries[index].c_str());
  }
  // Public so that a test can swap the entries, even after the start, since they are read at each
  // call.
  std::vector<std::string> fEntries{"East", "South", "West", "North"};
};

class tFormatStrListTest : public testing::Test {
 protected:
  // The registry is shared by all tests, so it is reset before the fake is built and again after
  // it is destroyed.
  void SetUp() override {
    tPartRegistry::mGet().mResetForTests();
    fPart = std::make_unique<tFakeStrManager>();
  }
  void TearDown() override {
    fPart.reset();
    tPartRegistry::mGet().mResetForTests();
  }
  void mStartService() {
    gPartsCheckAvailable();
    gPartsInit();
  }
  std::unique_ptr<tFakeStrManager> fPart;
};

// Without the string-list service a list tag fails as every format failure does, so the callers
// that catch tFormatError (mFormatFromList among them) see it.
TEST_F(tFormatStrListTest, ListTagsNeedTheService) {
  tFormatStr f;
  f.mAddInt("wind", 2);
  // Turns the outcome into a number: the error's code, -1 for no exception, -2 for one of another
  // type.
  const auto code = [&](auto call) {
    try {
      call();
    } catch (const tFormatError& e) {
      return static_cast<int32_t>(e.mCode());
    } catch (...) {
      return -2;
    }
    return -1;
  };
  EXPECT_EQ(code([&] { f.mFormat("%Winds:wind%"); }), kFormatNoListEntry);
  EXPECT_EQ(code([&] { f.mFormatFromList("Winds", 0); }), kFormatNoListEntry);
  mStartService();
  EXPECT_EQ(gUtf8(f.mFormat("%Winds:wind%")), "West");
  EXPECT_EQ(gUtf8(f.mFormat("[%$Winds:wind:6:L%]")), "[West  ]");
  // The value's table need not equal the template's exactly: Winds-short is accepted for Winds and
  // index 3 gives North, while Seasons below is refused.
  f.mAddInt("Winds-short:wind", 3);
  EXPECT_EQ(gUtf8(f.mFormat("%Winds:wind%")), "North");
  f.mAddInt("Seasons:wind", 3);
  EXPECT_THROW(f.mFormat("%Winds:wind%"), tFormatError);
}

TEST_F(tFormatStrListTest, FormatFromListSkipsEntriesThatFail) {
  mStartService();
  fPart->fEntries = {"%missing%", "Wind %wind%", "%other%"};
  tFormatStr f;
  f.mAddText("wind", "East");
  // Only the middle entry has a tag with a value, so it is the result for 2 as well as for 1.
  EXPECT_EQ(gUtf8(f.mFormatFromList("Winds", 2)), "Wind East");
  EXPECT_EQ(gUtf8(f.mFormatFromList("Winds", 1)), "Wind East");
  fPart->fEntries = {"%missing%", "%other%"};
  try {
    f.mFormatFromList("Winds", 1);
    ADD_FAILURE();
  } catch (const tFormatError& error) {
    // When no entry can be formatted the caller gets the list error, not the kFormatNoValue of the
    // single entries.
    EXPECT_EQ(error.mCode(), kFormatNoListEntry);
  }
}

}  // namespace
