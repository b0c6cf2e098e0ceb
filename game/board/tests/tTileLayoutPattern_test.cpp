/*
 * Checks how layouts are read from and written to pattern files, which are text records of the
 * form key=value. Tests either write such text into the prog or home folder and load it, or save a
 * layout built in code and read the file back. Built layouts are renumbered and linked before
 * saving, so that their indices and neighbour lists can be compared with those the loader makes.
 * The refusal tests also check that a failed load or save leaves no file behind and alters none.
 */
#include <gtest/gtest.h>

#include <string>

#include "testsupport/tFileSystemFixture.h"
#include "engine/foundation/tgPrefs.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileLayout.h"

namespace {

class tPatternTest : public tFileSystemTest {
 protected:
  void SetUp() override {
    tFileSystemTest::SetUp();
    // Created before mStart and kept until after gPartsShutdown in TearDown, so the preferences
    // object exists for the whole run of the parts.
    fPrefsPart = std::make_unique<tgPrefsPart>();
    mStart();
  }
  void TearDown() override {
    gPartsShutdown();
    fPrefsPart.reset();
    tFileSystemTest::TearDown();
  }
  bool mExists(const std::string& relative) { return std::filesystem::exists(fRoot / relative); }
  static std::string mRecord(const std::string& key, const std::string& value) { return key + "=" + value + "\r\n"; }
  // A pattern of 28 positions in a 7 by 4 block of layer 0.
  static std::string mBlock(int32_t count = 28, const char* firstValue = nullptr) {
    // The count comes first, so a test can append a second NumTiles record to contradict it.
    std::string text = mRecord("NumTiles", std::to_string(count));
    for (int32_t i = 0; i < count; ++i) {
      char key[3], value[7];
      // Keys and values are upper-case hex, two digits a number, with the coordinates in steps of
      // 2. Index 10 is column 3 of row 1, giving key 0A and value 060200. The buffers hold exactly
      // these digits and the terminator, so an index of 256 would be cut to 10.
      std::snprintf(key, sizeof key, "%02X", i);
      std::snprintf(value, sizeof value, "%02X%02X00", (i % 7) * 2, (i / 7) * 2);
      // Only record 00 can be replaced, which puts one malformed value into an otherwise good
      // block.
      text += mRecord(key, i == 0 && firstValue != nullptr ? firstValue : value);
    }
    return text;
  }

  std::unique_ptr<tgPrefsPart> fPrefsPart;
  tTileLayout fLayout;
};

TEST_F(tPatternTest, HexHelpers) {
  EXPECT_EQ(gHexByteString(10), tString("0A"));
  EXPECT_EQ(gHexByteString(255), tString("FF"));
  EXPECT_EQ(gHexDigitValue(u'F'), 15);
  // Lower-case letters are not digits here, and 255 is the answer for a character that is none.
  EXPECT_EQ(gHexDigitValue(u'a'), 255);
}

TEST_F(tPatternTest, AWrittenLayoutReadsBackInOrderWithItsBoxes) {
  tTileLayout built;
  gBuildDefaultLayout(built);
  built.mRenumberPositions();
  built.mLinkNeighbours();
  ASSERT_TRUE(built.mSavePatternFile("Custom.pat"));
  const std::string text = mReadBack("home/Custom.pat");
  // With a start of 0, rfind can match only at the very beginning of the text.
  EXPECT_EQ(text.rfind("00=", 0), 0u) << "position records come first";
  EXPECT_NE(text.find("NumBoxes=2\r\nNumTiles=144\r\n"), std::string::npos);

  ASSERT_TRUE(fLayout.mLoadPatternFile("Custom.pat"));
  ASSERT_EQ(fLayout.mNumPositions(), 144);
  for (int32_t i = 0; i < 144; ++i) {
    const tTilePos* a = built.mPositionAt(i);
    const tTilePos* b = fLayout.mPositionAt(i);
    ASSERT_TRUE(a->x == b->x && a->y == b->y && a->z == b->z && b->fIndex == i) << i;
    // The lists point into their own layout, so their sizes are compared and not their entries.
    EXPECT_EQ(a->fLeft.fEntries.size(), b->fLeft.fEntries.size()) << "neighbours rebuilt";
    EXPECT_EQ(a->fCovering.fEntries.size(), b->fCovering.fEntries.size());
  }
  ASSERT_EQ(fLayout.mNumBoxes(), 2);
  EXPECT_EQ(fLayout.mBoxAt(1).x, built.mBoxAt(1).x);
  EXPECT_EQ(fLayout.mBoxAt(1).y, built.mBoxAt(1).y);
}

TEST_F(tPatternTest, RefusedPatternsLeaveTheLayoutEmpty) {
  struct tCase {
    const char* fWhat;
    std::string fText;
  };
  // Most cases add one flaw to the 28-position block, which loads by itself. Those that append
  // NumTiles depend on the later record counting, as the block's own 28 would let the file load.
  const tCase cases[] = {
      {"27 positions", mBlock(27)},
      {"145 positions", mBlock(28) + mRecord("NumTiles", "145")},
      {"an off-grid position", mBlock(28, "1E0000")},
      {"a lower-case digit", mBlock(28, "0a0400")},
      {"a short value", mBlock(28, "0A04")},
      {"a missing position", mBlock(28) + mRecord("NumTiles", "29")},
      {"a missing box", mBlock(28) + mRecord("NumBoxes", "1")},
      {"no file at all", ""},
      {"Ravelstone without a Match record", mBlock(28) + mRecord("Ravelstone", "1") + mRecord("NumHearts", "0") +
                                                mRecord("NumLimbs", "0") + mRecord("NumMasters", "0") +
                                                mRecord("NumSlayers", "0") + mRecord("Wall", "1C0E00")},
      {"a group of 13", mBlock(28) + mRecord("Ravelstone", "1") + mRecord("NumHearts", "13") +
                            mRecord("NumLimbs", "0") + mRecord("NumMasters", "0") + mRecord("NumSlayers", "0")},
      {"a missing group count", mBlock(28) + mRecord("Ravelstone", "1") + mRecord("NumHearts", "0")},
  };
  for (const tCase& c : cases) {
    // An empty text stands for a file that is not there, so nothing is written and a name no case
    // creates is used.
    const char* name = c.fText.empty() ? "Missing.pat" : "Bad.pat";
    if (!c.fText.empty()) mWrite("prog/Bad.pat", c.fText);
    EXPECT_FALSE(fLayout.mLoadPatternFile(name)) << c.fWhat;
    EXPECT_EQ(fLayout.mNumPositions(), 0) << c.fWhat;
    if (!c.fText.empty()) {
      EXPECT_EQ(mReadBack("prog/Bad.pat"), c.fText) << "nothing written back: " << c.fWhat;
    } else {
      EXPECT_FALSE(mExists("prog/Missing.pat"));
    }
  }
}

TEST_F(tPatternTest, APlayersPatternIsReadBeforeTheBuiltInOneOfTheSameName) {
  // Both copies hold the same 28 positions, so the count could not tell which was read; the
  // contradicting record makes a successful load prove it was the one in home.
  mWrite("prog/Same.pat", mBlock(28) + mRecord("NumTiles", "145"));  // refused if read
  mWrite("home/Same.pat", mBlock(28));
  ASSERT_TRUE(fLayout.mLoadPatternFile("Same.pat"));
  EXPECT_EQ(fLayout.mNumPositions(), 28);
}

TEST_F(tPatternTest, TwentyEightPositionsWithoutBoxesAndARavelstonePattern) {
  mWrite("prog/Small.pat", mBlock(28));
  ASSERT_TRUE(fLayout.mLoadPatternFile("Small.pat"));
  EXPECT_EQ(fLayout.mNumPositions(), 28);
  EXPECT_EQ(fLayout.mNumBoxes(), 0);
  tPairlockBase board;
  ASSERT_TRUE(board.mLoadPattern("Small.pat"));
  EXPECT_EQ(board.mTileCount(), 28) << "a loaded pattern is dealt by kinds";
  // 28 tiles pair up into 14 entries.
  EXPECT_EQ(board.mBuildList().size(), 14u);

  // The groups lie at y 10 (0A), below the block, whose last row is at y 6. Empty groups still
  // need their count records, since a missing count makes the loader refuse the file.
  std::string rv = mBlock(28) + mRecord("Ravelstone", "1") + mRecord("NumHearts", "2") + mRecord("Heart1", "000A00") +
                   mRecord("Heart2", "020A00") + mRecord("NumLimbs", "1") + mRecord("Limb1", "040A00") +
                   mRecord("NumMasters", "0") + mRecord("NumSlayers", "0") + mRecord("Match", "0C0A00") +
                   mRecord("Wall", "100A00");
  mWrite("prog/Rv.pat", rv);
  ASSERT_TRUE(fLayout.mLoadPatternFile("Rv.pat"));
  // The block, then two Hearts and a Limb, then the match and wall places: 33 in all.
  EXPECT_EQ(fLayout.mNumPositions(), 28 + 3 + 2);
  EXPECT_EQ(fLayout.mGroup3Count(), 28);
  EXPECT_EQ(fLayout.mHeartCount(), 2);
  EXPECT_EQ(fLayout.mLimbCount(), 1);
  ASSERT_NE(fLayout.mMatchPosition(), nullptr);
  EXPECT_EQ(fLayout.mMatchPosition()->x, 12);
  // The wall place is loaded but starts out of play.
  EXPECT_EQ(fLayout.mWallPosition()->fRemoved, 1);
}

TEST_F(tPatternTest, TheWriterRefusesPathsAndReportsAFailedWrite) {
  tTileLayout built;
  gBuildCorvaneLayout(built);
  built.mRenumberPositions();
  built.mLinkNeighbours();
  for (const char* name : {"../Escape.pat", "sub/Layout.pat", "..", ""})
    EXPECT_FALSE(built.mSavePatternFile(name)) << name;
  // From home, the first name would land here, directly under the root.
  EXPECT_FALSE(mExists("Escape.pat"));
  // These checks come before the first save with an acceptable name, which may open the
  // preferences.
  EXPECT_FALSE(mExists("prog/Prefs")) << "an invalid path never opens the user's preferences";
  EXPECT_FALSE(mExists("home/Prefs"));

  // A folder where the writer's temporary file goes: the write fails and says so.
  mMakeFolder("home/Race.pat.tmp/blocked");
  // The folder inside keeps Race.pat.tmp from being empty, so a plain remove cannot clear it out
  // of the way either.
  EXPECT_FALSE(built.mSavePatternFile("Race.pat"));
  EXPECT_FALSE(mExists("home/Race.pat"));

  tTileLayout empty;
  EXPECT_FALSE(empty.mSavePatternFile("Empty.pat")) << "an unplayable layout is not written";
  EXPECT_FALSE(mExists("home/Empty.pat"));
}

TEST_F(tPatternTest, RewritingKeepsRecordsTheNewLayoutDoesNotOverwrite) {
  // Key 8F is index 143, written only for a full layout of 144 positions, so the shorter one saved
  // below leaves the record alone.
  mWrite("home/Old.pat", mBlock(28) + mRecord("8F", "000000") + mRecord("Ravelstone", "1"));
  tTileLayout built;
  gBuildCorvaneLayout(built);
  built.mRenumberPositions();
  built.mLinkNeighbours();
  ASSERT_TRUE(built.mSavePatternFile("Old.pat"));
  const std::string text = mReadBack("home/Old.pat");
  EXPECT_NE(text.find("8F=000000\r\n"), std::string::npos);
  EXPECT_NE(text.find("Ravelstone=1\r\n"), std::string::npos);
  // With Ravelstone=1 kept, the loader wants the group counts, and neither the old file nor the
  // new layout supplied them.
  EXPECT_FALSE(fLayout.mLoadPatternFile("Old.pat")) << "the kept Ravelstone record makes it a Ravelstone pattern";
}

}  // namespace

namespace {

// A small Ravelstone layout: a 7 by 4 board, two Hearts and a Limb, a match and a wall.
void gBuildRVLayoutForTest(tTileLayout& layout) {
  // The same grid as mBlock, but added as group 3, so that mGroup3Count has 28 places to report
  // after the round trip.
  for (int32_t i = 0; i < 28; ++i) layout.mAddGroupPosition(tTileLayout::kGroup3, (i % 7) * 2, (i / 7) * 2, 0);
  layout.mAddGroupPosition(tTileLayout::kHeart, 0, 10, 0);
  layout.mAddGroupPosition(tTileLayout::kHeart, 2, 10, 0);
  layout.mAddGroupPosition(tTileLayout::kLimb, 4, 10, 0);
  layout.mAddGroupPosition(tTileLayout::kMatch, 12, 10, 0);
  layout.mAddGroupPosition(tTileLayout::kWall, 16, 10, 0);
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
}

// The Ravelstone fallback's save: the built-in layout is written with its groups when no file of
// the name exists, and an existing file, readable or not, is never replaced.
TEST_F(tPatternTest, TheRavelstoneFallbackWritesItsLayoutOnlyWhereNoFileIs) {
  tTileLayout built;
  gBuildRVLayoutForTest(built);
  ASSERT_TRUE(built.mSavePatternFileIfAbsent("Ravelstone original.pat"));
  ASSERT_TRUE(fLayout.mLoadPatternFile("Ravelstone original.pat"));
  EXPECT_EQ(fLayout.mGroup3Count(), built.mGroup3Count());
  EXPECT_EQ(fLayout.mHeartCount(), 2);
  EXPECT_EQ(fLayout.mLimbCount(), 1);
  ASSERT_NE(fLayout.mWallPosition(), nullptr);
  // The x of 16 shows that the wall was saved with its own coordinates and not just as a group.
  EXPECT_EQ(fLayout.mWallPosition()->x, 16);

  for (const char* file : {"home/Mine.pat", "prog/Layouts/Mine.pat"}) {
    // The text would not load as a pattern, so a refusal here rests on the file being there and
    // not on its content.
    mWrite(file, "not a pattern");
    EXPECT_FALSE(built.mSavePatternFileIfAbsent("Mine.pat")) << file;
    EXPECT_EQ(mReadBack(file), "not a pattern") << file;
  }
}

}  // namespace
