/*
 * Checks that a broken rule, a data error and an engine error each throw their own type with their
 * text intact. gChecked supplies a rule that a test can keep or break through its argument. The
 * second test turns whatever was caught into a prefixed text and compares that.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/foundation/tJ8EngineErr.h"

namespace {

int gChecked(int value) {
  J8_ASSERT(value > 0, "the value is positive");
  return value;
}

TEST(tJ8EngineErr, AssertionsHoldInEveryBuildAndCarryTheirTextAndPlace) {
  EXPECT_EQ(gChecked(3), 3);
  try {
    gChecked(0);
    FAIL() << "nothing thrown";
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "the value is positive");
    // The path in front of the name depends on the build, so only the name is looked for.
    EXPECT_NE(std::strstr(failure.mFile(), "tJ8EngineErr_test.cpp"), nullptr);
    EXPECT_GT(failure.mLine(), 0);
  }
  EXPECT_THROW(J8_UNREACHABLE("never here"), tAssertFailure);
}

// The three kinds stay apart, so a reader's catch never takes a broken rule or an engine error.
TEST(tJ8EngineErr, KindsAreCaughtApart) {
  // The prefix tells which handler ran, so an exception taken by an earlier handler than its own
  // would show up in the text.
  const auto kind = [](auto thrower) -> std::string {
    try {
      thrower();
    } catch (const tDataError& error) {
      return std::string("data: ") + error.what();
    } catch (const tAssertFailure& failure) {
      return std::string("rule: ") + failure.what();
    } catch (const tJ8EngineErr& error) {
      return "engine: " + error.mGetMessage().mToUTF8() + " " + std::to_string(error.mGetCode());
    }
    return "none";
  };
  EXPECT_EQ(kind([] { throw tDataError("file read error"); }), "data: file read error");
  EXPECT_EQ(kind([] { J8_ASSERT(false, "Access to uninitialized iterator"); }),
            "rule: Access to uninitialized iterator");
  EXPECT_EQ(kind([] { throw tJ8EngineErr("Error creating thread", 1); }), "engine: Error creating thread 1");
  EXPECT_EQ(kind([] {}), "none");
}

}  // namespace
