// The special-hands tool on the shipped source: a credited hand, a wait, and refused input.
#include <gtest/gtest.h>

#include "tools/specialhands/tSpecialHandsTool.h"

namespace {

const std::string kSource = std::string(J8_SOURCE_DIR) + "/data/strings/uspecial.txt";

TEST(tSpecialHandsTool, CreditsAHandAndPrintsTheWait) {
  std::string out;
  // The second dragr stands in its own group, so it is dealt as the later draw that pairs one of
  // the thirteen different tiles.
  ASSERT_EQ(
      gRunSpecialHandsTool(
          {kSource, "J", "bams1 bams9 krak1 krak9 dots1 dots9 winde winds windw windn dragw dragg dragr | dragr"}, out),
      0)
      << out;
  EXPECT_NE(out.find("credited: Thirteen orphans (value 1)"), std::string::npos) << out;

  // Thirteen tiles, one short of a full hand: triplets of 1 and 9 around a run from 2 to 8, which
  // each of the nine dots completes.
  ASSERT_EQ(
      gRunSpecialHandsTool(
          {kSource, "W", "dots1 dots1 dots1 dots2 dots3 dots4 dots5 dots6 dots7 dots8 dots9 dots9 dots9", "--wait"},
          out),
      0);
  EXPECT_NE(out.find("waits: Nine gates; beside the sets: -; completed by: dots1 dots2 dots3 dots4 dots5 dots6 dots7 "
                     "dots8 dots9"),
            std::string::npos)
      << out;

  // Eleven tiles, one set of them exposed, earn no credit; the status is still 0, as the hand
  // itself was readable.
  ASSERT_EQ(gRunSpecialHandsTool(
                {kSource, "C", "+ winde winde winde | winds winds winds windw windw windw krak1 krak1"}, out),
            0);
  EXPECT_NE(out.find("no special hand"), std::string::npos) << out;
}

TEST(tSpecialHandsTool, RefusesBadInput) {
  std::string out;
  // An unknown set or a missing word is bad usage, status 2; unusable tiles or an unreadable
  // source give 1.
  EXPECT_EQ(gRunSpecialHandsTool({kSource, "X", "krak1"}, out), 2);
  EXPECT_EQ(gRunSpecialHandsTool({kSource, "C"}, out), 2);
  // The wall runs out of krak1 before the fifth, and the message quotes the word.
  EXPECT_EQ(gRunSpecialHandsTool({kSource, "C", "krak1 krak1 krak1 krak1 krak1"}, out), 1);
  EXPECT_NE(out.find("\"krak1\" is no tile, or none of it is left"), std::string::npos) << out;
  // One tile is too few for an exposed set.
  EXPECT_EQ(gRunSpecialHandsTool({kSource, "C", "+ krak1"}, out), 1);
  EXPECT_EQ(gRunSpecialHandsTool({kSource + ".missing", "C", "krak1"}, out), 1);
}

}  // namespace
