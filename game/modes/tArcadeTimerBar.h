// tArcadeTimerBar: the arcade's count-down bar under the board. It counts the timer setting down
// by one second per think on the arcade clock (gArcadeStatus), at most one second per think, so a
// late frame loses its fraction; each match adds the level's seconds, up to the setting. At a
// fifth of the setting or less it warns: the fill blinks between two colours each third of a
// second and the alarm loops through the stage's sounds while ticking is on and the game is not
// paused or frozen. A setting of 0 is no timer: the bar never counts, warns or fills.
//
// The arcade play control builds it at an arcade start and resets it at every stage start,
// restart and continue; the stage's arcade step reads its seconds and tick offset into the status
// record. The screen object "cArcadeTimerBar" gives its place when the cast has one; without one
// the bar still counts. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tVisObject.h"

class tArcadeStatus;
class tPlayManager;

class tArcadeTimerBar : public tVisObject {
 public:
  static constexpr uint32_t kEmptyColour = 0x4000000E;
  static constexpr uint32_t kNormalColour = 0x4000000C;
  static constexpr uint32_t kWarnDarkColour = 0x40000031;
  static constexpr uint32_t kWarnBrightColour = 0x4000000B;
  static constexpr uint32_t kStatusValue = 0x80000001;
  static constexpr int32_t kBonusRoundSeconds = 60;
  // The bar stays full for the first two seconds of a setting.
  static constexpr int32_t kGraceSeconds = 2;

  tArcadeTimerBar();
  ~tArcadeTimerBar() override;

  // Takes its place from the screen object, the setting from the status, whose clock it counts
  // on from then on (gArcadeStatus until it is built); `restoring` (a loaded game) takes the
  // seconds and the tick offset of the status's snapshot.
  void mBuild(tPlayManager* owner, const tArcadeStatus& status, bool restoring);
  void mReset();
  void mResetForBonusRound1() { mResetTo(kBonusRoundSeconds); }
  void mResetForBonusRound2() { mResetTo(kBonusRoundSeconds); }
  void mRemovePart();
  void mSetTicking(uint8_t on);
  void mAddSeconds(int32_t seconds);
  void mFreeze() { fFrozen = 1; }
  double mSinceLastTick() const { return fNow - fLastTick; }
  uint32_t mStatusValue() const { return kStatusValue; }

  void mDraw(const tRect* clip) override;
  void mIdle() override;

  int32_t mGetSecondsShown() const { return fSecondsShown; }
  int32_t mGetSetting() const { return fSetting; }
  bool mIsWarning() const { return fWarning != 0; }
  bool mIsFrozen() const { return fFrozen != 0; }
  uint32_t mGetFillColour() const { return fFillColour; }
  uint32_t mGetAlarm() const { return fTickSound; }
  // The right edge of the fill inside an inner rectangle.
  int32_t mFillEdge(const tRect& inner) const;

 private:
  void mResetTo(int32_t setting);
  void mStartAlarm();
  void mStopAlarm();
  bool mOwnerPaused() const;
  const tArcadeStatus& mStatus() const;

  int32_t fSecondsShown = 0;
  int32_t fSetting = 0;
  uint32_t fPartId = 0;
  tObjBase* fPart = nullptr;
  tRect fInnerRect;
  tPlayManager* fOwner = nullptr;
  const tArcadeStatus* fStatus = nullptr;
  double fLastTick = 0.0;
  double fNow = 0.0;
  uint8_t fWarning = 0;
  uint8_t fBlinkOn = 0;
  uint8_t fRunning = 0;
  uint32_t fFillColour = kNormalColour;
  uint32_t fTickSound = 0;
  uint8_t fTickingOn = 0;
  uint8_t fFrozen = 0;
};
