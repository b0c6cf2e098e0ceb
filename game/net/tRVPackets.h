// The Ravelstone packets. Wire forms, in order:
//   5  u8 player, u8 space index
//   6  u8 player, u8 space index, u8 accepted, var-u32 click time
//   7  u8 tag, var-u16 length n, n bytes of the Ravelstone board encoding
//   8  u8 player, u8 power kind, 8 bytes of parameters
//   9  u8 player, 100 bytes of parameters
//   16 u8 player, u8 tile index, var-u16 x, var-u16 y, var-u16 layer
//   17 u8 player (done pressed)
//   18 u8 player (draw pressed)
#pragma once

#include <cstdint>

#include "game/net/tPairlockGamePackets.h"

class tPairlockSpaceClickedPacket : public tPairlockPlayerBytePacket {
 public:
  static constexpr uint8_t kType = kPacketSpaceClicked;
  explicit tPairlockSpaceClickedPacket(uint8_t player = 0, uint8_t space = 0)
      : tPairlockPlayerBytePacket(kType, player, space) {}
  uint8_t mGetSpace() const { return fValue; }
};

class tPairlockSpaceClickedAckPacket : public tPairlockClickAckPacket {
 public:
  static constexpr uint8_t kType = kPacketSpaceClickedAck;
  explicit tPairlockSpaceClickedAckPacket(uint8_t player = 0, uint8_t space = 0, uint8_t accepted = 0,
                                          uint32_t time = 0)
      : tPairlockClickAckPacket(kType, player, space, accepted, time) {}
  uint8_t mGetSpace() const { return fIndex; }
};

class tPairlockRVArrangementPacket : public tPairlockBlockPacket {
 public:
  static constexpr uint8_t kType = kPacketRVArrangement;
  tPairlockRVArrangementPacket() : tPairlockBlockPacket(kType, 0, nullptr, 0) {}
  tPairlockRVArrangementPacket(uint8_t tag, const uint8_t* bytes, uint16_t length)
      : tPairlockBlockPacket(kType, tag, bytes, length) {}
};

// A power tile and a fixed block of parameter bytes.
template <uint8_t tType, int32_t tParameters, bool tHasPower>
class tRVPowerTilePacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = tType;
  static constexpr int32_t kParameters = tParameters;
  tRVPowerTilePacket() : tPairlockNetPacket(kType) { fParameters[0] = tHasPower ? 0xFF : 0; }
  uint8_t mGetPlayer() const { return fPlayer; }
  const uint8_t* mGetData() const { return fParameters; }

 protected:
  void mFields(tPacketFields& fields) override;
  uint8_t fPlayer = 0xFF;
  uint8_t fPower = 0xFF;
  uint8_t fParameters[tParameters] = {};
};

class tRVPowerTileStandardPacket : public tRVPowerTilePacket<kPacketRVPowerStandard, 8, true> {
 public:
  tRVPowerTileStandardPacket() = default;
  tRVPowerTileStandardPacket(uint8_t player, uint8_t power, const uint8_t* parameters);
  uint8_t mGetPower() const { return fPower; }
};

class tRVPowerTileLargePacket : public tRVPowerTilePacket<kPacketRVPowerLarge, 100, false> {
 public:
  tRVPowerTileLargePacket() = default;
  tRVPowerTileLargePacket(uint8_t player, const uint8_t* parameters);
};

struct tTileCoords {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t z = 0;  // the layer
};

class tPairlockTileMovePacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketTileMove;
  tPairlockTileMovePacket() : tPairlockNetPacket(kType) {}
  tPairlockTileMovePacket(uint8_t player, uint8_t tile, const tTileCoords& coords)
      : tPairlockNetPacket(kType), fPlayer(player), fTile(tile), fCoords(coords) {}
  uint8_t mGetPlayer() const { return fPlayer; }
  uint8_t mGetTile() const { return fTile; }
  tTileCoords mGetCoords() const { return fCoords; }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fPlayer = 0;
  uint8_t fTile = 0;
  tTileCoords fCoords;
};

class tRVDoneButtonPressedPacket : public tPairlockPlayerPacket {
 public:
  static constexpr uint8_t kType = kPacketRVDone;
  explicit tRVDoneButtonPressedPacket(uint8_t player = 0) : tPairlockPlayerPacket(kType, player) {}
};

class tRVDrawButtonPressedPacket : public tPairlockPlayerPacket {
 public:
  static constexpr uint8_t kType = kPacketRVDraw;
  explicit tRVDrawButtonPressedPacket(uint8_t player = 0) : tPairlockPlayerPacket(kType, player) {}
};
