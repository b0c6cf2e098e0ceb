// The wall order of the arrangement packet: the host's live wall in drawing order and its dead
// wall, as tile serials, which every machine reads back into its own wall before the deal.
// Form: var-u live count, the live serials (var-u), var-u dead count, the dead serials in the
// order the dead wall is built. Trailing bytes (the packet's zero padding) are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class tWall;

size_t gWallOrderSize(const tWall& wall);
// Appends the order to out.
void gWriteWallOrder(const tWall& wall, std::vector<uint8_t>& out);
// Refused, with the wall unchanged: a cut order, a count beyond the wall's tiles, a serial out of
// range or named twice, an order that does not name every tile exactly once.
bool gReadWallOrder(tWall& wall, const uint8_t* data, size_t size);
