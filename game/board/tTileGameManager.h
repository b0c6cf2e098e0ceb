// The game model shared by every tile game: the tiles and the layout they stand on, up to five
// players (0 to 4) with their selections, pending clicks and values, the wind of the free test,
// the host's queues of clicks and pairs, and the game's clock values.
//
// A play screen owns the model and drives it; the model draws nothing. The tile-matching board
// (tPairlockBase) and the Ravelstone game model derive from it. Every entry point that a packet
// reaches checks its player and tile and refuses what is out of range with a debug line. Main
// thread only. The model reaches its services only through what its owner attached: the network
// and stage default to a lone host with default preferences, and without an attached screen the
// model answers as a board that no screen shows.
#pragma once

#include <cstdint>
#include <vector>

#include "game/board/tBoardCommand.h"
#include "game/board/tTileLayout.h"
#include "game/board/tTileGameTypes.h"
#include "game/board/tTileObj.h"

class tBoardNetwork;
class tBoardPlayScreen;
class tBoardStage;

struct tClickRecord {
  int32_t fPlayer = 0;
  int32_t fTile = 0;
  uint32_t fTime = 0;  // milliseconds of the network clock
};

struct tTilePair {
  tTileObj* fFirst = nullptr;
  tTileObj* fSecond = nullptr;
};

class tTileGameManager {
 public:
  static constexpr int32_t kMaxPlayers = 5;
  static constexpr int32_t kNoPlayer = 5;

  tTileGameManager();
  explicit tTileGameManager(void* owner);
  tTileGameManager(const tTileGameManager&) = delete;
  tTileGameManager& operator=(const tTileGameManager&) = delete;
  virtual ~tTileGameManager();

  virtual void* mAttachManager(void* manager);
  virtual void mAttachGlobalManager() = 0;
  virtual void mNewGame() = 0;
  virtual tTileLayout& mGetLayout() { return fLayout; }
  virtual tTileObj* mGetTile(int32_t tile);  // null (and a debug line) outside 0..count-1
  virtual int32_t mNumTiles();
  virtual uint16_t& mGetPowerKind() { return fPowerKind; }
  virtual void mClearPlayerValues();
  virtual int32_t& mGetPlayerValue(int32_t player);  // clamped to 0..4
  virtual int32_t mGetGameType() { return fGameType; }
  virtual void mSetGameType(int32_t type) { fGameType = type; }
  virtual void mSetCurrentPlayer(int32_t player);  // clamped to 0..4
  virtual int32_t& mGetCurrentPlayer() { return fCurrentPlayer; }
  virtual bool mLoadPattern() = 0;
  virtual bool mIsTileFree(int32_t tile);
  virtual int32_t mGetWind() { return fWind; }
  virtual void mSetWind(int32_t wind);
  virtual int32_t mWindForFace(int32_t face, int32_t wind);
  virtual uint8_t mGetModeFlag() { return fWindstorm; }
  virtual void mSetModeFlag(uint8_t windstorm) { fWindstorm = windstorm; }
  virtual tTileObj* mGetSelectedTile(int32_t player);
  virtual bool mSelectTile(int32_t player, int32_t tile) = 0;
  virtual int32_t mClickResult(int32_t player, int32_t tile, uint32_t clickTime);
  virtual int32_t mDeselect(int32_t player);
  virtual int32_t mResetTile(int32_t tile);
  virtual int32_t mRemoveTile(int32_t tile, bool second);
  virtual void mRefuseClick(int32_t player, int32_t tile);
  virtual int32_t mOnTileClick(int32_t player, int32_t tile, uint32_t time) = 0;
  virtual bool mRequestClick(int32_t player, int32_t tile, uint32_t clickTime);
  // Whether mRequestClick would take the click, changing nothing.
  bool mCanRequestClick(int32_t player, int32_t tile, uint32_t clickTime) const;
  virtual void mQueueClick(const tClickRecord& record);
  virtual tTileObj* mGetPendingClick(int32_t player);  // null (and a debug line) outside 0..4
  virtual void mHostRemovePair() = 0;
  virtual void mHostProcessClicks() = 0;
  virtual bool mRemovePair(int32_t player1, int32_t player2, int32_t tile1, int32_t tile2) = 0;
  virtual bool mAnySelected();
  virtual bool mSelectionHasMatch(int32_t player);
  virtual bool mHasMoves() = 0;
  virtual void mRestartGame() = 0;
  virtual void mSetFlag(uint8_t suspended) { fSuspended = suspended; }
  virtual uint8_t& mGetFlag() { return fSuspended; }

  // Runs a move (tBoardCommand.h), on every machine the same way: its players and tiles are
  // checked first, and a record that fails is dropped with a debug line and changes nothing.
  tBoardOutcome mExecute(const tBoardCommand& command);

  void mSetStartTime(double t) { fStartTime = t; }
  double& mGetStartTime() { return fStartTime; }
  void mSetCurrentTime(double t) { fCurrentTime = t; }
  double& mGetCurrentTime() { return fCurrentTime; }
  void mSetPauseTime(double t) { fPauseTime = t; }
  double& mGetPauseTime() { return fPauseTime; }

  // The services the model reaches; null puts the defaults back.
  void mAttachNetwork(tBoardNetwork* network);
  void mAttachStage(tBoardStage* stage);
  tBoardNetwork& mNetwork() { return *fNetwork; }
  tBoardStage& mStage() { return *fStage; }
  // The screens the model reaches (tBoardScreens.h); null detaches.
  void mAttachScreen(tBoardPlayScreen* screen);
  void mAttachRavelstone(tBoardRVManager* ravelstone) { fScreens.fRavelstone = ravelstone; }
  void mAttachOpponents(tBoardRVOpponent* first, tBoardRVOpponent* second);
  const tBoardScreens& mScreens() const { return fScreens; }
  // The attached play screen, or one that shows nothing.
  tBoardPlayScreen& mScreen() const;
  // The match rule of this model's tiles: power faces match while the Ravelstone screen is attached.
  bool mTilesMatch(const tTileObj& a, const tTileObj& b) const {
    return gTilesMatch(a, b, fScreens.fRavelstone != nullptr);
  }

  int32_t mTileCount() const { return static_cast<int32_t>(fTiles.size()); }
  const std::vector<tClickRecord>& mClickQueue() const { return fClickQueue; }
  const std::vector<tTilePair>& mPairQueue() const { return fPairQueue; }

 protected:
  static bool mValidPlayer(int32_t player) { return player >= 0 && player < kMaxPlayers; }
  bool mValidTile(int32_t tile) const { return tile >= 0 && tile < mTileCount(); }
  // Writes the refusal of an out-of-range call.
  static void mRefuse(const char* operation, int32_t player, int32_t tile);
  // The moves, each after its checks (tTileGameCommands.cpp).
  tBoardOutcome mExecuteClick(const tClickCommand& click);
  tBoardOutcome mExecuteAck(const tClickAckCommand& ack);
  tBoardOutcome mExecutePair(const tPairRemovalCommand& pair);
  tBoardOutcome mExecuteWind(const tWindChangeCommand& wind);
  // A click's stamp held within the largest latency around the network clock, once it runs.
  uint32_t mClampClickTime(uint32_t time);
  // The clock part's time in microseconds, 0 when no clock part runs.
  static double mClockNow();

  void* fOwner = nullptr;
  std::vector<tTileObj> fTiles;
  tTileLayout fLayout;
  uint8_t fWindstorm = 0;
  int32_t fWind = 0;
  uint16_t fPowerKind = 35;
  tTileObj* fSelected[kMaxPlayers] = {};
  tTileObj* fPending[kMaxPlayers] = {};
  int32_t fPlayerValue[kMaxPlayers] = {};
  int32_t fGameType = kGameClassic;
  int32_t fCurrentPlayer = 0;
  std::vector<tTilePair> fPairQueue;
  std::vector<tClickRecord> fClickQueue;
  double fStartTime = 0;
  double fCurrentTime = 0;
  double fPauseTime = 0;
  uint8_t fSuspended = 0;

 private:
  tBoardNetwork* fNetwork;
  tBoardStage* fStage;
  tBoardScreens fScreens;
};
