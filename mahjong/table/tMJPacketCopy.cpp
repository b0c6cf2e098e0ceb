/*
 * Turns a received packet event into a table-owned tMJPacketCopy, or turns it away. The event is
 * matched to the packet in the network object's list, decoded by type into a local copy, and then
 * checked against its sender. The checks follow the decoding because the seat they need is the
 * first decoded word. Only a copy that passes all of them is moved to the caller.
 */
#include "mahjong/table/tMJPacketCopy.h"

#include <algorithm>

#include "game/net/tGameEvents.h"
#include "game/net/tMahJonggPackets.h"
#include "game/net/tPairlockNetworkObj.h"

bool tMJPacketCopy::mActsForPlayer(int32_t type) {
  // Types 23, 30, 31 and 33 are left out, so their first word is not taken as a seat and gets no
  // seat check.
  return type != 23 && type != 30 && type != 31 && type != 33 && type >= kFirstType && type <= kLastType;
}

namespace {

void gCopyWords(const tMahJonggPacket& packet, tMJPacketCopy& out) {
  out.fArgs = {packet.mGetArg1(), packet.mGetArg2(), packet.mGetArg3(), packet.mGetArg4()};
  out.fFlag = packet.mGetFlag();
}

void gCopyTiles(const tMJTileListPacket& packet, tMJPacketCopy& out) {
  gCopyWords(packet, out);
  // All 14 places are read, whatever number of tiles the packet really uses.
  for (int32_t i = 0; i < tMJPacketCopy::kTiles; ++i) out.fTiles[static_cast<size_t>(i)] = packet.mGetTile(i);
}

}  // namespace

// On false, out is untouched. A null refused then means the event had no matching packet of these
// types, while a text means a sender or seat check failed.
bool gCopyMJPacket(const tPairlockNetworkObj& net, const tEvtRecord& event, tMJPacketCopy& out, const char*& refused) {
  refused = nullptr;
  if (!tPacketEvent::mIs(event)) return false;
  const tPacketEvent info = tPacketEvent::mFrom(event);
  if (info.fPacketType < tMJPacketCopy::kFirstType || info.fPacketType > tMJPacketCopy::kLastType) return false;
  const tPairlockNetPacket* packet = net.mFindPacket(info.fPacketId);
  // The stored packet's type must equal the event's, because the casts below choose the packet
  // class from it alone.
  if (packet == nullptr || packet->mGetType() != info.fPacketType) return false;
  tMJPacketCopy copy;
  copy.fType = info.fPacketType;
  copy.fTimeStamp = packet->mGetTimeStamp();
  copy.fFromSelf = info.fFromSelf;
  switch (copy.fType) {
    case tMahJonggJokerResolvePacket::kType: {
      const auto& resolve = static_cast<const tMahJonggJokerResolvePacket&>(*packet);
      // A serial or kind beyond 31 bits names nothing; the processing refuses it.
      copy.fArgs[0] = static_cast<int32_t>(std::min<uint32_t>(resolve.mGetTile(), 0x7FFFFFFF));
      copy.fArgs[1] = static_cast<int32_t>(std::min<uint32_t>(resolve.mGetKind(), 0x7FFFFFFF));
      break;
    }
    case tMahJonggSetDecisionPacket::kType:
    case tMahJonggCharlestonPacket::kType: gCopyTiles(static_cast<const tMJTileListPacket&>(*packet), copy); break;
    case tMahJonggOptionsPacket::kType: {
      const auto& options = static_cast<const tMahJonggOptionsPacket&>(*packet);
      copy.fArgs[0] = static_cast<int32_t>(options.mGetArg1());
      copy.fBytes.assign(options.mGetData(), options.mGetData() + options.mGetCount());
      break;
    }
    case tMahJonggArrangementPacket::kType: {
      const auto& order = static_cast<const tMahJonggArrangementPacket&>(*packet);
      copy.fArgs[0] = order.mGetArg1();
      // The count is held to the buffer before it is used as a length: -1 copies nothing, and a
      // count above kBufferSize copies just the buffer.
      const int32_t count = std::clamp(order.mGetCount(), 0, static_cast<int32_t>(tPairlockNetPacket::kBufferSize));
      copy.fBytes.assign(order.mGetData(), order.mGetData() + count);
      break;
    }
    case tMahJonggNagareChoicePacket::kType: {
      const auto& choice = static_cast<const tMahJonggNagareChoicePacket&>(*packet);
      copy.fArgs[0] = choice.mGetPlayer();
      copy.fArgs[1] = choice.mGetChoice();
      break;
    }
    default: gCopyWords(static_cast<const tMahJonggPacket&>(*packet), copy); break;
  }
  if (tMJPacketCopy::mIsHostOnly(copy.fType) && !net.mIsFromHost(event)) {
    refused = "a host's packet from another machine";
    return false;
  }
  if (tMJPacketCopy::mActsForPlayer(copy.fType)) {
    const int32_t player = copy.mPlayer();
    // The range is checked first so that mSenderPlaysSeat is asked only about seats 0 to 3.
    if (player < 0 || player > 3) {
      refused = "a player outside 0-3";
      return false;
    }
    // Alone every seat is this machine's; in a network game the sender must play the seat.
    const bool plays = net.mIsStarting() ? net.mSenderPlaysSeat(event, player) : info.fFromSelf;
    if (!plays) {
      refused = "a player the sending machine does not play";
      return false;
    }
  }
  out = std::move(copy);
  return true;
}
