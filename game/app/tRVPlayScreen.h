// tRVPlayScreen: the Ravelstone play screen. It owns the play manager's core (tRVManager, with the
// game model) and is that core's screen: the tile sprites of the play screen (tPlayTile, which
// reach the game through tPlayRavelstone), one sprite per board space (tSpaceUI), the action panel
// in its own window (gRVActionsDialog, gRVActionsWindow), the menus and their commands.
//
// The stage makes one when a Ravelstone game starts, adds it to its tree and publishes its core as
// gRVManager (tRavelstoneMode); every move goes through the network object as a packet, also at
// one machine, and comes back to the core, which answers or applies it. Whenever an arrangement
// replaces the board the sprites are built again: they hold tile and space indices, never pointers
// into the model's vectors past a rebuild. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/app/tLayoutPic.h"
#include "game/play/tPlayStage.h"
#include "game/play/tTileGameUIManager.h"
#include "game/ravelstone/tRVManager.h"
#include "game/ravelstone/tRVServices.h"

class tPairlockNetworkObj;
class tRVNetLink;
class tSpaceUI;
class tRVActionsDialog;
class tPairlockDialogObj;

extern tRVActionsDialog* gRVActionsDialog;
extern tPairlockDialogObj* gRVActionsWindow;

class tRVPlayScreen : public tTileGameUIManager, public tRVScreen, public tPlayRavelstone {
 public:
  tRVPlayScreen();
  ~tRVPlayScreen() override;
  tRVPlayScreen(const tRVPlayScreen&) = delete;
  tRVPlayScreen& operator=(const tRVPlayScreen&) = delete;

  // The screen of the running Ravelstone game (the one whose core is gRVManager), or null.
  static tRVPlayScreen* mOf(tRVManager* core);

  tRVManager& mCore() { return fCore; }
  tRVGame& mGame() { return fCore.mGetGame(); }
  // Moves travel through this network object (the stage's).
  void mAttachNetwork(tPairlockNetworkObj* net);
  tPlayRavelstone* mGetRavelstone() override { return this; }

  // --- The slots.
  void mStartNewGame() override;
  void mRefreshPlayScreen() override;
  bool mSetUpScreen(int32_t mode) override;
  void mLayOutTiles(bool animate) override;
  void mBuildPlayScreen() override;
  bool mLoadTileSetBitmaps(const tString& name) override;
  bool mLoadBackgroundBitmap(const tString& name) override;
  void mInitFromPattern() override;
  void mApplyScene() override;
  void mUpdateMenus(int32_t scene) override;
  void mDoMenuCommand(int32_t command) override;
  bool mLoadPattern(const tString& path) override;
  bool mOpenLayoutFile(const tString& name) override;
  double mGetWallOfFameValue(int32_t) override { return fCore.mGetGameValue(11); }
  bool mGetOption(int32_t option) override { return tTileGameUIManager::mGetOption(option); }

  void mDraw(const tRect* clip) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  // The layout id of a layout menu item (197 to 200), its board picture suffix.
  static const char* mBoardPictureSuffix(int32_t layoutId);
  int32_t mSpaceSpriteCount() const { return int32_t(fSpaces.size()); }
  tSpaceUI& mSpaceSprite(int32_t i) { return *fSpaces[size_t(i)]; }
  tLayoutPic& mLayoutPic() { return fLayoutPic; }
  // Whether the person at this machine may click now (the computer is not to move).
  bool mPersonToMove();
  // The seat this machine clicks for: the network object's, or the player to move when both sit
  // here.
  int32_t mClickingPlayer();
  tPairlockNetworkObj* mNetwork() const { return fNet; }
  // The five player pointers in the scene's pictures at the middle of the stage, the local one shown.
  void mSetUpCursors();
  bool mTileSetFellBack() const { return fCore.fTileSetFellBack != 0; }
  // The file of the tile-set sheet in use.
  const tString& mGetTileSetName() const { return fTileSetName; }

  // --- tRVScreen.
  void mUpdateParts() override;
  void mRefreshTileNumbers() override;
  void mUpdateMenus() override { mUpdateMenus(0); }
  void mSetTurnCursor(int32_t player) override;
  void mPlaySound(int32_t sound, int32_t argument) override;
  void mQueueSound(int32_t sound) override;
  bool mHasActionPanel() override;
  void mUpdateButtons() override;
  void mShowHandPictures() override;
  void mLoadRoleNames() override;
  void mShowPower(int32_t power) override;
  void mSetPowerBlink(bool on) override;
  void mNextPowerText() override;
  bool mExpirePowerTexts() override;
  void mClickResult(int32_t kind, int32_t result) override;
  void mRebuildAfterArrangement() override;

  // --- tPlayRavelstone.
  int32_t mCurrentPlayer() override { return mGame().mGetCurrentPlayer(); }
  int32_t mLocalPlayer() override { return mGame().fLocalPlayer; }
  int32_t mSlayerIndex() override { return mGame().fSlayerPlayer; }
  int32_t mMasterIndex() override { return mGame().fMasterPlayer; }
  bool mFaceDownHands() override;
  bool mPowerTilesOn() override { return mGame().fPowerTilesOn != 0; }
  bool mInSetUp() override { return fCore.mDialogOpen(); }
  bool mHasComputerOpponent() override;
  bool mComputerOpponentActive() override;
  bool mIsOpponentTile(int32_t player, const tTileObj& tile) override;
  bool mHandHoldsTile(int32_t player, const tTileObj& tile) override;
  bool mTileOnHeart(const tTileObj& tile) override;
  bool mTileOnLimb(const tTileObj& tile) override;
  bool mIsTileFree(const tTileObj& tile) override;
  int32_t mWind() override { return mGame().mGetWind(); }
  tTilePos* mMatchPosition() override { return mGame().mGetLayout().mMatchPosition(); }
  void mMoveTile(tTileObj& tile, tTilePos& position) override { mGame().mMoveTile(tile, position); }
  void mSetRemovalDeadline(double deadline) override { fRemovalDeadline = deadline; }

 protected:
  void mForgetTiles() override;

 private:
  // The stage's side of the model: preferences and the turn pointer.
  class tStageLink : public tRVStage {
   public:
    int32_t mGetPref(const char* key, int32_t fallback) override { return gPlayStage().mGetPref(key, fallback); }
    void mSetPref(const char* key, int32_t value) override { gPlayStage().mSetPref(key, value); }
    void mSetTurnCursorImage(int32_t player) override;
    bool mIsNetworkGame() override;
  };
  // The tile-set picture of the scene in force (the default set when its file is missing).
  tString mTileSetName();
  void mPlacePanel();
  void mShowLocalCursor();

  tRVManager fCore;
  tStageLink fStageLink;
  std::unique_ptr<tRVNetLink> fNetLink;
  tPairlockNetworkObj* fNet = nullptr;
  std::vector<std::unique_ptr<tSpaceUI>> fSpaces;
  tLayoutPic fLayoutPic;
  double fRemovalDeadline = 0;
};
