/*
 * Lists the wire fields of the power tile and tile move packets and fills the power tile packets
 * from the caller's data.
 */
#include "game/net/tRVPackets.h"

#include <algorithm>

#include "game/net/tPacketFields.h"

template <uint8_t tType, int32_t tParameters, bool tHasPower>
void tRVPowerTilePacket<tType, tParameters, tHasPower>::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  if (tHasPower) fields.mU8(fPower);
  fields.mBytes(fParameters, tParameters);
}

// The body of mFields is visible only here, so both forms in use must be instantiated here to link
// elsewhere.
template class tRVPowerTilePacket<kPacketRVPowerStandard, 8, true>;
template class tRVPowerTilePacket<kPacketRVPowerLarge, 100, false>;

tRVPowerTileStandardPacket::tRVPowerTileStandardPacket(uint8_t player, uint8_t power, const uint8_t* parameters) {
  fPlayer = player;
  fPower = power;
  // The caller must supply at least kParameters readable bytes, here 8.
  std::copy(parameters, parameters + kParameters, fParameters);
}

tRVPowerTileLargePacket::tRVPowerTileLargePacket(uint8_t player, const uint8_t* parameters) {
  fPlayer = player;
  std::copy(parameters, parameters + kParameters, fParameters);
}

void tPairlockTileMovePacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  fields.mU8(fTile);
  fields.mVarU16(fCoords.x);
  fields.mVarU16(fCoords.y);
  fields.mVarU16(fCoords.z);
}
