#include "game/app/tMahJonggStart.h"

#include <array>
#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tAppShell.h"
#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tWholeFile.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/tOkDialog.h"
#include "game/app/tMJMenus.h"
#include "game/app/tMJSaveGameFile.h"
#include "game/app/tCardEditorStart.h"
#include "game/app/tMJScoreDialogs.h"
#include "game/app/tMJSetupDialog.h"
#include "game/app/tMyStage.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageMode.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tSceneState.h"
#include "mahjong/card/tMJCardDB.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJActionsBarScreen.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJPersonClicks.h"
#include "mahjong/table/tMJTableDisplay.h"
#include "platform/tEnvironment.h"

namespace {

// The two lines of the tile pop-up.
constexpr int32_t kMJTilePopupFirstLine = 167, kMJTilePopupSecondLine = 168;

// The stage's services as the rules engine and the table ask for them. Keeps nothing.
class tStageMJServices : public tMJStageHooks {
 public:
  int32_t mGetPref(const char* key, int32_t fallback) override {
    return gMainPrefs.mIsOpen() ? gGetPref(gReaderKey(key), fallback) : fallback;
  }
  tString mGetText(const char* tag) override { return gTextForTag(tag); }
  void mPlaySound(int32_t sound) override { gPlaySound(sound, 1); }
  void mPlayVoice(int32_t voice) override { gPlayVoice(voice, 1); }
  double mGetFrameTime() override { return gFrameTime; }
  tString mGetPrefString(const char* key, const tString& fallback) override {
    if (!gMainPrefs.mIsOpen()) return fallback;
    tString out;
    gGetPrefString(out, gTextKey(key), fallback);
    return out;
  }
  void mSetPrefString(const char* key, const tString& value) override {
    if (gMainPrefs.mIsOpen()) gSetPrefString(gTextKey(key), value);
  }
  // The game's data files through the program's search folders (the card folder is one of them),
  // the whole file under its cap. A missing file is the game's to report, never the file layer's.
  bool mReadDataFile(const tString& path, size_t limit, std::vector<uint8_t>& bytes) override {
    const tString folder(tAmericanGame::kCardFolder);
    const tString name = path.mFind(folder) == 0 ? path.mSubStringFrom(folder.mGetLength()) : path;
    if (!gIsFileSystemAvailable() || name.mIsEmpty() || name.mFind("/") >= 0 || name.mFind("\\") >= 0) return false;
    tFile file;
    if (!file.mIsInSearchFolders(name) || !file.mOpen(name, 0)) return false;
    const bool read = gReadWholeFile(file, limit, bytes);
    file.mClose();
    return read;
  }
  // The tile pop-up of the mah-jongg menus: its two lines name what was clicked and are no
  // commands; the wait cursor while it is made, the arrow while it is up, the stage's pop-up lock
  // (set by the table) until it is gone.
  int32_t mTrackTablePopup(const tString& first, const tString& second, int32_t x, int32_t y) override {
    tMenuHandle popup = gFindTileMenu(kMJMenuTilePopup);
    if (popup == nullptr) return -1;
    tPairlockCursor* cursors = gCurrentCursor();
    if (cursors != nullptr) cursors->mShowWaitCursor();
    gMenuSetItemText(popup, kMJTilePopupFirstLine, first);
    gMenuSetItemText(popup, kMJTilePopupSecondLine, second);
    gMenuEnableItem(popup, kMJTilePopupFirstLine, false);
    gMenuEnableItem(popup, kMJTilePopupSecondLine, false);
    gStageLinks().mShowArrowCursor();
    // A thing with one line (most tiles) shows no empty greyed row under it.
    const bool oneLine = second.mIsEmpty() && gMenuRemoveItem(popup, kMJTilePopupSecondLine);
    const int32_t chosen = gMenuTrackPopup(popup, x, y);
    if (oneLine) {
      gMenuInsertItemAt(popup, 1, kMJTilePopupSecondLine, second, 0);
      gMenuEnableItem(popup, kMJTilePopupSecondLine, false);
    }
    if (cursors != nullptr) cursors->mRestoreCursor();
    // The pop-up is gone: the table takes presses again (the table has no pointer sprites whose
    // moves would lift the lock).
    if (tMyStage* stage = gGetMyStage()) *stage->mDialogLockFlag() = 0;
    return chosen;
  }
  bool mPopupLocked() override {
    tMyStage* stage = gGetMyStage();
    return stage != nullptr && *stage->mDialogLockFlag() != 0;
  }
  void mSetPopupLock() override {
    if (tMyStage* stage = gGetMyStage()) *stage->mDialogLockFlag() = 1;
  }
  // A game that cannot start (the American card files missing): the message, then the title.
  void mReportProblem(const char* tag, const tString& detail) override {
    tString text = gTextForTag(tag);
    if (!detail.mIsEmpty()) text = text + "\n" + detail;
    gShowMessageBoxStrings(gTextForTag("tJ8Error_Error"), text, 0);
    gQueueGameEvent(kGameEventTitle);
  }
};

tStageMJServices& gStageServices() {
  static tStageMJServices services;
  return services;
}

int32_t gRuleSetPref() {
  const int32_t ruleSet = gMainPrefs.mIsOpen() ? gGetPref(kPrefMahJonggVersion) : kMJAmerican;
  return ruleSet < kMJAmerican || ruleSet > kMJWestern ? kMJAmerican : ruleSet;
}

// The table plays, but nothing of it is drawn yet: the player is told so on the game's dialog
// layer; the message's OK goes back to the title, its Card Editor opens the card editor. Without
// the cast there is no one to tell.
void gSayTableNotDrawn(tMyStage& stage) {
  if (gFindAssetIdByName("dMJTableNotDrawn") == 0) return;
  gShowTableNotDrawn(stage);
}

}  // namespace

void gStartMahJonggGame() {
  if (gPairlockNet == nullptr) return;
  gOpenMahJonggSetup();
}

bool gKeepMahJonggTable(tMyStage& stage) {
  const auto* mode = dynamic_cast<const tMahJonggTableMode*>(stage.mCurrentMode());
  return mode != nullptr && mode->mKeepsGame();
}

int32_t gStartMahJonggTable(tMyStage& stage) {
  tPairlockNetworkObj* net = gPairlockNet;
  if (net == nullptr) return 1;
  const int32_t ruleSet = gRuleSetPref();
  const bool restoring = gHasPendingMahJonggRecord();
  if (!restoring && gKeepMahJonggTable(stage) && gMJManager->mGetRuleSet() == ruleSet) {
    gMJManager->mStartNextHand();
    return 1;
  }
  gTearDownGame(stage);
  tMJTableServices services;
  services.fStage = &gStageServices();
  services.fNet = net;
  // The table's size is the back buffer's (the stage object's own bounds stay empty).
  const tSurface* surface = stage.mGetBackBuffer();
  services.fStageWidth = surface != nullptr ? surface->mGetClip().mWidth() : gGetStageWidth();
  const int32_t stageHeight = surface != nullptr ? surface->mGetClip().mHeight() : gGetStageHeight();
  // The table on screen, when the cast holds its art.
  std::shared_ptr<tMJTableDisplay> display;
  if (gFindAssetIdByName("MJTPAL") != 0) {
    display = std::make_shared<tMJTableDisplay>();
    services.fView = display.get();
    services.fOwnedView = display;
  }
  services.fDialogs = &gStageMJDialogs();
  std::unique_ptr<tMJManager> table = gNewMJManager(ruleSet, net->mGetLocalPlayer(), services);
  const tPairlockStartupInfo& info = net->mGetStartupInfo();
  std::array<tString, 4> names;
  std::array<int32_t, 4> kinds{};
  for (int32_t i = 0; i < 4; ++i) {
    names[static_cast<size_t>(i)] = info.mSeat(i).fName;
    const uint32_t flag = info.mSeat(i).fFlag;
    kinds[static_cast<size_t>(i)] = flag >= 1 && flag <= tPlayer::kHuman ? static_cast<int32_t>(flag) : 1;
  }
  // The person plays through the actions bar; with the test switch a computer player of medium
  // skill plays the seat instead, and the score dialogs still wait for the user.
  const bool person = !gMJComputerSeatFromEnvironment();
  if (!person)
    for (int32_t& kind : kinds)
      if (kind == tPlayer::kHuman) kind = 2;
  tGame& game = table->mCreateGame(ruleSet, names, kinds);
  gInstallCardEngine(game);
  tMJManager& manager = *table.release();
  stage.mEnterMode(std::make_unique<tMahJonggTableMode>(&manager, &game, true));
  stage.mAddChild(&manager);
  manager.mSetBounds(0, 0, services.fStageWidth, stageHeight);
  if (display != nullptr) {
    display->mAttach(manager, services.fStageWidth);
    manager.mAddChild(display.get());
  }
  if (person) {
    manager.mCreateActionsBar();
    manager.fPersonScreen = std::make_unique<tMJActionsBarScreen>(manager);
    stage.mAddChild(manager.fPersonScreen.get());
    if (display != nullptr)
      display->mSetTilePressHook(
          [&manager](tMJTile& tile, bool dragged) { gMJPersonTileRelease(manager, tile, dragged); });
  }
  manager.mNewHand();
  gMJBuildMenus(manager, false);
  if (restoring) {
    // A loaded save: the game takes its record (checked whole when the file was read) instead
    // of a deal; the table is drawn from the restored tiles.
    const std::vector<uint8_t> record = gTakePendingMahJonggRecord();
    size_t pos = 0;
    try {
      game.mReadState(record.data(), record.size(), pos);
    } catch (const tDataError& error) {
      gDebugReport("mah-jongg load: %s\n", error.what());
      gShowMessageBoxStrings(gTextForTag("tJ8Error_Error"), gTextForTag("tNotASaveGame"), 0);
      gQueueGameEvent(kGameEventTitle);
      return 1;
    }
    if (gDebugQuiet == 0) gDebugReport("A saved mah-jongg game of rule set %d is restored\n", ruleSet);
    manager.fUserPlayer = nullptr;  // the record brought its own players
    if (display != nullptr) display->mBuildTable();
    manager.mShowRestoredGame();
    // The state the record requested waits for every seat's Ready of this new session.
    manager.fNetwork.mSendReady();
    if (display == nullptr) gSayTableNotDrawn(stage);
    return 1;
  }
  if (display != nullptr) display->mBuildTable();
  if (gDebugQuiet == 0) gDebugReport("The mah-jongg table of rule set %d starts\n", ruleSet);
  manager.mStartGame();
  if (display == nullptr) gSayTableNotDrawn(stage);
  // The option dialog's Start faded the title out; the table's dialogs show over it from here.
  // Into the table's own palette when it is drawn, else the scene's.
  gScene.mFadeIn(750, display != nullptr ? gFindAssetIdByName("MJTPAL") : 0);
  return 1;
}
