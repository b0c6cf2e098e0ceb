// The engine net layer and its session-library client under the network object: three machines
// resume a lobby's session in one process and go through the start-up; the session clocks agree
// under injected delay; the host's loss migrates its seat and the host role; forged and malformed
// packets from a machine in the session are dropped. Frames and waits are bounded; the clocks
// are fake and each machine's starts somewhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "game/net/tNetPart.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/net/tgKavoClient.h"
#include "platform/session/tInProcessSession.h"
#include "tNetTestSupport.h"

namespace {

constexpr double kFrame = 20000;  // microseconds

// Holds every received message back for `fDelay` microseconds of the clock: injected latency.
class tDelayedSession : public tSessionLibrary {
 public:
  tDelayedSession(std::unique_ptr<tSessionLibrary> inner, const double& now) : fInner(std::move(inner)), fNow(now) {}
  int32_t mCreateSession(const std::string& name) override { return fInner->mCreateSession(name); }
  int32_t mJoinSession(const std::string& name) override { return fInner->mJoinSession(name); }
  void mCloseSession() override { fInner->mCloseSession(); }
  std::vector<std::string> mListSessions() override { return fInner->mListSessions(); }
  int32_t mCreatePlayer(const std::string& name, uint16_t& id) override { return fInner->mCreatePlayer(name, id); }
  int32_t mDestroyPlayer(uint16_t id) override { return fInner->mDestroyPlayer(id); }
  std::vector<tPlayer> mListPlayers() override { return fInner->mListPlayers(); }
  int32_t mSend(uint16_t from, uint16_t to, bool reliable, const uint8_t* bytes, size_t size) override {
    return fInner->mSend(from, to, reliable, bytes, size);
  }
  int32_t mReceive(tMessage& out) override {
    tMessage message;
    while (fInner->mReceive(message) == kSessionOk) fHeld.emplace_back(fNow + fDelay, std::move(message));
    if (fHeld.empty() || fHeld.front().first > fNow) return kSessionNothingWaiting;
    out = std::move(fHeld.front().second);
    fHeld.pop_front();
    return kSessionOk;
  }
  tSessionLibrary& mInner() { return *fInner; }
  double fDelay = 0;

 private:
  std::unique_ptr<tSessionLibrary> fInner;
  const double& fNow;
  std::deque<std::pair<double, tMessage>> fHeld;
};

struct tMachine {
  // The lobby's work: in the session under its person's name. The game then resumes it.
  tMachine(tInProcessSessionHub& hub, const double& now, double base, const char* name)
      : fBase(base), fNow(now), fPart([this] { return fNow + fBase; }) {
    auto inner = hub.mConnect();
    if (inner->mJoinSession("Lobby game") != kSessionOk) inner->mCreateSession("Lobby game");
    uint16_t id = 0;
    inner->mCreatePlayer(name, id);
    auto delayed = std::make_unique<tDelayedSession>(std::move(inner), fNow);
    fSession = delayed.get();
    fLobby = std::move(delayed);
    // The lobby's connection is handed over once, when the game resumes the frozen session.
    fClient = std::make_unique<tgKavoClient>([this](const std::string& frozen, std::string& error) {
      fOption = frozen;
      if (fLobby == nullptr) error = "no frozen session";
      return std::move(fLobby);
    });
    fPart.mAdoptClient(fClient.get());
    fNet.mGetInternalNetwork().mSetNetLayer(&fPart);
  }
  ~tMachine() { fNet.mReset(true); }

  void mFrame() {
    fStage.fNow = fNow + fBase;
    for (const tSeenEvent& event : gRunFrame(fNet)) fSeen.push_back(event);
  }
  int32_t mCount(intptr_t kind, intptr_t argument) const {
    return int32_t(std::count_if(fSeen.begin(), fSeen.end(),
                                 [&](const tSeenEvent& e) { return e.fKind == kind && e.fArgument == argument; }));
  }

  double fBase;
  const double& fNow;
  tNetPart fPart;
  std::unique_ptr<tgKavoClient> fClient;
  tDelayedSession* fSession = nullptr;
  std::unique_ptr<tSessionLibrary> fLobby;
  std::string fOption;
  tFakeNetStage fStage;
  tPairlockNetworkObj fNet{fStage};
  std::vector<tSeenEvent> fSeen;
};

class NetPartTest : public testing::Test {
 protected:
  void SetUp() override {
    gDrainEventRing();
    fSeats = gSeats("PPPC-", {"Ann", "Bo", "Cy", "AI #1"});
  }
  void TearDown() override { gDrainEventRing(); }

  std::vector<tMachine*> mMachines() { return {&fAnn, &fBo, &fCy}; }
  void mSetDelay(double microseconds) {
    for (tMachine* machine : mMachines()) machine->fSession->fDelay = microseconds;
  }
  void mLaunch() {
    int32_t seat = 0;
    for (tMachine* machine : mMachines()) machine->fNet.mStartFromLobby(2, fSeats, uint32_t(seat++));
  }
  // Frames on every running machine until `done` (at most `limit`); the frame count, or -1.
  template <typename F>
  int32_t mRun(int32_t limit, F done, std::vector<tMachine*> machines = {}) {
    if (machines.empty()) machines = mMachines();
    for (int32_t frame = 1; frame <= limit; ++frame) {
      fNow += kFrame;
      for (tMachine* machine : machines) machine->mFrame();
      if (done()) return frame;
    }
    return -1;
  }
  bool mAllStarted() {
    const std::vector<tMachine*> machines = mMachines();
    return std::all_of(machines.begin(), machines.end(),
                       [](tMachine* m) { return m->mCount(kGameEventNetStart, 2) > 0; });
  }

  double fNow = 5000000;
  tInProcessSessionHub fHub;
  // Each machine's clock starts elsewhere: only the session clock can make them agree.
  tMachine fAnn{fHub, fNow, 0, "Ann"};
  tMachine fBo{fHub, fNow, 7300000, "Bo"};
  tMachine fCy{fHub, fNow, 123456789, "Cy"};
  tPairlockStartupInfo fSeats;
};

TEST_F(NetPartTest, ThreeMachinesResumeTheLobbySessionAndStartWithAgreeingClocks) {
  constexpr double kDelay = 30000;  // each way
  mSetDelay(kDelay);
  mLaunch();
  const int32_t frames = mRun(400, [&] { return mAllStarted(); });
  ASSERT_GT(frames, 0) << "the start-up states end within 400 frames";
  for (tMachine* machine : mMachines()) {
    EXPECT_TRUE(machine->fStage.fFatal.empty()) << machine->fStage.fFatal.front();
    EXPECT_EQ(machine->fOption, "freeze.dat");
    EXPECT_TRUE(machine->fClient->mIsResumed());
    EXPECT_EQ(machine->fNet.mGetHostSeat(), 0);
    EXPECT_TRUE(machine->fNet.mHasPlayerNames());
    EXPECT_EQ(machine->fNet.mGetPlayerId(3), 0u) << "the computer seat is run by the first person";
  }
  EXPECT_TRUE(fAnn.fNet.mIsHost());
  EXPECT_EQ(fBo.fNet.mGetLocalPlayer(), 1u);
  EXPECT_EQ(fCy.fNet.mGetLocalPlayer(), 2u);
  // A few seconds on, every machine has heard the host record answer a ping.
  mRun(200, [] { return false; });
  const double host = fAnn.fPart.mGetSessionTime();
  for (tMachine* machine : {&fBo, &fCy}) {
    const tNetPlayer* record = machine->fPart.mFindPlayerRecord(tString::mFromUTF8(tNetPart::kHostRecordName));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->fLocal) << "another machine's host record stays non-local";
    ASSERT_GT(record->fRoundTrip, 0);
    EXPECT_GE(record->fRoundTrip, 2 * kDelay);
    EXPECT_LE(std::fabs(machine->fPart.mGetSessionTime() - host), record->fRoundTrip * 0.5);
  }
}

TEST_F(NetPartTest, TheHostsLossPassesItsSeatsAndTheHostRoleOn) {
  mLaunch();
  ASSERT_GT(mRun(400, [&] { return mAllStarted(); }), 0);
  fHub.mCutConnection(fAnn.fSession->mInner());
  const int32_t frames =
      mRun(400, [&] { return fBo.mCount(kGameEventPlayerLeft, 0) > 0 && fCy.mCount(kGameEventPlayerLeft, 0) > 0; },
           {&fBo, &fCy});
  ASSERT_GT(frames, 0);
  for (tMachine* machine : {&fBo, &fCy}) {
    tPairlockNetworkObj& net = machine->fNet;
    EXPECT_TRUE(machine->fStage.fFatal.empty());
    EXPECT_EQ(net.mGetHostSeat(), 1) << "Bo's is the smallest name left";
    EXPECT_EQ(net.mGetPlayerId(0), 1u) << "seat 0 is run from Bo's machine";
    EXPECT_EQ(net.mGetPlayerId(3), 1u) << "and so is the computer seat Ann ran";
    EXPECT_EQ(net.mGetStartupInfo().mSeat(0).fFlag, 1u) << "a computer seat now";
    EXPECT_EQ(machine->mCount(kGameEventPlayerLeft, 0), 1);
  }
  EXPECT_TRUE(fBo.fNet.mIsHost());
  EXPECT_FALSE(fCy.fNet.mIsHost());
  // Bo's machine now holds the session's host record, and Cy's clock follows it.
  mRun(200, [] { return false; }, {&fBo, &fCy});
  const tNetPlayer* record = fBo.fPart.mFindPlayerRecord(tString::mFromUTF8(tNetPart::kHostRecordName));
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->fLocal);
  const tNetPlayer* seen = fCy.fPart.mFindPlayerRecord(tString::mFromUTF8(tNetPart::kHostRecordName));
  ASSERT_NE(seen, nullptr);
  EXPECT_LE(std::fabs(fCy.fPart.mGetSessionTime() - fBo.fPart.mGetSessionTime()), seen->fRoundTrip * 0.5 + 1);
  // Ann's is no seat any more: a second loss of it changes nothing, the last person's loss is fatal.
  EXPECT_TRUE(fBo.fNet.mMigrateHost(0));
  EXPECT_TRUE(fBo.fNet.mMigrateHost(2));
  EXPECT_FALSE(fBo.fNet.mMigrateHost(1));
  EXPECT_EQ(fBo.fStage.fFatal.back(), "host migration");
  gDrainEventRing();
}

TEST_F(NetPartTest, ForgedAndMalformedPacketsFromAMachineInTheSessionAreDropped) {
  tNetReportCapture reports;
  mLaunch();
  ASSERT_GT(mRun(400, [&] { return mAllStarted(); }), 0);
  auto eve = fHub.mConnect();
  ASSERT_EQ(eve->mJoinSession("Lobby game"), kSessionOk);
  uint16_t id = 0;
  ASSERT_EQ(eve->mCreatePlayer("Eve", id), kSessionOk);
  uint16_t bo = 0;
  for (const auto& player : eve->mListPlayers())
    if (player.fName == "Bo") bo = player.fId;
  mRun(5, [] { return false; });
  const auto send = [&](std::vector<uint8_t> bytes) { eve->mSend(id, bo, true, bytes.data(), bytes.size()); };
  send({'X', 1, 2, 3});                             // no engine frame
  send({'D', 0, 1});                                // shorter than the header
  send({'D', 0x55, 0, 0, 0, 0, 0, 0, 0, 0});        // no such opcode
  send({'D', 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2});  // a ping answer of the wrong size
  send({'D', 0x10, 0, 0, 0, 0, 0, 0, 0, 0});        // a ping request of the wrong size
  send({'D', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});     // a game packet cut short
  // A start-up record that seats Eve as the host, from a machine that is not the host.
  tPairlockBasicStartupPacket forged(gSeats("PP---", {"Eve", "Bo"}));
  const uint8_t* buffer = forged.mWrite();
  std::vector<uint8_t> frame = {'D', 0, 0, 0, 0, 0, 0, 0, 0, 0};
  frame.insert(frame.end(), buffer, buffer + forged.mGetSize() + tPairlockNetPacket::kSendSlack);
  send(frame);
  mRun(10, [] { return false; });
  EXPECT_TRUE(fBo.fStage.fFatal.empty());
  EXPECT_EQ(fBo.fNet.mGetHostSeat(), 0);
  EXPECT_TRUE(fBo.fNet.mGetPlayerName(0) == "Ann");
  EXPECT_EQ(reports.mCount("is no engine packet"), 1);
  EXPECT_EQ(reports.mCount("packet too small"), 1);
  EXPECT_EQ(reports.mCount("invalid packet opcode"), 1);
  EXPECT_EQ(reports.mCount("mHandleControlPingResponse - invalid packet size"), 1);
  EXPECT_EQ(reports.mCount("mHandleControlPingRequest - invalid packet size"), 1);
  EXPECT_GE(reports.mCount("which is not the host"), 1);
  // The game goes on: a click from Cy still reaches Bo with Cy's seat.
  fBo.fSeen.clear();
  tPairlockTileClickedPacket click(2, 40);
  gSendPacket(fCy.fNet, click);
  mRun(5, [&] { return fBo.mCount(kGameEventPacket, kPacketTileClicked) > 0; });
  const auto it = std::find_if(fBo.fSeen.begin(), fBo.fSeen.end(),
                               [](const tSeenEvent& e) { return e.fArgument == kPacketTileClicked; });
  ASSERT_NE(it, fBo.fSeen.end());
  EXPECT_EQ(it->fSender, 2);
}

TEST(NetPartNames, ReservedNamesAreRefusedForPeople) {
  const std::pair<const char*, bool> cases[] = {{"all", true},   {"NetPartSessionHost", true},
                                                {"AI #1", true}, {"AI #12", true},
                                                {"AI #", false}, {"AI #x", false},
                                                {"Ann", false},  {"All", false}};
  for (const auto& [name, reserved] : cases)
    EXPECT_EQ(tNetPart::mIsReservedName(tString::mFromUTF8(name)), reserved) << name;
  double now = 0;
  tNetPart part([&] { return now; });
  EXPECT_THROW(part.mCreatePlayer(tString::mFromUTF8("Ann")), tNetLayerError) << "no client";
  tInProcessSessionHub hub;
  tgKavoClient client([&](const std::string&, std::string&) { return hub.mConnect(); });
  part.mAdoptClient(&client);
  part.mEnableTransport(tString::mFromUTF8("Kavolink"), tString());
  part.mCreateSession(tString::mFromUTF8("Mine"));
  EXPECT_THROW(part.mCreatePlayer(tString::mFromUTF8("AI #2")), tNetLayerError);
  EXPECT_THROW(part.mCreatePlayer(tString::mFromUTF8("all")), tNetLayerError);
  EXPECT_GT(part.mCreatePlayer(tString::mFromUTF8("Ann")), 0u);
  EXPECT_THROW(part.mCreatePlayer(tString::mFromUTF8("Ann")), tNetLayerError) << "already there";
  const std::vector<tString> names = part.mRefreshPlayers();
  ASSERT_EQ(names.size(), 1u) << "the host record is no player of the game";
  EXPECT_TRUE(names[0] == "Ann");
}

TEST_F(NetPartTest, AHostSilentForSevenAndAHalfSecondsIsToldTwiceAndItsNextPacketOnce) {
  mLaunch();
  ASSERT_GT(mRun(400, [&] { return mAllStarted(); }), 0);
  // Ann's machine stops: Bo hears nothing from the host for 7.5 seconds.
  mRun(int32_t(7500000 / kFrame), [] { return false; }, {&fBo});
  EXPECT_EQ(fBo.fStage.fHostSilences, (std::vector<bool>{true, true}));
  EXPECT_EQ(fBo.fNet.mGetHostLostSeconds(), 2u);
  tPairlockTileClickedPacket click(0, 12);
  gSendPacket(fAnn.fNet, click);
  mRun(3, [] { return false; }, {&fAnn, &fBo});
  EXPECT_EQ(fBo.fStage.fHostSilences, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(fBo.fNet.mGetHostLostSeconds(), 0u);
  EXPECT_TRUE(fAnn.fStage.fHostSilences.empty()) << "the host does not watch itself";
}

// Runs `fLate` on its library's receive call number kLateCall: the host's record coming after
// more pumping rounds than a wait's bound.
class tLateHost : public tDelayedSession {
 public:
  static constexpr int64_t kLateCall = int64_t(tNetPart::kWaitRounds) + 50000;
  tLateHost(std::unique_ptr<tSessionLibrary> inner, const double& now, std::function<void()> late)
      : tDelayedSession(std::move(inner), now), fLate(std::move(late)) {}
  int32_t mReceive(tMessage& out) override {
    if (++fCalls == kLateCall && fLate) fLate();
    return tDelayedSession::mReceive(out);
  }

 private:
  int64_t fCalls = 0;
  std::function<void()> fLate;
};

// A guest that resumes the session before its host waits for the host's record as long as the
// wait's time allows, however many rounds the pumping takes; only a clock that stands still ends
// the wait by its count of rounds.
TEST(NetPartWait, AGuestWaitsForALateHostsRecordByTimeNotByRounds) {
  for (const bool clockRuns : {true, false}) {
    tInProcessSessionHub hub;
    std::unique_ptr<tSessionLibrary> ann = hub.mConnect();
    ASSERT_EQ(ann->mCreateSession("Lobby game"), kSessionOk);
    uint16_t id = 0;
    ASSERT_EQ(ann->mCreatePlayer("Ann", id), kSessionOk);
    std::unique_ptr<tSessionLibrary> bo = hub.mConnect();
    ASSERT_EQ(bo->mJoinSession("Lobby game"), kSessionOk);
    ASSERT_EQ(bo->mCreatePlayer("Bo", id), kSessionOk);
    double now = 1000000;
    const double none = 0;
    // A microsecond a look: the rounds outnumber the bound long before the time is up.
    tNetPart part([&] { return clockRuns ? now += 1 : now; });
    auto late = std::make_unique<tLateHost>(std::move(bo), none, [&] {
      uint16_t record = 0;
      if (clockRuns) ann->mCreatePlayer(tNetPart::kHostRecordName, record);
    });
    std::unique_ptr<tSessionLibrary> handed = std::move(late);
    tgKavoClient client([&](const std::string&, std::string&) { return std::move(handed); });
    part.mAdoptClient(&client);
    if (clockRuns) {
      EXPECT_NO_THROW(part.mEnableTransport(tString::mFromUTF8(tgKavoClient::kName), tString("freeze.dat")));
      EXPECT_NE(part.mFindPlayerRecord(tString::mFromUTF8(tNetPart::kHostRecordName)), nullptr);
      EXPECT_LT(now - 1000000, tNetPart::kWaitLimit);
    } else {
      EXPECT_THROW(part.mEnableTransport(tString::mFromUTF8(tgKavoClient::kName), tString("freeze.dat")),
                   tNetLayerError)
          << "a clock that stands still ends the wait by its rounds";
    }
  }
}

}  // namespace
