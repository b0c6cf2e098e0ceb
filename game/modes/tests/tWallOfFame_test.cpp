// The wall of fame's pages: the key scheme and the files, the placing of new results on both
// orders, the rows as shown, and the files read and written through the preference files: a
// damaged file costs only its bad records and a store replaces the file whole.
#include "game/modes/tWallOfFame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/tPrefsStore.h"
#include "engine/foundation/tgPrefs.h"
#include "testsupport/tPrefsFixture.h"

namespace {

std::vector<std::string> gRows(const std::array<tString, kWallOfFameRows>& rows) {
  std::vector<std::string> out;
  for (const tString& row : rows) out.push_back(row.mToUTF8());
  return out;
}

void gSetScores(tWallOfFameTable& table, const std::vector<const char*>& scores) {
  for (size_t i = 0; i < scores.size(); ++i) table.fRawScores[i] = tString(scores[i]);
}

TEST(WallOfFamePagesTest, KeysFilesAndOrders) {
  EXPECT_EQ(gWallOfFameKey(6, 'N', 0).mToUTF8(), "ArcN00");
  EXPECT_EQ(gWallOfFameKey(10, 'S', 9).mToUTF8(), "MJAS09");
  EXPECT_EQ(gWallOfFameKey(11, 'S', 3).mToUTF8(), "RvWS03");
  EXPECT_EQ(std::string(gWallPrefixes[12]), "");
  const struct {
    uint32_t fPage;
    bool fMahJongg, fHigher, fTime;
  } pages[] = {{0, false, false, true}, {2, false, false, true}, {3, false, true, false}, {5, false, false, false},
               {6, false, true, false}, {7, true, true, false},  {10, true, true, false}, {11, false, true, false}};
  for (const auto& p : pages) {
    const tWallOfFamePage* page = gWallOfFamePage(p.fPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fMahJonggFile, p.fMahJongg) << p.fPage;
    EXPECT_EQ(page->fHigherIsBetter, p.fHigher) << p.fPage;
    EXPECT_EQ(page->fShownAsTime, p.fTime) << p.fPage;
  }
  EXPECT_EQ(std::string(gWallOfFamePage(10)->fTitleTag), "tWallTitleMJJ") << "the American page shares the title";
  EXPECT_EQ(gWallOfFamePage(12), nullptr);
}

TEST(WallOfFamePagesTest, PlacingNewResults) {
  // Lower first: an empty row takes a result; an equal result goes below the old one.
  tWallOfFameTable timed(0);
  EXPECT_EQ(timed.mPlaceNewScore(300), 0);
  EXPECT_EQ(timed.mPlaceNewScore(400), 1) << "row 1 was empty";
  EXPECT_EQ(timed.mPlaceNewScore(300), 1);
  EXPECT_EQ(timed.mPlaceNewScore(5), 0);
  EXPECT_EQ(gRows(timed.fRawScores), (std::vector<std::string>{"05", "300", "300", "400", "", "", "", "", "", ""}));

  // Higher first on a full page: the tenth entry's equal does not enter, one more does and the
  // old tenth falls off.
  tWallOfFameTable arcade(6);
  gSetScores(arcade, {"900", "800", "700", "600", "500", "400", "300", "200", "150", "100"});
  arcade.fNames[9] = tString("Last");
  EXPECT_EQ(arcade.mPlaceNewScore(100), -1);
  EXPECT_EQ(arcade.mPlaceNewScore(101), 9);
  EXPECT_EQ(arcade.fRawScores[9].mToUTF8(), "101");
  EXPECT_EQ(arcade.fNames[9].mToUTF8(), "");
  arcade.fNames[0] = tString("Top");
  EXPECT_EQ(arcade.mPlaceNewScore(850.9), 1);
  EXPECT_EQ(arcade.fRawScores[1].mToUTF8(), "850") << "the whole part";
  EXPECT_EQ(arcade.fRawScores[2].mToUTF8(), "800");
  EXPECT_EQ(arcade.fRawScores[9].mToUTF8(), "150");
  EXPECT_EQ(arcade.fNames[0].mToUTF8(), "Top");

  EXPECT_EQ(arcade.mPlaceNewScore(1e12), 0) << "beyond the stored range: the largest";
  EXPECT_EQ(arcade.fRawScores[0].mToUTF8(), "2147483647");
  EXPECT_EQ(arcade.mPlaceNewScore(std::nan("")), -1);

  tWallOfFameTable nowhere(12);
  EXPECT_EQ(nowhere.mPlaceNewScore(10), 0);
  EXPECT_EQ(nowhere.fRawScores[0].mToUTF8(), "");
}

TEST(WallOfFamePagesTest, RowsAsShown) {
  const struct {
    uint32_t fPage;
    const char* fRaw;
    const char* fShown;
  } rows[] = {
      {0, "3725", " 01: 02: 05"},
      {4, "59", " 00: 00: 59"},
      {1, "", " 00: 00: 00"},
      {2, "x", " 00: 00: 00"},
      {3, "05", "05"},
      {5, "17", "17"},
      {11, "", ""},
  };
  for (const auto& row : rows) {
    tWallOfFameTable table(row.fPage);
    table.fRawScores[0] = tString(row.fRaw);
    table.mFormatScores();
    EXPECT_EQ(table.fShownScores[0].mToUTF8(), row.fShown) << "page " << row.fPage << " \"" << row.fRaw << "\"";
  }
}

TEST(WallOfFamePagesTest, AValueTheFileStillRefusesIsStoredEmpty) {
  tWallOfFameTable table(3);
  // Once the '=' goes, the two units' bytes meet as CR LF, which no wide record can hold.
  table.fNames[0].mAppendChar(0x410D);
  table.fNames[0].mAppendChar(u'=');
  table.fNames[0].mAppendChar(0x0A41);
  table.fNames[1] = tString("Bo");
  tPrefsStore store;
  table.mStoreTo(store);
  EXPECT_EQ(table.fNames[0].mToUTF8(), "");
  EXPECT_EQ(store.mGetUnicodeString(tString("2PDN00"), tString("x")).mToUTF8(), "");
  EXPECT_EQ(store.mGetUnicodeString(tString("2PDN01"), tString("x")).mToUTF8(), "Bo");
}

class tWallOfFameFileTest : public tPrefsPartTest {
 protected:
  tPreferences mOpen(const char* name) { return mPart().mOpenPrefs(mHomePath(name)); }
  // A wide record as the preference files write it.
  static std::string mWide(const std::string& key, const std::string& value) {
    std::string out = key + "\xFE";
    for (char c : value) out += std::string("\0", 1) + c;
    return out + std::string("\0\r\n", 3);
  }
};

TEST_F(tWallOfFameFileTest, ADamagedFileCostsOnlyItsBadRecords) {
  const std::string file = mWide("ArcN00", "Ann") + mWide("ArcS00", "900") + "ArcN01 no separator\r\n" +
                           mWide("ArcS01", "800") + "Arc=N02=\xFF\r\n" + mWide("ArcN02", "Cy") +
                           mWide("ArcS02", "700") + mWide("ArcS03", "6");
  mWrite("home/Corvane2 Pk WOF Preferences", file + "ArcN09\xFE\0");  // and an unfinished record
  mStart();
  tPreferences prefs = mOpen("Corvane2 Pk WOF Preferences");
  tWallOfFameTable table(6);
  table.mRead(prefs);
  EXPECT_EQ(gRows(table.fNames), (std::vector<std::string>{"Ann", "", "Cy", "", "", "", "", "", "", ""}));
  EXPECT_EQ(gRows(table.fRawScores), (std::vector<std::string>{"900", "800", "700", "6", "", "", "", "", "", ""}));

  // A new result enters; the name typed is stored, stripped, with every other row as it was.
  ASSERT_EQ(table.mPlaceNewScore(750), 2);
  table.fNames[2] = tString("D=i\r\n");
  table.mStore(prefs);
  EXPECT_EQ(table.fNames[2].mToUTF8(), "Di");
  mPart().mSaveAndClosePrefs(prefs);
  EXPECT_FALSE(mExists("home/Corvane2 Pk WOF Preferences.tmp"));
  EXPECT_TRUE(mExists("home/Corvane2 Pk WOF Preferences.bak")) << "the damaged file kept";

  tWallOfFameTable again(6);
  again.mRead(mOpen("Corvane2 Pk WOF Preferences"));
  EXPECT_EQ(gRows(again.fNames), (std::vector<std::string>{"Ann", "", "Di", "Cy", "", "", "", "", "", ""}));
  EXPECT_EQ(gRows(again.fRawScores), (std::vector<std::string>{"900", "800", "750", "700", "6", "", "", "", "", ""}));
}

TEST_F(tWallOfFameFileTest, TheMahJonggPagesLiveInTheirOwnFile) {
  mStart();
  tPreferences tile = mOpen("Corvane2 Pk WOF Preferences");
  tPreferences mahjong = mOpen("Corvane2 MJ WOF Preferences");
  tWallOfFameTable american(10), ravelstone(11);
  american.mPlaceNewScore(40);
  ravelstone.mPlaceNewScore(12);
  american.mStore(gWallOfFamePage(10)->fMahJonggFile ? mahjong : tile);
  ravelstone.mStore(gWallOfFamePage(11)->fMahJonggFile ? mahjong : tile);
  mPart().mSaveAndClosePrefs(tile);
  mPart().mSaveAndClosePrefs(mahjong);
  const std::string mj = mReadBack("home/Corvane2 MJ WOF Preferences");
  const std::string pk = mReadBack("home/Corvane2 Pk WOF Preferences");
  EXPECT_NE(mj.find("MJAS09"), std::string::npos);
  EXPECT_EQ(mj.find("RvW"), std::string::npos);
  EXPECT_NE(pk.find("RvWS00"), std::string::npos);
  EXPECT_EQ(pk.find("MJA"), std::string::npos);
}

}  // namespace
