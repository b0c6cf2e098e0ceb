// The start from the net-start file at start-up: only with the marker beside it, a refused file
// shows its message and is deleted, and a good one starts the network game on the network object.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/tgPrefs.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tests/tStageFixture.h"
#include "game/net/tPairlockNetworkObj.h"

namespace {

class tStageNetStartTest : public tStageTest {
 protected:
  void SetUp() override {
    tStageTest::SetUp();
    mWriteTable("prog/Strings/ustrings.txt", {{"tNetStartFailed", "No network game."}, {"tJ8Error_Error", "Error"}});
  }
  bool mHas(const char* name) { return mFolder("home").mGetChildPath(name).mExists(); }
};

TEST_F(tStageNetStartTest, WithoutTheMarkerTheFileIsDeletedAndNothingStarts) {
  ASSERT_TRUE(mStartStage());
  mWrite("home/PAIRLOCK.NET", "NumPlayers=2\r\nLocalPlayerNumber=0\r\n");
  EXPECT_FALSE(gStageLinks().mStartFromNetFile());
  EXPECT_FALSE(mHas(kNetStartFile));
  EXPECT_TRUE(fBoxes.fBoxes.empty());
  // The marker alone starts nothing and deletes nothing.
  mWrite("home/Save Pairlock.NET", "");
  EXPECT_FALSE(gStageLinks().mStartFromNetFile());
  EXPECT_TRUE(mHas(kKeepNetStartFile));
}

TEST_F(tStageNetStartTest, ARefusedFileShowsItsReasonAndGoes) {
  ASSERT_TRUE(mStartStage());
  mWrite("home/Save Pairlock.NET", "");
  mWrite("home/PAIRLOCK.NET", "NumPlayers=0\r\nLocalPlayerNumber=0\r\n");
  EXPECT_FALSE(gStageLinks().mStartFromNetFile());
  ASSERT_EQ(fBoxes.fBoxes.size(), 1u);
  EXPECT_EQ(fBoxes.fBoxes[0].rfind("Error|No network game.\nError starting up from net file.  NumPlayers = 0", 0), 0u)
      << fBoxes.fBoxes[0];
  EXPECT_FALSE(mHas(kNetStartFile));
  EXPECT_TRUE(mHas(kKeepNetStartFile));
}

TEST_F(tStageNetStartTest, OnePersonsFileStartsTheGameAloneOnTheNetworkObject) {
  ASSERT_TRUE(mStartStage());
  mWrite("home/Save Pairlock.NET", "");
  mWrite("home/PAIRLOCK.NET", "NumPlayers=1\r\nLocalPlayerNumber=0\r\nAI1Level=2\r\n");
  // The contents step starts it in place of the intro.
  ASSERT_TRUE(fStage->mCreateContents());
  ASSERT_NE(gPairlockNet, nullptr);
  EXPECT_EQ(gIntro, nullptr);
  EXPECT_TRUE(fBoxes.fBoxes.empty());
  EXPECT_TRUE(mHas(kNetStartFile)) << "kept for the next start while the marker is there";
  EXPECT_EQ(gPairlockNet->mGetInternalNetwork().mIncoming().size(), 1u) << "the start-up record, looped back";
  EXPECT_FALSE(gPairlockNet->mIsFrozen()) << "alone: no session to resume";
  EXPECT_EQ(gPairlockNet->mGetGameKind(), 0u) << "no game type: Corvane";
  EXPECT_EQ(gPairlockNet->mGetStartupInfo().mSeat(1).fFlag, 3u);
  EXPECT_TRUE(fStage->mUsesOverridePrefs());
}

// A text record of the net-start file: the key, 0xFE, the value's UTF-16 units high byte first, 0.
std::string gTextRecord(const std::string& key, const std::string& value) {
  std::string record = key + char(0xFE);
  for (char c : value) record += std::string(1, char(0)) + c;
  return record + std::string(1, char(0)) + "\r\n";
}

TEST_F(tStageNetStartTest, ANetworkRavelstoneGameForcesTwoPeopleOnlyInTheSessionsOverride) {
  ASSERT_TRUE(mStartStage());
  gMainPrefs.mSetInt(tString(kPrefRVAI.fName), 2);  // the player's own choice: the computer is the Slayer
  mWrite("home/Save Pairlock.NET", "");
  const std::string file = gTextRecord("GameType", "Ravelstone") + "NumPlayers=1\r\nLocalPlayerNumber=0\r\n" +
                           "SlayerPlayer=0\r\n" + gTextRecord("Player0Name", "Ann");
  mWrite("home/PAIRLOCK.NET", file);
  ASSERT_TRUE(fStage->mCreateContents());
  ASSERT_NE(gPairlockNet, nullptr);
  EXPECT_EQ(gPairlockNet->mGetGameKind(), 1u) << "Ravelstone";
  ASSERT_TRUE(fStage->mUsesOverridePrefs());
  EXPECT_EQ(gGetPref(kPrefRVAI), 1) << "two people play a network game";
  EXPECT_EQ(gGetPref(kPrefRVMultiSlayerPlayer), 0);
  EXPECT_EQ(gMainPrefs.mGetInt(tString(kPrefRVAI.fName), 0), 2) << "the player's own setting is untouched";
  fStage->mCloseOverridePrefs();
  EXPECT_EQ(gGetPref(kPrefRVAI), 2) << "the setting in force again once the session is over";
  // The lobby's file is read, never written back.
  EXPECT_EQ(mReadBack("home/PAIRLOCK.NET"), file);
}

}  // namespace
