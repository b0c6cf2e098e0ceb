// A host and a client board over a fake loopback bus with 40 ms latency and a fake clock, playing
// a whole default game. The bus carries the boards' moves, each machine's own back to itself, and
// every machine runs what arrives through the board's one road (mExecute).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/board/tBoardNetwork.h"
#include "game/board/tBuiltInLayouts.h"
#include "tBoardTestSupport.h"

namespace {

constexpr uint32_t kLatencyMs = 40;

struct tPacket {
  tBoardCommand fCommand;
};

class tMachine;

// Packets stay in the order they were sent, and mDeliverDue hands out the due ones in that order.
// fMachines must be filled before anything is sent, since receivers are fixed at sending time.
class tLoopbackBus {
 public:
  struct tInFlight {
    uint32_t fDeliverAt;
    tMachine* fTo;
    tPacket fPacket;
  };
  void mSend(tMachine* from, tPacket packet);
  void mDeliverDue();
  bool mEmpty() const { return fInFlight.empty(); }

  uint32_t fNowMs = 0;
  std::vector<tMachine*> fMachines;
  std::vector<tInFlight> fInFlight;
};

// Host and client differ only in what mIsIdle answers here; tMachine passes its host flag nowhere
// else.
class tBusNetwork : public tBoardNetwork {
 public:
  tBusNetwork(tLoopbackBus& bus, tMachine* machine, bool host) : fBus(bus), fMachine(machine), fHost(host) {}
  bool mHasPlayerNames() override { return true; }
  double mGetNetTime() override { return fBus.fNowMs * 1000.0; }
  uint32_t mGetMaxLatency() override { return kLatencyMs; }
  bool mIsIdle() override { return fHost; }
  int32_t mCountSeatedPlayers() override { return 2; }
  void mSend(const tBoardCommand& command) override { fBus.mSend(fMachine, {command}); }

 private:
  tLoopbackBus& fBus;
  tMachine* fMachine;
  bool fHost;
};

class tMachine {
 public:
  // Both machines are given the same faces on the same layout, so a tile index in a command names
  // the same tile on either board.
  tMachine(tLoopbackBus& bus, bool host, const std::vector<int32_t>& faces) : fNet(bus, this, host) {
    gBuildDefaultLayout(fBoard.mGetLayout());
    fBoard.mGetLayout().mRenumberPositions();
    fBoard.mGetLayout().mLinkNeighbours();
    fBoard.mPlaceFaces(faces);
    fBoard.mAttachNetwork(&fNet);
    fBoard.mAttachScreen(&fScreen);
    fScreen.fBoard = &fBoard;
  }

  // What the play screen does with a packet.
  void mHandle(const tPacket& packet) {
    const tBoardOutcome outcome = fBoard.mExecute(packet.fCommand);
    if (outcome.fExecuted && std::holds_alternative<tPairRemovalCommand>(packet.fCommand))
      fBoard.mFinishRemovals();  // the removal animation, at once
  }

  void mFrame() {
    fBoard.mHostProcessClicks();
    fBoard.mHostRemovePair();
  }

  tTestBoard fBoard;
  tFakePlayScreen fScreen;
  tBusNetwork fNet;
};

void tLoopbackBus::mSend(tMachine* from, tPacket packet) {
  // The transport stamps a click with the sender's network clock.
  if (auto* click = std::get_if<tClickCommand>(&packet.fCommand)) click->fTime = fNowMs;
  // The sender's own copy is due at once but still waits for the next mDeliverDue, so no board
  // runs a command from inside its own send.
  for (tMachine* to : fMachines) fInFlight.push_back({to == from ? fNowMs : fNowMs + kLatencyMs, to, packet});
}

void tLoopbackBus::mDeliverDue() {
  while (true) {
    auto due =
        std::find_if(fInFlight.begin(), fInFlight.end(), [&](const tInFlight& f) { return f.fDeliverAt <= fNowMs; });
    if (due == fInFlight.end()) return;
    const tInFlight delivery = *due;
    // Copied and erased before handling, because a send during mHandle appends to this vector and
    // can move its storage under `due`. The search then starts afresh, so a packet sent meanwhile
    // and already due goes out in the same call.
    fInFlight.erase(due);
    delivery.fTo->mHandle(delivery.fPacket);
  }
}

// A failed ASSERT here leaves only this helper; the calling test carries on.
void gExpectSameBoards(tTestBoard& a, tTestBoard& b, int32_t step) {
  ASSERT_EQ(a.mTileCount(), b.mTileCount());
  for (int32_t i = 0; i < a.mTileCount(); ++i) {
    const tTileObj& x = *a.mGetTile(i);
    const tTileObj& y = *b.mGetTile(i);
    ASSERT_EQ(x.fTileface, y.fTileface) << "step " << step << " tile " << i;
    ASSERT_EQ(x.fState, y.fState) << "step " << step << " tile " << i;
    ASSERT_EQ(x.fPos->fRemoved, y.fPos->fRemoved) << "step " << step << " tile " << i;
  }
  ASSERT_EQ(a.mUndoList().size(), b.mUndoList().size()) << "step " << step;
  ASSERT_EQ(a.mGetWind(), b.mGetWind());
  // The tile pointers belong to different boards, so only whether player 0 has a selection can be
  // compared.
  ASSERT_EQ(a.mGetSelectedTile(0) == nullptr, b.mGetSelectedTile(0) == nullptr) << "step " << step;
}

class BoardSimulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tTileLayout scratch;
    gBuildDefaultLayout(scratch);
    scratch.mRenumberPositions();
    scratch.mLinkNeighbours();
    fPlacement = gMakeSolvablePlacement(scratch);
    fHost = std::make_unique<tMachine>(fBus, true, fPlacement.fFaces);
    fClient = std::make_unique<tMachine>(fBus, false, fPlacement.fFaces);
    fBus.fMachines = {fHost.get(), fClient.get()};
  }
  // One frame every 10 ms: packets, then each machine's think.
  void mRunFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      // The clock moves first, then packets, then the thinks, so a packet sent in a think reaches
      // its own sender one frame later: sent at 1140, it is handled there at 1150 and at the other
      // machine at 1180.
      fBus.fNowMs += 10;
      fBus.mDeliverDue();
      fHost->mFrame();
      fClient->mFrame();
    }
  }
  // The player at the client clicks a tile.
  void mClick(int32_t tile) { fBus.mSend(fClient.get(), {tClickCommand{0, tile, 0}}); }

  // Declared before the machines so that it is destroyed after them; their networks hold a
  // reference to it.
  tLoopbackBus fBus;
  tSolvablePlacement fPlacement;
  std::unique_ptr<tMachine> fHost;
  std::unique_ptr<tMachine> fClient;
};

TEST_F(BoardSimulationTest, PlaysAWholeDefaultGame) {
  fBus.fNowMs = 1000;
  int32_t step = 0;
  for (auto [a, b] : fPlacement.fPlayOrder) {
    mClick(a);
    mRunFrames(30);  // the host answers after 40 + 100 ms, the answer takes 40 more
    ASSERT_EQ(fClient->fBoard.mGetSelectedTile(0), fClient->fBoard.mGetTile(a)) << "step " << step;
    gExpectSameBoards(fHost->fBoard, fClient->fBoard, step);
    mClick(b);
    // These 500 ms must cover both the answer to the click and the pair's removal, as a packet
    // still on its way could leave the boards unlike.
    mRunFrames(50);
    ASSERT_TRUE(fBus.mEmpty());
    ASSERT_EQ(fClient->fBoard.mGetLayout().mPositionAt(b)->fRemoved, 1) << "step " << step;
    gExpectSameBoards(fHost->fBoard, fClient->fBoard, step);
    ++step;
  }
  for (tMachine* machine : {fHost.get(), fClient.get()}) {
    machine->fBoard.mUpdateMoveList();
    EXPECT_EQ(machine->fBoard.mNumTiles(), 0);
    EXPECT_TRUE(machine->fBoard.mIsWon());
    // One undo record for each pair, 72 for the layout's 144 tiles.
    EXPECT_EQ(machine->fBoard.mUndoList().size(), 72u);
  }
}

TEST_F(BoardSimulationTest, ClicksAreAnsweredWhenDue) {
  fBus.fNowMs = 1000;
  const int32_t tile = fPlacement.fPlayOrder[0].first;
  mClick(tile);  // stamped 1000, at the host from 1040
  // Brings the clock to 1040, when the click reaches the host. State 2 is requested by player 0,
  // and 7 below is selected by player 0.
  mRunFrames(4);
  while (fBus.fNowMs < 1140) {
    mRunFrames(1);
    ASSERT_EQ(fHost->fBoard.mGetTile(tile)->fState, 2) << "requested, not yet answered at " << fBus.fNowMs;
  }
  mRunFrames(1);
  EXPECT_EQ(fHost->fBoard.mGetTile(tile)->fState, 7) << "answered at 1150";
  EXPECT_EQ(fClient->fBoard.mGetTile(tile)->fState, 2) << "the answer is still on its way";
  // Runs to 1190, past the 1180 at which the host's answer arrives.
  mRunFrames(4);
  EXPECT_EQ(fClient->fBoard.mGetTile(tile)->fState, 7);
}

TEST_F(BoardSimulationTest, EarlierClickOfTwoPlayersWins) {
  fBus.fNowMs = 1000;
  const int32_t tile = fPlacement.fPlayOrder[0].first;
  fBus.mSend(fClient.get(), {tClickCommand{1, tile, 0}});  // player 1, stamped 1000, reaches the host at 1040
  fBus.fNowMs = 1020;
  fBus.mSend(fHost.get(), {tClickCommand{0, tile, 0}});  // player 0 at the host, later
  // The later click reaches the host first: it is handled in the frame at 1030, the other at 1040.
  // Player 1 can therefore win only by the earlier stamp, not by arrival.
  mRunFrames(40);
  for (tMachine* machine : {fHost.get(), fClient.get()}) {
    // State 8 is kStateSelected, 7, plus player 1.
    EXPECT_EQ(machine->fBoard.mGetTile(tile)->fState, 8);
    EXPECT_EQ(machine->fBoard.mGetSelectedTile(1), machine->fBoard.mGetTile(tile));
    EXPECT_EQ(machine->fBoard.mGetSelectedTile(0), nullptr);
    EXPECT_EQ(machine->fBoard.mGetPendingClick(0), nullptr);
  }
}

}  // namespace
