/*
 * Steps and draws twelve cast pictures drifting across the stage. mStart loads them, scatters them
 * and starts a horizontal wind; mIdle then advances each by its own motion, and mDraw paints the
 * shown children. mSetMode only stores a mode, and the motions change when mApplyMode next runs.
 * Circles are built from a sprite's place, radius and phase, so mStart has to come before
 * mApplyMode in the all-sides mode. A sprite whose picture failed to load keeps a null fSprite and
 * is passed over.
 */
#include "game/play/tWindAnimationObj.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/tRandom.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/shell/tMainStage.h"
#include "game/play/tCastPictureObj.h"
#include "game/play/tPlayStage.h"
#include "game/play/tSpriteRef.h"

namespace {

struct tSpriteTable {
  const char* fName;
  int32_t fSpeed;
  int32_t fTurn;
};
constexpr tSpriteTable kTable[tWindAnimationObj::kSprites] = {
    {"WSL01N", 3, 2}, {"WSL02W", 1, 3}, {"WSL03E", 2, 2}, {"WSL04S", 1, 3}, {"WSL01W", 2, 2}, {"WSL02E", 1, 3},
    {"WSL03S", 3, 2}, {"WSL04N", 2, 3}, {"WSL01E", 3, 2}, {"WSL02S", 1, 3}, {"WSL03N", 3, 2}, {"WSL04W", 2, 3},
};

const double kPi = std::acos(-1.0);

// Whole multiples of 640 only: a width of 1024 gives 1, 1280 gives 2.
int32_t gScale() { return gPlayStage().mStageWidth() / 640; }
// At least 1, because the result is used as the modulus of a random draw.
int32_t gWidth() { return std::max(gPlayStage().mStageWidth(), 1); }
int32_t gHeight() { return std::max(gPlayStage().mStageHeight(), 1); }

}  // namespace

tWindAnimationObj::tWindAnimationObj() {
  mSetWantsIdle(true);
  if (tMainStage* stage = gGetMainStage()) mSetStage(stage);
}

tWindAnimationObj::~tWindAnimationObj() { mReleaseSprites(); }

const char* tWindAnimationObj::mMemberName(int32_t i) { return i >= 0 && i < kSprites ? kTable[i].fName : ""; }

int32_t tWindAnimationObj::mModeForWind(int32_t wind) {
  switch (wind) {
    case 0: return kHorizontal;
    case 1: return kVertical;
    case 2: return kAllSides;
    default: return -1;
  }
}

void tWindAnimationObj::mApplyMode() {
  if (fMode < kVertical || fMode > kAllSides) return;
  for (int32_t i = 0; i < kSprites; ++i) {
    tSprite& s = fSprites[size_t(i)];
    // Neighbours in the table move in opposite directions: adding 2 to a motion reverses it, so in
    // a horizontal wind even sprites get kRight (1) and odd ones kLeft (3).
    if (fMode == kAllSides)
      s.fMotion = kCircle;
    else
      s.fMotion = (fMode == kVertical ? kUp : kRight) + (i % 2 == 0 ? 0 : 2);
  }
  if (fMode != kAllSides) return;
  const int32_t scale = gScale();
  for (int32_t i = 0; i < kSprites; ++i) {
    tSprite& s = fSprites[size_t(i)];
    if (s.fSprite == nullptr) continue;
    s.fAngle = s.fPhase;
    // Radians per step: at scale 1, speed 1 gives about 0.0141 and speed 3 about 0.0424.
    s.fAngularStep = kPi * 0.025 * 40000.0 * scale * kTable[i].fSpeed * 4.5e-6;
    if (s.fTurn == 2) s.fAngularStep = -s.fAngularStep;
    // Puts the centre where the sprite's present place is already on the circle, so it doesn't
    // jump: x 300, phase 0 and radius 100 give centre x 200.
    s.fCentreX = int16_t(std::trunc(s.fX - std::cos(s.fPhase) * s.fRadius));
    s.fCentreY = int16_t(std::trunc(s.fY - std::sin(s.fPhase) * s.fRadius));
  }
}

void tWindAnimationObj::mStart() {
  fMode = kHorizontal;
  mApplyMode();
  const int32_t scale = gScale(), w = gWidth(), h = gHeight();
  for (int32_t i = 0; i < kSprites; ++i) {
    tSprite& s = fSprites[size_t(i)];
    s.fMemberId = gCastIdOf(tString(kTable[i].fName));
    // A second start keeps pictures already loaded and only scatters them anew.
    if (s.fSprite == nullptr && s.fMemberId != 0) {
      auto sprite = std::make_unique<tCastPictureObj>();
      if (sprite->mTake(s.fMemberId)) {
        s.fSprite = sprite.get();
        fOwned[size_t(i)] = std::move(sprite);
        mAddChild(s.fSprite);
      }
    }
    s.fStepX = s.fStepY = 0;
    s.fTurn = kTable[i].fTurn;
    // Radius and phase are drawn even for a sprite without a picture, its place is not; moving
    // these lines past the check would change the random sequence.
    s.fRadius = (gRandomModulo(150) + 50) * scale;
    s.fPhase = gRandomModulo(6284) * 0.001;
    if (s.fSprite == nullptr) continue;
    s.fX = int16_t(gRandomModulo(w));
    s.fY = int16_t(gRandomModulo(h));
    s.fSprite->mMoveTo(s.fX, s.fY);
    s.fSprite->mShow();
  }
  fLastStep = gPlayStage().mFrameTime();
  fStarted = true;
}

void tWindAnimationObj::mReleaseSprites() {
  for (int32_t i = 0; i < kSprites; ++i) {
    tSprite& s = fSprites[size_t(i)];
    // Detach before the reset below destroys the object, or the child list would keep a dangling
    // pointer.
    if (s.fSprite != nullptr) mRemoveChild(s.fSprite, true);
    fOwned[size_t(i)].reset();
    s.fSprite = nullptr;
    s.fMemberId = 0;
  }
  fStarted = false;
}

// Works out the point from the centre and angle, not from the last step, so rounding never builds
// up. The angle stays within one turn.
void tWindAnimationObj::mNextCirclePoint(tSprite& s) {
  double a = s.fAngle + s.fAngularStep;
  if (a < 0)
    a += 2 * kPi;
  else if (a >= 2 * kPi)
    a -= 2 * kPi;
  const auto x = int32_t(std::trunc(std::cos(a) * s.fRadius)) + s.fCentreX;
  const auto y = int32_t(std::trunc(std::sin(a) * s.fRadius)) + s.fCentreY;
  s.fAngle = a;
  s.fStepX = int16_t(x - s.fX);
  s.fStepY = int16_t(y - s.fY);
}

void tWindAnimationObj::mIdle() {
  tPlayStage& stage = gPlayStage();
  const double now = stage.mFrameTime();
  if (stage.mCurrentPlayManager() == nullptr || now - fLastStep <= kStepTime) return;
  // Takes the present time rather than adding kStepTime, so a late frame makes one step and no
  // catching up.
  fLastStep = now;
  const int32_t scale = gScale(), w = gWidth(), h = gHeight();
  for (int32_t i = 0; i < kSprites; ++i) {
    tSprite& s = fSprites[size_t(i)];
    if (s.fSprite == nullptr) continue;
    const double t = kTable[i].fSpeed;
    switch (s.fMotion) {
      case kUp: s.fStepX = 0, s.fStepY = int16_t(std::trunc(scale * t * -1.6)); break;
      // Truncation goes toward zero, so opposite motions match: speed 3 at scale 1 gives 4.8,
      // which becomes 4 or -4.
      case kRight: s.fStepX = int16_t(std::trunc(scale * t * 1.6)), s.fStepY = 0; break;
      case kDown: s.fStepX = 0, s.fStepY = int16_t(std::trunc(scale * t * 1.6)); break;
      case kLeft: s.fStepX = int16_t(std::trunc(scale * t * -1.6)), s.fStepY = 0; break;
      case kCircle: mNextCirclePoint(s); break;
      default: s.fStepX = s.fStepY = int16_t(t); break;
    }
    int32_t nx = s.fX + s.fStepX, ny = s.fY + s.fStepY;
    const tImageHeader* picture = s.fSprite->mGetSprite();
    const int32_t pw = picture != nullptr ? picture->fWidth : 0, ph = picture != nullptr ? picture->fHeight : 0;
    mSetBounds(s.fX, s.fY, s.fX + pw, s.fY + ph);
    // Circling sprites skip the wrap, since their next point comes from the centre and would undo
    // it.
    if (s.fMotion != kCircle) {
      if (nx >= w + 2 * pw) {
        // Keeps the overshoot: with a width of 640 and a picture of 40, 722 becomes -78. The other
        // axis gets a new random place.
        nx = nx - w - 4 * pw;
        ny = gRandomModulo(h);
      } else if (nx <= -2 * pw) {
        nx = w + 2 * pw;
        ny = gRandomModulo(h);
      }
      if (ny >= h + 2 * ph) {
        ny = ny - h - 4 * ph;
        nx = gRandomModulo(w);
      } else if (ny <= -2 * ph) {
        ny = h + 2 * ph;
        nx = gRandomModulo(w);
      }
    }
    s.fX = int16_t(nx);
    s.fY = int16_t(ny);
    // A slow circle can stay on one pixel, and then no move is needed.
    if (nx != s.fSprite->mGetX() || ny != s.fSprite->mGetY()) s.fSprite->mMoveTo(nx, ny);
    s.fStepX = s.fStepY = 0;
  }
}

void tWindAnimationObj::mDraw(const tRect* clip) {
  if (gPlayStage().mCurrentPlayManager() == nullptr) return;
  // Runs from the last child to the first, so earlier children end up on top.
  for (tObjBase* child = mGetLastChild(); child != nullptr; child = child->mGetPrevious())
    if (child->mIsShown()) child->mDraw(clip);
}
