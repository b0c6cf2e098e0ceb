// tMJLogicTile: one mah-jongg tile in play, at the rules level.
//
// The wall creates and owns every tile record of a game and numbers them by serial (kind x 4 +
// copy for the 136 base tiles, then the jokers, then the bonus tiles); hands, melds, discards and
// the table's sprites only point at them. The rule-set tests read the game the wall gave the
// record at construction; without one (a record alone), mGetKind takes the American branch and the
// other tests the plain one. Every stored
// form names a tile by its serial; players are stored by seat index + 10 (0 for none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/engine/tMJTileKinds.h"

class tGame;
class tMJTileSprite;
class tPlayer;
class tVarReader;

class tMJLogicTile {
 public:
  // Location states.
  enum eState : int32_t { kInLiveWall = 0, kDrawn = 1, kInDeadWall = 2, kReplacement = 3 };

  explicit tMJLogicTile(int32_t kind, tGame* game = nullptr);

  void mReset();
  int32_t mGetKind() const;  // American and no game: every bonus kind reports 48
  bool mIsSameKind(int32_t kind) const;
  tPlayer* mGetHolder() const { return fClaimer != nullptr ? fClaimer : fOwner; }
  int32_t mGetMoveStamp() const { return fDrawnMove > fDiscardedMove ? fDrawnMove : fDiscardedMove; }
  bool mIsRedFive() const { return fSerial == 16 || fSerial == 52 || fSerial == 88; }
  int32_t mGetSuitRank() const { return gSuitRank(fKind); }
  int32_t mGetNextKind() const { return gNextDoraKind(fKind); }
  int32_t mGetDisplayKey() const;
  int16_t mGetScreenX() const;
  // True when a sorts before b: by counted kind (American bonus tiles first, jokers by the kind
  // they stand for, unresolved ones last), then by serial.
  static bool mCompare(const tMJLogicTile* a, const tMJLogicTile* b);

  void mReveal();
  void mHide();
  void mSetState(int32_t state);
  void mSetClaimedMark(uint8_t mark);
  void mSetRiichiDiscard(uint8_t mark);
  int32_t mGetHandPosition() const;

  size_t mWrite(std::vector<uint8_t>& out) const;
  // Reads a stored record over this one. Refused (nothing changed): a serial not below
  // tileCount, a kind or joker kind that is no kind, a state, spot, count or flag out of range,
  // a player value other than 0 or 10-13.
  bool mRead(tVarReader& in, uint32_t tileCount = kMJMaxTiles);

  tGame* fGame;  // the game of the wall that owns the record; none for a record alone
  tMJTileSprite* fSprite = nullptr;
  tPlayer* fOwner = nullptr;
  tPlayer* fClaimer = nullptr;
  int32_t fDoraCount = 0;
  int32_t fKanDoraCount = 0;
  int32_t fUraDoraCount = 0;
  int32_t fKanUraDoraCount = 0;
  int32_t fState = kInLiveWall;
  int32_t fKind;
  int32_t fJokerKind = kMJNoKind;
  int32_t fDrawnMove = 0;
  int32_t fDiscardedMove = 0;
  uint32_t fSerial = 0;
  int32_t fReservedA = 0;
  int32_t fDiscardSpot = -1;
  int32_t fReservedB = 0;
  uint8_t fFaceUp = 0;
  uint8_t fMarked = 0;
  uint8_t fRiichiDiscard = 0;
  uint8_t fClaimedMark = 0;
  uint8_t fReservedFlagA = 0;
  uint8_t fReservedFlagB = 0;
  // How much a computer player would keep the tile (its discard choice's scratch; never stored).
  int32_t fKeepValue = 0;

 private:
  void mRefreshSprite() const;
};

// 1, 2 or 3 when a sits that many seats after b (seat indexes modulo 4), else 0.
int32_t gSeatDistance(const tPlayer* a, const tPlayer* b);
