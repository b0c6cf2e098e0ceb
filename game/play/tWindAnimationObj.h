// tWindAnimationObj: the windstorm game's wind, twelve small pictures that blow across the board
// (up and down in a vertical wind, sideways in a horizontal one, in circles in a wind from every
// side), behind the board and right above the background.
//
// The play manager embeds one, starts it when the board's windstorm byte is set, switches its
// mode when the wind changes and releases its sprites when the game leaves the windstorm or the
// manager goes. It steps at most every 40 ms of frame time and only while a tile play manager is
// current; the sprites' radii, phases and places come from the program's random generator, in a
// fixed order, so a seed replays the same wind. The sprites hold their cast pictures and are
// owned here. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/play/tPlayObj.h"

class tWindAnimationObj : public tPlayObj {
 public:
  static constexpr int32_t kSprites = 12;
  enum eMotion : int32_t { kUp = 0, kRight = 1, kDown = 2, kLeft = 3, kCircle = 4 };
  enum eMode : int32_t { kVertical = 0, kHorizontal = 1, kAllSides = 2 };
  static constexpr double kStepTime = 40000.0;

  struct tSprite {
    tObjBase* fSprite = nullptr;
    uint32_t fMemberId = 0;
    int32_t fMotion = -1;
    int32_t fTurn = 1;
    int16_t fStepX = 0, fStepY = 0;
    int32_t fRadius = 0;
    double fPhase = 0, fAngle = 0, fAngularStep = 0;
    int16_t fCentreX = 0, fCentreY = 0;
    int16_t fX = 0, fY = 0;
  };

  tWindAnimationObj();
  ~tWindAnimationObj() override;

  // Makes and scatters the sprites in a horizontal wind.
  void mStart();
  // Gives every sprite its motion for the mode; the wind from every side sets up the circles.
  void mApplyMode();
  void mSetMode(int32_t mode) { fMode = mode; }
  // The mode of a board's wind: 0 (left or right) blows sideways, 1 (up or down) vertically,
  // 2 (either) from every side; -1 for any other wind.
  static int32_t mModeForWind(int32_t wind);
  void mReleaseSprites();

  void mIdle() override;
  void mDraw(const tRect* clip) override;
  int32_t mGetDrawOrder() override { return int32_t(0x80000001); }

  int32_t mGetMode() const { return fMode; }
  // Started and its sprites not released since.
  bool mIsStarted() const { return fStarted; }
  const tSprite& mSprite(int32_t i) const { return fSprites[size_t(i)]; }
  // The cast member name of a sprite.
  static const char* mMemberName(int32_t i);

 private:
  // The next point of a circling sprite, as its step.
  void mNextCirclePoint(tSprite& sprite);

  std::array<tSprite, kSprites> fSprites{};
  std::array<std::unique_ptr<tObjBase>, kSprites> fOwned;
  int32_t fMode = -1;
  bool fStarted = false;
  double fLastStep = 0;
};
