// The stage's modes and its null links: one mode at a time, whose objects the game globals show
// from its entry to its leaving; the stage's flow steps and its family's game events reach the
// current mode; a null link says once that it was called.
#include "game/board/tTileGameTypes.h"
#include "game/play/tPlayShowcase.h"
#include "game/modes/tRewardObj.h"
#include "game/app/tStageMode.h"

#include <gtest/gtest.h>

#include <memory>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/tCursorPart.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageGameEvents.h"
#include "engine/text/tTextStyle.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/modes/tArcadeStatus.h"
#include "game/ravelstone/tRVManager.h"
#include "testsupport/tDebugCapture.h"

namespace {

// Stand-ins for the managers of the games not built yet: the thin modes only pass them on.
alignas(16) unsigned char gRVStorage[16], gMJStorage[16], gGameStorage[16];
tRVManager* const kRV = reinterpret_cast<tRVManager*>(gRVStorage);
tMJManager* const kMJ = reinterpret_cast<tMJManager*>(gMJStorage);
tGame* const kGame = reinterpret_cast<tGame*>(gGameStorage);

struct tCountedManager : tPlayManager {
  explicit tCountedManager(int32_t& deleted) : fDeleted(deleted) {}
  ~tCountedManager() override { ++fDeleted; }
  int32_t& fDeleted;
};

// What the game globals show.
struct tGlobals {
  tPlayManager* fPlay = nullptr;
  bool fSeats = false;  // any seat's play manager
  int32_t fLocalSeat = -1;
  tRVManager* fRV = nullptr;
  tMJManager* fMJ = nullptr;
  tGame* fGame = nullptr;
  bool operator==(const tGlobals&) const = default;
};

tGlobals gReadGlobals() {
  tGlobals globals{gPlayManager, false, gLocalBoardSeat, gRVManager, gMJManager, gGame};
  for (tPlayManager* seat : gSeatPlayManagers) globals.fSeats |= seat != nullptr;
  return globals;
}

TEST(tStageModeTest, OneModeAtATimeShowsItsObjectsInTheGlobalsUntilItLeaves) {
  int32_t deleted = 0;
  auto stage = std::make_unique<tMyStage>();
  auto* manager = new tCountedManager(deleted);
  stage->mAddChild(manager);
  struct tStep {
    const char* fMode;
    std::function<std::unique_ptr<tStageMode>()> fMake;
    tGlobals fExpected;
    int32_t fDeleted;  // play managers deleted so far
  };
  const std::vector<tStep> steps = {
      {"tile play", [&] { return std::make_unique<tTilePlayMode>(*manager); }, {.fPlay = manager}, 0},
      // Entering Ravelstone leaves tile play, which takes its play manager off the stage.
      {"Ravelstone", [] { return std::make_unique<tRavelstoneMode>(kRV); }, {.fRV = kRV}, 1},
      {"mah-jongg table",
       [] { return std::make_unique<tMahJonggTableMode>(kMJ, kGame); },
       {.fMJ = kMJ, .fGame = kGame},
       1},
      {"lobby", [] { return std::make_unique<tLobbyMode>(); }, {}, 1},
      {nullptr, [] { return nullptr; }, {}, 1},  // the title: no mode
  };
  for (const tStep& step : steps) {
    stage->mEnterMode(step.fMake());
    const std::string name = step.fMode != nullptr ? step.fMode : "none";
    EXPECT_EQ(gReadGlobals(), step.fExpected) << name;
    EXPECT_EQ(deleted, step.fDeleted) << name;
    ASSERT_EQ(stage->mCurrentMode() != nullptr, step.fMode != nullptr) << name;
    if (step.fMode != nullptr) {
      EXPECT_STREQ(stage->mCurrentMode()->mName(), step.fMode);
    }
  }
  EXPECT_EQ(stage->mGetFirstChild(), nullptr);

  // The teardown of a game and the end of the stage leave the mode as well.
  manager = new tCountedManager(deleted);
  stage->mAddChild(manager);
  stage->mEnterMode(std::make_unique<tTilePlayMode>(*manager));
  stage->mDeleteGameObjects();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(stage->mCurrentMode(), nullptr);
  EXPECT_EQ(gReadGlobals(), tGlobals{});
  stage->mEnterMode(std::make_unique<tMahJonggTableMode>(kMJ, kGame));
  stage.reset();
  EXPECT_EQ(gReadGlobals(), tGlobals{});
}

// A mode that records what the stage hands it.
struct tRecordingMode : tStageMode {
  const char* mName() const override { return "recording"; }
  void mEnter() override {}
  void mThink(tMyStage&, eModeThink step) override { fSteps.push_back(step); }
  int32_t mGameEvent(tMyStage&, const tEvtRecord& event) override {
    fEvents.push_back(tAppEvent::mFrom(event).fKind);
    return fAnswer;
  }
  void mLeave() override {}
  std::vector<eModeThink> fSteps;
  std::vector<int32_t> fEvents;
  int32_t fAnswer = 1;
};

TEST(tStageModeTest, TheStagesFlowStepsAndItsFamilysGameEventsReachTheCurrentMode) {
  const std::vector<std::pair<void (tMyStage::*)(), eModeThink>> thinks = {
      {&tMyStage::mThinkGameFlow, eModeThink::kGameFlow},
      {&tMyStage::mThinkMultiBoardFlow, eModeThink::kMultiBoardFlow},
      {&tMyStage::mThinkRavelstoneFlow, eModeThink::kRavelstoneFlow},
      {&tMyStage::mThinkArcade, eModeThink::kArcade},
      {&tMyStage::mThinkBonusRoundA, eModeThink::kBonusRoundA},
      {&tMyStage::mThinkBonusRoundB, eModeThink::kBonusRoundB},
      {&tMyStage::mThinkDuvizevozir, eModeThink::kDuvizevozir},
      {&tMyStage::mThinkCorvane, eModeThink::kCorvane},
  };
  tMyStage stage;
  for (const auto& [think, step] : thinks) (stage.*think)();  // no mode: nothing to do
  auto owned = std::make_unique<tRecordingMode>();
  tRecordingMode& mode = *owned;
  stage.mEnterMode(std::move(owned));
  std::vector<eModeThink> expected;
  for (const auto& [think, step] : thinks) {
    (stage.*think)();
    expected.push_back(step);
  }
  EXPECT_EQ(mode.fSteps, expected);

  // The second half is the mode's row and its answer the handler's; a packet is shown to the mode
  // and then goes, whatever it said; the other rows stay the stage's.
  int32_t pending = 0;
  EXPECT_EQ(stage.mHandleGameEvent(gAppEvent(kGameEventSecondHalf), &pending), 1);
  EXPECT_EQ(stage.mHandleGameEvent(gAppEvent(kGameEventPacket, 3, 7), &pending), -1);
  EXPECT_EQ(stage.mHandleGameEvent(gAppEvent(kGameEventStageSize), &pending), -1);
  EXPECT_EQ(mode.fEvents, (std::vector<int32_t>{kGameEventSecondHalf, kGameEventPacket}));
  stage.mLeaveMode();
}

// A mode may end its game from inside its own think: it stays alive until that think returns.
struct tSelfEndingMode : tRecordingMode {
  void mThink(tMyStage& stage, eModeThink step) override {
    stage.mDeleteGameObjects();
    fSteps.push_back(step);
  }
};

TEST(tStageModeTest, AModeThatEndsItsGameInItsOwnThinkFinishesThatThink) {
  tMyStage stage;
  auto owned = std::make_unique<tSelfEndingMode>();
  tSelfEndingMode& mode = *owned;
  stage.mEnterMode(std::move(owned));
  stage.mThinkGameFlow();
  EXPECT_EQ(stage.mCurrentMode(), nullptr);
  EXPECT_EQ(mode.fSteps, std::vector<eModeThink>{eModeThink::kGameFlow});
  stage.mThinkGameFlow();  // no mode: nothing runs
  EXPECT_EQ(mode.fSteps.size(), 1u);
}

// The pointer links reach the running cursor part: the stage's start-up shows the wait pointer
// and hides the system pointer through them. The start-up capture is not taken: held for the
// whole run it would grab the desktop's pointer.
struct tRecordingCursorPart : tgCursorPart {
  void mSetCursor() override { fCalls.push_back("arrow"); }
  void mSetCursorB() override { fCalls.push_back("wait"); }
  void mHideCursor() override { fCalls.push_back("hide"); }
  void mCaptureWindow() override { fCalls.push_back("capture"); }
  void mRelease() override { fCalls.push_back("release"); }
  std::vector<std::string> fCalls;
};

TEST(tStageLinksTest, ThePointerLinksGoThroughTheCursorPart) {
  tStageLinks links;
  links.mShowWaitPointer();  // no part started: nothing, and nothing said
  tPartRegistry::mGet().mResetForTests();
  tRecordingCursorPart cursor;
  gPartsRegister(&cursor);
  gPartsCheckAvailable();
  gPartsInit();
  links.mShowWaitPointer();
  links.mCaptureWindow();
  links.mHideSystemPointer();
  links.mShowArrowPointer();
  links.mReleaseCapture();
  EXPECT_EQ(cursor.fCalls, (std::vector<std::string>{"wait", "hide", "arrow", "release"}));
  gPartsShutdown();
  tPartRegistry::mGet().mResetForTests();
}

// Back at the title the player's drawn pointer stands where the system pointer is, not in the
// middle of the screen until the mouse moves; the other seats' wait in the middle.
struct tPointerAtCursorPart : tgCursorPart {
  void mGetPositionA(int16_t& x, int16_t& y) override { x = fX, y = fY; }
  int16_t fX = 700, fY = 500;
};

TEST(tStageLinksTest, ThePlayersPointerIsPlacedWhereTheSystemPointerIs) {
  tPartRegistry::mGet().mResetForTests();
  tPointerAtCursorPart cursor;
  gPartsRegister(&cursor);
  gPartsCheckAvailable();
  gPartsInit();
  tMyStage stage;
  tPairlockCursor cursors;
  gPlayerCursors = &cursors;
  stage.mPlaceCursors();
  int16_t x = 0, y = 0;
  cursors.mGetCursorPosition(x, y, 0);
  EXPECT_EQ(x, 700);
  EXPECT_EQ(y, 500);
  cursors.mGetCursorPosition(x, y, 1);
  EXPECT_EQ(x, gGetStageWidth() / 2);
  cursor.fX = -5;  // off the stage: the middle
  stage.mPlaceCursors();
  cursors.mGetCursorPosition(x, y, 0);
  EXPECT_EQ(x, gGetStageWidth() / 2);
  gPlayerCursors = nullptr;
  gPartsShutdown();
  tPartRegistry::mGet().mResetForTests();
}

TEST(tStageLinksTest, TheTextStyleWordsAreTenPointOutsideTheJapaneseLayout) {
  tStageLinks links;
  for (const bool japanese : {false, true, false}) {
    links.mSetTextStyleWords(japanese);
    EXPECT_EQ(gDefaultTextStyleWord(), japanese ? 0x1010Cu : 0x1010Au);
    // Unset bytes of a control's style take it; the alignment stays the control's.
    tTextStyle style;
    style.fStyleWord = 0x02000000;
    style.mMerge(gDefaultTextStyleWord(2));
    EXPECT_EQ(style.fStyleWord, japanese ? 0x0201010Cu : 0x0201010Au);
  }
  gSetDefaultTextStyleWord(0x1010C);
}

TEST(tStageLinksTest, EveryNullLinkSaysOnceInTheDebugOutputThatItWasCalled) {
  tCapturedDebugOutput debug;
  tStageLinks links;
  tPlayManager manager;
  const std::vector<std::pair<std::string, std::function<void()>>> nulls = {
      {"mBuildMenuBar", [&] { links.mBuildMenuBar(); }},
      {"mRegisterControlClasses", [&] { links.mRegisterControlClasses(); }},
      {"mSetStateBytes", [&] { links.mSetStateBytes(manager, 0, 1); }},
      {"mSelectTileSprite", [&] { links.mSelectTileSprite(manager, 2); }},
      {"mOpenResultDialog", [&] { EXPECT_FALSE(links.mOpenResultDialog("tWallOfFameDialog", manager)); }},
  };
  for (const auto& [name, call] : nulls) {
    call();
    call();
    EXPECT_EQ(debug.mTake(), "The stage's link " + name + " is not built yet: it does nothing\n");
  }
  // While the output is quiet the first call is still to come.
  tStageLinks quiet;
  gDebugQuiet = 1;
  quiet.mSetStateBytes(manager, 0, 1);
  gDebugQuiet = 0;
  EXPECT_EQ(debug.mTake(), "");
  quiet.mSetStateBytes(manager, 0, 1);
  quiet.mSetStateBytes(manager, 0, 1);
  EXPECT_EQ(debug.mTake(), "The stage's link mSetStateBytes is not built yet: it does nothing\n");
}

// The arcade's links and the classic game's end dialogs are built: they answer without a word.
TEST(tStageLinksTest, TheArcadesLinksAndTheClassicEndDialogsAnswer) {
  tCapturedDebugOutput debug;
  tStageLinks links;
  tPlayManager manager;
  EXPECT_EQ(links.mBonusRound(manager), 0) << "no arcade runs on the manager";
  EXPECT_FALSE(links.mArcadeIsPlaying());
  gArcadeStatus.mSetPlaying(1);
  EXPECT_TRUE(links.mArcadeIsPlaying());
  gArcadeStatus.mSetPlaying(0);
  EXPECT_EQ(links.mArcadePatternFileName(3).mToUTF8(), "Dragon2.pat");
  EXPECT_EQ(links.mArcadePatternFileName(7).mToUTF8(), "ArcadeP.pat");
  // The tournament's layouts are the catalogue's from entry 30 on; outside it, none.
  EXPECT_EQ(links.mPatternFileName(30).mToUTF8(), gMakePatternFileName(30));
  EXPECT_TRUE(links.mPatternFileName(-1).mIsEmpty());
  EXPECT_TRUE(links.mPatternFileName(kCatalogueLayouts).mIsEmpty());
  gTournamentRunning = 1;
  EXPECT_EQ(gCurrentLayoutFileName(0).mToUTF8(), gMakePatternFileName(30));
  EXPECT_EQ(gCurrentLayoutFileName(39).mToUTF8(), gMakePatternFileName(69));
  EXPECT_NE(gCurrentLayoutFileName(0).mToUTF8(), gCurrentLayoutFileName(1).mToUTF8());
  gTournamentRunning = 0;
  EXPECT_TRUE(gCurrentLayoutFileName(0).mIsEmpty()) << "no run, no arcade: no layout file";
  // A Ravelstone core without its screen: nothing animates and every option is on.
  tRVManager rv;
  EXPECT_FALSE(links.mAnyTileAnimating(rv));
  EXPECT_TRUE(links.mRVGameOption(rv, tTileGameUIManager::kOptionSounds));
  // Without a dialog layer the dialog is made and let go.
  EXPECT_TRUE(links.mOpenResultDialog("tYouLoseDialog", manager));
  EXPECT_TRUE(links.mOpenResultDialog("tNoMoreMovesDialog", manager));
  // The reward after a won game is the fortune cookie's, with the flags it was made with; a
  // stand-in object is not one and is left alone.
  std::unique_ptr<tObjBase> reward(links.mMakeRewardObj(1, false, false, 1));
  auto* fortune = dynamic_cast<tRewardObj*>(reward.get());
  ASSERT_NE(fortune, nullptr);
  EXPECT_EQ(fortune->mKids(), 1);
  EXPECT_EQ(fortune->mModeFlag(), 1);
  tObjBase other;
  links.mStartRewardObj(other);
  // The competition's second half: the deal as it started, for the second player.
  tPairlockBase& board = manager.mGetBoard2();
  gDealBuiltInBoard(board, kShowcaseSeed);
  board.mSetGameType(kGameTwoPlayerCompetition);
  manager.mAttachScreenToBoard();
  const int32_t tiles = board.mNumTiles();
  board.mUpdateMoveList();
  const tPositionPair pair = board.mMoveList().front();
  ASSERT_TRUE(board.mRemovePair(0, 0, pair.fFirst->mGetTileObj()->fTileIndex, pair.fSecond->mGetTileObj()->fTileIndex));
  board.mFinishRemovals();
  links.mSwitchToSecondPlayer(manager);
  EXPECT_EQ(board.mNumTiles(), tiles);
  EXPECT_EQ(board.mGetCurrentPlayer(), 1);
  EXPECT_EQ(debug.mTake(), "");
}

}  // namespace
