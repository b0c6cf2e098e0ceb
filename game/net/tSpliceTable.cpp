/*
 * Splits long payloads into pieces for sending and rebuilds the packet from them on arrival. Each
 * piece carries the type and length of the whole, so the buffer can be sized and headed from
 * whichever piece comes first, and the rest may follow in a different order. A piece is checked by
 * itself, then against its open entry, then copied to the place its index gives. The last piece
 * moves the buffer out of the table to the normal decoder. Entries age by the time given to mAdd,
 * so mAge needs the same clock.
 */
#include "game/net/tSpliceTable.h"

#include <algorithm>
#include <cstring>

#include "game/net/tNetGameStage.h"
#include "game/net/tNetReport.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockNetworkObj.h"

namespace {

// Rounds up: 187 bytes give 361 / 175 = 2 pieces, and 350 give 524 / 175 = 2. A length of 0 gives
// 0, so a piece of an empty packet is refused, as its count must be at least 1.
size_t gPiecesFor(size_t length) { return (length + tSpliceTable::kSpliceLimit - 1) / tSpliceTable::kSpliceLimit; }

// Why a piece cannot belong to any whole packet, or null.
const char* gMalformed(const tPairlockSplicePacket& piece) {
  const size_t whole = piece.mGetWholeLength();
  if (piece.mGetCount() == 0) return "no pieces";
  if (piece.mGetIndex() >= piece.mGetCount()) return "index past the count";
  if (whole > tPairlockNetPacket::kMaxPayload) return "whole length past the buffer";
  if (gPiecesFor(whole) != piece.mGetCount()) return "count disagrees with the length";
  // The checks above put the offset below the whole length, so the subtraction cannot wrap. For
  // 400 bytes in 3 pieces, index 2 starts at 350 and must carry exactly 50.
  const size_t offset = size_t{piece.mGetIndex()} * tSpliceTable::kSpliceLimit;
  if (piece.mGetLength() != std::min(tSpliceTable::kSpliceLimit, whole - offset)) return "piece length";
  return nullptr;
}

}  // namespace

tSpliceTable::eResult tSpliceTable::mAdd(int32_t sender, const tPairlockSplicePacket& piece, double now,
                                         std::vector<uint8_t>& whole) {
  if (const char* why = gMalformed(piece)) {
    gNetReport("NETWORK ERROR! splice piece dropped: %s\n", why);
    return eResult::kDropped;
  }
  // Sender 2 with splice key 0x00020005 gives 0x0000000300020005, so equal splice keys from two
  // senders stay apart.
  const uint64_t key = mFirstKey(sender) | piece.mGetKey();
  auto found = fEntries.find(key);
  eResult result = eResult::kAdded;
  if (found == fEntries.end()) {
    // Each sender has its own bound: the oldest entry that gives way is always the sender's own.
    const auto first = fEntries.lower_bound(mFirstKey(sender));
    const auto end = fEntries.lower_bound(mFirstKey(sender + 1));
    // Checked before the new entry goes in, so a sender with 32 open loses one first and never
    // holds 33.
    if (static_cast<size_t>(std::distance(first, end)) >= kMaxOpen) {
      auto oldest = std::min_element(
          first, end, [](const auto& a, const auto& b) { return a.second.fLastHeard < b.second.fLastHeard; });
      gNetReport("NETWORK ERROR! too many open splices: key %u dropped\n", static_cast<uint32_t>(oldest->first));
      fEntries.erase(oldest);
    }
    tEntry entry;
    // Only as long as the whole packet needs, so a piece costs what it carries.
    entry.fBuffer.assign(tPairlockNetPacket::kHeaderSize + piece.mGetWholeLength() + tPairlockNetPacket::kSendSlack, 0);
    // The header also serves as the entry's record of type and length: later pieces are compared
    // with it below.
    gSetPacketHeader(entry.fBuffer.data(), piece.mGetTimeStamp(), piece.mGetWholeLength(), piece.mGetWholeType());
    entry.fCount = piece.mGetCount();
    found = fEntries.emplace(key, std::move(entry)).first;
    result = eResult::kOpened;
  } else {
    const uint8_t* header = found->second.fBuffer.data();
    if (found->second.fCount != piece.mGetCount() || gPacketType(header) != piece.mGetWholeType() ||
        gPacketPayloadLength(header) != piece.mGetWholeLength()) {
      gNetReport("NETWORK ERROR! splice piece dropped: disagrees with the pieces before it\n");
      return eResult::kDropped;
    }
    // Tested before the copy, so fPieces counts distinct indexes only. A repeated piece neither
    // overwrites data nor renews fLastHeard.
    if (found->second.fReceived.test(piece.mGetIndex())) {
      gNetReport("NETWORK WARNING: duplicate splice piece %u ignored\n", piece.mGetIndex());
      return eResult::kDuplicate;
    }
  }
  tEntry& entry = found->second;
  const size_t offset = tPairlockNetPacket::kHeaderSize + size_t{piece.mGetIndex()} * kSpliceLimit;
  std::memcpy(entry.fBuffer.data() + offset, piece.mGetData(), piece.mGetLength());
  entry.fReceived.set(piece.mGetIndex());
  entry.fLastHeard = now;
  // A packet of one piece completes in the call that opened it, and then answers kComplete, not
  // kOpened.
  if (++entry.fPieces < entry.fCount) return result;
  // The buffer is moved out before the erase, which destroys the entry that owns it.
  whole = std::move(entry.fBuffer);
  fEntries.erase(found);
  return eResult::kComplete;
}

size_t tSpliceTable::mCountFrom(int32_t sender) const {
  return static_cast<size_t>(
      std::distance(fEntries.lower_bound(mFirstKey(sender)), fEntries.lower_bound(mFirstKey(sender + 1))));
}

void tSpliceTable::mAge(double now) {
  for (auto at = fEntries.begin(); at != fEntries.end();) {
    // Exactly 30 seconds of silence still keeps the entry; only more drops it.
    if (now - at->second.fLastHeard > kMaxAge) {
      gNetReport("NETWORK WARNING: splice %u timed out with %u of %u pieces\n", static_cast<uint32_t>(at->first),
                 at->second.fPieces, at->second.fCount);
      at = fEntries.erase(at);
    } else {
      ++at;
    }
  }
}

bool gSendSplicedPacket(tPairlockNetworkObj& net, const uint8_t* buffer) {
  const size_t length = gPacketPayloadLength(buffer);
  // The threshold lies above the piece size, so what is spliced makes at least two pieces;
  // payloads of 176 to 186 bytes go whole.
  if (length < tSpliceTable::kThreshold || !net.mHasPlayerNames()) return false;
  const uint8_t type = gPacketType(buffer);
  gNetReport("splice Length=%ld type=%ld \n", static_cast<long>(length), static_cast<long>(type));
  const size_t count = gPiecesFor(length);
  // An exact multiple such as 350 only gets a report: gPiecesFor has already given 2, so the count
  // stays as it is.
  if (length % tSpliceTable::kSpliceLimit == 0) {
    gNetReport("--------------------------------------------------\n");
    gNetReport("BUGFIX decrementing totalPackets because packet size is evenly divisible by kSpliceLimit %s %d\n",
               __FILE__, __LINE__);
  }
  // Taken once, before the loop, because the pieces are matched by this key. Seat 2 with id 5
  // gives 0x00020005.
  const uint32_t key = net.mTakeSpliceId() | net.mGetLocalPlayer() << 16;
  const uint8_t* payload = buffer + tPairlockNetPacket::kHeaderSize;
  for (size_t i = 0; i < count; ++i) {
    const size_t offset = i * tSpliceTable::kSpliceLimit;
    const size_t pieceLength = std::min(tSpliceTable::kSpliceLimit, length - offset);
    tPairlockSplicePacket piece(static_cast<uint8_t>(i), static_cast<uint8_t>(count), key, type,
                                static_cast<uint16_t>(length), payload + offset, static_cast<uint16_t>(pieceLength));
    gSendPacket(net, piece);
  }
  return true;
}

bool gReassembleSplice(tPairlockNetworkObj& net, const tPairlockSplicePacket& piece, int32_t sender, bool fromSelf) {
  std::vector<uint8_t> whole;
  // Only kComplete leaves the switch, with the rebuilt packet in whole. After that the answer is
  // true whatever the decoder returns; a full ring merely postpones the packet.
  switch (net.mGetSpliceTable().mAdd(sender, piece, net.mGetStage().mFrameTime(), whole)) {
    case tSpliceTable::eResult::kOpened:
    case tSpliceTable::eResult::kDropped: return false;
    case tSpliceTable::eResult::kAdded:
    case tSpliceTable::eResult::kDuplicate: return true;
    case tSpliceTable::eResult::kComplete: break;
  }
  // A full event ring: the rebuilt packet waits at the front of the incoming queue.
  if (gCreatePacketOfType(net, whole.data(), whole.size(), sender, fromSelf) == eDecodeResult::kRingFull)
    net.mGetInternalNetwork().mIncoming().push_front(tQueuedPacket{std::move(whole), sender, fromSelf});
  return true;
}
