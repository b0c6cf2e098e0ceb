// The computer opponent on a real dealt board through a fake view: its choice rules as one table,
// its pointer's motion and arrival with a fixed frame step, its click on the board's move road,
// the guards of a damaged set-up, and a whole race of opponents against each other on a lone host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "game/board/tBoardNetwork.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTilePos.h"
#include "game/modes/tDuvizevozirAI.h"

namespace {

constexpr double kFrame = 20000;  // microseconds
constexpr double kGrid = 12;      // pixels per layout unit

// A lone host: every move comes back to the board at the next delivery, in order.
class tLoneHost : public tBoardNetwork {
 public:
  bool mIsLocalPlayer(int32_t) override { return true; }
  int32_t mCountSeatedPlayers() override { return 5; }
  void mSend(const tBoardCommand& command) override {
    fSent.push_back(command);
    fQueue.push_back(command);
  }
  std::vector<tBoardCommand> fSent;
  std::deque<tBoardCommand> fQueue;
};

// Tile i's sprite stands on its position's grid point.
class tGridScreen : public tBoardPlayScreen {
 public:
  tTileGameManager* mGetBoard() override { return fBoard; }
  bool mGetTileSpritePosition(int32_t tile, int32_t& x, int32_t& y) override {
    const tTileObj* t = fBoard->mGetTile(tile);
    if (t == nullptr || t->fPos == nullptr) return false;
    x = int32_t(t->fPos->x * kGrid + t->fPos->z * 3);
    y = int32_t(t->fPos->y * kGrid - t->fPos->z * 3);
    return true;
  }
  tTileGameManager* fBoard = nullptr;
};

class tFakeView : public tRaceOpponentView {
 public:
  double mFrameTime() override { return fNow; }
  tPairlockBase* mBoard(int32_t) override { return fBoard; }
  bool mSharedBoard() override { return true; }
  bool mTilePoint(int32_t, int32_t tile, double& x, double& y) override {
    if (fCollapsed) {
      x = y = 50;
      return true;
    }
    int32_t sx = 0, sy = 0;
    if (!fScreen.mGetTileSpritePosition(tile, sx, sy)) return false;
    x = sx + kGrid;
    y = sy + kGrid;
    return true;
  }
  double mGridStep(int32_t) override { return kGrid; }
  tArea mBoardArea(int32_t) override { return {0, 0, 600, 400}; }
  bool mHasCursors() override { return fCursors; }
  void mCursorPoint(int32_t seat, double& x, double& y) override {
    x = fX[seat];
    y = fY[seat];
  }
  void mMoveCursor(int32_t seat, int32_t x, int32_t y) override {
    fX[seat] = x;
    fY[seat] = y;
  }
  void mShowCursor(int32_t seat, bool shown) override { fShown[seat] = shown; }
  bool mDialogOpen() override { return fDialog; }
  bool mPaused(int32_t) override { return false; }
  bool mCaughtUp() override { return true; }
  double mNetTime() override { return fNow; }
  uint32_t mEffects(int32_t) override { return fEffects; }
  int32_t mPowerTileTaker(const tEvtRecord&) override { return -1; }

  double fNow = 0;
  tPairlockBase* fBoard = nullptr;
  tGridScreen fScreen;
  bool fCursors = true, fDialog = false, fCollapsed = false;
  uint32_t fEffects = 0;
  double fX[5] = {}, fY[5] = {};
  bool fShown[5] = {true, true, true, true, true};
};

class tOpponentTest : public testing::Test {
 protected:
  void SetUp() override {
    gRandomSeed = 4242;
    fView.fNow = 0;
    fView.fEffects = 0;
    fNet.fSent.clear();
    fNet.fQueue.clear();
    gBuildDefaultLayout(fBoard.mGetLayout());
    fBoard.mGetLayout().mRenumberPositions();
    fBoard.mGetLayout().mLinkNeighbours();
    fBoard.mSetGameType(kGameDuvizevozir);
    fBoard.mAttachNetwork(&fNet);
    fView.fScreen.fBoard = &fBoard;
    fBoard.mAttachScreen(&fView.fScreen);
    fBoard.mNewGame();
    fView.fBoard = &fBoard;
  }
  void TearDown() override {
    fBoard.mAttachScreen(nullptr);
    fBoard.mAttachNetwork(nullptr);
  }

  // The host's half of a frame: what was sent comes back and is answered.
  void mDeliver() {
    while (!fNet.fQueue.empty()) {
      const tBoardCommand command = fNet.fQueue.front();
      fNet.fQueue.pop_front();
      const tBoardOutcome outcome = fBoard.mExecute(command);
      if (outcome.fExecuted && std::holds_alternative<tPairRemovalCommand>(command)) fBoard.mFinishRemovals();
    }
    fBoard.mHostProcessClicks();
    fBoard.mHostRemovePair();
  }

  // Takes one pair off as another player would.
  void mTakeAPair() {
    fBoard.mUpdateMoveList();
    const tPositionPair pair = fBoard.mMoveList().back();
    ASSERT_TRUE(
        fBoard.mRemovePair(0, 0, pair.fFirst->mGetTileObj()->fTileIndex, pair.fSecond->mGetTileObj()->fTileIndex));
    fBoard.mFinishRemovals();
  }

  // Heads for a target and has its click refused: another click of its seat waits for the host.
  void mRefuseOneClick(tDuvizevozirAI& ai) {
    const int32_t seat = int32_t(ai.mPlayer());
    fBoard.mClearPendingClick(seat);
    if (fView.fNow == 0) ai.mStep(fView.fNow = kFrame);
    for (int32_t i = 0; i < 100 && ai.mTarget() == nullptr; ++i) ai.mStep(fView.fNow += kFrame);
    ASSERT_NE(ai.mTarget(), nullptr);
    const tPositionPair pair = ai.mTargetPair();
    fBoard.mUpdateMoveList();
    int32_t blocker = -1;
    for (const tPositionPair& other : fBoard.mMoveList()) {
      if (other.fFirst == pair.fFirst || other.fFirst == pair.fSecond) continue;
      const int32_t tile = other.fFirst->mGetTileObj()->fTileIndex;
      if (fBoard.mRequestClick(seat, tile, 0)) {
        blocker = tile;
        break;
      }
    }
    ASSERT_GE(blocker, 0);
    for (int32_t i = 0; i < 400 && ai.mTarget() != nullptr; ++i) ai.mStep(fView.fNow += kFrame);
    ASSERT_EQ(ai.mTarget(), nullptr);
    fBoard.mClearPendingClick(seat);
    fBoard.mResetTile(blocker);
  }

  std::vector<int32_t> mClickedTiles() const {
    std::vector<int32_t> tiles;
    for (const tBoardCommand& c : fNet.fSent)
      if (const auto* click = std::get_if<tClickCommand>(&c)) tiles.push_back(click->fTile);
    return tiles;
  }

  tPairlockBase fBoard;
  tLoneHost fNet;
  tFakeView fView;
};

// The nearest pair by the path over both tiles from the pointer, as the rules cost it.
tPositionPair gNearest(tFakeView& view, tPairlockBase& board, double cx, double cy) {
  double best = tDuvizevozirAI::kFarCost;
  tPositionPair chosen;
  board.mUpdateMoveList();
  for (const tPositionPair& pair : board.mMoveList()) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    view.mTilePoint(1, pair.fFirst->mGetTileObj()->fTileIndex, ax, ay);
    view.mTilePoint(1, pair.fSecond->mGetTileObj()->fTileIndex, bx, by);
    const double across = std::hypot(bx - ax, by - ay);
    const double da = std::hypot(ax - cx, ay - cy), db = std::hypot(bx - cx, by - cy);
    const double cost = across + (da < db ? da : db);
    if (cost < best) {
      best = cost;
      chosen = pair;
    }
  }
  return chosen;
}

TEST_F(tOpponentTest, ChoosesRandomOrNearestPairsByItsLevelTheBoardAndItsRefusals) {
  struct tCase {
    const char* fWhy;
    int32_t fLevel;
    bool fTouched;     // a pair is already off the board
    uint32_t fSeed;    // the generator before the choice
    bool fRefusedOne;  // its last click was refused
    bool fRandom;      // a random pair is expected, else the nearest
  };
  // A seed whose first draw is 0 (mod 5), one whose first draw is not.
  uint32_t zero = 1, other = 1;
  while ((gRandomSeed = zero, gRandomModulo(5)) != 0) ++zero;
  while ((gRandomSeed = other, gRandomModulo(5)) == 0) ++other;
  const tCase cases[] = {
      {"easy always random", 1, true, other, false, true},
      {"untouched board", 3, false, other, false, true},
      {"hard, touched, draw not 0", 3, true, other, false, false},
      {"medium, touched, draw not 0", 2, true, other, false, false},
      {"hard, one draw in five", 3, true, zero, false, true},
      {"after a refusal", 3, true, other, true, true},
  };
  for (const tCase& c : cases) {
    SetUp();
    if (c.fTouched) mTakeAPair();
    fView.fX[1] = 300;
    fView.fY[1] = 50;
    tDuvizevozirAI ai(1, fView, c.fLevel);
    if (c.fRefusedOne) mRefuseOneClick(ai);
    gRandomSeed = c.fSeed;
    fBoard.mUpdateMoveList();
    const std::vector<tPositionPair> moves = fBoard.mMoveList();
    uint32_t replay = c.fSeed;
    const size_t randomIndex = size_t(gRandomModulo(replay, int32_t(moves.size())));
    double cx = 0, cy = 0;
    ai.mCursor(cx, cy);
    const tPositionPair nearest = gNearest(fView, fBoard, cx, cy);
    ai.mChooseTarget();
    const tPositionPair& got = ai.mTargetPair();
    if (c.fRandom) {
      if (c.fLevel == 1 || c.fRefusedOne || !c.fTouched) {
        EXPECT_EQ(got.fFirst, moves[randomIndex].fFirst) << c.fWhy;
      } else {
        // The one-in-five draw came first.
        uint32_t again = c.fSeed;
        gRandomModulo(again, 5);
        EXPECT_EQ(got.fFirst, moves[size_t(gRandomModulo(again, int32_t(moves.size())))].fFirst) << c.fWhy;
      }
    } else {
      EXPECT_EQ(got.fFirst, nearest.fFirst) << c.fWhy;
      EXPECT_EQ(got.fSecond, nearest.fSecond) << c.fWhy;
    }
    ASSERT_TRUE(ai.mTarget() == got.fFirst || ai.mTarget() == got.fSecond) << c.fWhy;
    TearDown();
  }
}

TEST_F(tOpponentTest, ItsPointerAcceleratesArrivesAndClicksBothTilesOnTheMoveRoad) {
  fView.fX[2] = 10;
  fView.fY[2] = 10;
  tDuvizevozirAI ai(2, fView, 3);
  fView.fNow = kFrame;
  ai.mStep(fView.fNow);  // the first frame only starts the clock
  ai.mStep(fView.fNow += kFrame);
  ASSERT_NE(ai.mTarget(), nullptr);
  const tPositionPair pair = ai.mTargetPair();
  const double next = ai.mNextAction();
  EXPECT_DOUBLE_EQ(next, fView.fNow + tDuvizevozirAI::kRethink);
  double lastDistance = 1e9;
  int32_t frames = 0;
  while (fNet.fSent.empty() && frames < 2000) {
    fView.fNow += kFrame;
    ai.mStep(fView.fNow);
    ++frames;
    double tx = 0, ty = 0;
    fView.mTilePoint(2, ai.mTarget()->mGetTileObj()->fTileIndex, tx, ty);
    if (fNet.fSent.empty()) {
      const double d = std::hypot(tx - fView.fX[2], ty - fView.fY[2]);
      EXPECT_LE(d, lastDistance + 1.0) << "frame " << frames;
      lastDistance = d;
    }
  }
  ASSERT_EQ(fNet.fSent.size(), 1u) << "no click after " << frames << " frames";
  const auto& click = std::get<tClickCommand>(fNet.fSent[0]);
  EXPECT_EQ(click.fPlayer, 2);
  EXPECT_EQ(click.fTime, uint32_t(fView.fNow * 0.001));
  // The pointer stands on the clicked tile; the other tile is next, after a third of a second.
  double cx = 0, cy = 0;
  ai.mCursor(cx, cy);
  double tx = 0, ty = 0;
  fView.mTilePoint(2, click.fTile, tx, ty);
  EXPECT_EQ(cx, tx);
  EXPECT_EQ(cy, ty);
  EXPECT_DOUBLE_EQ(ai.mNextAction(), fView.fNow + tDuvizevozirAI::kClickPause / 3);
  EXPECT_EQ(fBoard.mGetPendingClick(2), fBoard.mGetTile(click.fTile));
  mDeliver();
  for (int32_t i = 0; i < 2000 && mClickedTiles().size() < 2; ++i) {
    ai.mStep(fView.fNow += kFrame);
    mDeliver();
  }
  const std::vector<int32_t> clicked = mClickedTiles();
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_NE(clicked[0], clicked[1]);
  for (int32_t i = 0; i < 10; ++i) mDeliver();
  EXPECT_NE(pair.fFirst->fRemoved, 0);
  EXPECT_NE(pair.fSecond->fRemoved, 0);
  EXPECT_EQ(fBoard.mGetPlayerValue(2), 2);
}

TEST_F(tOpponentTest, ADialogFreezesAndHidesItsPointerAndEffectsScaleItsPull) {
  tDuvizevozirAI ai(1, fView, 2);
  fView.fX[1] = 0;
  fView.fY[1] = 0;
  ai.mStep(fView.fNow = kFrame);
  ai.mStep(fView.fNow += kFrame);
  fView.fNow += tDuvizevozirAI::kRethink;
  fView.fDialog = true;
  const double x = fView.fX[1], y = fView.fY[1];
  for (int32_t i = 0; i < 20; ++i) ai.mStep(fView.fNow += kFrame);
  EXPECT_FALSE(fView.fShown[1]);
  EXPECT_EQ(fView.fX[1], x);
  EXPECT_EQ(fView.fY[1], y);
  fView.fDialog = false;
  ai.mStep(fView.fNow += kFrame);
  EXPECT_TRUE(fView.fShown[1]);

  // The distance covered in the same frames from rest: Facedown pulls at an eighth, Help at twice.
  auto covered = [&](uint32_t effects) {
    SetUp();
    fView.fEffects = effects;
    fView.fX[1] = 0;
    fView.fY[1] = 0;
    tDuvizevozirAI runner(1, fView, 3);
    runner.mStep(fView.fNow = kFrame);
    runner.mStep(fView.fNow += kFrame);
    runner.mStep(fView.fNow += tDuvizevozirAI::kRethink);
    double x0 = 0, y0 = 0;
    runner.mCursor(x0, y0);
    for (int32_t i = 0; i < 50; ++i) runner.mStep(fView.fNow += kFrame);
    double x1 = 0, y1 = 0;
    runner.mCursor(x1, y1);
    TearDown();
    return std::hypot(x1 - x0, y1 - y0);
  };
  const double plain = covered(0), facedown = covered(tRaceOpponentView::kFacedown),
               help = covered(tRaceOpponentView::kHelp);
  EXPECT_GT(plain, 5.0);
  EXPECT_LT(facedown, plain / 4);
  EXPECT_GT(help, plain * 1.5);
}

TEST_F(tOpponentTest, ADamagedSetUpNeitherThrowsNorDividesNorWraps) {
  // Levels out of range play as the nearest level.
  EXPECT_EQ(tDuvizevozirAI(1, fView, 0).mLevel(), 1);
  EXPECT_EQ(tDuvizevozirAI(1, fView, -5).mLevel(), 1);
  EXPECT_EQ(tDuvizevozirAI(1, fView, 9).mLevel(), 3);
  // No board or no pointers: the frame is skipped.
  tDuvizevozirAI ai(3, fView, 2);
  fView.fBoard = nullptr;
  EXPECT_NO_THROW(ai.mStep(fView.fNow = kFrame));
  EXPECT_NO_THROW(ai.mChooseTarget());
  fView.fBoard = &fBoard;
  fView.fCursors = false;
  EXPECT_NO_THROW(ai.mStep(fView.fNow += kFrame));
  EXPECT_EQ(ai.mTarget(), nullptr);
  fView.fCursors = true;
  // Every tile on one point, the pointer on it too: no direction to take, and it clicks at once.
  fView.fCollapsed = true;
  fView.fX[3] = fView.fY[3] = 50;
  ai.mStep(fView.fNow += kFrame);
  ai.mStep(fView.fNow += kFrame);
  ASSERT_NE(ai.mTarget(), nullptr);
  ai.mStep(fView.fNow += tDuvizevozirAI::kRethink);
  double cx = 0, cy = 0;
  ai.mCursor(cx, cy);
  EXPECT_EQ(cx, 50);
  EXPECT_EQ(cy, 50);
  EXPECT_EQ(mClickedTiles().size(), 1u);
  fView.fCollapsed = false;
}

TEST_F(tOpponentTest, ItsRefusalsSaturate) {
  tDuvizevozirAI ai(3, fView, 3);
  fView.fX[3] = fView.fY[3] = 100;
  ai.mStep(fView.fNow = kFrame);
  for (int32_t round = 0; round < 300; ++round) {
    mRefuseOneClick(ai);
    ASSERT_FALSE(HasFatalFailure()) << "round " << round;
  }
  EXPECT_EQ(ai.mRefused(), 255);
  EXPECT_TRUE(fNet.fSent.empty());
}

// Four opponents race on one lone host until the board is clear (or stuck): every pair goes
// through clicks the host answers, and the harder opponents take more of it.
TEST_F(tOpponentTest, FourOpponentsClearTheBoardThroughTheHostAndTheHardOnesTakeMore) {
  std::vector<std::unique_ptr<tDuvizevozirAI>> ais;
  const int32_t levels[4] = {1, 1, 3, 3};
  for (int32_t seat = 1; seat <= 4; ++seat) {
    fView.fX[seat] = 100.0 * seat;
    fView.fY[seat] = 200;
    ais.push_back(std::make_unique<tDuvizevozirAI>(uint32_t(seat), fView, levels[seat - 1]));
  }
  for (auto& ai : ais) ai->mChooseTarget();
  int32_t frame = 0, shuffles = 0;
  for (; frame < 60 * 50 * 10 && fBoard.mNumTiles() > 0; ++frame) {
    fView.fNow += kFrame;
    for (auto& ai : ais) ai->mStep(fView.fNow);
    mDeliver();
    fBoard.mUpdateMoveList();
    if (fBoard.mNumTiles() > 0 && fBoard.mMoveList().empty() && !fBoard.mAnyTileBeingRemoved() && fNet.fQueue.empty()) {
      // No pair left: the host shuffles, and every opponent chooses again.
      fBoard.mShuffle();
      ++shuffles;
      for (auto& ai : ais) ai->mClearTarget(true);
    }
  }
  const int32_t taken = fBoard.mGetLayout().mNumPositions() - fBoard.mNumTiles();
  EXPECT_EQ(fBoard.mNumTiles(), 0) << "frames " << frame << ", shuffles " << shuffles;
  int32_t sum = 0;
  for (int32_t seat = 1; seat <= 4; ++seat) sum += fBoard.mGetPlayerValue(seat);
  EXPECT_EQ(sum, taken);
  EXPECT_GT(fBoard.mGetPlayerValue(3) + fBoard.mGetPlayerValue(4),
            fBoard.mGetPlayerValue(1) + fBoard.mGetPlayerValue(2));
}

}  // namespace

namespace {

// The pace of one opponent alone at each level, in tiles per minute of game time (frames of 20 ms,
// the host answering at once, a shuffle when no pair is left): the harder, the faster. The figures
// go to the README's performance table; they are of the game's clock, not of the processor.
TEST_F(tOpponentTest, AHarderOpponentTakesTilesFaster) {
  constexpr double kMinutes = 3;
  double pace[4] = {};
  for (int32_t level = 1; level <= 3; ++level) {
    SetUp();
    fView.fX[1] = fView.fY[1] = 200;
    tDuvizevozirAI ai(1, fView, level);
    ai.mChooseTarget();
    const double end = kMinutes * 60 * 1000000;
    while (fView.fNow < end && fBoard.mNumTiles() > 0) {
      ai.mStep(fView.fNow += kFrame);
      mDeliver();
      fBoard.mUpdateMoveList();
      if (fBoard.mMoveList().empty() && !fBoard.mAnyTileBeingRemoved() && fNet.fQueue.empty()) {
        fBoard.mShuffle();
        ai.mClearTarget(true);
      }
    }
    pace[level] = fBoard.mGetPlayerValue(1) / (fView.fNow / 60000000.0);
    TearDown();
    std::printf("opponent level %d: %.1f tiles a minute of play\n", level, pace[level]);
  }
  EXPECT_GT(pace[2], pace[1]);
  EXPECT_GT(pace[3], pace[2]);
  EXPECT_GT(pace[1], 4.0);
}

}  // namespace
