// tPlayer: one of the four seats of a mah-jongg game: a person or a computer player with its
// skill, score, name, hand and the per-hand flags the turn machine, the claims and scoring keep.
//
// The game owns its four players and keeps them by player number (fPlayers), by seat (fSeatOrder,
// index 0 the dealer) and in turn order (fTurnOrder). Every tile a player takes from the wall goes
// through mDrawTile, where the computer players' lucky draw also happens. Serial form (mWrite /
// mRead) holds the counters, the flags, the kind, the name and the special hands; the hand is
// written separately (mWriteHand).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tGame;
class tHand;
class tMJLogicTile;
class tMJTableHooks;
class tVarReader;
class tWall;

class tPlayer {
 public:
  enum eKind : int32_t { kHuman = 4 };
  enum eDrawMode : int32_t { kDrawFromWall = 1, kDrawReplacement = 3 };
  enum ePendingAction : int32_t { kNoAction = 0, kDiscardAction = 1, kKongAction = 2, kWinAction = 3 };

  // A player of the game (none: a player alone, outside any seat order).
  explicit tPlayer(int32_t kind = 2, tGame* game = nullptr);
  // A player of a saved game, read from its serial form, with a fresh hand (the hand is restored
  // by mReadHand); a form mRead refuses throws tDataError.
  tPlayer(tGame* game, tVarReader& saved);
  virtual ~tPlayer();
  tPlayer(const tPlayer&) = delete;
  tPlayer& operator=(const tPlayer&) = delete;

  virtual void mNewHand();
  void mResetHand();
  const tString& mGetName() const { return fName; }
  int32_t mGetSkill() const;
  int32_t mGetSeatIndex() const;
  int32_t mGetTurnIndex() const;
  tPlayer* mGetNextSeatPlayer() const { return mSeatPlayer(1); }
  tPlayer* mGetPreviousSeatPlayer() const { return mSeatPlayer(3); }
  tPlayer* mGetOppositePlayer() const { return mSeatPlayer(2); }
  int32_t mCountMarkedTiles() const;
  // The tile drawn, or none (an exhausted wall, a mode other than 1 and 3, the five-kong abort).
  tMJLogicTile* mDrawTile(int32_t mode);
  bool mTryLuckyDraw(int32_t kind);
  void mNoteJapaneseDiscard(const tMJLogicTile* tile);
  void mRedisplayHand();
  // The chance of a lucky draw for this player in its game.
  double mLuckyDrawChance() const;

  size_t mWrite(std::vector<uint8_t>& out) const;
  // Refused, with the player unchanged: a kind other than 1-4, a seat other than 0-3, a pending
  // action other than 0-3, a chosen set outside -1-49, a flag other than 0 or 1, a draw count
  // above the largest tile set, a negative move or special-hand index.
  bool mRead(tVarReader& in);
  size_t mWriteHand(std::vector<uint8_t>& out) const;
  bool mReadHand(tVarReader& in);

  tGame* fGame;
  int32_t fDrawCount = 0;
  int32_t fScore = 0;
  int32_t fKind;
  int32_t fLastDiscardMove = 0;
  uint32_t fRiichiMark = 0;
  std::vector<tHand*> fWinningArrangements;  // owned
  std::vector<int32_t> fSpecialHands;
  int32_t fSeat = 0;
  int32_t fPendingAction = kNoAction;
  int32_t fChosenSet = -1;
  uint32_t fJapaneseDiscards = 0;
  tString fName;
  uint8_t fDeadHand = 0;
  uint8_t fIppatsu = 0;
  uint8_t fFirstTurnDiscard = 0;
  uint8_t fPassed = 0;
  uint8_t fFalseDeclared = 0;
  uint8_t fCanWin = 0;
  uint8_t fFirstTurn = 1;
  uint8_t fEightUnique = 0;
  uint8_t fDisconnected = 0;
  uint8_t fMeetsMinimum = 0;
  uint8_t fPassedWin = 0;
  uint8_t fCanWinSpecial = 0;
  uint8_t fFrishVote = 0;
  uint8_t fHandOpen = 0;
  tHand* fHand;

  void mDeleteWinningArrangements();

 private:
  tMJTableHooks* mTable() const;  // the game's table, none without one
  tPlayer* mSeatPlayer(int32_t offset) const;
  bool mIsLocalUsersTurn() const;
  bool mFiveKongAbort();
  void mTakeDrawnTile(tMJLogicTile* tile);
};
