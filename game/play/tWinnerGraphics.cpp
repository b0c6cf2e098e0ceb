/*
 * Shows a win picture in one of two slots and opens the matching scores when it closes. Picture
 * and timer are set up separately: mCreateTimer has to precede mStartTimer, which does nothing
 * without a timer. mThink idles the timers, and mHandleEvent matches their one-shot events or a
 * press and ends in mClose.
 */
#include "game/play/tWinnerGraphics.h"

#include <string>

#include "engine/shell/tMainStage.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

tWinnerGraphics::~tWinnerGraphics() {
  for (int32_t slot = kRound; slot <= kRace; ++slot) {
    mDispose(slot);
    mDeleteTimer(slot);
  }
}

void tWinnerGraphics::mShow(int32_t slot, int32_t player) {
  if (slot < kRound || slot > kRace || player < 0 || player > 4) return;
  // The old picture goes before the lookup, so a failure below leaves the slot empty.
  mDispose(slot);
  const std::string name = "gCorvanePlayer" + std::to_string(player + 1) + "Wins";
  const uint32_t id = gCastIdOf(tString(name.c_str()));
  tMainStage* stage = gGetMainStage();
  if (id == 0 || stage == nullptr) return;
  auto graphic = std::make_unique<tCastPictureObj>();
  if (!graphic->mTake(id)) return;
  tPlayStage& play = gPlayStage();
  // A picture for a 640 by 480 stage, centred on this one.
  graphic->mMoveTo((play.mStageWidth() - 640) / 2, (play.mStageHeight() - 480) / 2);
  stage->mAddChild(graphic.get());
  // The slot keeps a plain pointer from here on, and mDispose clears it.
  fSlots[size_t(slot)].fGraphic = graphic.release();
}

// Unlike mShow this doesn't check the slot, which must be kRound or kRace.
void tWinnerGraphics::mDispose(int32_t slot) {
  tCastPictureObj*& graphic = fSlots[size_t(slot)].fGraphic;
  gDisposeObject(graphic);
  graphic = nullptr;
}

void tWinnerGraphics::mCreateTimer(int32_t slot) {
  mDeleteTimer(slot);
  fSlots[size_t(slot)].fTimer = std::make_unique<tJ8Timer>();
  fManager.mAddChild(fSlots[size_t(slot)].fTimer.get());
}

void tWinnerGraphics::mDeleteTimer(int32_t slot) {
  std::unique_ptr<tJ8Timer>& timer = fSlots[size_t(slot)].fTimer;
  if (timer == nullptr) return;
  // The manager must drop its child before the reset destroys it.
  if (timer->mGetParent() == &fManager) fManager.mRemoveChild(timer.get(), false);
  timer.reset();
}

void tWinnerGraphics::mStartTimer(int32_t slot) {
  tJ8Timer* timer = fSlots[size_t(slot)].fTimer.get();
  // Lifting the hold starts nothing by itself; mStartTimer has to be called again.
  if (timer == nullptr || (slot == kRace && fHoldRaceTimer)) return;
  timer->mStartOnce(kShownMs);
}

void tWinnerGraphics::mClose(int32_t slot) {
  // The slot is emptied before the scores open, so code run from there already finds mIsShown
  // false.
  mDeleteTimer(slot);
  mDispose(slot);
  tPlayStage& stage = gPlayStage();
  if (slot == kRound)
    stage.mShowRoundScores(fManager);
  else
    stage.mShowRaceScores(fManager);
}

bool tWinnerGraphics::mHandleEvent(const tEvtRecord& event) {
  if (event.fType == kEvtLeftDown) {
    for (int32_t slot = kRound; slot <= kRace; ++slot) {
      if (!mIsShown(slot)) continue;
      mClose(slot);
      // One press closes one picture: with both up, the race's needs another.
      return true;
    }
    return false;
  }
  if (!tTimerEvent::mIs(event) || tTimerEvent::mFrom(event).fCode != tJ8Timer::kCodeOneShot) return false;
  // The round's picture takes precedence: while it stands the race's waits.
  const auto mine = [this, &event](int32_t slot) {
    const tJ8Timer* timer = fSlots[size_t(slot)].fTimer.get();
    return timer != nullptr && timer->mIsMyEvent(event, tJ8Timer::kCodeOneShot);
  };
  if (mIsShown(kRound)) {
    if (!mine(kRound)) return false;
    mClose(kRound);
    return true;
  }
  if (mIsShown(kRace) && mine(kRace)) {
    mClose(kRace);
    return true;
  }
  return false;
}

void tWinnerGraphics::mThink() {
  for (tSlot& slot : fSlots)
    if (slot.fTimer != nullptr) slot.fTimer->mIdle();
}
