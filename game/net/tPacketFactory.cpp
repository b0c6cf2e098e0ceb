/*
 * Turns a type code or a received buffer into a packet object of the matching class. A constant
 * table maps the code to a maker function; gDecodePacket takes the code from the buffer's header,
 * has the table build a default packet and lets that packet read its own fields. The caller owns
 * the result and has to test it for null.
 */
#include "game/net/tPacketFactory.h"

#include "game/net/tMahJonggPackets.h"
#include "game/net/tNetReport.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tRVPackets.h"

namespace {

using tMaker = std::unique_ptr<tPairlockNetPacket> (*)();

// Gives each class a maker with the same signature, so that plain function pointers fit the table.
// T needs a constructor callable without arguments.
template <typename T>
std::unique_ptr<tPairlockNetPacket> gMake() {
  return std::make_unique<T>();
}

// One row per type code 0 to 42; null where no class exists.
constexpr tMaker kMakers[tPairlockNetPacket::kTypeCount] = {
    gMake<tPairlockSplicePacket>,
    gMake<tPairlockBasicStartupPacket>,
    gMake<tPairlockMousePacket>,
    gMake<tPairlockTileClickedPacket>,
    gMake<tPairlockTileClickedAckPacket>,
    gMake<tPairlockSpaceClickedPacket>,
    gMake<tPairlockSpaceClickedAckPacket>,
    gMake<tPairlockRVArrangementPacket>,
    gMake<tRVPowerTileStandardPacket>,
    gMake<tRVPowerTileLargePacket>,
    gMake<tPairlockArrangementPacket>,
    nullptr,
    nullptr,
    gMake<tPairlockReadyPacket>,
    gMake<tCorvanePowerTileClickedPacket>,
    gMake<tPairlockPairRemovalPacket>,
    gMake<tPairlockTileMovePacket>,
    gMake<tRVDoneButtonPressedPacket>,
    gMake<tRVDrawButtonPressedPacket>,
    gMake<tPairlockScoresPacket>,
    gMake<tMahJonggDiscardPacket>,
    gMake<tMahJonggClaimPacket>,
    gMake<tMahJonggJokerRedeemPacket>,
    gMake<tMahJonggJokerResolvePacket>,
    gMake<tMahJonggSetDecisionPacket>,
    gMake<tMahJonggKongPacket>,
    gMake<tMahJonggWinPacket>,
    gMake<tMahJonggCharlestonPacket>,
    gMake<tMahJonggFrishPacket>,
    gMake<tMahJonggDeclinePacket>,
    gMake<tMahJonggOptionsPacket>,
    gMake<tMahJonggArrangementPacket>,
    gMake<tMahJonggUrgePacket>,
    gMake<tMahJonggDicePacket>,
    gMake<tFalseDeclarationPacket>,
    gMake<tAIControlPacket>,
    gMake<tMahJonggNagareChoicePacket>,
    gMake<tDeadHandPacket>,
    gMake<tPairlockTurnPauseOnPacket>,
    nullptr,
    gMake<tChatPacket>,
    gMake<tWindChangePacket>,
    gMake<tPairlockReadyToGetStartupPacket>,
};

}  // namespace

std::unique_ptr<tPairlockNetPacket> gMakePacketOfType(uint8_t type) {
  // The range test must come first, since a uint8_t reaches 255 and would index past the table: 43
  // stops at the first test, 11 at the null row.
  if (type >= tPairlockNetPacket::kTypeCount || kMakers[type] == nullptr) return nullptr;
  return kMakers[type]();
}

std::unique_ptr<tPairlockNetPacket> gDecodePacket(const uint8_t* buffer, size_t size) {
  // gPacketType gets no size, so the header's presence has to be established before the call.
  if (buffer == nullptr || size < tPairlockNetPacket::kHeaderSize) {
    gNetReport("NETWORK ERROR: INCOMING NETWORK PACKET SHORTER THAN ITS HEADER.\n");
    return nullptr;
  }
  std::unique_ptr<tPairlockNetPacket> packet = gMakePacketOfType(gPacketType(buffer));
  if (packet == nullptr) {
    gNetReport("NETWORK WARNING: RECEIVED A PACKET TYPE NOT YET PROPERLY HANDLEABLE!!.\n");
    return nullptr;
  }
  // When mRead refuses the buffer, the partly filled packet is freed here and the caller sees only
  // null.
  if (!packet->mRead(buffer, size)) return nullptr;
  return packet;
}
