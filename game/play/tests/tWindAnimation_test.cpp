// The windstorm's wind: twelve sprites scattered from the seeded generator, blowing one step
// every 40 ms in the mode of the wind, wrapping around the screen or circling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "engine/gfx/tEngineImage.h"
#include "game/play/tPlayManager.h"
#include "game/play/tWindAnimationObj.h"
#include "tPlayTestSupport.h"

namespace {

using tSprite = tWindAnimationObj::tSprite;

// Drives the wind object by hand: a test sets the global random seed, starts the wind and then
// moves the stage's clock before each idle call. The fixture makes its manager the current game,
// because the wind stands still without one. Sprites are watched through references into the wind,
// so their values change with each step and old positions have to be copied first. The last test
// reaches the wind through the manager and its play screen instead.
class tWindAnimationTest : public testing::Test {
 protected:
  void SetUp() override { fStage.fCurrent = &fManager; }
  // Starts from a seed; every sprite exists.
  void mStart(tWindAnimationObj& wind, uint32_t seed) {
    // The generator is global and moves on with each draw, so it is seeded anew right before a
    // start; otherwise a second wind would scatter differently.
    gRandomSeed = seed;
    wind.mStart();
    for (int32_t i = 0; i < tWindAnimationObj::kSprites; ++i) ASSERT_NE(wind.mSprite(i).fSprite, nullptr) << i;
  }
  // One step: the frame clock moves on by just over 40 ms.
  void mStep(tWindAnimationObj& wind) {
    // The clock counts microseconds. A step needs more than 40000 of them, hence the extra one.
    fStage.fNow += 40001;
    wind.mIdle();
  }
  static int32_t mWidthOf(const tSprite& sprite) { return sprite.fSprite->mGetSprite()->fWidth; }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
  tPlayManager fManager;
};

TEST_F(tWindAnimationTest, TheSameSeedScattersTheSameWind) {
  tWindAnimationObj first, second;
  mStart(first, 11);
  mStart(second, 11);
  EXPECT_EQ(first.mGetMode(), tWindAnimationObj::kHorizontal);
  // This is the second lowest signed key, one above the 0x80000000 of the background.
  EXPECT_EQ(first.mGetDrawOrder(), int32_t(0x80000001));
  for (int32_t i = 0; i < tWindAnimationObj::kSprites; ++i) {
    const tSprite& a = first.mSprite(i);
    const tSprite& b = second.mSprite(i);
    EXPECT_EQ(a.fX, b.fX);
    EXPECT_EQ(a.fY, b.fY);
    EXPECT_EQ(a.fRadius, b.fRadius);
    EXPECT_EQ(a.fPhase, b.fPhase);
    EXPECT_TRUE(a.fSprite->mIsShown());
    EXPECT_EQ(a.fSprite->mGetX(), a.fX);
    EXPECT_EQ(a.fMotion, i % 2 == 0 ? tWindAnimationObj::kRight : tWindAnimationObj::kLeft);
    EXPECT_GE(a.fRadius, 50);
    EXPECT_LT(a.fRadius, 200);
    EXPECT_GE(a.fX, 0);
    EXPECT_LT(a.fX, 960);
    EXPECT_LT(a.fY, 720);
  }
}

TEST_F(tWindAnimationTest, StraightSpritesStepByTheirSpeedEvery40MsAndOnlyDuringPlay) {
  // The factor t is the whole part of the width divided by 640: 1 at 960 and 2 at 1280. Sprite 0
  // thus moves trunc(3 * 1 * 1.6) = 4 pixels on the smaller screen and trunc(3 * 2 * 1.6) = 9 on
  // the larger. Even sprites go right or up, odd ones left or down.
  struct tCase {
    int32_t fWidth;
    int32_t fMode;
    int32_t fSprite;
    int32_t fDx, fDy;
  };
  // Speed units: sprite 0 is 3, sprite 1 is 1, sprite 2 is 2; a step is trunc(s * t * 1.6).
  const tCase cases[] = {
      {960, tWindAnimationObj::kHorizontal, 0, 4, 0},   {960, tWindAnimationObj::kHorizontal, 1, -1, 0},
      {960, tWindAnimationObj::kVertical, 2, 0, -3},    {960, tWindAnimationObj::kVertical, 1, 0, 1},
      {1280, tWindAnimationObj::kHorizontal, 1, -3, 0}, {1280, tWindAnimationObj::kVertical, 0, 0, -9},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.fWidth) + " wide, mode " + std::to_string(c.fMode) + ", sprite " +
                 std::to_string(c.fSprite));
    fStage.fWidth = c.fWidth;
    tWindAnimationObj wind;
    mStart(wind, 5);
    wind.mSetMode(c.fMode);
    // Setting the mode is followed by applying it before the positions are read, so the steps
    // below are measured in the new mode.
    wind.mApplyMode();
    const tSprite& s = wind.mSprite(c.fSprite);
    // Copies, because s refers to the live sprite and shows its new place after a step.
    int32_t x = s.fX, y = s.fY;
    fStage.fNow += 40000;
    wind.mIdle();
    EXPECT_EQ(s.fX, x) << "not yet 40 ms";
    // Three steps, of which a wrap around the screen can take one at most.
    int32_t exact = 0;
    for (int32_t step = 1; step <= 3; ++step) {
      mStep(wind);
      if (s.fX == x + c.fDx && s.fY == y + c.fDy) ++exact;
      EXPECT_EQ(s.fSprite->mGetX(), s.fX);
      EXPECT_EQ(s.fSprite->mGetY(), s.fY);
      x = s.fX, y = s.fY;
    }
    EXPECT_GE(exact, 2);
    // The radius grows with the same factor, so at 1280 it must be even; at 960 the divisor is 1
    // and the check holds for any radius.
    EXPECT_EQ(wind.mSprite(c.fSprite).fRadius % (c.fWidth / 640), 0);
  }
  fStage.fWidth = 960;
  tWindAnimationObj wind;
  mStart(wind, 5);
  // Without a current game the clock may pass 40 ms and the sprite must still stay where it is.
  fStage.fCurrent = nullptr;
  const int32_t x = wind.mSprite(0).fX;
  mStep(wind);
  EXPECT_EQ(wind.mSprite(0).fX, x) << "no tile game, no wind";
}

TEST_F(tWindAnimationTest, ASpriteLeavingTheScreenComesBackOnTheOtherSideAtANewHeight) {
  tWindAnimationObj wind;
  mStart(wind, 9);
  const tSprite& s = wind.mSprite(0);  // 4 pixels a step to the right
  const int32_t w = mWidthOf(s);
  bool wrapped = false;
  // 400 steps of 4 pixels make 1600 pixels, well over the 960 of the screen, so the loop has room
  // for a wrap.
  for (int32_t step = 0; step < 400; ++step) {
    const int32_t x = s.fX, y = s.fY;
    mStep(wind);
    EXPECT_GE(s.fX, -2 * w);
    EXPECT_LT(s.fX, 960 + 2 * w);
    // This sprite moves right, so a smaller x can come from a wrap alone.
    if (s.fX < x) {
      wrapped = true;
      // The path runs from two sprite widths left of the screen to two widths right of it, 960 + 4
      // * w in all. With w = 50, a sprite reaching 1060 comes back at -100.
      EXPECT_EQ(s.fX, x + 4 - 960 - 4 * w);
      EXPECT_NE(s.fY, y);
    }
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(tWindAnimationTest, AWindFromEverySideTurnsTheSpritesBothWaysOnTheirCircles) {
  tWindAnimationObj wind;
  mStart(wind, 3);
  wind.mSetMode(tWindAnimationObj::kAllSides);
  wind.mApplyMode();
  const double twoPi = 2 * std::acos(-1.0);
  for (int32_t step = 0; step < 300; ++step) {
    mStep(wind);
    for (int32_t i = 0; i < tWindAnimationObj::kSprites; ++i) {
      const tSprite& s = wind.mSprite(i);
      ASSERT_EQ(s.fMotion, tWindAnimationObj::kCircle);
      // Sprites turn both ways, so the angle has to be brought back into range at both ends, below
      // 0 and at a full circle.
      ASSERT_GE(s.fAngle, 0.0);
      ASSERT_LT(s.fAngle, twoPi);
      // The tolerance of 2 pixels leaves room for rounding the position on the circle.
      EXPECT_NEAR(std::hypot(s.fX - s.fCentreX, s.fY - s.fCentreY), s.fRadius, 2.0) << i;
    }
  }
  for (int32_t i = 0; i < tWindAnimationObj::kSprites; ++i) {
    const tSprite& s = wind.mSprite(i);
    // Comparing the two conditions checks both directions: turn 2 has a negative step and no other
    // turn has one.
    EXPECT_EQ(s.fAngularStep < 0, s.fTurn == 2) << i;
  }
}

TEST_F(tWindAnimationTest, ReleasedSpritesAreGoneAndAStartMakesNewOnes) {
  tWindAnimationObj wind;
  mStart(wind, 3);
  EXPECT_EQ(wind.mGetChildCount(), tWindAnimationObj::kSprites);
  wind.mReleaseSprites();
  EXPECT_FALSE(wind.mIsStarted());
  EXPECT_EQ(wind.mGetChildCount(), 0);
  // An idle step after the release must cope with the missing sprites and must not create new
  // ones.
  mStep(wind);
  for (int32_t i = 0; i < tWindAnimationObj::kSprites; ++i) {
    EXPECT_EQ(wind.mSprite(i).fSprite, nullptr);
    EXPECT_EQ(wind.mSprite(i).fMemberId, 0u);
  }
  mStart(wind, 3);
  EXPECT_EQ(wind.mGetChildCount(), tWindAnimationObj::kSprites);
}

TEST_F(tWindAnimationTest, TheWindstormScreenBlowsTheWindOfTheBoard) {
  gDealBuiltInBoard(fManager.mGetBoard2(), 3);
  // The flag is set before the screen is built, since building it is what starts the wind.
  fManager.mGetBoard2().mSetModeFlag(1);
  fManager.mBuildPlayScreen();
  tWindAnimationObj& wind = fManager.mWindAnimation();
  EXPECT_TRUE(wind.mIsStarted());
  EXPECT_EQ(fManager.mGetParts().front().fObject, &fManager.mGetBackgroundPic());
  EXPECT_EQ(fManager.mGetParts()[1].fObject, &wind) << "right above the background, behind the board";
  struct tCase {
    int32_t fWind, fMode;
  };
  // The wind number is not the mode number: 0 and 1 change places, 2 stays, and 3 gives -1.
  for (const tCase c : {tCase{0, 1}, tCase{1, 0}, tCase{2, 2}, tCase{3, -1}})
    EXPECT_EQ(tWindAnimationObj::mModeForWind(c.fWind), c.fMode) << c.fWind;
  // The new direction reaches sprites that are already blowing, without a new start.
  fManager.mSetWindDirection(tWindAnimationObj::kVertical);
  EXPECT_EQ(wind.mSprite(0).fMotion, tWindAnimationObj::kUp);
  fManager.mBuildPlayScreen();
  EXPECT_EQ(wind.mSprite(0).fMotion, tWindAnimationObj::kUp) << "a new screen keeps the wind blowing";
}

}  // namespace
