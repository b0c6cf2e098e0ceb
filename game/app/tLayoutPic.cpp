/*
 * Shows the border picture that belongs to the layout chosen in the preferences. mLoadArt picks
 * the picture by layout id and screen size, and mDraw corrects its position before drawing.
 * Without a manager nothing is loaded, moved or drawn.
 */
#include "game/app/tLayoutPic.h"

#include "game/app/tRVPlayScreen.h"
#include "game/ravelstone/tRVServices.h"

namespace {

constexpr int32_t kDefaultLayoutId = 197;

int32_t gLayoutInForce() { return gPlayStage().mGetPref(kRVKeyLayoutID, kDefaultLayoutId); }

}  // namespace

tString tLayoutPic::mArtName(int32_t layoutId, bool large) {
  const char* suffix = tRVPlayScreen::mBoardPictureSuffix(layoutId);
  if (*suffix == 0) return tString();
  tString name = tString("RVborder") + suffix;
  if (large) name += "L";
  return name;
}

// Ids outside 197 to 200 get the zero position. A large screen with its origin at 10, 20 gives 42,
// 60.
tLayoutPic::tPlace tLayoutPic::mPlacement(int32_t layoutId, bool large, int32_t originX, int32_t originY) {
  if (layoutId < 197 || layoutId > 200) return {0, 0};
  // The art's own anchor is measured from these points.
  return large ? tPlace{52 - originX, 80 - originY} : tPlace{31 - originX, 51 - originY};
}

void tLayoutPic::mLoadArt() {
  fPicture.mReset();
  // Cleared before the checks, so a missing manager or a layout without art leaves no old sprite
  // behind.
  mSetSprite(nullptr, false);
  if (fManager == nullptr) return;
  const tString name = mArtName(gLayoutInForce(), fManager->mIsLargeScreen());
  if (fPicture.mTakeNamed(name)) mSetSprite(fPicture.mImage(), false);
}

void tLayoutPic::mPlace() {
  if (fManager == nullptr) return;
  const tPlace at =
      mPlacement(gLayoutInForce(), fManager->mIsLargeScreen(), fManager->mGetOriginX(), fManager->mGetOriginY());
  if (at.fX != mGetX() || at.fY != mGetY()) mMoveTo(at.fX, at.fY);
}

void tLayoutPic::mDraw(const tRect* clip) {
  if (fManager == nullptr || fPicture.mImage() == nullptr) return;
  mPlace();
  tPlayObj::mDraw(clip);
}
