// The packet classes by type code. gMakePacketOfType gives a packet of the type's class with the
// class's default fields, or null for a code that has no class (11, 12, 39 and 43 up, which are
// dropped). gDecodePacket makes one and reads a received buffer into it.
// gCreatePacketOfType (tPairlockNetworkObj.h) adds the posting of the packet event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/net/tPairlockNetPacket.h"

std::unique_ptr<tPairlockNetPacket> gMakePacketOfType(uint8_t type);
// Null, with a debug line, for a type without a class and for a buffer shorter than its length.
std::unique_ptr<tPairlockNetPacket> gDecodePacket(const uint8_t* buffer, size_t size);
