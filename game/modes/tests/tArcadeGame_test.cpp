// The arcade run headless on a real play manager and board, on the stage's fake clock, with a host
// that keeps what the run opens: the bonus rounds' draws over many seeds, the award table, a
// scripted run through five stages, the stage-clear dialog and the first bonus round to stage 6,
// a time-out and its continue, the saves at each phase and a loaded game's going on, the 25th
// stage's end, and one table per dialog pressing each button.
#include "game/modes/tArcadeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "game/board/tTileGameTypes.h"
#include "game/common/tSoundIds.h"
#include "game/modes/tArcadeDialogs.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "engine/foundation/tEvtViews.h"
#include "platform/tKeys.h"
#include "tModesTestSupport.h"

namespace {

constexpr double kSecond = 1000000.0;

// The draws over many seeds: a hidden number never equals its shown number, no number is used
// more than four times (the faces stay apart), and the marked place follows the swaps.
TEST(tBonusRoundDrawsTest, HoldOverManySeeds) {
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    gRandomSeed = seed;
    for (int32_t kind : {1, 3}) {
      const tBonusNumbers numbers = gDrawBonusNumbers(kind);
      std::vector<int32_t> used(10, 0);
      for (size_t i = 0; i < 4; ++i) {
        const int32_t lo = kind == 1 ? 2 : 3, hi = kind == 1 ? 8 : 7;
        ASSERT_GE(numbers.fBase[i], lo) << "seed " << seed;
        ASSERT_LE(numbers.fBase[i], hi) << "seed " << seed;
        ASSERT_GE(numbers.fNext[i], 1) << "seed " << seed;
        ASSERT_LE(numbers.fNext[i], 9) << "seed " << seed;
        ASSERT_NE(numbers.fBase[i], numbers.fNext[i]) << "seed " << seed;
        ++used[size_t(numbers.fBase[i])];
        ++used[size_t(numbers.fNext[i])];
      }
      ASSERT_LE(*std::max_element(used.begin(), used.end()), 4) << "seed " << seed;
      std::vector<int32_t> faces(numbers.fFaces.begin(), numbers.fFaces.end());
      std::sort(faces.begin(), faces.end());
      ASSERT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end()) << "seed " << seed;
      ASSERT_LT(faces.back(), 108) << "numbered suits only";
    }
    const auto faces = gDealBonusRound2Faces();
    std::vector<int32_t> kinds;
    for (int32_t face : faces) kinds.push_back(face < 136 ? face / 4 : face);
    std::sort(kinds.begin(), kinds.end());
    ASSERT_EQ(std::adjacent_find(kinds.begin(), kinds.end()), kinds.end()) << "five different tiles, seed " << seed;
    for (int32_t kind : {2, 4}) {
      const int32_t start = gRandomModulo(5);
      const tBonusSwaps swaps = gMakeBonusRound2Swaps(kind, start);
      ASSERT_EQ(swaps.fCount, kind == 2 ? 12 : 16);
      int32_t followed = start;
      for (int32_t i = 0; i < swaps.fCount; ++i) {
        const int32_t a = swaps.fFirst[size_t(i)], b = swaps.fSecond[size_t(i)];
        ASSERT_NE(a, b);
        ASSERT_TRUE(a >= 0 && a < 5 && b >= 0 && b < 5);
        if (a == followed)
          followed = b;
        else if (b == followed)
          followed = a;
      }
      ASSERT_EQ(followed, swaps.fTargetAfter) << "seed " << seed;
    }
  }
}

TEST(tBonusRoundDrawsTest, TheAwardTableAndTheRoundsDue) {
  const struct {
    int32_t right, backs, moves, points;
  } rows[] = {{0, 0, 0, 0}, {1, 1, 0, 500}, {2, 1, 1, 1000}, {3, 2, 1, 1500}, {4, 2, 2, 2000}};
  for (const auto& row : rows) {
    const tBonusAward award = gBonusAwardFor(row.right);
    EXPECT_EQ(award.fBacks, row.backs) << row.right;
    EXPECT_EQ(award.fMoves, row.moves) << row.right;
    EXPECT_EQ(award.fPoints, row.points) << row.right;
  }
  EXPECT_EQ(gBonusKindAfterStage(5), 1);
  EXPECT_EQ(gBonusKindAfterStage(10), 2);
  EXPECT_EQ(gBonusKindAfterStage(15), 3);
  EXPECT_EQ(gBonusKindAfterStage(20), 4);
  EXPECT_EQ(gBonusKindAfterStage(6), 0);
  EXPECT_EQ(gBonusKindAfterStage(25), 0);
}

// The stage with the manager as the current one.
class tRunStage : public modes_test::tModesStage {
 public:
  tPlayManager* mCurrentPlayManager() override { return fCurrent; }
  tPlayManager* fCurrent = nullptr;
};

// Keeps every dialog and panel the run opens (attached to no dialog object), and each save's phase.
class tKeepingHost : public tArcadeHost {
 public:
  bool mOpenDialog(tDialogHandlerBase* handler) override {
    handler->mAttach(nullptr);
    fDialogs.emplace_back(handler);
    return true;
  }
  bool mOpenPanel(tDialogHandlerBase* handler) override {
    fPanel.reset(handler);
    return true;
  }
  void mClosePanel() override { fPanel.reset(); }
  bool mSaveGame() override {
    fSavedPhases.push_back(gArcadeStatus.mGetPhase());
    return fSaveWorks;
  }
  void mLeaveGame() override { ++fLeaves; }
  void mLoadBackground(tPlayManager&, int32_t) override {}

  // The newest dialog, when it is of that class.
  template <typename T>
  T* mTop() {
    return fDialogs.empty() ? nullptr : dynamic_cast<T*>(fDialogs.back().get());
  }

  std::vector<std::unique_ptr<tDialogHandlerBase>> fDialogs;
  std::unique_ptr<tDialogHandlerBase> fPanel;
  std::vector<int32_t> fSavedPhases;
  bool fSaveWorks = true;
  int32_t fLeaves = 0;
};

class tArcadeGameTest : public testing::Test {
 protected:
  void SetUp() override {
    gRandomSeed = 12345;
    fStage.fNow = 1000 * kSecond;
    fStage.fCurrent = &fManager;
    fManager.mGetBoard2().mSetGameType(kGameArcade);
    fManager.mAttachScreenToBoard();
    gArcadeStatus = tArcadeStatus();
    tArcadeSetupInfo setup;
    setup.fDifficulty = 1;
    setup.fTimerChoice = 1;
    setup.mSetTimerSeconds();
    setup.fHelpsOn = 1;
    fGame = std::make_unique<tArcadeGame>(fManager, gArcadeStatus, fHost);
    fGame->mStartGame(setup);
  }
  void TearDown() override {
    fHost.fDialogs.clear();
    fHost.fPanel.reset();
    fGame.reset();
    gArcadeStatus = tArcadeStatus();
  }
  tPairlockBase& mBoard() { return fManager.mGetBoard2(); }
  tArcadeStatus& mStatus() { return gArcadeStatus; }
  // One frame `seconds` later: the stage's steps and the bar's.
  void mFrame(double seconds = 0.05) {
    fStage.fNow += seconds * kSecond;
    fGame->mThinkArcade();
    fGame->mThinkBonusRoundA();
    fGame->mThinkBonusRoundB();
    fGame->mTimerBar().mIdle();
  }
  // Every pair off the board by the deal's own solution, then the game flow.
  void mClearBoard() {
    tPairlockBase& board = mBoard();
    for (int32_t guard = 0; board.mNumTiles() > 0 && guard < 200; ++guard) {
      board.mUpdateMoveList();
      ASSERT_FALSE(board.mMoveList().empty()) << board.mNumTiles() << " tiles left";
      tPositionPair pair = board.mMoveList().front();
      const auto& build = board.mBuildList();
      for (auto it = build.rbegin(); it != build.rend(); ++it) {
        if (it->fFirst == nullptr || it->fFirst->fRemoved != 0) continue;
        for (const tPositionPair& move : board.mMoveList())
          if ((move.fFirst == it->fFirst && move.fSecond == it->fSecond) ||
              (move.fFirst == it->fSecond && move.fSecond == it->fFirst))
            pair = move;
        break;
      }
      ASSERT_TRUE(
          board.mRemovePair(0, 0, pair.fFirst->mGetTileObj()->fTileIndex, pair.fSecond->mGetTileObj()->fTileIndex));
      board.mFinishRemovals();
    }
    fGame->mThinkGameFlow();
  }
  // Clears the stage and goes on from its stage-clear dialog.
  void mClearAndContinue() {
    mClearBoard();
    auto* clear = fHost.mTop<tArcadeStageClearDialog>();
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(clear->mPress("mContinue"));
  }

  tRunStage fStage;
  tPlayManager fManager;
  tKeepingHost fHost;
  std::unique_ptr<tArcadeGame> fGame;
};

TEST_F(tArcadeGameTest, FiveStagesThenTheFirstBonusRoundWithItsAwardThenStageSix) {
  EXPECT_EQ(mStatus().mGetStage(), 0);
  EXPECT_TRUE(mStatus().mIsPlaying());
  for (int32_t stage = 0; stage < 5; ++stage) {
    const int32_t before = mStatus().mGetScore();
    mClearBoard();
    EXPECT_GE(mStatus().mGetScore(), before + 500) << "the stage-clear points";
    auto* clear = fHost.mTop<tArcadeStageClearDialog>();
    ASSERT_NE(clear, nullptr) << "stage " << stage;
    if (stage == 4) {
      // A save at the stage clear carries phase 1 while it is written, 0 after.
      ASSERT_TRUE(clear->mPress("mSave"));
      EXPECT_EQ(fHost.fSavedPhases, std::vector<int32_t>{kArcadePhaseStageDone});
      EXPECT_EQ(mStatus().mGetPhase(), kArcadePhasePlaying);
    }
    fStage.fFades.clear();
    ASSERT_TRUE(clear->mPress("mContinue"));
    EXPECT_EQ(mStatus().mGetStage(), stage + 1);
    EXPECT_EQ(fGame->mGetBonusRound(), stage == 4 ? 1 : 0);
  }
  EXPECT_EQ(fStage.fFades, "out in ") << "the bonus round comes in through black";

  // Bonus round 1: the board of eight, the first number shown, the guesses scripted right.
  ASSERT_NE(fHost.fPanel, nullptr);
  EXPECT_EQ(mBoard().mTileCount(), 8);
  EXPECT_FALSE(mBoard().mIsWon()) << "a bonus round reports no end of the board";
  EXPECT_EQ(mBoard().mGetTile(0)->fFaceHidden, 0);
  EXPECT_EQ(mBoard().mGetTile(1)->fFaceHidden, 1);
  const int32_t scoreBefore = mStatus().mGetScore();
  const int32_t backsBefore = mStatus().mGetBacksLeft(), movesBefore = mStatus().mGetMovesLeft();
  for (int32_t guess = 0; guess < 4; ++guess) {
    ASSERT_EQ(fGame->mGuessIndex(), guess);
    const bool higher = fGame->mNumbers().fNext[size_t(guess)] > fGame->mNumbers().fBase[size_t(guess)];
    ASSERT_TRUE(fGame->mGuess(higher));
    EXPECT_FALSE(fGame->mGuess(!higher)) << "one guess a number";
    EXPECT_EQ(mBoard().mGetTile(guess + 4)->fFaceHidden, 0) << "the hidden number turned up";
    for (int32_t f = 0; f < 60 && fGame->mBR1Step() != 0 && fHost.mTop<tBonusRoundOverDialog>() == nullptr; ++f)
      mFrame();
  }
  for (int32_t f = 0; f < 60 && fHost.mTop<tBonusRoundOverDialog>() == nullptr; ++f) mFrame();
  auto* over = fHost.mTop<tBonusRoundOverDialog>();
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(fGame->mCountRight(), 4);
  EXPECT_EQ(mStatus().mGetScore(), scoreBefore + 2000);
  EXPECT_EQ(mStatus().mGetBacksLeft(), backsBefore + 2);
  EXPECT_EQ(mStatus().mGetMovesLeft(), movesBefore + 2);
  EXPECT_EQ(over->mText(2).mGet().mToUTF8(), "2000");
  const size_t dialogs = fHost.fDialogs.size();
  mFrame(3);
  EXPECT_EQ(fHost.fDialogs.size(), dialogs) << "the round ends once";

  // A save at the result is phase 3; then on to stage 6.
  ASSERT_TRUE(over->mPress("mSave"));
  EXPECT_EQ(fHost.fSavedPhases.back(), kArcadePhaseBonusDone);
  EXPECT_TRUE(over->mWasSaved());
  fStage.fFades.clear();
  ASSERT_TRUE(over->mPress("mContinue"));
  EXPECT_EQ(fStage.fFades, "out in ") << "and goes out through black to the next stage";
  EXPECT_EQ(fGame->mGetBonusRound(), 0);
  EXPECT_EQ(fHost.fPanel, nullptr);
  EXPECT_EQ(mStatus().mGetStage(), 5);
  EXPECT_GT(mBoard().mNumTiles(), 8);
}

TEST_F(tArcadeGameTest, ATimeOutOffersAContinueThatRenewsTheHelpsWithOneMoreTry) {
  mStatus().mSetBacksLeft(1);
  mStatus().mSetMovesLeft(0);
  for (int32_t f = 0; f < 200 && fHost.mTop<tArcadeNoMoreTimeDialog>() == nullptr; ++f) mFrame(1.0);
  auto* timeUp = fHost.mTop<tArcadeNoMoreTimeDialog>();
  ASSERT_NE(timeUp, nullptr);
  EXPECT_EQ(mStatus().mGetSecondsLeft(), 0);
  ASSERT_TRUE(timeUp->mPress("mContinue"));
  auto* go = fHost.mTop<tArcadeContinueDialog>();
  ASSERT_NE(go, nullptr);
  ASSERT_TRUE(go->mPress("mContinue"));
  EXPECT_EQ(mStatus().mGetBacksLeft(), 3);
  EXPECT_EQ(mStatus().mGetMovesLeft(), 3);
  EXPECT_EQ(mStatus().mGetTries(), 2);
  EXPECT_GT(fGame->mTimerBar().mGetSecondsShown(), 50);

  // Out of time again: leaving with a save marks the stage to start again on loading.
  for (int32_t f = 0; f < 200 && fHost.mTop<tArcadeNoMoreTimeDialog>() == nullptr; ++f) mFrame(1.0);
  ASSERT_NE(fHost.mTop<tArcadeNoMoreTimeDialog>(), nullptr);
  ASSERT_TRUE(fHost.mTop<tArcadeNoMoreTimeDialog>()->mPress("mExit"));
  auto* save = fHost.mTop<tArcadeSaveDialog>();
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->mPress("mSaveAndExit"));
  EXPECT_EQ(fHost.fSavedPhases, std::vector<int32_t>{kArcadePhaseRestartStage});
  EXPECT_EQ(mStatus().mGetPhase(), kArcadePhasePlaying);
  EXPECT_EQ(fHost.fLeaves, 1);
}

// A restart after a continue gives back the stage-start score and helps, the try counter stays.
TEST_F(tArcadeGameTest, TheContinueDialogsRestartAndNewDealRestoreTheStageStart) {
  const int32_t tiles = mBoard().mNumTiles();
  mStatus().mAddScore(300);
  mStatus().mSetMovesLeft(1);
  fGame->mContinueStage();
  const struct { const char* button; } rows[] = {{"mRestart"}, {"mNewArr"}};
  for (const auto& row : rows) {
    mStatus().mAddScore(100);
    fHost.mOpenDialog(new tArcadeContinueDialog(fManager));
    ASSERT_TRUE(fHost.mTop<tArcadeContinueDialog>()->mPress(row.button));
    EXPECT_EQ(mStatus().mGetScore(), 0) << row.button;
    EXPECT_EQ(mStatus().mGetMovesLeft(), 3) << row.button;
    EXPECT_EQ(mStatus().mGetTries(), 2) << row.button;
    EXPECT_EQ(mBoard().mNumTiles(), tiles) << row.button;
  }
  // The no-more-moves shuffle renews the helps and counts a try, keeping the score.
  mStatus().mAddScore(40);
  mStatus().mSetBacksLeft(0);
  fHost.mOpenDialog(new tArcadeNoMoreMovesDialog(fManager));
  ASSERT_TRUE(fHost.mTop<tArcadeNoMoreMovesDialog>()->mPress("mShuffle"));
  EXPECT_EQ(mStatus().mGetScore(), 40);
  EXPECT_EQ(mStatus().mGetBacksLeft(), 3);
  EXPECT_EQ(mStatus().mGetTries(), 3);
  EXPECT_EQ(fStage.fSounds.back(), kSoundNewGame);
  // Its new arrangement deals the stage's tiles anew with the stage-start score.
  fHost.mOpenDialog(new tArcadeNoMoreMovesDialog(fManager));
  ASSERT_TRUE(fHost.mTop<tArcadeNoMoreMovesDialog>()->mPress("mNewArr"));
  EXPECT_EQ(mStatus().mGetScore(), 0);
  EXPECT_EQ(mBoard().mNumTiles(), tiles);
  fHost.mOpenDialog(new tArcadeNoMoreMovesDialog(fManager));
  ASSERT_TRUE(fHost.mTop<tArcadeNoMoreMovesDialog>()->mPress("mExit"));
  EXPECT_NE(fHost.mTop<tArcadeSaveDialog>(), nullptr);
  EXPECT_FALSE(fHost.mTop<tArcadeSaveDialog>()->mPress("mNoSuchButton"));
}

TEST_F(tArcadeGameTest, ALoadedGameGoesOnFromItsPhase) {
  // Saved at the 5th stage's clear: the loaded board is empty and the bonus round follows.
  mStatus().mSetStage(4);
  mClearBoard();
  fHost.fDialogs.clear();
  mStatus().mSetPhase(kArcadePhaseStageDone);
  fGame->mThinkGameFlow();
  EXPECT_EQ(mStatus().mGetStage(), 5);
  EXPECT_EQ(fGame->mGetBonusRound(), 1);
  EXPECT_EQ(mStatus().mGetPhase(), kArcadePhasePlaying);
  EXPECT_TRUE(fHost.fDialogs.empty()) << "no stage-clear dialog again";

  // Saved at a bonus round's result: the stage it led to starts.
  fGame->mBonusRoundExit(false);
  EXPECT_TRUE(fGame->mLeftFromBonus());
  mStatus().mSetPhase(kArcadePhaseBonusDone);
  fGame->mThinkGameFlow();
  EXPECT_EQ(mStatus().mGetStage(), 5);
  EXPECT_EQ(mStatus().mGetPhase(), kArcadePhasePlaying);
  EXPECT_GT(mBoard().mNumTiles(), 8);
}

TEST_F(tArcadeGameTest, TheTwentyFifthStageEndsTheGame) {
  mStatus().mSetStage(23);
  mClearAndContinue();
  EXPECT_EQ(mStatus().mGetStage(), 24);
  mClearBoard();
  auto* win = fHost.mTop<tArcadeYouWinDialog>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->mPress("mContinue"));
  EXPECT_FALSE(mStatus().mIsPlaying());
}

TEST_F(tArcadeGameTest, TheSecondBonusRoundFollowsItsPhasesToAPick) {
  fGame->mStartBonusRound2(2);
  EXPECT_EQ(mBoard().mTileCount(), 5);
  EXPECT_FALSE(fGame->mPick(fGame->mTargetFace())) << "no pick before the swaps";
  int32_t frames = 0;
  // A second step in the same frame changes nothing.
  for (int32_t f = 0; f < 30; ++f) {
    mFrame(0.05);
    const int32_t phase = fGame->mBR2Phase();
    const bool shown = fGame->mFollowerShown();
    fGame->mThinkBonusRoundB();
    ASSERT_EQ(fGame->mBR2Phase(), phase);
    ASSERT_EQ(fGame->mFollowerShown(), shown);
  }
  while (!fGame->mAcceptsPick() && frames++ < 400) mFrame(0.05);
  ASSERT_TRUE(fGame->mAcceptsPick());
  EXPECT_EQ(fGame->mTargetPlace(), fGame->mSwaps().fTargetAfter) << "the marked place followed the swaps";
  EXPECT_EQ(fGame->mPlaceFace(fGame->mTargetPlace()), fGame->mTargetFace());
  EXPECT_FALSE(fGame->mPick(999)) << "a click on no place is ignored";
  EXPECT_EQ(fGame->mAttempts(), 0);
  ASSERT_TRUE(fGame->mPick(fGame->mTargetFace()));
  EXPECT_FALSE(fGame->mPick(fGame->mTargetFace())) << "one pick an attempt";
  EXPECT_EQ(fGame->mFound()[0], 1);
  // Three more attempts, all missed: a wrong pick shows the marked tile too.
  for (int32_t attempt = 1; attempt < 4; ++attempt) {
    frames = 0;
    while (!fGame->mAcceptsPick() && frames++ < 600) mFrame(0.05);
    ASSERT_TRUE(fGame->mAcceptsPick()) << attempt;
    const int32_t wrong = (fGame->mTargetPlace() + 1) % 5;
    ASSERT_TRUE(fGame->mPick(fGame->mPlaceFace(wrong)));
    EXPECT_EQ(mBoard().mGetTile(fGame->mTargetPlace())->fFaceHidden, 0);
  }
  EXPECT_FALSE(fGame->mAcceptsPick());
  for (frames = 0; frames < 100 && fHost.mTop<tBonusRoundOverDialog>() == nullptr; ++frames) mFrame(0.05);
  ASSERT_NE(fHost.mTop<tBonusRoundOverDialog>(), nullptr);
  EXPECT_EQ(fGame->mCountFound(), 1);
  EXPECT_EQ(fHost.mTop<tBonusRoundOverDialog>()->mText(2).mGet().mToUTF8(), "500");
}

// One table per dialog: each button's effect on the status, the board and the bar.
TEST_F(tArcadeGameTest, EachArcadeDialogsButtons) {
  struct tRow {
    const char* fDialog;
    const char* fButton;
    int32_t fStageAfter;
    bool fLeaves;
    const char* fOpensNext;  // the class name part of the dialog opened next, or ""
  };
  const tRow rows[] = {
      {"deadlock", "mContinue", 1, false, ""}, {"deadlock", "mExit", 0, true, ""},
      {"stageclear", "mExit", 0, true, ""},    {"pause", "mExit", 0, false, "tArcadeSaveDialog"},
      {"pause", "mContinue", 0, false, ""},    {"nomoretime", "mExit", 0, false, "tArcadeSaveDialog"},
      {"save", "mExit", 0, true, ""},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(std::string(row.fDialog) + " " + row.fButton);
    mStatus().mSetStage(0);
    fHost.fLeaves = 0;
    fHost.fDialogs.clear();
    const std::string which = row.fDialog;
    tTileEndDialog* dialog = nullptr;
    if (which == "deadlock") dialog = new tArcadeDeadlockDialog(fManager);
    if (which == "stageclear") dialog = new tArcadeStageClearDialog(fManager);
    if (which == "pause") dialog = new tArcadePauseDialog(fManager);
    if (which == "nomoretime") dialog = new tArcadeNoMoreTimeDialog(fManager);
    if (which == "save") dialog = new tArcadeSaveDialog(fManager, false, true);
    fHost.mOpenDialog(dialog);
    ASSERT_TRUE(dialog->mPress(row.fButton));
    EXPECT_EQ(mStatus().mGetStage(), row.fStageAfter);
    EXPECT_EQ(fHost.fLeaves, row.fLeaves ? 1 : 0);
    const std::string next = fHost.fDialogs.size() > 1 ? typeid(*fHost.fDialogs.back()).name() : "";
    EXPECT_NE(next.find(row.fOpensNext), std::string::npos) << next;
    EXPECT_EQ(next.empty(), std::string(row.fOpensNext).empty());
  }
}

// A dialog whose manager is no longer the current one does nothing.
TEST_F(tArcadeGameTest, APressOnADialogOfAReplacedGameDoesNothing) {
  auto* clear = new tArcadeStageClearDialog(fManager);
  fHost.mOpenDialog(clear);
  fStage.fCurrent = nullptr;
  EXPECT_TRUE(clear->mPress("mContinue"));
  EXPECT_EQ(mStatus().mGetStage(), 0);
  EXPECT_TRUE(mStatus().mIsPlaying());
  fStage.fCurrent = &fManager;
}

}  // namespace

namespace {

// The classic game's end-of-game dialogs: each button and key on a dealt board.
class tClassicEndTest : public testing::Test {
 protected:
  void SetUp() override {
    fStage.fCurrent = &fManager;
    gDealBuiltInBoard(fManager.mGetBoard2(), kShowcaseSeed);
    fManager.mBuildPlayScreen();
    fManager.mAttachScreenToBoard();
  }
  tPairlockBase& mBoard() { return fManager.mGetBoard2(); }
  // Removes one free pair.
  void mRemovePair() {
    mBoard().mUpdateMoveList();
    const tPositionPair pair = mBoard().mMoveList().front();
    ASSERT_TRUE(
        mBoard().mRemovePair(0, 0, pair.fFirst->mGetTileObj()->fTileIndex, pair.fSecond->mGetTileObj()->fTileIndex));
    mBoard().mFinishRemovals();
  }
  bool mKey(tTileEndDialog& dialog, int32_t key) {
    tEvtRecord event = tKeyEvent{key}.mRecord();
    return dialog.mHandleEvent(event);
  }

  tRunStage fStage;
  tPlayManager fManager;
};

TEST_F(tClassicEndTest, NoMoreMovesButtonsAndKeys) {
  const int32_t tiles = mBoard().mNumTiles();
  struct {
    const char* fButton;
    int32_t fKey;
    int32_t fTilesAfter;  // added back to the board; -1 the whole deal again
    int32_t fSound;
  } rows[] = {
      {"mUndo", kKeyBackspace, 2, kSoundTakeBack},
      {"mShuffle", kKeyEnter, 0, kSoundNewGame},
      {"mNewGame", kKeyEscape, -1, kSoundNewGame},
  };
  for (const auto& row : rows) {
    for (const bool byKey : {false, true}) {
      SCOPED_TRACE(std::string(row.fButton) + (byKey ? " by key" : ""));
      mRemovePair();
      const int32_t before = mBoard().mNumTiles();
      tNoMoreMovesDialog dialog(fManager);
      dialog.mAttach(nullptr);
      fStage.fSounds.clear();
      if (byKey)
        EXPECT_TRUE(mKey(dialog, row.fKey));
      else
        EXPECT_TRUE(dialog.mPress(row.fButton));
      EXPECT_EQ(mBoard().mNumTiles(), row.fTilesAfter < 0 ? tiles : before + row.fTilesAfter);
      ASSERT_FALSE(fStage.fSounds.empty());
      EXPECT_EQ(fStage.fSounds.back(), row.fSound);
      EXPECT_TRUE(mKey(dialog, 'x')) << "other keys are swallowed";
    }
  }
  EXPECT_LE(mBoard().mNumTiles(), tiles);
}

TEST_F(tClassicEndTest, YouLoseNewGameOrUndoAll) {
  const int32_t tiles = mBoard().mNumTiles();
  mRemovePair();
  mRemovePair();
  tYouLoseDialog undo(fManager);
  undo.mAttach(nullptr);
  EXPECT_TRUE(mKey(undo, kKeyEscape));
  EXPECT_EQ(mBoard().mNumTiles(), tiles) << "every move taken back";
  EXPECT_EQ(fManager.fPaused, 0);
  mRemovePair();
  tYouLoseDialog again(fManager);
  again.mAttach(nullptr);
  EXPECT_TRUE(again.mPress("mNewGame"));
  EXPECT_EQ(mBoard().mNumTiles(), tiles) << "a new deal of the layout";
  EXPECT_EQ(fStage.fSounds.back(), kSoundTakeBack);
}

}  // namespace

namespace {

// The pause nests: a save from an open dialog leaves the game paused and the menus off until the
// dialog goes.
TEST_F(tArcadeGameTest, ASaveFromAnOpenDialogLeavesTheGamePausedUntilTheDialogGoes) {
  auto dialog = std::make_unique<tArcadeDeadlockDialog>(fManager);
  dialog->mAttach(nullptr);
  dialog->mAfterLoad(nullptr);
  EXPECT_EQ(fManager.fPaused, 1);
  EXPECT_EQ(fManager.mGetFlagA(), 1) << "no tile click while the dialog is up";
  ASSERT_TRUE(dialog->mPress("mSave"));
  EXPECT_EQ(fHost.fSavedPhases, std::vector<int32_t>{kArcadePhaseStageDone});
  EXPECT_EQ(fManager.fPaused, 1) << "the dialog's own pause holds";
  EXPECT_EQ(fManager.mPowerTiles().mPauseDepth(), 1);
  dialog.reset();
  EXPECT_EQ(fManager.fPaused, 0);
  EXPECT_EQ(fManager.mGetFlagA(), 0);
}

}  // namespace

namespace {

TEST_F(tArcadeGameTest, TheArcadeEndsWithItsRun) {
  EXPECT_TRUE(mStatus().mIsPlaying());
  fHost.fDialogs.clear();
  fHost.fPanel.reset();
  fGame.reset();
  EXPECT_FALSE(mStatus().mIsPlaying()) << "a game started next is no arcade";
  EXPECT_EQ(fManager.mGetArcade(), nullptr);
}

}  // namespace
