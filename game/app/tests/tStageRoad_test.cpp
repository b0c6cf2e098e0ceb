// The stage's road through a game, step by step on a stage of its own with the menu and cursor
// parts running: the input dispatch (Control-click, the pointer leaving and coming back, the right
// click nobody took, the menu commands, the quit road), the game events (start requests, the end of
// a game with the custom tile set, the title), the single board's game flow and the teardown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tPart.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/twMenuPart.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMJSetupDialog.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessMenus.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tMessageBoxBackend.h"

namespace {

// A play manager without pictures: a stage without scenes or cast has none to load or lay out.
struct tRoadPlayManager : tPlayManager {
  void mLoadBackgroundPictures(uint8_t, int32_t) override {}
  bool mSetUpScreen(int32_t) override { return true; }
};

// The links of a stage without scenes or cast: what the road asked for is counted.
struct tRoadLinks : tStageLinks {
  void mShowArrowCursor() override { ++fArrows; }
  void mShowBusyCursor() override { ++fBusy; }
  void mRestoreCursor() override { ++fRestores; }
  void mPlayMusic(int32_t) override {}
  void mStopMusic() override {}
  tObjBase* mMakeIntro() override { return new tObjBase(); }
  tPlayManager* mMakePlayManager() override { return new tRoadPlayManager(); }
  void mSetScenePalette() override {}
  int32_t mSceneId() override { return fScene; }
  bool mOpenResultDialog(const char* name, tPlayManager&) override {
    fDialogs.push_back(name);
    return true;
  }
  int32_t fArrows = 0, fBusy = 0, fRestores = 0, fScene = 9;
  std::vector<std::string> fDialogs;
};

// The quit question answered from a switch, counted.
struct tQuitBoxes : tMessageBoxBackend {
  int mShow(const std::string&, const std::string&, int) override {
    ++fAsked;
    return fYes ? kAnswerYes : kAnswerNo;
  }
  bool fYes = false;
  int32_t fAsked = 0;
};

class tStageRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    tPartRegistry::mGet().mResetForTests();
    gResetAppShellForTests();
    gSetSystemClock(&fClock);
    gHeadlessWindow().mReset(-1);
    gHeadlessMenus().mReset();
    gSetWindowBackend(nullptr);
    gSetMenuBackend(nullptr);
    gGetEvtMgr().mInit();
    gHeadlessWindow().mCreateWindow("test", kStageWidth, kStageHeight, false);
    fMenus = std::make_unique<twMenuPart>();
    fCursor = std::make_unique<twCursorPart>();
    fClockPart = std::make_unique<twClock>();
    gPartsCheckAvailable();
    gPartsInit();
    gSetStageLinks(&fLinks);
    gSetMessageBoxBackend(&fBoxes);
    fStage = std::make_unique<tMyStage>();
    fStage->mSetStage(fStage.get());  // as its start-up does
    gNextFrameEvent = new tNextFrameEvent();
    fStage->mAddChild(gNextFrameEvent);
    gPairlockNet = new tPairlockNetworkObj(*fStage);
    fStage->mAddChild(gPairlockNet);
    gPairlockNet->mReset(true);
    gFrameTime = 0;
  }

  void TearDown() override {
    gEndNetSession(*fStage);
    while (tObjBase* child = fStage->mGetFirstChild()) {
      fStage->mRemoveChild(child, true);
      delete child;
    }
    gIntro = nullptr;
    for (tPairlockDialogObj*& layer : gDialogLayers) layer = nullptr;
    fStage.reset();
    gSetMessageBoxBackend(nullptr);
    gSetStageLinks(nullptr);
    gPartsShutdown();
    fCursor.reset();
    fMenus.reset();
    fClockPart.reset();
    tPartRegistry::mGet().mResetForTests();
    gHeadlessMenus().mReset();
    gHeadlessWindow().mReset(-1);
    gResetAppShellForTests();
    gGetEvtMgr().mInit();
    gSetSystemClock(nullptr);
    gMultiPlayRequested = 0;
    gPendingGameType = 0;
  }

  // A classic game on the built-in board, as the start leaves it.
  void mStartGame() {
    tEvtRecord start = gAppEvent(kGameEventStartGame, 0, 0, 0);
    gPendingGameType = kGameClassic;
    fStage->mHandleGameEvent(start, &gPendingGameType);
    ASSERT_NE(gPlayManager, nullptr);
    mDrainQueued();
  }

  tEvtRecord mEvent(int32_t type, int32_t x = 0, int32_t y = 0, int32_t modifiers = 0) {
    return tMouseEvent{type, x, y, modifiers}.mRecord();
  }

  // What the next frame would post: kind and the first three values of each event.
  std::vector<std::vector<intptr_t>> mDrainQueued() {
    gNextFrameEvent->mIdle();
    std::vector<std::vector<intptr_t>> out;
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event))
      if (tAppEvent::mIs(event)) {
        const tAppEvent queued = tAppEvent::mFrom(event);
        out.push_back({queued.fKind, queued.fA, queued.fB, queued.fC});
      }
    return out;
  }

  tFakeSystemClock fClock;
  std::unique_ptr<twMenuPart> fMenus;
  std::unique_ptr<twCursorPart> fCursor;
  std::unique_ptr<twClock> fClockPart;
  tRoadLinks fLinks;
  tQuitBoxes fBoxes;
  std::unique_ptr<tMyStage> fStage;
};

TEST_F(tStageRoadTest, AControlClickComesBackAsARightClickInTheSameDrain) {
  tEvtRecord click = mEvent(kEvtLeftDown, 120, 340, kModControl | kModLeftButton);
  EXPECT_TRUE(fStage->mDispatchInput(click));
  tEvtRecord again;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(again));
  EXPECT_EQ(again.fType, kEvtRightDown);
  EXPECT_EQ(tMouseEvent::mFrom(again).fX, 120);
  EXPECT_EQ(tMouseEvent::mFrom(again).fY, 340);
  EXPECT_EQ(tMouseEvent::mFrom(again).fModifiers, kModControl | kModLeftButton);
  EXPECT_FALSE(gGetEvtMgr().mPopEvent(again));
}

TEST_F(tStageRoadTest, ThePointerLeavingLocksInputUntilHalfASecondAfterItCameBack) {
  fStage->mAddPlayerCursors();
  uint8_t& lock = *fStage->mDialogLockFlag();
  tEvtRecord out = mEvent(kEvtMouseMove, kStageWidth, 100);  // the right edge is outside
  fStage->mDispatchInput(out);
  EXPECT_EQ(lock, 1);
  EXPECT_EQ(fLinks.fArrows, 1);
  // A right click nobody takes is dropped while locked.
  tEvtRecord right = mEvent(kEvtRightDown, 300, 300);
  fStage->mDispatchInput(right);
  EXPECT_TRUE(mDrainQueued().empty());

  const struct {
    double fAt;  // frame time, microseconds
    uint8_t fLock;
  } moves[] = {{1000000, 1}, {1400000, 1}, {1500000, 1}, {1501000, 0}};
  for (const auto& move : moves) {
    gFrameTime = move.fAt;
    tEvtRecord in = mEvent(kEvtMouseMove, 400, 250);
    fStage->mDispatchInput(in);
    EXPECT_EQ(lock, move.fLock) << move.fAt;
  }
  int16_t x = 0, y = 0;
  gPlayerCursors->mGetCursorPosition(x, y, 0);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 250);
  EXPECT_EQ(fLinks.fRestores, 4);

  fStage->mDispatchInput(right);
  EXPECT_EQ(mDrainQueued(), (std::vector<std::vector<intptr_t>>{{kGameEventPopup, 300, 300, 0}}));
}

TEST_F(tStageRoadTest, TheTileMenusStartGamesAndTheMultiPlayerCommandGoesToTheTitle) {
  const struct {
    int32_t fCommand;
    std::vector<intptr_t> fQueued;
  } cases[] = {
      {36, {kGameEventStartRequest, 0, 0, 0}},
      {37, {kGameEventStartRequest, 0, 1, 0}},
      {196, {kGameEventStartRequest, 0, 0, 1}},
      {45, {kGameEventTitle, 0, 0, 0}},
  };
  mStartGame();
  for (const auto& c : cases) {
    tEvtRecord command = tMenuEvent{c.fCommand}.mRecord();
    fStage->mDispatchInput(command);
    EXPECT_EQ(mDrainQueued(), std::vector<std::vector<intptr_t>>{c.fQueued}) << c.fCommand;
  }
  EXPECT_EQ(gMultiPlayRequested, 1);
  // New game: another of the same kind is asked for at once and this one goes.
  tEvtRecord fresh = tMenuEvent{12}.mRecord();
  fStage->mDispatchInput(fresh);
  EXPECT_EQ(gPlayManager, nullptr);
  tEvtRecord event;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  EXPECT_TRUE(tAppEvent::mIs(event, kGameEventStartRequest));
}

TEST_F(tStageRoadTest, TheGameMenuTakesAMoveBackFindsAMatchAndShuffles) {
  mStartGame();
  tPairlockBase& board = gPlayManager->mGetBoard2();
  board.mUpdateMoveList();
  ASSERT_FALSE(board.mMoveList().empty());
  const tPositionPair pair = board.mMoveList().front();
  int32_t first = -1, second = -1;
  for (int32_t i = 0; i < board.mTileCount(); ++i) {
    if (board.mGetTile(i)->fPos == pair.fFirst) first = i;
    if (board.mGetTile(i)->fPos == pair.fSecond) second = i;
  }
  ASSERT_TRUE(board.mRemovePair(0, 0, first, second));
  board.mFinishRemovals();
  ASSERT_EQ(board.mNumTiles(), 142);

  tEvtRecord back = tMenuEvent{13}.mRecord();
  fStage->mDispatchInput(back);
  EXPECT_EQ(board.mNumTiles(), 144);
  EXPECT_EQ(pair.fFirst->fRemoved, 0);

  tEvtRecord hint = tMenuEvent{14}.mRecord();
  fStage->mDispatchInput(hint);
  tPositionPair shown;
  board.mGetHint(shown);
  EXPECT_NE(shown.fFirst, nullptr);

  std::vector<int32_t> faces;
  for (int32_t i = 0; i < board.mTileCount(); ++i) faces.push_back(board.mGetTile(i)->fTileface);
  tEvtRecord shuffle = tMenuEvent{16}.mRecord();
  fStage->mDispatchInput(shuffle);
  std::vector<int32_t> after;
  for (int32_t i = 0; i < board.mTileCount(); ++i) after.push_back(board.mGetTile(i)->fTileface);
  EXPECT_EQ(board.mNumTiles(), 144);
  EXPECT_NE(after, faces);
  EXPECT_TRUE(gGetEvtMgr().mIsRunning());
}

TEST_F(tStageRoadTest, QuitAskedDeclinedPlaysOnAndAcceptedEndsTheSession) {
  mStartGame();
  tEvtRecord quit = tMenuEvent{20}.mRecord();
  fStage->mDispatchInput(quit);
  EXPECT_EQ(fBoxes.fAsked, 1);
  EXPECT_TRUE(gGetEvtMgr().mIsRunning());
  EXPECT_NE(gPlayManager, nullptr);
  EXPECT_EQ(gQuitRequested, 0);

  fBoxes.fYes = true;
  fStage->mDispatchInput(quit);
  EXPECT_EQ(fBoxes.fAsked, 2);
  EXPECT_FALSE(gGetEvtMgr().mIsRunning());
  EXPECT_EQ(gPlayManager, nullptr);
  EXPECT_EQ(gPlayerCursors, nullptr);
  EXPECT_EQ(gDialogLayers[kGameDialogLayer], nullptr);
  EXPECT_EQ(gPairlockNet, nullptr);
  EXPECT_EQ(gNextFrameEvent, nullptr);
}

TEST_F(tStageRoadTest, AStartRequestTearsTheGameDownAndStartsTheChosenKindNextFrame) {
  mStartGame();
  EXPECT_EQ(gPlayManager->mGetBoard2().mScreens().fPlay, &gPlayManager->mBoardScreen());
  EXPECT_EQ(gPlayManager->mGetBoard2().mNumTiles(), 144);
  EXPECT_NE(gPlayerCursors, nullptr);
  EXPECT_NE(gDialogLayers[kGameDialogLayer], nullptr);

  tEvtRecord kids = gAppEvent(kGameEventStartRequest, 0, 1, 0);
  EXPECT_EQ(fStage->mHandleGameEvent(kids, &gPendingGameType), -1);
  EXPECT_EQ(gPlayManager, nullptr);
  EXPECT_EQ(gPlayerCursors, nullptr);
  EXPECT_EQ(gPendingGameType, kGameClassic);
  const auto queued = mDrainQueued();
  ASSERT_EQ(queued, (std::vector<std::vector<intptr_t>>{{kGameEventStartGame, 0, 1, 0}}));
  // The kids' start always plays the kids' type.
  tEvtRecord start = gAppEvent(kGameEventStartGame, 0, 1, 0);
  fStage->mHandleGameEvent(start, &gPendingGameType);
  ASSERT_NE(gPlayManager, nullptr);
  EXPECT_EQ(gPendingGameType, kGameKids);
  EXPECT_EQ(gPlayManager->mGetBoard2().mGetGameType(), kGameKids);
  EXPECT_EQ(gPlayManager->fKidsGame, 1);

  tEvtRecord unknown = gAppEvent(99);
  EXPECT_EQ(fStage->mHandleGameEvent(unknown, &gPendingGameType), -1);
  EXPECT_NE(gPlayManager, nullptr);
}

// Two starts queued in one frame (two start requests before the next frame) leave one game: the
// second start's mode takes the first one's play manager off the stage.
TEST_F(tStageRoadTest, ASecondStartLeavesOnePlayManagerOnTheStage) {
  const auto playManagers = [this] {
    int32_t count = 0;
    for (tObjBase* child = fStage->mGetFirstChild(); child != nullptr; child = child->mGetNext())
      count += dynamic_cast<tPlayManager*>(child) != nullptr ? 1 : 0;
    return count;
  };
  mStartGame();
  mStartGame();
  EXPECT_EQ(playManagers(), 1);
  ASSERT_NE(gPlayManager, nullptr);
  EXPECT_EQ(gPlayManager->mGetParent(), fStage.get());
  fStage->mDeleteGameObjects();
  EXPECT_EQ(playManagers(), 0);
}

TEST_F(tStageRoadTest, AGameInAnotherTilesetSceneChangesSceneInThreeFrames) {
  fLinks.fScene = 14;  // the scene in force is not the preferred tile set (9)
  tEvtRecord start = gAppEvent(kGameEventStartGame, 0, 0, 0);
  fStage->mHandleGameEvent(start, &gPendingGameType);
  ASSERT_NE(gPlayManager, nullptr);
  std::vector<std::vector<intptr_t>> steps;
  for (int32_t frame = 0; frame < 3; ++frame) {
    const auto queued = mDrainQueued();
    steps.insert(steps.end(), queued.begin(), queued.end());
    for (const auto& step : queued) {
      tEvtRecord event = gAppEvent(int32_t(step[0]), step[1], step[2], step[3]);
      fStage->mHandleGameEvent(event, &gPendingGameType);
    }
  }
  EXPECT_EQ(steps,
            (std::vector<std::vector<intptr_t>>{{kGameEventSceneChange, 1, 9, 1}, {kGameEventSceneChange, 2, 9, 1}}));
}

TEST_F(tStageRoadTest, AStoredTilesetOutsideTheScenesIsClampedBeforeItIsComparedAndQueued) {
  int32_t tileSet = 0;
  fLinks.fScene = 9;  // the default tile-set scene is in force: a clamped 40 is no change
  EXPECT_FALSE(fStage->mChooseScene(40, kGameEventSceneChange, tileSet));
  EXPECT_EQ(tileSet, 9);
  EXPECT_TRUE(mDrainQueued().empty());
  fLinks.fScene = 14;
  EXPECT_TRUE(fStage->mChooseScene(-3, kGameEventSceneChange, tileSet));
  EXPECT_EQ(tileSet, 9);
  EXPECT_EQ(mDrainQueued(), (std::vector<std::vector<intptr_t>>{{kGameEventSceneChange, 1, 9, 1}}));
}

TEST_F(tStageRoadTest, TheEndOfAGameWithTheCustomTilesetStartsTheSameKindAgain) {
  mStartGame();
  gPlayManager->fKidsGame = 1;
  fLinks.fScene = tSceneState::kCustomScene;
  tEvtRecord over = gAppEvent(kGameEventTileGameOver);
  EXPECT_EQ(fStage->mHandleGameEvent(over, &gPendingGameType), 1);
  EXPECT_EQ(gPlayManager, nullptr);
  EXPECT_NE(gPlayerCursors, nullptr);  // the furniture stays for the next game
  EXPECT_EQ(mDrainQueued(), (std::vector<std::vector<intptr_t>>{{kGameEventStartRequest, 0, 1, 0}}));
}

TEST_F(tStageRoadTest, TheTitleReturnLeavesNoGameAndShowsThePointers) {
  mStartGame();
  tEvtRecord title = gAppEvent(kGameEventTitle);
  fStage->mHandleGameEvent(title, &gPendingGameType);
  EXPECT_EQ(gPlayManager, nullptr);
  EXPECT_NE(gIntro, nullptr);
  EXPECT_EQ(gBackToTitle, 1);
  ASSERT_NE(gPlayerCursors, nullptr);
  for (tPairlockDialogObj* layer : gDialogLayers) EXPECT_NE(layer, nullptr);
}

TEST_F(tStageRoadTest, TheFlowTellsOfABoardWithoutMovesOnceAndEndsAWonGame) {
  mStartGame();
  tPairlockBase& board = gPlayManager->mGetBoard2();
  // Two tiles of different kinds side by side apart: no pair, not one stack.
  int32_t kept = 0;
  const tTileObj* firstKept = nullptr;
  for (int32_t i = 0; i < board.mTileCount(); ++i) {
    tTileObj* tile = board.mGetTile(i);
    const bool keep = kept < 2 && tile->fPos->mIsFree(0) && (firstKept == nullptr || !gTilesMatch(*tile, *firstKept)) &&
                      (firstKept == nullptr || tile->fPos->x != firstKept->fPos->x);
    if (keep) {
      firstKept = firstKept == nullptr ? tile : firstKept;
      ++kept;
    } else {
      tile->fPos->fRemoved = 1;
    }
  }
  ASSERT_EQ(kept, 2);
  board.mUpdateMoveList();
  ASSERT_FALSE(board.mHasMoves());
  fStage->mThinkGameFlow();
  fStage->mThinkGameFlow();
  EXPECT_EQ(fLinks.fDialogs, std::vector<std::string>{"tNoMoreMovesDialog"});

  for (int32_t i = 0; i < board.mTileCount(); ++i) board.mGetTile(i)->fPos->fRemoved = 1;
  board.mUpdateMoveList();
  fStage->mThinkGameFlow();
  EXPECT_EQ(*gPlayManager->mGetWallOfFameDone(), 1);
  EXPECT_EQ(gPlayManager->fPaused, 1);
  tEvtRecord event;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  EXPECT_TRUE(tAppEvent::mIs(event, kGameEventTileGameOver));
}

TEST(tStageGameFlowRules, TheResultKindFollowsTheGameType) {
  const struct {
    int32_t fType;
    uint8_t fMode;
    int32_t fPlayer;
    int32_t fKind;
    bool fSuppressed;
  } cases[] = {
      {kGameClassic, 0, 0, 0, true},
      {kGameClassic, 1, 0, 1, true},
      {kGameKids, 0, 0, 0, true},
      {kGameTimer, 1, 0, 1, false},
      {kGameTournament, 0, 0, 0, false},
      {kGameArcade, 0, 0, 6, false},
      {kGameTwoPlayerTime, 0, 1, 2, false},
      {kGameTwoPlayerTiles, 0, 0, 3, false},
      {kGameTwoPlayerCompetition, 0, 0, 4, true},
      {kGameTwoPlayerCompetition, 0, 1, 4, false},
      {kGameDuvizevozir, 0, 0, 5, false},
  };
  for (const auto& c : cases) {
    bool suppressed = false;
    EXPECT_EQ(gResultKind(c.fType, c.fMode, c.fPlayer, suppressed), c.fKind) << c.fType;
    EXPECT_EQ(suppressed, c.fSuppressed) << c.fType;
  }
}

}  // namespace

namespace {

// The title's Mah-Jongg choice reaches the stage as the mah-jongg command, which opens the setup
// road; the option dialog's Start has the network object start a game of the user and three
// computers, and its start makes the table of the stored rule set with its game. "MahJonggVersion" unset is the
// American table, whose start needs the card files: a stage without them says so, goes back to the title, and the table
// and its game go with the mode.
TEST_F(tStageRoadTest, TheMahJonggCommandStartsTheTableAndTheTeardownTakesItAway) {
  gSetupDialogOpen = 0;
  tEvtRecord command = tMenuEvent{44}.mRecord();
  fStage->mDispatchInput(command);
  EXPECT_EQ(gSetupDialogOpen, 1);
  tPairlockStartupInfo seats;
  for (int32_t seat = 0; seat < 4; ++seat) {
    seats.mGetKind(seat) = 1;
    seats.mGetFlag(seat) = seat == 0 ? tPairlockStartupInfo::kPersonFlag : 1;
  }
  tMJAmericanOptionsDialog options(seats, tMJAmericanRules(), false, false);
  options.mOnStart();
  bool made = false;
  for (int32_t frame = 0; frame < 40; ++frame) {
    gFrameTime += 600000;
    fStage->mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) fStage->mHandleEvent(event);
    if (gMJManager != nullptr && !made) {
      made = true;
      EXPECT_EQ(gMJManager->mGetRuleSet(), kMJAmerican);
      EXPECT_EQ(gMJGame, gMJManager->mGetGame());
      EXPECT_STREQ(fStage->mCurrentMode()->mName(), "mah-jongg table");
    }
  }
  EXPECT_TRUE(made);
  // This stage's cast lacks the setup's group, which a message names; then the card files' message.
  EXPECT_EQ(fBoxes.fAsked, 2);
  EXPECT_EQ(gMJManager, nullptr);
  EXPECT_EQ(gMJGame, nullptr);
}

}  // namespace
