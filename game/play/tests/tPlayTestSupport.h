// Fixtures of the play-screen tests: a stage that records what the play objects ask of it, a
// network stage on its clock, a board of the built-in layout dealt from a seed, and the screen
// environment (the file system over the built data tree, the cast, a headless 960 by 720 stage).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/foundation/twFileSystem.h"
#include "engine/gfx/twBlt.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tFontManager.h"
#include "engine/ui/tJ8DialogManager.h"
#include "engine/ui/tToolkit.h"
#include "game/board/tTilePos.h"
#include "game/board/tPairlockBase.h"
#include "game/net/tNetGameStage.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/net/tPairlockStartupInfo.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"
#include "game/play/tTileGameUIManager.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/posix/tPosixFileSystem.h"
#include "platform/tDisplayBackend.h"
#include "testsupport/tDataTreeParts.h"
#include "testsupport/tFontTestFiles.h"

// The stage as the play objects see it, installed while it lives.
class tTestPlayStage : public tPlayStage {
 public:
  tTestPlayStage() { gSetPlayStage(this); }
  ~tTestPlayStage() override { gSetPlayStage(nullptr); }

  double mFrameTime() override { return fNow; }
  int32_t mStageWidth() override { return fWidth; }
  int32_t mStageHeight() override { return fWidth > 640 ? 720 : 480; }
  int32_t mGetPref(const char* key, int32_t fallback) override {
    const auto found = fPrefs.find(key);
    return found == fPrefs.end() ? fallback : found->second;
  }
  void mSetPref(const char* key, int32_t value) override { fPrefs[key] = value; }
  tString mGetPrefString(const char* key, const tString& fallback) override {
    const auto found = fTexts.find(key);
    return found == fTexts.end() ? fallback : tString::mFromUTF8(found->second);
  }
  void mSetPrefString(const char* key, const tString& value) override { fTexts[key] = value.mToUTF8(); }
  void mPlaySound(int32_t id) override { fSounds.push_back(id); }
  void mPlayVoice(int32_t id) override { fVoices.push_back(id); }
  void mFadeToBlack() override { fFades += "out "; }
  void mFadeIn() override { fFades += "in "; }
  void mQueueSound(int32_t id) override { fQueuedSounds.push_back(id); }
  int32_t mGetLanguagePref(const char* key, int32_t fallback) override {
    return std::string(key) == "Japanese" ? fJapanese : fallback;
  }
  tString mGetWallOfFameString(const char* key) override {
    const auto found = fWallOfFame.find(key);
    return found == fWallOfFame.end() ? tString() : tString(found->second.c_str());
  }
  int32_t mCurrentBoardIndex() override { return fBoardIndex; }
  void mShowRoundScores(tPlayManager&) override { fScoresShown.push_back("round"); }
  void mShowRaceScores(tPlayManager&) override { fScoresShown.push_back("race"); }
  void mQueueNextFrameEvent(const tEvtRecord& event) override { fQueued.push_back(event); }
  bool mPopupLocked() override { return fPopupLock; }
  void mSetPopupLock() override { fPopupLock = true; }
  void mSetCurrentTileset(int32_t id) override { fTileSetAsked.push_back(id); }
  tPlayManager* mCurrentPlayManager() override { return fCurrent; }
  tTileGameUIManager* mRavelstoneManager() override { return fRavelstone; }
  tTileGameUIManager* mBoardManager(int32_t seat) override { return seat >= 0 && seat < 5 ? fManagers[seat] : nullptr; }
  bool mHasComputerOpponents() override { return fComputerOpponents; }
  tPairlockNetworkObj* mNetwork() override { return fNet; }
  void mShowSystemArrow() override { fPointer.push_back("arrow"); }
  void mShowSystemHourglass() override { fPointer.push_back("hourglass"); }
  void mHideSystemPointer() override { fPointer.push_back("hidden"); }
  uint32_t mArcadeScore() override { return fArcade[0]; }
  int32_t mArcadeStageNumber() override { return int32_t(fArcade[1]); }
  int32_t mArcadeMovesLeft() override { return int32_t(fArcade[2]); }
  int32_t mArcadeBacksLeft() override { return int32_t(fArcade[3]); }
  void mShowMessage(const tString& text, bool) override { fShownMessages.push_back(text.mToUTF8()); }
  int32_t mTrackTileMenu(int32_t menu, const tString& name, const tString& state, int32_t, int32_t) override {
    fMenus.push_back({menu, name.mToUTF8(), state.mToUTF8()});
    return -1;
  }

  struct tMenuShown {
    int32_t fMenu;
    std::string fName, fState;
  };
  double fNow = 5000000;
  int32_t fWidth = 960;
  std::map<std::string, int32_t> fPrefs;
  std::map<std::string, std::string> fTexts;
  std::string fFades;  // the fades asked for, in order
  std::vector<int32_t> fSounds, fVoices, fTileSetAsked, fQueuedSounds;
  int32_t fJapanese = 0;
  std::map<std::string, std::string> fWallOfFame;
  int32_t fBoardIndex = -1;
  std::vector<std::string> fScoresShown;
  std::vector<tEvtRecord> fQueued;
  bool fPopupLock = false;
  tPlayManager* fCurrent = nullptr;
  tTileGameUIManager* fRavelstone = nullptr;
  tTileGameUIManager* fManagers[5] = {};
  bool fComputerOpponents = false;
  tPairlockNetworkObj* fNet = nullptr;
  std::vector<std::string> fPointer;
  std::vector<tMenuShown> fMenus;
  uint32_t fArcade[4] = {0, 1, 0, 0};  // score, stage, helps and backs left
  std::vector<std::string> fShownMessages;
};

// The network object's stage, on the play stage's clock.
class tTestNetStage : public tNetGameStage {
 public:
  explicit tTestNetStage(tTestPlayStage& stage) : fStage(stage) {}
  double mFrameTime() override { return fStage.fNow; }

 private:
  tTestPlayStage& fStage;
};

// A network object playing alone with one person in seat 0 (and computer opponents in the next
// seats, one for each further name), its start-up packet handled.
class tLoneNetwork {
 public:
  explicit tLoneNetwork(tTestPlayStage& stage, const std::vector<const char*>& names = {"Ann"}) : fNetStage(stage) {
    stage.fNet = &fNet;
    tPairlockStartupInfo info;
    for (size_t seat = 0; seat < names.size() && seat < 5; ++seat) {
      info.mGetKind(int32_t(seat)) = 1;
      info.mGetFlag(int32_t(seat)) = seat == 0 ? 4 : 2;
      info.mGetName(int32_t(seat)) = names[seat];
    }
    fNet.mStartGame(0, info);
    for (int32_t frame = 0; frame < 3; ++frame) mRunFrame();
  }
  // One think of the network object and the events it posted (packets deleted): the packet types,
  // and the seat and tile of each tile-clicked packet. A receiver is offered each event first.
  std::vector<intptr_t> mRunFrame(tObjBase* receiver = nullptr) {
    fNet.mIdle();
    std::vector<intptr_t> packets;
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (event.fType != kEvtApplication) continue;
      fNet.mHandleEvent(event);
      if (receiver != nullptr) receiver->mHandleEvent(event);
      if (!tPacketEvent::mIs(event)) continue;
      packets.push_back(tPacketEvent::mFrom(event).fPacketType);
      if (const auto* click = fNet.mGetPacket<tPairlockTileClickedPacket>(event))
        fClicks.push_back({click->mGetPlayer(), click->mGetTile()});
      fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
    return packets;
  }

  std::vector<std::pair<int32_t, int32_t>> fClicks;

  tTestNetStage fNetStage;
  tPairlockNetworkObj fNet{fNetStage};
};

// The play tile of the board tile at grid point (x, y, layer).
inline tPlayTile& gTileAt(tTileGameUIManager& manager, int32_t x, int32_t y, int32_t layer) {
  for (int32_t i = 0; i < manager.mTileSpriteCount(); ++i) {
    const tTilePos* p = manager.mTileSprite(i).mGetTile()->fPos;
    if (p->x == x && p->y == y && p->z == layer) return manager.mTileSprite(i);
  }
  ADD_FAILURE() << "no tile at " << x << ", " << y << ", " << layer;
  return manager.mTileSprite(0);
}

// The engine's parts over the built data tree (the program folder is the build's bin folder, so
// the search folders reach the generated art, fonts and cast), the cast loaded and a headless
// 960 by 720 main stage.
class tScreenEnvironment {
 public:
  // With `dialogs`, the dialog manager too, through which dialogs bind their controls, and the
  // toolkit's control classes that make the controls of the cast's dialogs.
  explicit tScreenEnvironment(bool dialogs = false)
      : fDialogs(dialogs), fParts({.fProgramFolder = J8_DATA_OUT, .fHomeStem = "j8play", .fDialogs = dialogs}) {
    EXPECT_TRUE(fParts.mStageReady());
    EXPECT_TRUE(fParts.mCastLoaded());
    if (dialogs) gInstallToolkit();
  }
  ~tScreenEnvironment() {
    if (fDialogs) gRemoveToolkit();
  }
  // The string tables and the fonts of the data tree, for what shows texts.
  void mLoadTexts() {
    for (const char* table : {"J8/uj8.txt", "J8/utitle.txt", "Strings/ustrings.txt"})
      ASSERT_TRUE(fParts.mLoadTable(table));
    ASSERT_TRUE(fParts.mLoadFonts());
  }
  // The palette of a cast palette asset on the stage.
  bool mUsePalette(const char* name) { return mStage().mSetPaletteFromAsset(gFindAssetIdByName(name)); }
  tMainStage& mStage() { return fParts.mStage(); }

 private:
  bool fDialogs;
  tDataTreeParts fParts;
};

// The built-in board on the headless screen (tPlayShowcase.h) as the running play screen, with the
// player pointers, for the tests of what a player does on it.
// The built-in board shown by `manager`, the stage's current play manager, with no event waiting.
inline void gShowBuiltInBoard(tTestPlayStage& stage, tScreenEnvironment& screen, tPlayManager& manager) {
  tEvtRecord drained;
  while (gGetEvtMgr().mPopEvent(drained)) {}
  stage.fCurrent = &manager;
  manager.mAttachScreenToBoard();
  ASSERT_TRUE(gBuildShowcase(screen.mStage(), manager, 0));
}

class tShowcaseTest : public testing::Test {
 protected:
  void SetUp() override {
    gShowBuiltInBoard(fStage, fScreen, fManager);
    fScreen.mStage().mAddChild(&fCursors);
    fCursors.mInit();
  }
  void TearDown() override {
    fScreen.mStage().mRemoveChild(&fCursors, false);
    fScreen.mStage().mRemoveChild(&fManager, false);
  }
  // A mouse event at a point of a tile's face (its middle by default).
  bool mMouse(int32_t type, tPlayTile& tile, int32_t dx = -1, int32_t dy = -1) {
    const tRect& face = tile.mFace().mGetBounds();
    tEvtRecord event = tMouseEvent{type, face.fLeft + (dx < 0 ? face.mWidth() / 2 : dx),
                                   face.fTop + (dy < 0 ? face.mHeight() / 2 : dy), 0}
                           .mRecord();
    return fManager.mHandleEvent(event);
  }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
  tPlayManager fManager;
  tPairlockCursor fCursors;
};
