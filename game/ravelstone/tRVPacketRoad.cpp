/*
 * Converts Ravelstone records to packets and back, and takes both on to raw bytes.
 * gRVPacketOfCommand and gRVCommandOfPacket are the two halves, and a field added to one needs its
 * partner in the other. gRVEncode and gRVDecode wrap them for callers that hold bytes instead of
 * packet objects. The trip is not exact for every record: numbers are narrowed to the width of
 * their packet field, and short power data comes back padded.
 */
#include "game/ravelstone/tRVPacketRoad.h"

#include <variant>

#include "engine/foundation/tDebug.h"
#include "game/net/tPacketFactory.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tRVPackets.h"

namespace {

// Keeps the low eight bits, so -1 travels as 255 and 256 would become 0. Packet fields are read
// back without undoing this: a -1 sent returns as 255.
uint8_t gByte(int32_t value) { return static_cast<uint8_t>(value); }

// Covers just the two click records, whose packets take no time in their constructors. The
// acknowledgements also hold a time, but it is a field of their packet, so they get 0 here like
// the rest.
uint32_t gCommandTime(const tRVCommand& command) {
  if (const auto* click = std::get_if<tClickCommand>(&command)) return click->fTime;
  if (const auto* space = std::get_if<tRVSpaceClickCommand>(&command)) return space->fTime;
  return 0;
}

}  // namespace

uint8_t gRVCommandType(const tRVCommand& command) {
  // Indexed by the variant's index, so the order must be that of the alternatives in tRVCommand; a
  // new or moved alternative needs the same change here.
  static constexpr uint8_t kTypes[] = {
      kPacketTileClicked,     kPacketTileClickedAck, kPacketSpaceClicked, kPacketSpaceClickedAck, kPacketRVArrangement,
      kPacketRVPowerStandard, kPacketPairRemoval,    kPacketTileMove,     kPacketRVDone,          kPacketRVDraw};
  // A power record is one alternative with two packet types, told apart by its data size alone:
  // exactly 100 bytes is the large one. gRVPacketOfCommand makes the same test, and the two must
  // agree.
  if (const auto* power = std::get_if<tRVPowerCommand>(&command))
    return power->fData.size() == 100 ? kPacketRVPowerLarge : kPacketRVPowerStandard;
  return kTypes[command.index()];
}

// Visits the record with one lambda for each alternative, so a new alternative does not compile
// until it has a packet here.
std::unique_ptr<tPairlockNetPacket> gRVPacketOfCommand(const tRVCommand& command) {
  return std::visit(
      tOverloads{[](const tClickCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   // The click's time is not passed on; gRVEncode writes it into the finished
                   // bytes, and gRVCommandOfPacket reads it from the packet's stamp.
                   return std::make_unique<tPairlockTileClickedPacket>(gByte(c.fPlayer), gByte(c.fTile));
                 },
                 [](const tClickAckCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   return std::make_unique<tPairlockTileClickedAckPacket>(gByte(c.fPlayer), gByte(c.fTile),
                                                                          c.fAccepted ? 1 : 0, c.fTime);
                 },
                 [](const tRVSpaceClickCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   return std::make_unique<tPairlockSpaceClickedPacket>(gByte(c.fPlayer), gByte(c.fSpace));
                 },
                 [](const tRVSpaceAckCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   return std::make_unique<tPairlockSpaceClickedAckPacket>(gByte(c.fPlayer), gByte(c.fSpace),
                                                                           c.fAccepted ? 1 : 0, c.fTime);
                 },
                 [](const tRVArrangementCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   // The length field has 16 bits, so an arrangement must stay below 65536 bytes
                   // or its length would wrap.
                   return std::make_unique<tPairlockRVArrangementPacket>(c.fTag, c.fBytes.data(),
                                                                         static_cast<uint16_t>(c.fBytes.size()));
                 },
                 [](const tRVPowerCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   // The large packet carries no power number: fPower is dropped here, and
                   // gRVCommandOfPacket puts 3 in its place.
                   if (c.fData.size() == 100)
                     return std::make_unique<tRVPowerTileLargePacket>(gByte(c.fPlayer), c.fData.data());
                   // The standard packet holds exactly eight data bytes. Shorter data is padded
                   // with 0xFF and longer data is cut: 4, 7, 9 goes out as 4, 7, 9 and five times
                   // 0xFF, and comes back as a record of eight bytes, not three.
                   uint8_t data[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
                   for (size_t i = 0; i < 8 && i < c.fData.size(); ++i) data[i] = c.fData[i];
                   return std::make_unique<tRVPowerTileStandardPacket>(gByte(c.fPlayer), gByte(c.fPower), data);
                 },
                 [](const tPairRemovalCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   // Both players come before both tiles; gRVCommandOfPacket reads the four values
                   // back in this order, the second player through mGetKind.
                   return std::make_unique<tPairlockPairRemovalPacket>(gByte(c.fFirstPlayer), gByte(c.fSecondPlayer),
                                                                       gByte(c.fFirstTile), gByte(c.fSecondTile));
                 },
                 [](const tRVMoveCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   return std::make_unique<tPairlockTileMovePacket>(
                       gByte(c.fPlayer), gByte(c.fTile),
                       tTileCoords{static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y), static_cast<uint16_t>(c.z)});
                 },
                 [](const tRVDoneCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   return std::make_unique<tRVDoneButtonPressedPacket>(gByte(c.fPlayer));
                 },
                 [](const tRVDrawCommand& c) -> std::unique_ptr<tPairlockNetPacket> {
                   return std::make_unique<tRVDrawButtonPressedPacket>(gByte(c.fPlayer));
                 }},
      command);
}

// The type number alone picks the class for each static_cast, so a packet must be of the class its
// type names. For any other type the result is false and the command is left as it was.
bool gRVCommandOfPacket(const tPairlockNetPacket& packet, tRVCommand& command) {
  // Used by the two click cases only; their acknowledgements carry the time as a field of their
  // own.
  const uint32_t stamp = packet.mGetTimeStamp();
  switch (packet.mGetType()) {
    case kPacketTileClicked: {
      const auto& p = static_cast<const tPairlockTileClickedPacket&>(packet);
      command = tClickCommand{p.mGetPlayer(), p.mGetTile(), stamp};
      return true;
    }
    case kPacketTileClickedAck: {
      const auto& p = static_cast<const tPairlockTileClickedAckPacket&>(packet);
      command = tClickAckCommand{p.mGetPlayer(), p.mGetTile(), p.mGetAccepted() != 0, p.mGetTime()};
      return true;
    }
    case kPacketSpaceClicked: {
      const auto& p = static_cast<const tPairlockSpaceClickedPacket&>(packet);
      command = tRVSpaceClickCommand{p.mGetPlayer(), p.mGetSpace(), stamp};
      return true;
    }
    case kPacketSpaceClickedAck: {
      const auto& p = static_cast<const tPairlockSpaceClickedAckPacket&>(packet);
      command = tRVSpaceAckCommand{p.mGetPlayer(), p.mGetSpace(), p.mGetAccepted() != 0, p.mGetTime()};
      return true;
    }
    case kPacketRVArrangement: {
      const auto& p = static_cast<const tPairlockRVArrangementPacket&>(packet);
      // The bytes are copied, so the record outlives the packet.
      command = tRVArrangementCommand{p.mGetTag(), std::vector<uint8_t>(p.mGetData(), p.mGetData() + p.mGetLength())};
      return true;
    }
    case kPacketRVPowerStandard: {
      const auto& p = static_cast<const tRVPowerTileStandardPacket&>(packet);
      command = tRVPowerCommand{p.mGetPlayer(), p.mGetPower(), std::vector<uint8_t>(p.mGetData(), p.mGetData() + 8)};
      return true;
    }
    case kPacketRVPowerLarge: {
      const auto& p = static_cast<const tRVPowerTileLargePacket&>(packet);
      command = tRVPowerCommand{p.mGetPlayer(), 3, std::vector<uint8_t>(p.mGetData(), p.mGetData() + 100)};
      return true;
    }
    case kPacketPairRemoval: {
      const auto& p = static_cast<const tPairlockPairRemovalPacket&>(packet);
      command = tPairRemovalCommand{p.mGetPlayer(), p.mGetKind(), p.mGetTileA(), p.mGetTileB()};
      return true;
    }
    case kPacketTileMove: {
      const auto& p = static_cast<const tPairlockTileMovePacket&>(packet);
      const tTileCoords at = p.mGetCoords();
      command = tRVMoveCommand{p.mGetPlayer(), p.mGetTile(), at.x, at.y, at.z};
      return true;
    }
    case kPacketRVDone:
      command = tRVDoneCommand{static_cast<const tRVDoneButtonPressedPacket&>(packet).mGetPlayer()};
      return true;
    case kPacketRVDraw:
      command = tRVDrawCommand{static_cast<const tRVDrawButtonPressedPacket&>(packet).mGetPlayer()};
      return true;
    default: return false;
  }
}

// The packet is written first, its bytes are copied, and the time is then set in the copy. Records
// without a click time get stamp 0.
std::vector<uint8_t> gRVEncode(const tRVCommand& command) {
  const std::unique_ptr<tPairlockNetPacket> packet = gRVPacketOfCommand(command);
  const uint8_t* bytes = packet->mWrite();
  std::vector<uint8_t> out(bytes, bytes + packet->mGetSize());
  gSetPacketTimeStamp(out.data(), gCommandTime(command));
  return out;
}

bool gRVDecode(const uint8_t* bytes, size_t size, tRVCommand& command) {
  // A null packet means the bytes did not decode; the second test catches a packet that decoded
  // but belongs to no Ravelstone type. Both end in the same report.
  const std::unique_ptr<tPairlockNetPacket> packet = gDecodePacket(bytes, size);
  if (packet == nullptr || !gRVCommandOfPacket(*packet, command)) {
    gDebugReport("Ravelstone: received bytes that are no Ravelstone packet\n");
    return false;
  }
  return true;
}
