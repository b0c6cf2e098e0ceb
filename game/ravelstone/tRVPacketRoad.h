// The carriage of Ravelstone moves: the packet each record travels as (packet types 3 to 9 and 15
// to 18, game/net), its bytes on the wire, and the record a received packet carries. A click's
// time is its packet's time stamp. Whatever a packet holds, the record made from it goes through
// the play manager's guard before it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ravelstone/tRVCommand.h"

class tPairlockNetPacket;

std::unique_ptr<tPairlockNetPacket> gRVPacketOfCommand(const tRVCommand& command);
// The record of a packet of one of the Ravelstone types; false for any other packet.
bool gRVCommandOfPacket(const tPairlockNetPacket& packet, tRVCommand& command);
// The whole road as bytes: a record written as its packet, and bytes read back into a record
// (false, with a debug line, for bytes that are no whole packet of a Ravelstone type).
std::vector<uint8_t> gRVEncode(const tRVCommand& command);
bool gRVDecode(const uint8_t* bytes, size_t size, tRVCommand& command);
