// The tile-matching board: the tile game model made into the game of removing matching pairs of
// free tiles, with the board's half of the click protocol (the host's arbitration of clicks and
// pairs), pair removal with the scoring of each game type, the two-player turn change, the won
// and stuck tests, and the move list, hints, undo and the solution step.
//
// The tile play screen embeds one board and hands it every game packet. The deal and the
// shuffles build the board backwards and record the build list, which undo, the solution step and
// the power tiles use; the board blob carries a deal to peers and saves. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/board/tTileGameManager.h"
#include "engine/foundation/tString.h"
#include "game/board/tUndoEntry.h"

class tPairlockBase : public tTileGameManager {
 public:
  tPairlockBase();
  explicit tPairlockBase(void* owner);
  ~tPairlockBase() override;

  // Overrides of the model's slots.
  void* mAttachManager(void* manager) override;
  void mAttachGlobalManager() override;
  int32_t mNumTiles() override;
  void mClearPlayerValues() override;
  void mSetGameType(int32_t type) override;
  bool mSelectTile(int32_t player, int32_t tile) override;
  int32_t mOnTileClick(int32_t player, int32_t tile, uint32_t time) override;
  void mHostRemovePair() override;
  void mHostProcessClicks() override;
  bool mRemovePair(int32_t player1, int32_t player2, int32_t tile1, int32_t tile2) override;
  bool mHasMoves() override;
  void mRestartGame() override;

  enum eClickOutcome : int32_t { kPairFormed = 0, kSelected = 1, kSelectionMoved = 2, kDropped = 4, kGone = 5 };

  virtual bool mSelectTileWithForce(int32_t player, int32_t tile, bool force);
  virtual bool mIsWon();
  virtual bool mIsStuck();
  virtual bool mSave(int32_t argument);
  virtual bool mLoad(int32_t argument);

  // Move list and hints.
  virtual int32_t mUpdateMoveList();
  void mResetMoveIterator();
  bool mFewMovesLeft();
  virtual bool mNextHint();
  virtual void mEndHint();
  virtual tPositionPair mGetHint(tPositionPair& out);
  const std::vector<tPositionPair>& mMoveList() const { return fMoveList; }

  // Undo and the solution step.
  virtual bool mPushUndo(const tUndoEntry& entry);
  int32_t mUndo();
  virtual void mUndoUntilEmpty();
  void mUndoAll() { mUndoUntilEmpty(); }
  void mClearUndoList() { fUndoList.clear(); }
  bool mLastUndoIsPair() const;
  const std::vector<tUndoEntry>& mUndoList() const { return fUndoList; }
  virtual void mReplayWind();
  virtual bool mRemoveNextBuildPair();

  // The build list, newest at the back.
  virtual void mPushBuildPair(const tPositionPair& pair) { fBuildList.push_back(pair); }
  virtual bool mPopBuildPair(tPositionPair& pair);
  const std::vector<tPositionPair>& mBuildList() const { return fBuildList; }

  // Two-player clocks and the turn change.
  double& mGetPlayerClock(int32_t player) { return fClock[mClampPlayer(player)]; }
  double& mGetTurnTime(int32_t player) { return fTurnTime[mClampPlayer(player)]; }
  void mSetPlayerClock(double value) { fClock[mClampPlayer(mGetCurrentPlayer())] = value; }
  void mSetTurnTime(double value) { fTurnTime[mClampPlayer(mGetCurrentPlayer())] = value; }
  void mSetBothTurnTimes(double value) { fTurnTime[0] = fTurnTime[1] = value; }
  void mEndTurn(int32_t startClock, int32_t deselect);
  // Microseconds a player gets per turn at a difficulty; an unknown difficulty counts as 1.
  static double mTurnAllowance(int32_t difficulty);

  void mFinishRemovals();
  bool mAnyTileBeingRemoved();
  void mClearPendingClick(int32_t player);

  // New game, tile creation and the two deals (tPairlockBaseDeal.cpp).
  struct tFacePair {
    int32_t fFirst = tTileObj::kNoFace;
    int32_t fSecond = tTileObj::kNoFace;
  };
  static constexpr int32_t kChooseFailed = 999999;
  void mNewGame() override;
  bool mLoadPattern() override;  // the pattern named by the layout's name
  bool mLoadPattern(const tString& fileName);
  void mCreateTiles();
  tTileObj* mCreateTileAt(tTilePos* position);
  void mResetBoard();
  void mPrepareLayout();
  void mRemoveDeadTiles();
  void mRenumberTiles();
  void mClearTiles() { fTiles.clear(); }
  void mClearBuildList();  // replays the wind after each pair
  void mDeal();
  void mDealNonRepeating(bool halfKinds);
  bool mPrepareRetry();
  void mSetRetraces(int32_t n) { fRetraces = n; }
  int32_t mGetRetraces() const { return fRetraces; }
  void mDecRetraces() { --fRetraces; }

  // The shuffles (tPairlockBaseShuffle.cpp).
  // The faces of the tiles in play in pairs of a kind: the first face left with the next one of
  // its kind, in turn, until the first face left has none.
  static std::vector<tFacePair> mPairFaces(const std::vector<int32_t>& faces);
  void mShuffle();
  bool mRevGravShuffle(const std::vector<tFacePair>& pairs);
  bool mRevGravRandomShuffle(const std::vector<tFacePair>& pairs, const std::vector<int32_t>& winds);
  void mBlankBoard();
  bool mIsBoardBlank();
  bool mRetrace();

  // The board blob of saves and the arrangement packet (tPairlockBaseEncoding.cpp).
  size_t mEncodedSize();
  size_t mArrangementSize();
  size_t mUndoPairsSize();
  size_t mUndoBlockSize();
  // Writes the blob (offset 5 on) into a buffer of at least mEncodedSize() + mUndoPairsSize()
  // bytes; answers the bytes used, 0 when the buffer is too small.
  size_t mEncodeBoard(uint8_t* blob, size_t capacity);
  // Decodes into scratch and commits only a blob that fits and checks; false keeps the board.
  bool mDecodeBoard(const uint8_t* blob, size_t size);
  size_t mWriteArrangement(uint8_t* out);
  bool mReadArrangement(const uint8_t* in, size_t size);
  size_t mWriteRemovedFlags(uint8_t* out);
  bool mReadRemovedFlags(const uint8_t* in, size_t size);
  size_t mWritePlayerBlock(uint8_t* out);
  bool mReadPlayerBlock(const uint8_t* in, size_t size);
  size_t mWriteUndoPairs(uint8_t* out);
  bool mReadUndoPairs(const uint8_t* in, size_t size);

  // The undo list in the tile save's own form (tPairlockBaseSaveUndo.cpp): mUndoBlockSize bytes.
  // Whether its counts fit their single bytes (at most 255 entries, runs of at most 255 pairs).
  bool mUndoListFits() const;
  size_t mWriteUndoList(uint8_t* out);
  // Checks the whole list against the layout first; false keeps the board's list.
  bool mReadUndoList(const uint8_t* in, size_t size);

  // The power-tile board operations (tPairlockBasePower.cpp).
  int32_t mBackUpThree();
  bool mRemoveThreePairs();
  bool mRemoveBuildPair();
  bool mRestoreThreePairs();
  void mScrambleRemaining();

 protected:
  static int32_t mClampPlayer(int32_t player) { return player < 0 ? 0 : (player > 4 ? 4 : player); }
  // The tile standing on the position with this number, or null.
  tTileObj* mTileOnPosition(const tTilePos* position);
  void mScoreArcade(tTileObj& first, tTileObj& second, bool fourOfAKind);
  void mPowerTile(int32_t player, const tTileObj& first);
  // The highest face a board blob may carry: the power faces count while Ravelstone is attached.
  int32_t mMaxFace() const { return mScreens().fRavelstone != nullptr ? 151 : 144; }
  // A due time for queue entries: alone everything is due at once.
  uint32_t mAnswerNow();
  bool mIsDue(uint32_t time, uint32_t now);

  // Steps of the deal and the shuffles.
  int32_t mDealChoosePair(int32_t q, tPositionPair& pair, int32_t step, int32_t& counter, int32_t wind);
  bool mArePairTilesFree(const tTileObj& first, const tTileObj& second, bool gated, int32_t wind);
  // Puts the pair's two tiles on with the face and its partner; takes them off again and answers
  // false when the winnable rule wants both free under the wind and one is not.
  bool mPlaceDealPair(const tPositionPair& pair, int32_t face, int32_t wind);
  bool mShuffleAreBothTilesOpen(const tPositionPair& pair, int32_t wind);
  int32_t mShuffleTryToChooseTilePrs(int32_t i, tPositionPair& pair, bool winnable, int32_t step, int32_t& retraces,
                                     int32_t wind);
  int32_t mRevGravRandomTryToChoosePairs(int32_t i, tPositionPair& pair, int32_t wind, tTileLayout::tShuffleView& view);
  // The reverse-gravity shuffles' last check on the view that placed the pairs.
  bool mCheckBackwardsPlacement(const std::vector<tFacePair>& pairs, const std::vector<int32_t>& winds,
                                const tTileLayout::tShuffleView& view);
  std::vector<int32_t> mPairWinds(const std::vector<int32_t>& firstFaces);

  std::vector<tUndoEntry> fUndoList;
  std::vector<tPositionPair> fBuildList;
  tTileLayout::tPositionMask fDealOccupied{};  // the positions a deal has put tiles on so far
  std::vector<tPositionPair> fMoveList;
  std::vector<const tTileObj*> fHintCandidates;  // scratch of mUpdateMoveList
  uint8_t fMovesStale = 0;
  int32_t fRetraces = 0;
  double fClock[kMaxPlayers] = {};
  double fTurnTime[kMaxPlayers] = {};
  size_t fHintCursor = 0;  // an index into fMoveList; its size means none
  size_t fShownHint = 0;
};
