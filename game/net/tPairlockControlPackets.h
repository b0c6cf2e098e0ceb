// The packets the network object sends and handles itself: splice pieces (0), the start-up
// record (1), Ready (13) and ready-to-get-start-up (42). Wire forms, in order:
//   0  u8 piece index, u8 piece count, var-u32 splice key, var-u16 piece length n, u8 type of the
//      whole packet, var-u16 payload length of the whole packet, n bytes
//   1  five times: u8 kind, u8 flag, string name (tPairlockStartupInfo)
//   13 u8 player, var-u32 lock-step counter
//   42 u8 player, var-u32 start-up step
#pragma once

#include <cstdint>
#include <vector>

#include "game/net/tPairlockNetPacket.h"
#include "game/net/tPairlockStartupInfo.h"

class tPairlockSplicePacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketSplice;
  tPairlockSplicePacket();
  tPairlockSplicePacket(uint8_t index, uint8_t count, uint32_t key, uint8_t wholeType, uint16_t wholeLength,
                        const uint8_t* bytes, uint16_t length);
  uint8_t mGetIndex() const { return fIndex; }
  uint8_t mGetCount() const { return fCount; }
  uint32_t mGetKey() const { return fKey; }
  uint16_t mGetLength() const { return fLength; }
  uint8_t mGetWholeType() const { return fWholeType; }
  uint16_t mGetWholeLength() const { return fWholeLength; }
  const uint8_t* mGetData() const { return fData.data(); }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fIndex = 0;
  uint8_t fCount = 0;
  uint32_t fKey = 0;
  uint16_t fLength = 0;
  uint8_t fWholeType = 0;
  uint16_t fWholeLength = 0;
  std::vector<uint8_t> fData;
};

class tPairlockBasicStartupPacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketStartup;
  tPairlockBasicStartupPacket() : tPairlockNetPacket(kType) {}
  explicit tPairlockBasicStartupPacket(const tPairlockStartupInfo& info) : tPairlockNetPacket(kType), fInfo(info) {}
  const tPairlockStartupInfo& mGetStartupInfo() const { return fInfo; }

 protected:
  void mFields(tPacketFields& fields) override { fInfo.mFields(fields); }

 private:
  tPairlockStartupInfo fInfo;
};

// Ready (13) and ready-to-get-start-up (42) share one form: a player and a counter.
class tPairlockSeatCounterPacket : public tPairlockNetPacket {
 public:
  uint8_t mGetPlayer() const { return fPlayer; }
  uint32_t mGetValue() const { return fValue; }

 protected:
  tPairlockSeatCounterPacket(uint8_t type, uint8_t player, uint32_t value)
      : tPairlockNetPacket(type), fPlayer(player), fValue(value) {}
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fPlayer;
  uint32_t fValue;
};

class tPairlockReadyPacket : public tPairlockSeatCounterPacket {
 public:
  static constexpr uint8_t kType = kPacketReady;
  explicit tPairlockReadyPacket(uint8_t player = 0, uint32_t counter = 0)
      : tPairlockSeatCounterPacket(kType, player, counter) {}
  uint32_t mGetCounter() const { return mGetValue(); }
};

class tPairlockReadyToGetStartupPacket : public tPairlockSeatCounterPacket {
 public:
  static constexpr uint8_t kType = kPacketReadyToGetStartup;
  explicit tPairlockReadyToGetStartupPacket(uint8_t player = 0, uint32_t step = 0)
      : tPairlockSeatCounterPacket(kType, player, step) {}
  uint32_t mGetStep() const { return mGetValue(); }
};
