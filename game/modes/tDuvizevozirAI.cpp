/*
 * Plays one seat of the race by steering a pointer to a tile, requesting a click there and then
 * heading for the tile's partner. Each idle runs mStep, which picks a pair through mChooseTarget
 * when it has no usable one, otherwise accelerates the pointer and calls mArrive on reaching the
 * tile. A null fTarget means choose again, and the other methods use it to drop a plan.
 * fNextAction spaces out the choices and clicks, and refused clicks make the next choice random.
 */
#include "game/modes/tDuvizevozirAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "game/board/tBoardNetwork.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTilePos.h"
#include "game/modes/tRaceSeats.h"

namespace {

constexpr double kTiny = 0.00001;  // a shorter vector has no direction
constexpr double kMicro = 0.000001;

// A missing, removed or empty position counts as held too. The requested and selected states are
// offset by the player number, so the seat's own claim on a tile does not block it.
bool gHeldByOther(const tTilePos* position, uint32_t player) {
  if (position == nullptr || position->fRemoved != 0 || !position->mHoldsLiveTile()) return true;
  const int32_t state = position->mGetTileObj()->fState;
  const int32_t p = int32_t(player);
  return state != tTileObj::kStateIdle && state != tTileObj::kStateRequested + p &&
         state != tTileObj::kStateSelected + p;
}

}  // namespace

tDuvizevozirAI::tDuvizevozirAI(uint32_t player, tRaceOpponentView& view, int32_t level)
    : fPlayer(std::min<uint32_t>(player, 4)), fView(view), fLevel(gClampComputerLevel(level)) {
  // The pointer's acceleration grows with both grid step and level, so level 3 pulls three times
  // as hard as level 1.
  fAccel = fView.mGridStep(int32_t(fPlayer)) * fLevel;
  mSetWantsIdle(true);
}

double tDuvizevozirAI::mLength(double x, double y) { return std::sqrt(x * x + y * y); }

bool tDuvizevozirAI::mIsCloser(double ax, double ay, double bx, double by) {
  return ax * ax + ay * ay < bx * bx + by * by;
}

bool tDuvizevozirAI::mIsPairFree(const tPositionPair& pair) const {
  return !gHeldByOther(pair.fFirst, fPlayer) && !gHeldByOther(pair.fSecond, fPlayer);
}

int32_t tDuvizevozirAI::mTileOf(const tTilePos* position) const {
  if (position == nullptr || !position->mHoldsLiveTile()) return -1;
  return position->mGetTileObj()->fTileIndex;
}

bool tDuvizevozirAI::mPoint(const tTilePos* position, double& x, double& y) {
  const int32_t tile = mTileOf(position);
  return tile >= 0 && fView.mTilePoint(int32_t(fPlayer), tile, x, y);
}

// Reads the target's point and the real pointer position again, and drops a target whose tile no
// longer has a point.
void tDuvizevozirAI::mAim() {
  if (fTarget != nullptr && !mPoint(fTarget, fTargetX, fTargetY)) fTarget = nullptr;
  if (fView.mHasCursors()) fView.mCursorPoint(int32_t(fPlayer), fCursorX, fCursorY);
}

void tDuvizevozirAI::mChooseTarget() {
  fBoard = fView.mBoard(int32_t(fPlayer));
  if (fBoard == nullptr || !fView.mHasCursors()) return;
  tPairlockBase& board = *fBoard;
  if (board.mNumTiles() == 0) return;
  board.mUpdateMoveList();
  const std::vector<tPositionPair>& moves = board.mMoveList();
  if (moves.empty() || !fView.mCaughtUp()) {
    fTarget = nullptr;
    return;
  }
  // One click at a time: while an earlier one is pending, no new target is taken.
  if (board.mGetPendingClick(int32_t(fPlayer)) != nullptr) {
    gDebugReport("AI %d waiting for host to approve my click.\n", int32_t(fPlayer));
    fTarget = nullptr;
    return;
  }
  const int32_t count = int32_t(moves.size());
  // No more positions than tiles means nothing has been removed yet, and the opening pair is then
  // picked at random. Later, one choice in five is random as well.
  const bool untouched = board.mGetLayout().mNumPositions() <= board.mNumTiles();
  bool random = fLevel == 1 || fRefused > 0;
  if (!random) random = untouched || gRandomModulo(5) == 0;
  if (random) {
    // This pair is not checked for being free; mStep does that before it moves the pointer.
    fTargetPair = moves[size_t(gRandomModulo(count))];
  } else {
    double best = kFarCost;
    const tPositionPair* chosen = nullptr;
    for (const tPositionPair& pair : moves) {
      double ax = 0, ay = 0, bx = 0, by = 0;
      if (!mIsPairFree(pair) || !mPoint(pair.fFirst, ax, ay) || !mPoint(pair.fSecond, bx, by)) continue;
      // The cost is the walk to the nearer tile plus the way across. From (0, 0), tiles at (3, 4)
      // and (3, 10) cost 5 + 6 = 11.
      const double across = mLength(bx - ax, by - ay);
      const double cost = mIsCloser(ax - fCursorX, ay - fCursorY, bx - fCursorX, by - fCursorY)
                              ? across + mLength(ax - fCursorX, ay - fCursorY)
                              : across + mLength(bx - fCursorX, by - fCursorY);
      if (cost < best) {
        best = cost;
        chosen = &pair;
      }
    }
    if (chosen == nullptr) {
      fTarget = nullptr;
      return;
    }
    fTargetPair = *chosen;
  }
  // Level 1 starts with either tile at random, the other levels with the one nearer the pointer.
  if (fLevel == 1) {
    fTarget = gRandomModulo(2) == 1 ? fTargetPair.fFirst : fTargetPair.fSecond;
  } else {
    double ax = 0, ay = 0, bx = 0, by = 0;
    const bool points = mPoint(fTargetPair.fFirst, ax, ay) && mPoint(fTargetPair.fSecond, bx, by);
    fTarget = points && mIsCloser(ax - fCursorX, ay - fCursorY, bx - fCursorX, by - fCursorY) ? fTargetPair.fFirst
                                                                                              : fTargetPair.fSecond;
  }
  mAim();
}

void tDuvizevozirAI::mIdle() {
  tObjBase::mIdle();
  mStep(fView.mFrameTime());
}

void tDuvizevozirAI::mStep(double now) {
  const int32_t seat = int32_t(fPlayer);
  fBoard = fView.mBoard(seat);
  if (fBoard == nullptr || !fView.mHasCursors()) {
    if (!fMissingReported) gDebugReport("AI %d has no board or no pointers; it waits.\n", seat);
    fMissingReported = true;
    return;
  }
  fMissingReported = false;
  if (fView.mDialogOpen()) {
    // Every waiting path moves fLastUpdate along. Otherwise the first step afterwards would have
    // the whole wait as its dt and throw the pointer across the board.
    fLastUpdate = now;
    fView.mShowCursor(seat, false);
    fCursorHidden = 1;
    return;
  }
  if (now < fNextAction) {
    fLastUpdate = now;
    return;
  }
  if (fCursorHidden != 0) {
    fView.mShowCursor(seat, true);
    fCursorHidden = 0;
  }
  // On the first run there is no earlier time to measure dt from, so it only records now.
  if ((fView.mSharedBoard() && fView.mPaused(seat)) || fLastUpdate == 0) {
    fLastUpdate = now;
    return;
  }
  const tRaceOpponentView::tArea area = fView.mBoardArea(seat);
  // A negative width or height is raised to 0, because std::clamp needs its lower bound not to
  // exceed the upper.
  fCursorX = std::clamp(fCursorX, area.fLeft, area.fLeft + std::max(area.fWidth, 0.0));
  fCursorY = std::clamp(fCursorY, area.fTop, area.fTop + std::max(area.fHeight, 0.0));
  const double dt = (now - fLastUpdate) * kMicro;
  fLastUpdate = now;

  // Another player may take either tile on the way, so the pair is tested at every step. Zeroing
  // the velocity keeps old momentum out of the next chase.
  if (fTarget == nullptr || !mIsPairFree(fTargetPair)) {
    fVelX = fVelY = 0;
    fTarget = nullptr;
    mChooseTarget();
    fNextAction = now + kRethink;
    return;
  }
  const double vx = fTargetX - fCursorX, vy = fTargetY - fCursorY;
  const double d = mLength(vx, vy);
  double gx = vx, gy = vy;
  if (d > kTiny) {
    gx = vx / d * fAccel;
    gy = vy / d * fAccel;
    // On separate boards the pull is stronger still: level 2 multiplies it by 2 x 0.3 + 1.5 = 2.1.
    if (!fView.mSharedBoard()) {
      gx *= fLevel * 0.3 + 1.5;
      gy *= fLevel * 0.3 + 1.5;
    }
  }
  const uint32_t effects = fView.mEffects(seat);
  // Effects multiply together, so kReverse with kHelp leaves 0.25 x 2 = half the pull.
  double scale = 1;
  if ((effects & tRaceOpponentView::kReverse) != 0) scale *= 0.25;
  if ((effects & tRaceOpponentView::kFacedown) != 0) scale *= 0.125;
  if ((effects & tRaceOpponentView::kHelp) != 0) scale *= 2.0;
  gx *= scale;
  gy *= scale;
  fVelX += gx * dt;
  fVelY += gy * dt;
  const double speed = mLength(fVelX, fVelY);
  bool arrived = false;
  // When this frame's travel would cover the remaining distance, the pointer snaps to the target
  // instead of overshooting and circling it.
  if (speed * dt >= d) {
    fCursorX = fTargetX;
    fCursorY = fTargetY;
    fVelX = fVelY = 0;
    arrived = true;
  } else {
    const double pull = mLength(gx, gy);
    // A nearly still pointer is given a speed of 1 straight along the pull, replacing whatever
    // slow drift it had.
    if (speed < 1.0 && pull > kTiny) {
      fVelX = gx / pull;
      fVelY = gy / pull;
    }
    fCursorX += fVelX * dt;
    fCursorY += fVelY * dt;
  }
  fView.mMoveCursor(seat, int32_t(fCursorX), int32_t(fCursorY));
  if (arrived) mArrive(now);
}

void tDuvizevozirAI::mArrive(double now) {
  const int32_t seat = int32_t(fPlayer);
  const int32_t tile = mTileOf(fTarget);
  const auto time = uint32_t(fView.mNetTime() * 0.001);
  if (tile < 0 || !fBoard->mRequestClick(seat, tile, time)) {
    fTarget = nullptr;
    // The counter stops at its maximum, since wrapping to 0 would look like no refusals and end
    // the random choosing.
    if (fRefused < std::numeric_limits<uint8_t>::max()) ++fRefused;
    return;
  }
  // The command goes out only after the local board has accepted the request, with the same seat,
  // tile and time.
  fBoard->mNetwork().mSend(tClickCommand{seat, tile, time});
  fRefused = 0;
  // After the second click this points back at the first tile; once the pair is removed,
  // mIsPairFree fails in mStep and a new choice follows.
  fTarget = fTarget == fTargetPair.fFirst ? fTargetPair.fSecond : fTargetPair.fFirst;
  // Higher levels rest less between clicks: level 2 waits half as long as level 1.
  fNextAction = now + kClickPause / fLevel;
  mAim();
}

bool tDuvizevozirAI::mHandleEvent(tEvtRecord& event) {
  const int32_t taker = fView.mPowerTileTaker(event);
  // When another seat takes a power tile, the current plan is dropped and the board's move
  // iterator reset; the seat's own take changes nothing.
  if (taker >= 0 && taker != int32_t(fPlayer)) {
    fTarget = nullptr;
    if (fBoard != nullptr) fBoard->mResetMoveIterator();
  }
  return false;
}
