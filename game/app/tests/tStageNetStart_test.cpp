// The start from the net-start file at start-up: only with the marker beside it, a refused file
// shows its message and is deleted, and a good one starts the network game on the network object.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
