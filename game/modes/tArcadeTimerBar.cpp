/*
 * Counts whole seconds down against a microsecond clock and shows what is left as a shrinking
 * fill. mBuild or a reset sets the count and the tick base; after that mIdle takes the seconds
 * off, picks the fill colour and runs the alarm, while mDraw only paints the state it finds. Code
 * that changes the look invalidates the bounds, and the alarm's handle in fTickSound tells whether
 * a loop is already playing.
 */
#include "game/modes/tArcadeTimerBar.h"

#include "engine/cast/tCastMgr.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tTextStyle.h"
#include "game/common/tSoundIds.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tPercentageBar.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

constexpr double kSecond = 1000000.0;

// A word with the top bit set is converted as a colour; otherwise its low byte already is the
// palette index, so 0x4000000C gives 12.
uint8_t gPaletteIndexOf(uint32_t word) {
  return (word & 0x80000000u) != 0 ? gColorToPaletteIndex(word) : uint8_t(word & 0xFF);
}

}  // namespace

tArcadeTimerBar::tArcadeTimerBar() { mSetWantsIdle(true); }

tArcadeTimerBar::~tArcadeTimerBar() { mRemovePart(); }

void tArcadeTimerBar::mBuild(tPlayManager* owner, const tArcadeStatus& status, bool restoring) {
  fOwner = owner;
  fStatus = &status;
  fPartId = gFindAssetIdByName("cArcadeTimerBar");
  tMainStage* stage = gGetMainStage();
  fPart = stage != nullptr && fPartId != 0 ? stage->mFindOrCreateObject(int32_t(fPartId), stage) : nullptr;
  if (fPart != nullptr) {
    tPlayStage& play = gPlayStage();
    const int32_t width = play.mStageWidth(), height = play.mStageHeight();
    // Centred across the stage, near its foot.
    const int32_t partWidth = fPart->mGetBounds().mWidth(), partHeight = fPart->mGetBounds().mHeight();
    fPart->mMoveTo(width / 2 - partWidth / 2, height - (width > 640 ? 30 : 18) - partHeight / 2);
    fPart->mShow();
    mStoreBounds(fPart->mGetBounds());
  }
  fSetting = status.mGetTimerSetting();
  fRunning = fSetting > 0 ? 1 : 0;
  fTickingOn = fRunning;
  fFrozen = 0;
  fWarning = 0;
  // A setting of 60 starts at 62. With no timer the count is 2, but fRunning is 0, so mIdle never
  // touches it.
  fSecondsShown = (restoring ? status.mGetSecondsLeft() : fSetting) + kGraceSeconds;
  fFillColour = kNormalColour;
  const double now = gPlayStage().mFrameTime();
  // A restored offset of 400000 puts the tick base that far before now, so the part of the second
  // already spent stays spent.
  fLastTick = restoring ? now - status.mGetTickOffset() : now;
  fNow = now;
}

const tArcadeStatus& tArcadeTimerBar::mStatus() const { return fStatus != nullptr ? *fStatus : gArcadeStatus; }

void tArcadeTimerBar::mReset() { mResetTo(mStatus().mGetTimerSetting()); }

void tArcadeTimerBar::mResetTo(int32_t setting) {
  fSetting = setting;
  fRunning = fSetting > 0 ? 1 : 0;
  fSecondsShown = fSetting + kGraceSeconds;
  fLastTick = fNow = gPlayStage().mFrameTime();
  fWarning = 0;
  fFillColour = kNormalColour;
  mStopAlarm();
  fFrozen = 0;
  mInvalidateBounds();
}

// Clearing fPart makes a second call harmless, which matters because the destructor calls this
// too.
void tArcadeTimerBar::mRemovePart() {
  if (fPart != nullptr) {
    if (tObjBase* parent = fPart->mGetParent()) parent->mRemoveChild(fPart, true);
    fPart = nullptr;
  }
  mStopAlarm();
}

void tArcadeTimerBar::mSetTicking(uint8_t on) {
  fTickingOn = on;
  // Outside the warning no alarm is due, so the flag is just kept for mIdle to read when the
  // warning begins.
  if (fWarning == 0) return;
  if (on != 0)
    mStartAlarm();
  else
    mStopAlarm();
}

void tArcadeTimerBar::mAddSeconds(int32_t seconds) {
  if (fRunning == 0 || seconds <= 0) return;
  fSecondsShown += seconds;
  // With a setting of 60, a count of 58 plus 5 seconds ends at 60, not 63. The tick base then
  // moves to now, so the current second starts over.
  if (fSecondsShown > fSetting) fSecondsShown = fSetting;
  fLastTick = fNow;
  mInvalidateBounds();
}

bool tArcadeTimerBar::mOwnerPaused() const { return fOwner != nullptr && fOwner->fPaused != 0; }

void tArcadeTimerBar::mStartAlarm() {
  if (fTickSound == 0) fTickSound = gPlayStage().mPlaySoundLooping(kSoundArcadeAlarm);
}

void tArcadeTimerBar::mStopAlarm() {
  if (fTickSound == 0) return;
  gPlayStage().mStopSound(fTickSound);
  fTickSound = 0;
}

void tArcadeTimerBar::mIdle() {
  if (fRunning != 0) {
    fNow = mStatus().mGetClock();
    // The cast drops fractions and the result is only tested against zero: 2700000 microseconds
    // take one second off, not two. The tick base moves even at a count of 0, which keeps the
    // blink below going.
    if (int64_t((fNow - fLastTick) / kSecond) != 0 && fFrozen == 0) {
      if (fSecondsShown != 0) {
        --fSecondsShown;
        mInvalidateBounds();  // the fill is drawn shorter
      }
      fLastTick = fNow;
    }
    // Integer division sets the limit: a setting of 60 warns from 12 seconds down. A match that
    // lifts the count above it ends the warning here.
    if (fSecondsShown > fSetting / 5) {
      if (fWarning != 0 && fTickingOn != 0) mStopAlarm();
      fWarning = 0;
      if (fFillColour != kNormalColour) mInvalidateBounds();
      fFillColour = kNormalColour;
    } else {
      const bool entering = fWarning == 0;
      fWarning = 1;
      if (fFrozen == 0 && !mOwnerPaused() && fTickingOn != 0) {
        // Testing the handle as well as the entry restarts the alarm after a pause, and tries
        // again if the last start gave no handle.
        if (entering || fTickSound == 0) mStartAlarm();
      } else {
        mStopAlarm();
      }
      // The fill is bright in the middle third of each second and dark in the outer two; a redraw
      // is asked for only when that changes.
      const double e = fNow - fLastTick;
      const uint8_t bright = e > 333333.33 && e < 666666.66 ? 1 : 0;
      if (entering || bright != fBlinkOn) mInvalidateBounds();
      fBlinkOn = bright;
      fFillColour = bright != 0 ? kWarnBrightColour : kWarnDarkColour;
    }
  }
  tVisObject::mIdle();
}

int32_t tArcadeTimerBar::mFillEdge(const tRect& inner) const {
  tRect filled, empty;
  const double shown = fSetting > 0 ? double(fSecondsShown) : 0.0;
  tPercentageBar::mSplit(inner, shown, fSetting > 0 ? double(fSetting) : 0.0, false, filled, empty);
  return filled.fRight;
}

void tArcadeTimerBar::mDraw(const tRect* clip) {
  tVisObject::mDraw(clip);
  tSurface* surface = mGetSurface();
  const tRect& b = mGetBounds();
  if (surface == nullptr || (clip != nullptr && !clip->mOverlaps(b))) return;
  fInnerRect = tRect(b.fLeft + 25, b.fTop + 5, b.fRight - 25, b.fBottom - 5);
  // Both rectangles share this one edge, so the filled and empty parts meet without gap or
  // overlap.
  const int32_t edge = mFillEdge(fInnerRect);
  const tRect filled(fInnerRect.fLeft, fInnerRect.fTop, edge, fInnerRect.fBottom);
  const tRect rest(edge, fInnerRect.fTop, fInnerRect.fRight, fInnerRect.fBottom);
  surface->mFillRectClipped(gPaletteIndexOf(fFillColour), &filled, clip, false, 0, 0);
  surface->mFillRectClipped(gPaletteIndexOf(kEmptyColour), &rest, clip, false, 0, 0);
}
