/*
 * Translates between the board's moves and the packets that carry them. Outgoing, a tBoardCommand
 * becomes a packet in gPacketOfCommand and goes to gSendPacket; incoming, gCommandOfEvent rebuilds
 * the command from a packet event, and gSenderMaySend judges the sender by that rebuilt command,
 * so it has to run second. The remaining link methods pass the board's questions on to the network
 * object.
 */
#include "game/net/tPairlockBoardLink.h"

#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"

bool tPairlockBoardLink::mHasPlayerNames() { return fNet.mHasPlayerNames(); }
double tPairlockBoardLink::mGetNetTime() { return fNet.mGetNetTime(); }
uint32_t tPairlockBoardLink::mGetMaxLatency() { return fNet.mGetMaxLatency(); }
bool tPairlockBoardLink::mIsIdle() { return fNet.mIsIdle(); }
int32_t tPairlockBoardLink::mCountSeatedPlayers() { return fNet.mCountSeatedPlayers(); }
bool tPairlockBoardLink::mIsLocalPlayer(int32_t seat) { return fNet.mIsLocalPlayer(seat); }

int32_t tPairlockBoardLink::mGetPlayerId(int32_t seat) {
  const uint32_t id = fNet.mGetPlayerId(seat);
  // The board knows an empty seat as -1, so the network object's marker is translated before the
  // unsigned id is cast.
  return id == tPairlockNetworkObj::kEmptySeat ? -1 : static_cast<int32_t>(id);
}

void tPairlockBoardLink::mSend(const tBoardCommand& command) { gSendCommand(fNet, command); }

// A power tile has no tBoardCommand form, so its packet is built here directly, and
// gCommandOfEvent has no branch for it.
void tPairlockBoardLink::mSendPowerTile(uint8_t player, uint8_t power) {
  tCorvanePowerTileClickedPacket packet(player, power);
  gSendPacket(fNet, packet);
}

namespace {

// Keeps the low eight bits: 5 stays 5, but -1 travels as 255 and 256 as 0, so players and tiles
// must lie within 0 to 255.
uint8_t gByte(int32_t value) { return static_cast<uint8_t>(value); }

}  // namespace

// A click's fTime is not passed on, because the receiver takes the time from the packet's stamp;
// an acknowledgement does carry its own time.
std::unique_ptr<tPairlockNetPacket> gPacketOfCommand(const tBoardCommand& command) {
  if (const auto* click = std::get_if<tClickCommand>(&command))
    return std::make_unique<tPairlockTileClickedPacket>(gByte(click->fPlayer), gByte(click->fTile));
  if (const auto* ack = std::get_if<tClickAckCommand>(&command))
    return std::make_unique<tPairlockTileClickedAckPacket>(gByte(ack->fPlayer), gByte(ack->fTile),
                                                           ack->fAccepted ? 1 : 0, ack->fTime);
  if (const auto* pair = std::get_if<tPairRemovalCommand>(&command))
    return std::make_unique<tPairlockPairRemovalPacket>(gByte(pair->fFirstPlayer), gByte(pair->fSecondPlayer),
                                                        gByte(pair->fFirstTile), gByte(pair->fSecondTile));
  // The last kind is taken without a test. A further alternative in tBoardCommand needs its own
  // branch above, or std::get throws std::bad_variant_access here.
  const auto& wind = std::get<tWindChangeCommand>(command);
  return std::make_unique<tWindChangePacket>(gByte(wind.fPlayer), wind.fWind);
}

void gSendCommand(tPairlockNetworkObj& net, const tBoardCommand& command) {
  const std::unique_ptr<tPairlockNetPacket> packet = gPacketOfCommand(command);
  gSendPacket(net, *packet);
}

// Tries the packet classes in turn and writes the command only on a match, so it keeps its old
// value when the result is false.
bool gCommandOfEvent(const tPairlockNetworkObj& net, const tEvtRecord& event, tBoardCommand& command) {
  if (const auto* click = net.mGetPacket<tPairlockTileClickedPacket>(event)) {
    command = tClickCommand{click->mGetPlayer(), click->mGetTile(), click->mGetTimeStamp()};
  } else if (const auto* ack = net.mGetPacket<tPairlockTileClickedAckPacket>(event)) {
    command = tClickAckCommand{ack->mGetPlayer(), ack->mGetTile(), ack->mGetAccepted() != 0, ack->mGetTime()};
  } else if (const auto* pair = net.mGetPacket<tPairlockPairRemovalPacket>(event)) {
    // mGetKind is the second tile's player, so the values line up with fFirstPlayer,
    // fSecondPlayer, fFirstTile and fSecondTile.
    command = tPairRemovalCommand{pair->mGetPlayer(), pair->mGetKind(), pair->mGetTileA(), pair->mGetTileB()};
  } else if (const auto* wind = net.mGetPacket<tWindChangePacket>(event)) {
    command = tWindChangeCommand{wind->mGetPlayer(), wind->mGetValue()};
  } else {
    return false;
  }
  return true;
}

bool gSenderMaySend(const tPairlockNetworkObj& net, const tEvtRecord& event, const tBoardCommand& command) {
  if (const auto* click = std::get_if<tClickCommand>(&command)) return net.mSenderPlaysSeat(event, click->fPlayer);
  return net.mIsFromHost(event);
}
