// A received game packet buffer, as a peer may send it. Properties: decoding never throws or
// reads outside the buffer; what decodes writes a whole buffer, which decodes and writes back the
// same bytes; fed to a running network object from another seat it is handled, its packet is
// deleted and nothing stays behind.
#include "fuzz/tFuzzSupport.h"
#include "engine/foundation/tEvtMgr.h"
#include "game/net/tMahJonggPackets.h"
#include "game/net/tPacketFactory.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"

namespace {

// Writes the packet and copies the bytes out, kSendSlack included, so that the copy outlives the
// packet and two writings can be compared byte for byte.
std::vector<uint8_t> gSent(tPairlockNetPacket& packet) {
  const uint8_t* buffer = packet.mWrite();
  return std::vector<uint8_t>(buffer, buffer + packet.mGetSize() + tPairlockNetPacket::kSendSlack);
}

// Empties the global event queue. Events of other types are dropped; a packet event is handled
// first and its packet deleted by id afterwards, so the packet still exists while the handler
// runs.
void gDrain(tPairlockNetworkObj& net) {
  tEvtRecord event;
  while (gGetEvtMgr().mPopEvent(event)) {
    if (event.fType != kEvtApplication) continue;
    net.mHandleEvent(event);
    if (tPacketEvent::mIs(event)) net.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<tPairlockNetPacket> packet = gDecodePacket(data, size);
  // A null packet means the decoder refused the input; the network part below still runs with it.
  if (packet != nullptr) {
    const std::vector<uint8_t> first = gSent(*packet);
    J8_FUZZ_CHECK(gPacketBufferIsWhole(first.data(), first.size()));
    J8_FUZZ_CHECK(gPacketType(first.data()) == gPacketType(data));
    std::unique_ptr<tPairlockNetPacket> again = gDecodePacket(first.data(), first.size());
    J8_FUZZ_CHECK(again != nullptr);
    // The second writing is compared with the first, not with the input, of which only the packet
    // type has to survive.
    J8_FUZZ_CHECK(gSent(*again) == first);
  }

  // The queue outlives a single run, so events left by an earlier input are drained through a
  // throwaway object before the real one starts.
  gDrain(*std::make_unique<tPairlockNetworkObj>());
  tPairlockNetworkObj net;
  tPairlockStartupInfo seats;
  for (int32_t seat = 0; seat < 3; ++seat) {
    seats.mGetKind(seat) = 1;
    seats.mGetFlag(seat) = seat < 2 ? 4 : 2;
  }
  seats.mGetName(0) = "Ann";
  seats.mGetName(1) = "Bo";
  net.mStartGame(0, seats);
  // Lets the started game handle its own events first, so the input meets a running game.
  for (int32_t frame = 0; frame < 3; ++frame) {
    net.mIdle();
    gDrain(net);
  }
  std::vector<uint8_t> copy(data, data + size);
  // The raw bytes are queued, whether or not they decoded above, as coming from seat 1, while the
  // local player is seat 0.
  net.mGetInternalNetwork().mIncoming().push_back(tQueuedPacket{copy, 1, false});
  for (int32_t frame = 0; frame < 3; ++frame) {
    net.mIdle();
    gDrain(net);
  }
  // No received packet may remain undeleted, and the input must not have moved the local player to
  // another seat.
  J8_FUZZ_CHECK(net.mCountReceived() == 0);
  J8_FUZZ_CHECK(net.mGetLocalPlayer() == 0);
  return 0;
}

// Most seeds are written by the packets themselves, so mutation starts from buffers in the real
// layout. The last two are made by hand: an empty input and a buffer of seven bytes.
void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tPairlockStartupInfo info;
  info.mGetKind(0) = 1;
  info.mGetFlag(0) = 4;
  info.mGetName(0) = "Ann";
  tPairlockBasicStartupPacket startup(info);
  aSeeds.push_back(gSent(startup));
  tPairlockReadyPacket ready(1, 2);
  aSeeds.push_back(gSent(ready));
  tPairlockReadyToGetStartupPacket step(1, 6);
  aSeeds.push_back(gSent(step));
  tPairlockTileClickedAckPacket ack(1, 20, 1, 123456);
  aSeeds.push_back(gSent(ack));
  tChatPacket chat(1, "hello");
  aSeeds.push_back(gSent(chat));
  const int32_t tiles[] = {4, 5, 6};
  tMahJonggSetDecisionPacket decision(1, 1, 0, tiles, 3);
  aSeeds.push_back(gSent(decision));
  const uint8_t bytes[] = {1, 2, 3, 4};
  tMahJonggOptionsPacket options(3, bytes, 4);
  aSeeds.push_back(gSent(options));
  tPairlockArrangementPacket arrangement(1, bytes, 4);
  aSeeds.push_back(gSent(arrangement));
  // A splice packet carries a piece of another packet, here two bytes for a kPacketTileClicked.
  tPairlockSplicePacket piece(0, 1, 0x10000, kPacketTileClicked, 2, bytes, 2);
  aSeeds.push_back(gSent(piece));
  const uint16_t scores[] = {1, 2};
  tPairlockScoresPacket table(1, 2, bytes, scores);
  aSeeds.push_back(gSent(table));
  aSeeds.push_back({});
  aSeeds.push_back({0, 0, 0, 0, 0, 0, 11});
}
