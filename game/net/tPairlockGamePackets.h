// The tile-game and shared packets, and the forms the Ravelstone packets share with them. Wire
// forms, in order (u8 one byte; var-u16, var-u32 and string of tVarCoding.h):
//   2  five var-u32, one per seat: x * 65536 + y (0xFFFFFFFF unknown)
//   3  u8 player, u8 tile index
//   4  u8 player (5: none), u8 tile index, u8 accepted, var-u32 click time in milliseconds
//   10 u8 tag, var-u16 length n, n bytes of the board encoding
//   14 u8 player, u8 power kind
//   15 u8 first tile's player, u8 second tile's player, u8 first tile, u8 second tile
//   19 u8 count c, u8 kind, c times (u8 player, var-u16 score); at most 7 entries kept
//   38 u8 state (non-zero: paused)
//   40 u8 sender seat, string text
//   41 u8 player, var-u32 wind
#pragma once

#include <cstdint>
#include <vector>

#include "game/net/tPairlockNetPacket.h"

// A player and one byte: tile clicked (3), space clicked (5).
class tPairlockPlayerBytePacket : public tPairlockNetPacket {
 public:
  uint8_t mGetPlayer() const { return fPlayer; }

 protected:
  tPairlockPlayerBytePacket(uint8_t type, uint8_t player, uint8_t value)
      : tPairlockNetPacket(type), fPlayer(player), fValue(value) {}
  void mFields(tPacketFields& fields) override;
  uint8_t fPlayer;
  uint8_t fValue;
};

// The host's answer to a click on a tile (4) or a space (6).
class tPairlockClickAckPacket : public tPairlockNetPacket {
 public:
  uint8_t mGetPlayer() const { return fPlayer; }
  uint8_t mGetAccepted() const { return fAccepted; }
  uint32_t mGetTime() const { return fTime; }

 protected:
  tPairlockClickAckPacket(uint8_t type, uint8_t player, uint8_t index, uint8_t accepted, uint32_t time)
      : tPairlockNetPacket(type), fPlayer(player), fIndex(index), fAccepted(accepted), fTime(time) {}
  void mFields(tPacketFields& fields) override;
  uint8_t fPlayer;
  uint8_t fIndex;
  uint8_t fAccepted;
  uint32_t fTime;
};

// A tagged block of board data in a 32000-byte block: the tile board (10), Ravelstone (7).
class tPairlockBlockPacket : public tPairlockNetPacket {
 public:
  uint8_t mGetTag() const { return fTag; }
  uint16_t mGetLength() const { return fLength; }
  const uint8_t* mGetData() const { return fData.data(); }

 protected:
  tPairlockBlockPacket(uint8_t type, uint8_t tag, const uint8_t* bytes, uint16_t length);
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fTag;
  uint16_t fLength;
  std::vector<uint8_t> fData;
};

// One player byte: done (17), draw (18).
class tPairlockPlayerPacket : public tPairlockNetPacket {
 public:
  uint8_t mGetPlayer() const { return fPlayer; }

 protected:
  tPairlockPlayerPacket(uint8_t type, uint8_t player) : tPairlockNetPacket(type), fPlayer(player) {}
  void mFields(tPacketFields& fields) override { fields.mU8(fPlayer); }

 private:
  uint8_t fPlayer;
};

class tPairlockMousePacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketMouse;
  static constexpr uint32_t kUnknown = 0xFFFFFFFF;
  tPairlockMousePacket();
  void mSetPosition(int32_t seat, uint16_t x, uint16_t y);
  // 0xFFFF for a seat above 4 (and for an unknown position).
  uint16_t mGetX(int32_t seat) const;
  uint16_t mGetY(int32_t seat) const;

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint32_t fPositions[5];
};

class tPairlockTileClickedPacket : public tPairlockPlayerBytePacket {
 public:
  static constexpr uint8_t kType = kPacketTileClicked;
  explicit tPairlockTileClickedPacket(uint8_t player = 0, uint8_t tile = 0)
      : tPairlockPlayerBytePacket(kType, player, tile) {}
  uint8_t mGetTile() const { return fValue; }
};

class tPairlockTileClickedAckPacket : public tPairlockClickAckPacket {
 public:
  static constexpr uint8_t kType = kPacketTileClickedAck;
  explicit tPairlockTileClickedAckPacket(uint8_t player = 0, uint8_t tile = 0, uint8_t accepted = 0, uint32_t time = 0)
      : tPairlockClickAckPacket(kType, player, tile, accepted, time) {}
  uint8_t mGetTile() const { return fIndex; }
};

class tPairlockArrangementPacket : public tPairlockBlockPacket {
 public:
  static constexpr uint8_t kType = kPacketArrangement;
  tPairlockArrangementPacket() : tPairlockBlockPacket(kType, 0, nullptr, 0) {}
  tPairlockArrangementPacket(uint8_t tag, const uint8_t* bytes, uint16_t length)
      : tPairlockBlockPacket(kType, tag, bytes, length) {}
};

class tCorvanePowerTileClickedPacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketCorvanePower;
  explicit tCorvanePowerTileClickedPacket(uint8_t player = 0, uint8_t power = 1)
      : tPairlockNetPacket(kType), fPlayer(player), fPower(power) {}
  uint8_t mGetPlayer() const { return fPlayer; }
  uint8_t mGetPower() const { return fPower; }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fPlayer;
  uint8_t fPower;
};

class tPairlockPairRemovalPacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketPairRemoval;
  explicit tPairlockPairRemovalPacket(uint8_t player1 = 0, uint8_t player2 = 0, uint8_t tileA = 0, uint8_t tileB = 0)
      : tPairlockNetPacket(kType), fPlayer1(player1), fPlayer2(player2), fTileA(tileA), fTileB(tileB) {}
  uint8_t mGetPlayer() const { return fPlayer1; }
  uint8_t mGetKind() const { return fPlayer2; }  // the player who selected the second tile
  uint8_t mGetTileA() const { return fTileA; }
  uint8_t mGetTileB() const { return fTileB; }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fPlayer1, fPlayer2, fTileA, fTileB;
};

class tPairlockScoresPacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketScores;
  static constexpr uint8_t kMaxEntries = 7;
  tPairlockScoresPacket() : tPairlockNetPacket(kType) {}
  // At most kMaxEntries entries are kept.
  tPairlockScoresPacket(uint8_t kind, uint8_t count, const uint8_t* players, const uint16_t* scores);
  uint8_t mGetKind() const { return fKind; }
  uint8_t mGetCount() const { return fCount; }
  uint8_t mGetPlayer(int32_t i) const;  // 0 outside the entries
  uint16_t mGetScore(int32_t i) const;

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fCount = 0;
  uint8_t fKind = 0;
  uint8_t fPlayers[kMaxEntries] = {};
  uint16_t fScores[kMaxEntries] = {};
};

class tPairlockTurnPauseOnPacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketTurnPause;
  explicit tPairlockTurnPauseOnPacket(uint8_t state = 0) : tPairlockNetPacket(kType), fState(state) {}
  uint8_t mGetState() const { return fState; }

 protected:
  void mFields(tPacketFields& fields) override { fields.mU8(fState); }

 private:
  uint8_t fState;
};

class tChatPacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketChat;
  tChatPacket() : tPairlockNetPacket(kType) {}
  tChatPacket(uint8_t sender, const tString& text) : tPairlockNetPacket(kType), fPlayer(sender), fText(text) {}
  uint8_t mGetPlayer() const { return fPlayer; }
  const tString& mGetText() const { return fText; }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fPlayer = 0;
  tString fText;
};

class tWindChangePacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketWindChange;
  explicit tWindChangePacket(uint8_t player = 0, uint32_t wind = 0)
      : tPairlockNetPacket(kType), fPlayer(player), fWind(wind) {}
  uint8_t mGetPlayer() const { return fPlayer; }
  uint32_t mGetValue() const { return fWind; }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fPlayer;
  uint32_t fWind;
};
