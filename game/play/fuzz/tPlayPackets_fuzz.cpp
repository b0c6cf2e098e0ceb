// A tile-game packet as any machine of a game may send it, handed to a running play manager. The
// first byte picks the sender (0 this machine, else that seat's machine), the rest is the received
// buffer. Properties: handling never throws or reads outside the board; the board keeps one play
// tile per position, valid tile states and a click queue of valid players and tiles; what came
// from a machine other than the host changed no tile.
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "fuzz/tFuzzSupport.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/net/tPacketFactory.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tPlayStage.h"

namespace {

// Play stage whose clock the test moves by hand. Its manager and network pointers start null
// because both objects are built after the stage.
class tFuzzStage : public tPlayStage {
 public:
  double mFrameTime() override { return fNow; }
  tPlayManager* mCurrentPlayManager() override { return fManager; }
  tPairlockNetworkObj* mNetwork() override { return fNet; }
  // Frame time counts in microseconds: this is five seconds, and the later step of 100000 is a
  // tenth of a second.
  double fNow = 5000000;
  tPlayManager* fManager = nullptr;
  tPairlockNetworkObj* fNet = nullptr;
};

class tFuzzNetStage : public tNetGameStage {
 public:
  explicit tFuzzNetStage(tFuzzStage& stage) : fStage(stage) {}
  double mFrameTime() override { return fStage.fNow; }
  tFuzzStage& fStage;
};

// Empties the global queue, including what the handlers post meanwhile. The packet is deleted
// last, so that it still exists while the network object and then the manager handle its event.
void gDrain(tPairlockNetworkObj& net, tPlayManager& manager) {
  tEvtRecord event;
  while (gGetEvtMgr().mPopEvent(event)) {
    if (event.fType != kEvtApplication) continue;
    net.mHandleEvent(event);
    manager.mHandleEvent(event);
    if (tPacketEvent::mIs(event)) net.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
  }
}

std::vector<int32_t> gStates(tPairlockBase& board) {
  std::vector<int32_t> states;
  for (int32_t i = 0; i < board.mTileCount(); ++i) states.push_back(board.mGetTile(i)->fState);
  return states;
}

// Builds an input in the form the test reads: the sender byte, then the written packet with its
// trailing slack bytes.
std::vector<uint8_t> gSeed(uint8_t sender, tPairlockNetPacket& packet) {
  const uint8_t* buffer = packet.mWrite();
  std::vector<uint8_t> seed{sender};
  seed.insert(seed.end(), buffer, buffer + packet.mGetSize() + tPairlockNetPacket::kSendSlack);
  return seed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a sender byte, data[0] would lie past the end and size - 1 would wrap.
  if (size < 1) return 0;
  // The queue is global: an event left by the previous input would make this run depend on it.
  tEvtRecord stale;
  while (gGetEvtMgr().mPopEvent(stale)) {}
  tFuzzStage stage;
  gSetPlayStage(&stage);
  tFuzzNetStage netStage(stage);
  tPairlockNetworkObj net(netStage);
  tPlayManager manager;
  stage.fManager = &manager;
  stage.fNet = &net;
  manager.mAttachScreenToBoard();
  tPairlockStartupInfo seats;
  seats.mGetKind(0) = 1;
  seats.mGetFlag(0) = 4;
  seats.mGetName(0) = "Ann";
  net.mStartGame(0, seats);
  for (int32_t frame = 0; frame < 3; ++frame) {
    net.mIdle();
    gDrain(net, manager);
  }
  tPairlockBase& board = manager.mGetBoard2();
  // The fixed seed deals the same board for each input, so a failure can be repeated.
  gDealBuiltInBoard(board, kShowcaseSeed);
  manager.mBuildPlayScreen();
  const std::vector<int32_t> before = gStates(board);

  // Byte 7, for example, gives seat 2. An input of one byte leaves an empty buffer to decode.
  const int32_t sender = data[0] % 5;
  std::unique_ptr<tPairlockNetPacket> packet = gDecodePacket(data + 1, size - 1);
  if (packet != nullptr && net.mPostPacket(std::move(packet), sender, sender == 0)) gDrain(net, manager);
  // Compared before the frames below, so that their own idle work is not taken for the packet's
  // effect.
  if (sender != 0) J8_FUZZ_CHECK(gStates(board) == before);
  for (int32_t frame = 0; frame < 3; ++frame) {
    stage.fNow += 100000;
    net.mIdle();
    gDrain(net, manager);
    manager.mRefreshPlayScreen();
  }
  J8_FUZZ_CHECK(manager.mTileSpriteCount() == board.mGetLayout().mNumPositions());
  for (int32_t i = 0; i < board.mTileCount(); ++i) {
    const int32_t state = board.mGetTile(i)->fState;
    J8_FUZZ_CHECK(state >= 0 && state <= 15);
  }
  for (const tClickRecord& click : board.mClickQueue())
    J8_FUZZ_CHECK(click.fPlayer >= 0 && click.fPlayer < 5 && click.fTile >= 0 && click.fTile < board.mTileCount());
  // gDrain deletes the packet of each packet event, so one still counted here was left behind.
  J8_FUZZ_CHECK(net.mCountReceived() == 0);
  // The stage is a local: the global pointer to it must not outlive this call.
  gSetPlayStage(nullptr);
  return 0;
}

// Clicks, acknowledgements and pair removals are seeded from seat 0 and from another machine, to
// reach both sides of the unchanged-tiles check.
void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tPairlockTileClickedPacket click(0, 14);
  aSeeds.push_back(gSeed(0, click));
  aSeeds.push_back(gSeed(3, click));
  tPairlockTileClickedAckPacket ack(0, 14, 1, 100);
  aSeeds.push_back(gSeed(0, ack));
  aSeeds.push_back(gSeed(2, ack));
  tPairlockPairRemovalPacket pair(0, 0, 14, 74);
  aSeeds.push_back(gSeed(0, pair));
  aSeeds.push_back(gSeed(1, pair));
  const uint8_t bytes[] = {0, 0, 0, 0, 0, 144, 3, 0, 0};
  tPairlockArrangementPacket arrangement(0xFF, bytes, sizeof bytes);
  aSeeds.push_back(gSeed(0, arrangement));
  tWindChangePacket wind(0, 3);
  aSeeds.push_back(gSeed(0, wind));
  aSeeds.push_back({0});
}
