// The preference keys and their accessors: the defaults of the table, the override bag with its
// two sentinels, writes that go to the main file only, the characters a value cannot hold, and the
// language-dependent defaults.
#include "game/app/tPrefKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/tMessageBox.h"
#include "game/app/tests/tStageFixture.h"

namespace {

class tPrefKeysTest : public tStageTest {
 protected:
  void SetUp() override {
    tStageTest::SetUp();
    mWriteTable("prog/Strings/ustrings.txt", {{"tSoloMultiplayerDefaultName", "Player"}});
  }
  // The net-start file, opened as the bag.
  void mOpenBag(const std::string& content) {
    mWrite("home/PAIRLOCK.NET", content);
    fStage->mOpenOverridePrefs(mFolder("home").mGetChildPath("PAIRLOCK.NET"));
  }
};

TEST_F(tPrefKeysTest, AbsentKeysReadAsTheirTablesDefaults) {
  ASSERT_TRUE(mStartStage());
  struct tCase {
    const tPrefKey& fKey;
    int32_t fExpected;
  };
  const std::vector<tCase> cases = {
      {kPrefSounds, 1},
      {kPrefTune, -2},
      {kPrefSoundVolume, 127},
      {kPrefTimer, 0},
      {kPrefLastTileset, 9},
      {kPrefCurrentLayoutID, 142},
      {kPrefRVAI, 3},
      {kPrefArcadeTimer, 3},
      {kPref2GameTypePlayer, 1},
      {kPrefPassingTimePref, 4},
      {kPrefMJButtonLabels, 170},
      {kPrefJapaneseMJArt, 0},
      {kPrefChineseVoiceStyle, 2},
      {kPrefDuvizAIIn[3], 1},
      {kPrefGameIndex, 1},  // advanced once by the start-up
  };
  for (const tCase& test : cases) EXPECT_EQ(gGetPref(test.fKey), test.fExpected) << test.fKey.fName;
  EXPECT_EQ(gGetPrefString(kPrefCurrentLayout), tString("pairlock.pat"));
  EXPECT_EQ(gGetPrefString(kPrefCurrentRVLayout), tString("Ravelstone default.pat"));
  EXPECT_EQ(gGetPrefString(kPrefPlayerName), tString("Player"));  // the tag's text
  EXPECT_EQ(gGetPref(kPrefMJKuitan, 7), 7);                       // the rule set gives its own
  EXPECT_THROW(gGetPref(kPrefMJKuitan), tAssertFailure);
  EXPECT_THROW(gGetPref(kPrefPlayerName), tAssertFailure);  // a text key read as a number
  EXPECT_THROW(gSetPrefString(kPrefTune, tString("x")), tAssertFailure);
  EXPECT_EQ(gNetPlayerInfoKey(kPrefStemNetPlayerCity, 0), tString("NetPlayerCity000"));
  EXPECT_EQ(gNetPlayerInfoKey(kPrefStemNetPlayerSlogan, 1234), tString("NetPlayerSlogan1234"));
}

TEST_F(tPrefKeysTest, TheJapaneseLanguageFileChangesTheLanguageDefaults) {
  mWrite("home/Corvane2 Language Preferences", "Japanese=1\r\n");
  ASSERT_TRUE(mStartStage());
  EXPECT_TRUE(gIsJapanese());
  EXPECT_EQ(gGetPref(kPrefMJButtonLabels), 171);
  EXPECT_EQ(gGetPref(kPrefJapaneseMJArt), 1);
  EXPECT_EQ(gGetPref(kPrefTune), -2);
}

TEST_F(tPrefKeysTest, TheBagIsReadFirstAndItsSentinelsReadAsAbsent) {
  mWrite("home/Corvane2 Preferences", "PlayerName=Ann\r\nTune=3\r\nVoices=0\r\n");
  ASSERT_TRUE(mStartStage());
  EXPECT_EQ(gGetPref(kPrefTune), 3);  // no bag yet: the main file
  mOpenBag("PlayerName=mvqrxzsstuijnffg\r\nTune=7\r\nVoices=983798\r\nSounds=0\r\n");
  EXPECT_TRUE(fStage->mUsesOverridePrefs());
  EXPECT_EQ(gGetPref(kPrefTune), 7);
  EXPECT_EQ(gGetPref(kPrefVoices), 0);                         // 983798 stands for absent: the main file's
  EXPECT_EQ(gGetPref(kPrefSounds), 0);                         // only the bag has it
  EXPECT_EQ(gGetPref(kPrefMusic), 1);                          // neither: the default
  EXPECT_EQ(gGetPrefString(kPrefPlayerName), tString("Ann"));  // the text sentinel, likewise
  // Writes go to the main file; the bag still answers first.
  gSetPref(kPrefTune, 9);
  EXPECT_EQ(gGetPref(kPrefTune), 7);
  EXPECT_EQ(gMainPrefs.mGetInt(tString("Tune"), 0), 9);
  // Closed, the bag is the lobby's file as it was, and the main file answers again.
  fStage->mCloseOverridePrefs();
  EXPECT_FALSE(fStage->mUsesOverridePrefs());
  EXPECT_EQ(gGetPref(kPrefTune), 9);
  EXPECT_EQ(mReadBack("home/PAIRLOCK.NET"), "PlayerName=mvqrxzsstuijnffg\r\nTune=7\r\nVoices=983798\r\nSounds=0\r\n");
  // A second bag replaces the first.
  mOpenBag("Tune=1\r\n");
  mOpenBag("Tune=2\r\n");
  EXPECT_EQ(gGetPref(kPrefTune), 2);
}

TEST_F(tPrefKeysTest, StoredTextsLoseWhatThePreferenceFileCannotHold) {
  ASSERT_TRUE(mStartStage());
  gSetPrefString(kPrefPlayerName, tString::mFromUTF8("An=n\r\nB\xC3\xBF"
                                                     "e\xC3\xBE"));
  EXPECT_EQ(gGetPrefString(kPrefPlayerName), tString("AnnBe"));
  tString text = tString::mFromUTF8("=\r\n\xC3\xBF\xC3\xBE");
  gStripControlChars(text);
  EXPECT_TRUE(text.mIsEmpty());
  gSetPrefString(kPrefSessionName, tString::mFromUTF8("T\xC3\xA9l\xC3\xA9"));  // wider units stay
  EXPECT_EQ(gGetPrefString(kPrefSessionName), tString::mFromUTF8("T\xC3\xA9l\xC3\xA9"));
}

TEST_F(tPrefKeysTest, ReadingBeforeTheFilesAreOpenIsRefused) {
  mStart();
  EXPECT_THROW(gGetPref(kPrefTune), tAssertFailure);
  EXPECT_FALSE(gIsJapanese());
}

}  // namespace
