// The player pointers: the arrow and hourglass nesting, what is remembered across them, pictures
// set once, and the remote pointers of the pointer packet.
#include "game/play/tPairlockCursor.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tVarCoding.h"
#include "game/play/tPlayManager.h"
#include "tPlayTestSupport.h"

namespace {

class CursorTest : public testing::Test {
 protected:
  void SetUp() override {
    fScreen.mStage().mAddChild(&fCursors);
    fCursors.mInit();
    for (int32_t seat = 0; seat < 5; ++seat)
      fCursors.mSetCursorImage(seat, tString(("MJC0" + std::to_string(2 + seat)).c_str()));
  }
  void TearDown() override { fScreen.mStage().mRemoveChild(&fCursors, false); }
  std::string mShown() {
    std::string shown;
    for (int32_t seat = 0; seat < 5; ++seat) shown += fCursors.mCursor(seat).mIsShown() ? '1' : '0';
    return shown;
  }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
  tPairlockCursor fCursors;
};

TEST_F(CursorTest, InitialisingBeforeJoiningTheTreeFails) {
  tPairlockCursor loose;
  try {
    loose.mInit();
    ADD_FAILURE() << "no failure";
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "Must init tPairlockCursor AFTER it has been added to the stage-chain!");
  }
  EXPECT_EQ(gCurrentCursor(), &fCursors);
  EXPECT_EQ(fCursors.mCursor(3).mGetX(), 480);
  EXPECT_EQ(fCursors.mCursor(3).mGetY(), 360);
  EXPECT_EQ(mShown(), "00000");
}

TEST_F(CursorTest, NestedSystemPointersEndWithOneRestoreAndHiddenCursorsStayHidden) {
  fCursors.mShow(0);
  fCursors.mShow(2);
  fCursors.mShowBusyCursor();
  fCursors.mShowBusyCursor();
  fCursors.mShowWaitCursor();  // the first of nested calls wins
  EXPECT_EQ(fStage.fPointer, std::vector<std::string>{"hourglass"});
  EXPECT_EQ(mShown(), "00000");
  fCursors.mShow(4);  // shown by other code while busy: not remembered
  fCursors.mRestoreCursor();
  EXPECT_EQ(mShown(), "10101");
  EXPECT_FALSE(fCursors.mIsBusy());
  fCursors.mRestoreCursor();  // only hides the system pointer again
  EXPECT_EQ(fStage.fPointer, (std::vector<std::string>{"hourglass", "hidden", "hidden"}));
  EXPECT_EQ(mShown(), "10101");
  fCursors.mShowWaitCursor();
  EXPECT_EQ(fStage.fPointer.back(), "arrow");
}

TEST_F(CursorTest, AKnownPictureIsTakenOnceAndAnUnknownOneLeavesNone) {
  const uint32_t id = fCursors.mCursor(1).mGetPictureId();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(id, gFindAssetIdByName("MJC03"));
  fCursors.mSetCursorImage(1, "MJC03");
  EXPECT_EQ(fCursors.mCursor(1).mGetPictureId(), id);
  fCursors.mSetCursorImage(1, "NOSUCHPICTURE");
  EXPECT_EQ(fCursors.mCursor(1).mGetPictureId(), 0u);
  EXPECT_EQ(fCursors.mCursor(1).mGetSprite(), nullptr);
  fCursors.mShow(1);  // without a picture it stays hidden
  EXPECT_FALSE(fCursors.mCursor(1).mIsShown());
}

TEST_F(CursorTest, RemotePointersArriveInBoardUnitsOnMultiBoardScreens) {
  tLoneNetwork net(fStage);
  fStage.fWidth = 640;
  tPlayManager left(4, 0), right(5, 1), small(6, 2);
  tPlayManager whole;
  fStage.fManagers[0] = &left;
  fStage.fManagers[1] = &right;
  fStage.fManagers[2] = &small;
  fStage.fCurrent = &left;
  const struct {
    int32_t fSeat, fX, fY, fWantX, fWantY;
  } cases[] = {
      {1, 160, 80, 322 + 20 * 160 / 16, 2 + 25 * 80 / 16},
      {0, 160, 80, 3 + 20 * 160 / 16, 2 + 25 * 80 / 16},
      {2, 32, 16, 309 + 10 * 32 / 16, 2 + 13 * 16 / 16},
      {1, 2000, 0, 322 + int16_t(20 * 2000) / 16, 2},  // the product is cut to 16 bits
  };
  for (const auto& c : cases) {
    int32_t x = c.fX, y = c.fY;
    fCursors.mConvertRemote(c.fSeat, x, y);
    EXPECT_EQ(x, c.fWantX) << "seat " << c.fSeat;
    EXPECT_EQ(y, c.fWantY) << "seat " << c.fSeat;
  }
  // A whole board keeps the point as it came.
  fStage.fCurrent = &whole;
  int32_t x = 160, y = 80;
  fCursors.mConvertRemote(1, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(160, 80));
}

TEST_F(CursorTest, ThePointerPacketMovesOnlyTheSeatsItsSenderPlays) {
  // Two machines: this one (0) plays seat 0, machine 1 plays seats 1 and 2.
  tTestNetStage netStage(fStage);
  tPairlockNetworkObj net(netStage);
  fStage.fNet = &net;
  std::vector<uint8_t> record;
  gAppendVarSigned(record, 0);  // the local seat
  gAppendVarSigned(record, 6);  // the game kind
  for (const int32_t machine : {0, 1, 1, -1, -1}) {
    gAppendVarSigned(record, machine);
    gAppendVarList(record, tString("P"));
  }
  gAppendVarList(record, tString("session"));
  gAppendVarList(record, tString("P"));
  tPairlockStartupInfo().mEncodeSigned(record);
  size_t cursor = 0;
  ASSERT_TRUE(net.mDecodeNames(record.data(), record.size(), cursor));
  tPlayManager whole;
  fStage.fCurrent = &whole;
  const auto deliver = [&](int32_t sender) {
    auto packet = std::make_unique<tPairlockMousePacket>();
    packet->mSetPosition(0, 10, 20);  // the local seat: moved by the stage, not by a packet
    packet->mSetPosition(1, 300, 200);
    packet->mSetPosition(3, 100, 100);  // a seat the sender does not play
    ASSERT_TRUE(net.mPostPacket(std::move(packet), sender, false));
    tEvtRecord event;
    ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
    EXPECT_FALSE(fCursors.mHandleEvent(event));
    net.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
  };
  const auto at = [this](int32_t seat) {
    return std::make_pair(fCursors.mCursor(seat).mGetX(), fCursors.mCursor(seat).mGetY());
  };
  deliver(2);  // a machine that plays no seat moves nothing
  EXPECT_EQ(at(1), std::make_pair(480, 360));
  deliver(1);
  EXPECT_EQ(at(0), std::make_pair(480, 360));
  EXPECT_EQ(at(1), std::make_pair(300, 200));
  EXPECT_EQ(at(2), std::make_pair(480, 360));  // no position given
  EXPECT_EQ(at(3), std::make_pair(480, 360));
  fStage.fNet = nullptr;
}

}  // namespace
