// The mah-jongg packets (types 20 to 37). "Player" is an index 0 to 3 of the rules engine's player
// list, a tile a tile serial; var-s fields are i32 in memory. The words of a packet are
// mGetArg1 to mGetArg4 in wire order, its byte mGetFlag. Wire forms, in order:
//   20 var-s player, var-s tile, u8 flag           21 var-s player, var-s claim code
//   22 var-s player, var-s holder of the exposed joker, var-s tile given, var-s joker tile
//   23 var-u joker tile, var-u the kind it stands for (default 45)
//   24 var-s player, var-s set kind (default 6), var-s flag (a byte), 14 var-s tiles (-1 unused;
//      read up to the first -1)
//   25 kong, 26 win, 29 decline, 32 urge, 34 false declaration, 37 dead hand: var-s player
//   27 var-s player, 14 var-s tiles                 28 var-s player, u8 vote
//   30 var-u word, var-u count n, n bytes (the reader holds exactly n)
//   31 var-s word, var-s count n, n bytes (a 32000-byte block)
//   33 var-s first die, var-s second die            35 var-s player, u8 flag
//   36 u8 player, s8 choice
#pragma once

#include <cstdint>
#include <vector>

#include "game/net/tPairlockNetPacket.h"

class tMahJonggPacket : public tPairlockNetPacket {
 public:
  int32_t mGetArg1() const { return fArg[0]; }
  int32_t mGetArg2() const { return fArg[1]; }
  int32_t mGetArg3() const { return fArg[2]; }
  int32_t mGetArg4() const { return fArg[3]; }
  uint8_t mGetFlag() const { return fFlag; }
  int32_t mGetPlayer() const { return fArg[0]; }

 protected:
  tMahJonggPacket(uint8_t type, int32_t a1, int32_t a2, int32_t a3, int32_t a4, uint8_t flag)
      : tPairlockNetPacket(type), fArg{a1, a2, a3, a4}, fFlag(flag) {}
  int32_t fArg[4];
  uint8_t fFlag;
};

// `tWords` var-s words, then a u8 flag when `tFlag`.
template <uint8_t tType, int32_t tWords, bool tFlag>
class tMJWordsPacket : public tMahJonggPacket {
 public:
  static constexpr uint8_t kType = tType;

 protected:
  explicit tMJWordsPacket(int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0, uint8_t flag = 0)
      : tMahJonggPacket(tType, a1, a2, a3, a4, flag) {}
  void mFields(tPacketFields& fields) override;
};

class tMahJonggDiscardPacket : public tMJWordsPacket<kPacketMJDiscard, 2, true> {
 public:
  explicit tMahJonggDiscardPacket(int32_t player = 0, int32_t tile = 0, uint8_t flag = 0)
      : tMJWordsPacket(player, tile, 0, 0, flag) {}
  int32_t mGetTile() const { return fArg[1]; }
};

class tMahJonggClaimPacket : public tMJWordsPacket<kPacketMJClaim, 2, false> {
 public:
  static constexpr int32_t kWinClaim = 6;
  explicit tMahJonggClaimPacket(int32_t player = 0, int32_t claim = 0) : tMJWordsPacket(player, claim) {}
  int32_t mGetClaim() const { return fArg[1]; }
};

class tMahJonggJokerRedeemPacket : public tMJWordsPacket<kPacketMJJokerRedeem, 4, false> {
 public:
  explicit tMahJonggJokerRedeemPacket(int32_t player = 0, int32_t holder = 0, int32_t tile = 0, int32_t joker = 0)
      : tMJWordsPacket(player, holder, tile, joker) {}
};

class tMahJonggJokerResolvePacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketMJJokerResolve;
  explicit tMahJonggJokerResolvePacket(uint32_t tile = 0, uint32_t kind = 45)
      : tPairlockNetPacket(kType), fTile(tile), fKind(kind) {}
  uint32_t mGetArg1() const { return fTile; }
  uint32_t mGetArg2() const { return fKind; }
  uint32_t mGetTile() const { return fTile; }
  uint32_t mGetKind() const { return fKind; }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint32_t fTile;
  uint32_t fKind;
};

// A player and 14 tiles.
class tMJTileListPacket : public tMahJonggPacket {
 public:
  static constexpr int32_t kTiles = 14;
  int32_t mGetTile(int32_t i) const { return i >= 0 && i < kTiles ? fTiles[i] : -1; }

 protected:
  tMJTileListPacket(uint8_t type, int32_t player, int32_t kind, uint8_t flag, const int32_t* tiles, int32_t count,
                    int32_t unused);
  int32_t fTiles[kTiles];
};

class tMahJonggSetDecisionPacket : public tMJTileListPacket {
 public:
  static constexpr uint8_t kType = kPacketMJSetDecision;
  tMahJonggSetDecisionPacket() : tMJTileListPacket(kType, 0, 6, 0, nullptr, 0, -1) {}
  // `count` tiles at most 14; the rest are -1.
  tMahJonggSetDecisionPacket(int32_t player, int32_t kind, uint8_t flag, const int32_t* tiles, int32_t count)
      : tMJTileListPacket(kType, player, kind, flag, tiles, count, -1) {}
  int32_t mGetKind() const { return fArg[1]; }

 protected:
  void mFields(tPacketFields& fields) override;
};

class tMahJonggKongPacket : public tMJWordsPacket<kPacketMJKong, 1, false> {
 public:
  explicit tMahJonggKongPacket(int32_t player = 0) : tMJWordsPacket(player) {}
};

class tMahJonggWinPacket : public tMJWordsPacket<kPacketMJWin, 1, false> {
 public:
  explicit tMahJonggWinPacket(int32_t player = 0) : tMJWordsPacket(player) {}
};

class tMahJonggCharlestonPacket : public tMJTileListPacket {
 public:
  static constexpr uint8_t kType = kPacketMJCharleston;
  tMahJonggCharlestonPacket() : tMJTileListPacket(kType, 0, 0, 0, nullptr, 0, 0) {}
  tMahJonggCharlestonPacket(int32_t player, const int32_t* tiles, int32_t count)
      : tMJTileListPacket(kType, player, 0, 0, tiles, count, 0) {}

 protected:
  void mFields(tPacketFields& fields) override;
};

class tMahJonggFrishPacket : public tMJWordsPacket<kPacketMJFrish, 1, true> {
 public:
  explicit tMahJonggFrishPacket(int32_t player = 0, uint8_t vote = 0) : tMJWordsPacket(player, 0, 0, 0, vote) {}
  uint8_t mGetVote() const { return fFlag; }
};

class tMahJonggDeclinePacket : public tMJWordsPacket<kPacketMJDecline, 1, false> {
 public:
  explicit tMahJonggDeclinePacket(int32_t player = 0) : tMJWordsPacket(player) {}
};

class tMahJonggOptionsPacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketMJOptions;
  tMahJonggOptionsPacket() : tPairlockNetPacket(kType) {}
  tMahJonggOptionsPacket(uint32_t word, const uint8_t* bytes, uint32_t count);
  uint32_t mGetArg1() const { return fWord; }
  uint32_t mGetCount() const { return fCount; }
  const uint8_t* mGetData() const { return fData.data(); }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint32_t fWord = 0;
  uint32_t fCount = 0;
  std::vector<uint8_t> fData;
};

class tMahJonggArrangementPacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketMJArrangement;
  tMahJonggArrangementPacket() : tPairlockNetPacket(kType), fData(kBufferSize, 0) {}
  tMahJonggArrangementPacket(int32_t word, const uint8_t* bytes, int32_t count);
  int32_t mGetArg1() const { return fWord; }
  int32_t mGetCount() const { return fCount; }
  const uint8_t* mGetData() const { return fData.data(); }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  int32_t fWord = 0;
  int32_t fCount = 0;
  std::vector<uint8_t> fData;
};

class tMahJonggUrgePacket : public tMJWordsPacket<kPacketMJUrge, 1, false> {
 public:
  explicit tMahJonggUrgePacket(int32_t player = 0) : tMJWordsPacket(player) {}
};

class tMahJonggDicePacket : public tMJWordsPacket<kPacketMJDice, 2, false> {
 public:
  explicit tMahJonggDicePacket(int32_t first = 0, int32_t second = 0) : tMJWordsPacket(first, second) {}
};

class tFalseDeclarationPacket : public tMJWordsPacket<kPacketFalseDeclaration, 1, false> {
 public:
  explicit tFalseDeclarationPacket(int32_t player = 0) : tMJWordsPacket(player) {}
};

class tAIControlPacket : public tMJWordsPacket<kPacketAIControl, 1, true> {
 public:
  explicit tAIControlPacket(int32_t player = 0, uint8_t flag = 0) : tMJWordsPacket(player, 0, 0, 0, flag) {}
};

class tMahJonggNagareChoicePacket : public tPairlockNetPacket {
 public:
  static constexpr uint8_t kType = kPacketMJNagareChoice;
  explicit tMahJonggNagareChoicePacket(uint8_t player = 0, int8_t choice = 0)
      : tPairlockNetPacket(kType), fPlayer(player), fChoice(choice) {}
  uint8_t mGetPlayer() const { return fPlayer; }
  int8_t mGetChoice() const { return fChoice; }

 protected:
  void mFields(tPacketFields& fields) override;

 private:
  uint8_t fPlayer;
  int8_t fChoice;
};

class tDeadHandPacket : public tMJWordsPacket<kPacketDeadHand, 1, false> {
 public:
  explicit tDeadHandPacket(int32_t player = 0) : tMJWordsPacket(player) {}
};
