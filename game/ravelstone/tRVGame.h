// tRVGame: the rules and state of one Ravelstone game. Two players take the roles Slayer (clears
// pairs, wants every Heart and Limb target empty) and Master (puts one hand tile a turn on an empty
// position, wants every target and board position filled); power tiles trigger random powers.
//
// A board model (tTileGameManager) embedded in the play manager (tRVManager), which routes every
// received move to it. It draws nothing and reaches its services only through what it was given:
// the network, the stage and the screen (tRVServices.h), and the random state it draws from. A
// click never changes the board where it is made: the host answers every request and every
// machine applies the answers in the order they come, so all boards stay identical. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/board/tTileGameManager.h"
#include "game/ravelstone/tRVServices.h"
#include "game/ravelstone/tRVTypes.h"
#include "game/ravelstone/tSpaceObj.h"

class tRVAI;
class tRVManager;
struct tRVSaveData;

struct tRVMoveRequest {
  tTileObj* fTile = nullptr;
  uint8_t fOntoTile = 0;
  tTileObj* fTargetTile = nullptr;
  int32_t fTargetSpace = -1;
  uint32_t fTime = 0;
};

struct tRVSpaceClick {
  int32_t fPlayer = 0;
  int32_t fSpace = 0;
  uint32_t fTime = 0;
};

class tRVGame : public tTileGameManager {
 public:
  tRVGame();
  ~tRVGame() override;

  // --- Binding and services.
  void* mAttachManager(void* manager) override;
  void mAttachGlobalManager() override {}
  void mAttachServices(tRVNetwork* network, tRVStage* stage, tRVScreen* screen);
  // Null: the game's own generator, which takes its seed from the shared one when this machine
  // deals, so that no other drawer of the shared generator (timers, sounds, music, whose draws
  // follow the real time of the frames) can shift the deal, the powers or the computer's choices.
  void mSetRandomState(uint32_t* state);
  tRVNetwork& mNet() { return *fNet; }
  tRVScreen& mUI() { return *fScreen; }
  tRVStage& mRVStage() { return *fRVStage; }
  int32_t mRandomBelow(int32_t range);  // one draw of the game's generator, modulo range
  int32_t mRandomDraw();                // one draw, 0 to 32767
  // A click's stamp held within the largest latency around the network clock, as the board does.
  uint32_t mClampTime(uint32_t time) { return mClampClickTime(time); }

  // --- Game set-up.
  void mNewGame() override;
  void mRestartGame() override;
  bool mLoadPattern() override { return mUseBuiltInLayout(); }
  // The built-in layout replaces the current one.
  bool mUseBuiltInLayout();
  // A layout read elsewhere (a pattern file) replaces the current one and is dealt, when it fits
  // (mLayoutFits); otherwise it is refused with a debug line and the current layout and board kept.
  bool mAdoptLayout(tTileLayout& layout);
  bool mLoadPatternFile(const tString& fileName);
  // A layout the game can deal and carry: a Match and a Wall position, at most six hand positions
  // a side, no more hand and target positions than the smaller set holds, coordinates of one byte.
  static bool mLayoutFits(tTileLayout& layout);
  virtual bool mSetupBoard();

  // --- Wall and hands.
  virtual tTileObj* mTakePowerTileFromWall();
  virtual tTileObj* mDrawFromWall();
  void mDrawToHand(int32_t player);
  int32_t mSlayerHandTileAt(int32_t i);
  int32_t mMasterHandTileAt(int32_t i);
  int32_t mWallTileAt(int32_t i) const;
  int32_t mWallCount() const { return static_cast<int32_t>(fWall.size()); }
  int32_t mSpaceCount() const { return static_cast<int32_t>(fSpaces.size()); }
  int32_t mTileSetSize() const { return fPowerTilesOn != 0 ? kRVPowerTiles : kRVPlainTiles; }

  // --- Tests (read only).
  bool mHandHoldsTile(int32_t player, int32_t tile);
  bool mIsOpponentTile(int32_t player, int32_t tile);
  bool mHeartHoldsTile(int32_t space);
  bool mLimbHoldsTile(int32_t space);
  bool mTileIdOnHeart(int32_t tile);
  bool mTileIdOnLimb(int32_t tile);
  bool mTileOnTarget(int32_t tile) { return mTileIdOnHeart(tile) || mTileIdOnLimb(tile); }
  bool mTileOnHeart(int32_t tile);
  bool mTileOnLimb(int32_t tile);
  bool mIsTileFree(int32_t tile) override;
  bool mAnyHeartEmpty();
  bool mAnyLimbEmpty();
  bool mTargetFilled() { return !mAnyHeartEmpty() && !mAnyLimbEmpty(); }
  int32_t mCountEmptyHearts();
  int32_t mCountEmptyLimbs();
  int32_t mCountEmptyBoardPositions();
  int32_t mCountEmptyTargets() { return mCountEmptyHearts() + mCountEmptyLimbs() + mCountEmptyBoardPositions(); }
  int32_t mCountSlayerHandTiles();
  bool mIsSlayerBigWin();
  bool mIsMasterBigWin();
  bool mSlayerHasMove();
  bool mHasMoves() override { return mSlayerHasMove(); }

  // --- Scores and turn.
  virtual int32_t* mScoreOf(int32_t role) { return &mGetPlayerValue(role == kRVMaster ? 1 : 0); }
  virtual void mEndTurn();
  virtual eRVOutcome mCheckGameOver();
  void mMoveTile(tTileObj& tile, tTilePos& position);
  tTilePos* mPlaceTile(tTileObj& tile, tTilePos& position);
  bool mSelectTile(int32_t player, int32_t tile) override;
  virtual bool mSelectSpace(int32_t player, tSpaceObj* space);
  virtual int32_t mQuerySpace(int32_t player, tSpaceObj* space, uint32_t time);
  int32_t mSpaceClickResult(tSpaceObj& space, int32_t player, uint32_t time);
  // The Slayer's Done and Draw, as the host's re-sent record applies them.
  bool mSlayerDone(int32_t player);
  bool mSlayerDraw(int32_t player);

  // --- Clicks, moves and the host (tRVGameClicks.cpp).
  int32_t mOnTileClick(int32_t player, int32_t tile, uint32_t time) override;
  bool mTrySelectSpace(int32_t player, int32_t space, uint32_t time);
  void mQueueSpaceClick(const tRVSpaceClick& record);
  int32_t mOnSpaceClick(int32_t player, int32_t space);
  virtual void mClearSelections(int32_t player, int32_t space);
  bool mRemovePair(int32_t firstPlayer, int32_t secondPlayer, int32_t first, int32_t second) override;
  // The end of a pair removal after its power: the big wins, the end test and the turn.
  void mFinishRemoval(bool endsTurn);
  void mOnTileMoved(int32_t player, int32_t tile, int32_t x, int32_t y, int32_t z);
  void mHostRemovePair() override;
  void mHostProcessMoves();
  void mHostProcessClicks() override;
  void mHostProcessSpaceClicks();

  // --- Powers (tRVGamePower.cpp).
  virtual bool mTriggerPowerTile(int32_t firstPlayer, int32_t secondPlayer);
  bool mApplyPower(int32_t player, int32_t type, const uint8_t* data, size_t size);
  void mAllocPowerData(int32_t type);
  bool mApplyTurnPower(int32_t type);  // types 2, 4 and 5; true when the turn ends
  void mPowerRemoveFour();
  void mPowerAddFour();
  void mPowerScramble();
  void mApplyRemoveFour(const uint8_t* record);
  void mApplyAddFour(const uint8_t* record);
  void mApplyScramble(const uint8_t* record, size_t size);
  // Why a power record from the host cannot be applied to this board, or null when it can: every
  // tile, position, wall index and face in range and as the host's draw found them (tiles taken off
  // the board's groups, tiles added on empty positions, a scramble that only exchanges the faces it
  // names). Asked before anything of the record runs, on every machine that applies it.
  const char* mPowerRecordProblem(int32_t type, const uint8_t* data, size_t size);
  // The host has sent a pair of power tiles and not yet drawn its power (its passes wait), or
  // another machine has applied such a removal and waits for the power's packet.
  bool mPowerDecisionPending() const { return fPowerPending != 0; }

  // --- The arrangement (tRVArrangement.cpp): the dealt board for every machine.
  std::vector<uint8_t> mWriteArrangement();
  // False, with the running board kept and a debug line, when the bytes are not a whole, sound
  // arrangement of a layout the game can play.
  bool mReadArrangement(const uint8_t* bytes, size_t size, bool isHost);
  // The body's tiles after the positions (Match, wall, hands, Heart, Limb and board tiles).
  std::vector<uint8_t> mArrangementTiles();
  // The saved game's fields of the game (block 1's first 15 words, the scores, the board); and the
  // whole game again from a parsed save on the layout of its id (false: nothing changed).
  void mFillSave(tRVSaveData& data);
  bool mRestoreSave(const tRVSaveData& data, tTileLayout& layout);
  // The board of a saved game: the tiles on a layout, with this game's roles and power choice, at
  // one machine; false with the board kept when they do not make a sound board.
  bool mReadBoardOfLayout(int32_t layoutId, tTileLayout& layout, const std::vector<uint8_t>& tiles);

  // --- The opponent.
  tRVAI* mOpponent() { return fOpponent.get(); }
  void mDeleteOpponent();
  void mCreateOpponent();

  // --- What every machine must agree on: the faces and places of the tiles, the wall, the
  // scores, the turn and its flags, hashed. Selections, the host's queues and its wait for a
  // power's record it sent are each machine's own, so they are left out.
  uint64_t mDigest();

  // --- Board reading for the opponent, the screens and the tests.
  tSpaceObj* mSpaceAt(int32_t index);
  tSpaceObj* mSpaceOfPosition(const tTilePos* position);
  const std::vector<uint32_t>& mWall() const { return fWall; }
  bool mIsLive(const tTileObj* tile) const;
  bool mIsSlayerTurn() { return mGetCurrentPlayer() != fMasterPlayer; }
  bool mPositionIsPlayable(const tTilePos* position) const { return position != nullptr && position->fRemoved == 0; }
  bool mCanCarry(const tTilePos& position) const;
  const std::vector<tRVMoveRequest>& mMoveQueue() const { return fMoveQueue; }
  const std::vector<tRVSpaceClick>& mSpaceClickQueue() const { return fSpaceClickQueue; }
  tRVManager* mManager() { return fManager; }

  uint8_t fBothHuman = 1;
  int32_t fLocalPlayer = kRVBothLocal;
  int32_t fSlayerPlayer = 0;
  int32_t fMasterPlayer = 1;
  uint8_t fHandOverPending = 0;
  uint8_t fPowerTilesOn = 1;
  uint8_t fExtraSlayerTurns = 0;
  uint8_t fTwoMasterTurns = 0;
  uint8_t fSlayerUsedHandTile = 0;
  tTilePos* fOverwrittenPosition1 = nullptr;
  tTilePos* fOverwrittenPosition2 = nullptr;
  std::vector<uint8_t> fPowerData;
  int32_t fLastRemovedTile = -1;
  int32_t fPowerType = kRVNoPower;
  // The opponent plays on this machine (at one machine: unless both players are people).
  bool fOpponentHere = false;
  int32_t fLayoutId = 197;  // the arrangement's layout id
  int32_t fTurnsEnded = 0;  // turns ended since the board was dealt or arrived

 protected:
  void mResetBoardState();
  // The turn's flags, powers and queues of a new board; the Slayer to move.
  void mResetTurnState();
  void mCreateSpace(tTilePos* position);
  tTileObj& mCreateTile(int32_t face, tTilePos* position);
  void mTellMoverHere();
  void mUpdateParts();
  bool mSounds() { return fScreen->mGetOption(kRVOptionSounds); }
  void mDeclarePower(int32_t type);
  uint32_t mNowMs();
  bool mIsDue(uint32_t time);
  void mReportStrange(const char* what, int32_t player, int32_t index);

  tRVManager* fManager = nullptr;
  std::vector<uint32_t> fWall;
  int32_t fPendingSpace[kMaxPlayers] = {-1, -1, -1, -1, -1};
  std::vector<tSpaceObj> fSpaces;
  std::vector<int32_t> fSpaceOfPosition;
  std::vector<tRVMoveRequest> fMoveQueue;
  std::vector<tRVSpaceClick> fSpaceClickQueue;
  std::unique_ptr<tRVAI> fOpponent;
  uint8_t fPowerPending = 0;
  std::unique_ptr<tBoardNetwork> fBoardLink;  // the board's view of this game's network

 private:
  tRVNetwork* fNet;
  tRVStage* fRVStage;
  tRVScreen* fScreen;
  uint32_t fOwnRandom = 1;
  uint32_t* fRandom = &fOwnRandom;
  // The own generator starts from the shared one at a deal and at a board that arrives from the
  // host; the shared one then goes on from where the deal left it.
  void mTakeSeed();
  void mGiveBackSeed();
};

// The built-in layout (the original Ravelstone pattern): 34 board, 2 Heart, 6 Limb, 3 Master and
// 6 Slayer positions and the Match and Wall; renumbered and linked.
void gBuildRVOriginalLayout(tTileLayout& layout);
// The pattern file of a layout id: 197 to 200; any other id gives an empty name.
const char* gRVPatternFileName(int32_t id);
