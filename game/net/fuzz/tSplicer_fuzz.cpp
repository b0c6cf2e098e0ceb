// Splice pieces from peers in any order, copy and damage. The input is a series of pieces, each a
// sender seat byte, an index, a count, a key byte, a whole length (two bytes, little-endian), a
// piece length and that many bytes. Properties: nothing throws or reads or writes outside its
// buffers; a rebuilt packet is never longer than a payload; at most 32 entries stay open for each
// sender. Then a payload cut by the real sender and handed over in the input's order, with copies,
// is rebuilt byte for byte, once for every complete set (a copy is ignored while its entry is open).
#include <algorithm>

#include "fuzz/tFuzzSupport.h"
#include "engine/foundation/tEvtMgr.h"
#include "game/net/tMahJonggPackets.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "testsupport/tNetFixtures.h"
#include "engine/core/tByteOrder.h"

namespace {

// Runs the events of one frame; answers the rebuilt options packets' payloads.
std::vector<std::vector<uint8_t>> gDrain(tPairlockNetworkObj& net) {
  std::vector<std::vector<uint8_t>> rebuilt;
  tEvtRecord event;
  while (gGetEvtMgr().mPopEvent(event)) {
    if (event.fType != kEvtApplication) continue;
    net.mHandleEvent(event);
    if (const auto* options = net.mGetPacket<tMahJonggOptionsPacket>(event))
      rebuilt.emplace_back(options->mGetData(), options->mGetData() + options->mGetCount());
    if (tPacketEvent::mIs(event)) net.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
  }
  return rebuilt;
}

void gRunFrames(tPairlockNetworkObj& net, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) {
    net.mIdle();
    gDrain(net);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gDrain(*std::make_unique<tPairlockNetworkObj>());
  {
    tPairlockNetworkObj net;
    net.mStartGame(0, gThreePeopleSeats());
    gRunFrames(net, 3);
    size_t at = 0;
    while (at + 7 <= size) {
      const int32_t sender = data[at] % 4 - 1;
      const uint16_t whole = gReadLE16(data + at + 4);
      const uint8_t length = data[at + 6];
      const size_t have = std::min<size_t>(length, size - at - 7);
      tPairlockSplicePacket piece(data[at + 1], data[at + 2], data[at + 3], kPacketMJOptions, whole, data + at + 7,
                                  static_cast<uint16_t>(have));
      const uint8_t* buffer = piece.mWrite();
      std::vector<uint8_t> sent(buffer, buffer + piece.mGetSize() + tPairlockNetPacket::kSendSlack);
      net.mGetInternalNetwork().mIncoming().push_back(tQueuedPacket{std::move(sent), sender, false});
      at += 7 + have;
      net.mIdle();
      for (const auto& payload : gDrain(net)) J8_FUZZ_CHECK(payload.size() <= tPairlockNetPacket::kMaxPayload);
      for (int32_t from = -1; from < 3; ++from)
        J8_FUZZ_CHECK(net.mGetSpliceTable().mCountFrom(from) <= tSpliceTable::kMaxOpen);
    }
  }

  // The real sender's pieces, delivered in an order and with copies the input chooses.
  tPairlockNetworkObj net;
  net.mStartGame(0, gThreePeopleSeats());
  gRunFrames(net, 3);
  const size_t count = 187 + (size > 0 ? data[0] * 7 : 0);
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + size);
  tMahJonggOptionsPacket whole(1, bytes.data(), static_cast<uint32_t>(count));
  gSendPacket(net, whole);
  std::deque<tQueuedPacket> pieces;
  pieces.swap(net.mGetInternalNetwork().mIncoming());
  std::vector<tQueuedPacket> order;
  // A bounded number of picks: past them more input only repeats what a shorter one can say.
  constexpr size_t kMaxPicks = 1024;
  for (size_t i = 1; i < size && i <= kMaxPicks && !pieces.empty(); ++i) {
    const size_t pick = data[i] % pieces.size();
    order.push_back(pieces[pick]);
    if (data[i] & 0x80) pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  order.insert(order.end(), pieces.begin(), pieces.end());
  for (tQueuedPacket& piece : order) {
    piece.fFromSelf = false;
    piece.fSender = 0;
    net.mGetInternalNetwork().mIncoming().push_back(piece);
  }
  // A full event ring leaves pieces for the next think.
  std::vector<std::vector<uint8_t>> rebuilt;
  while (!net.mGetInternalNetwork().mIncoming().empty()) {
    net.mIdle();
    for (auto& payload : gDrain(net)) rebuilt.push_back(std::move(payload));
  }
  // Copies that come after the packet was rebuilt open a new entry of their own.
  J8_FUZZ_CHECK(!rebuilt.empty());
  for (const auto& payload : rebuilt) J8_FUZZ_CHECK(payload == bytes);
  J8_FUZZ_CHECK(net.mGetSpliceTable().mCount() <= 1);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  // Three good pieces of a 400-byte whole from seat 1, then a copy.
  std::vector<uint8_t> input;
  const uint8_t lengths[] = {175, 175, 50};
  for (uint8_t index : {2, 0, 1, 1}) {
    input.insert(input.end(), {2, index, 3, 9, 0x90, 0x01, lengths[index]});
    input.insert(input.end(), lengths[index], static_cast<uint8_t>(index + 1));
  }
  aSeeds.push_back(input);
  aSeeds.push_back({});
  aSeeds.push_back({0x85, 1, 0, 3, 0x81});
  aSeeds.push_back({1, 0, 0, 1, 0xFF, 0xFF, 0});
  aSeeds.push_back({3, 200, 3, 1, 0x90, 0x01, 175});
}
