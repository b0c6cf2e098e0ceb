/*
 * Translates between a scroll box's offset and the place of a small frame on an overview picture.
 * A change told by the notifier moves the frame through mPlaceFrame; a drag of the frame goes the
 * other way through mScrollToFrame, which sets the notifier's offset. fBusy breaks the circle
 * between the two, so a drag is not answered by placing the frame again from a rounded offset.
 * Both directions scale by the box's own bounds, so loading sets these before it connects to the
 * notifier.
 */
#include "engine/ui/tNavigatorBox.h"

#include <algorithm>

#include "engine/bind/tConnector.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tSurface.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tScrollBox.h"

namespace {

constexpr uint32_t kOutlineColour = 0x7C00;

// Rounded to the nearest: half the divisor added first.
int32_t gRoundedDivide(int64_t a, int64_t d) { return int32_t((a + d / 2) / d); }

}  // namespace

tRect tNavRect::mGetDragBounds() {
  const tObjBase* box = mGetParent();
  if (box == nullptr) return tDragObject::mGetDragBounds();
  const tRect& b = box->mGetBounds();
  const tRect& own = mGetBounds();
  // The range holds the frame's top-left corner, not its whole area: a box from 20 to 120 with a
  // frame 30 wide gives 20 to 90. A frame larger than the box gets a range without extent at the
  // box's corner, not an inverted one.
  return tRect(b.fLeft, b.fTop, std::max<int32_t>(b.fLeft, b.fRight - own.mWidth()),
               std::max<int32_t>(b.fTop, b.fBottom - own.mHeight()));
}

void tNavRect::mOnDragState(int32_t state) {
  if (state != kDragMoved) return;
  if (auto* box = dynamic_cast<tNavigatorBox*>(mGetParent())) box->mScrollToFrame();
}

void tNavRect::mDraw(const tRect* clip) {
  if (mGetSurface() == nullptr || mGetStage() == nullptr) return;
  if (const tImageHeader* sprite = mGetSprite()) {
    // The hot spot went into the bounds when the sprite was given: the picture's corner is the
    // bounds' corner wherever the frame is moved.
    const tRect& b = mGetBounds();
    mGetSurface()->mDrawImage(sprite, b.fLeft + sprite->fHotX, b.fTop + sprite->fHotY, clip);
    return;
  }
  const tRect& b = mGetBounds();
  if (b.mIsEmpty()) return;
  const uint8_t colour = gColorToPaletteIndex(kOutlineColour);
  tSurface& surface = *mGetSurface();
  // The right and bottom edges of the bounds are exclusive, so the last pixels of the outline lie
  // one inside them.
  const int32_t r = b.fRight - 1, bottom = b.fBottom - 1;
  surface.mDrawLine(colour, b.fLeft, b.fTop, r, b.fTop, 1, clip);
  surface.mDrawLine(colour, b.fLeft, bottom, r, bottom, 1, clip);
  surface.mDrawLine(colour, b.fLeft, b.fTop, b.fLeft, bottom, 1, clip);
  surface.mDrawLine(colour, r, b.fTop, r, bottom, 1, clip);
}

tNavigatorBox::tNavigatorBox() : fFrame(new tNavRect) { mAddChild(fFrame); }

void tNavigatorBox::mInitFromAsset(const tAsset& asset) {
  tControl::mInitFromAsset(asset);
  const auto* navigator = dynamic_cast<const tNavigatorAsset*>(&asset);
  if (navigator == nullptr) return;
  mSetBounds(0, 0, navigator->fWidth, navigator->fHeight);
  fFrame->mSetBounds(0, 0, navigator->fWidth, navigator->fHeight);
  mSetConnectionName(navigator->fConnection);
  if (navigator->fTrackLocalId != 0) {
    const int32_t bottom = mGetBounds().fBottom;
    mSetSpriteById(mGlobalAssetId(navigator->fTrackLocalId));
    // Giving the sprite can change the bounds; this keeps the bottom edge where it was. A bottom
    // of 60 that became 50 moves the box down by 10.
    mMoveBy(0, bottom - mGetBounds().fBottom);
  }
  if (navigator->fThumbLocalId != 0) {
    fFrame->mSetSpriteById(mGlobalAssetId(navigator->fThumbLocalId));
    if (const tImageHeader* sprite = fFrame->mGetSprite()) {
      const tRect& b = fFrame->mGetBounds();
      // This shift and the hot spot added in tNavRect::mDraw belong together: changing one alone
      // draws the picture away from the frame's bounds.
      fFrame->mSetBounds(b.fLeft + sprite->fHotX, b.fTop + sprite->fHotY, b.fRight + sprite->fHotX,
                         b.fBottom + sprite->fHotY);
    }
  }
  if (!mGetConnectionName().mIsEmpty()) gConnectByName(this, mGetConnectionName());
}

void tNavigatorBox::mOnNotify(int32_t code) {
  if (fBusy) return;
  if (code == kNotifyAttached) {
    fFrame->mShow();
    mPlaceFrame();
  } else if (code == kNotifyChanged) {
    mPlaceFrame();
  } else if (code == kNotifyDetached) {
    fFrame->mHide();
  }
}

void tNavigatorBox::mPlaceFrame() {
  const auto* scroll = dynamic_cast<const tScrollNotifier*>(mGetNotifier());
  if (scroll == nullptr) return;
  const tRect& b = mGetBounds();
  // Contents smaller than the view are scaled by the view, so at offset 0 the frame then covers
  // the whole overview and no more.
  const int64_t dv = std::max(scroll->fViewHeight, scroll->fContentHeight);
  const int64_t dh = std::max(scroll->fViewWidth, scroll->fContentWidth);
  if (dv <= 0 || dh <= 0 || b.mWidth() <= 0 || b.mHeight() <= 0) return;
  // Offsets are 0 or negative, so negating them gives the distance into the contents. With
  // contents 1000 high, a view of 200, an offset of -300 and an overview 50 high, the frame runs
  // from 15 to 25.
  const int32_t top = gRoundedDivide(-int64_t(scroll->fOffsetY) * b.mHeight(), dv) + b.fTop;
  const int32_t bottom = gRoundedDivide(int64_t(scroll->fViewHeight - scroll->fOffsetY) * b.mHeight(), dv) + b.fTop;
  const int32_t left = gRoundedDivide(-int64_t(scroll->fOffsetX) * b.mWidth(), dh) + b.fLeft;
  const int32_t right = gRoundedDivide(int64_t(scroll->fViewWidth - scroll->fOffsetX) * b.mWidth(), dh) + b.fLeft;
  // The frame's position is its top-left corner, where its drag keeps it.
  fFrame->mMoveTo(left, top);
  if (fFrame->mGetSprite() == nullptr) fFrame->mSetBounds(left, top, right, bottom);
}

void tNavigatorBox::mScrollToFrame() {
  auto* scroll = dynamic_cast<tScrollNotifier*>(mGetNotifier());
  const tRect& b = mGetBounds();
  if (scroll == nullptr || b.mWidth() <= 0 || b.mHeight() <= 0) return;
  const tRect& frame = fFrame->mGetBounds();
  // The reverse of mPlaceFrame, cut off instead of rounded: a frame 25 into an overview 100 wide,
  // over contents 1000 wide, gives 250 and so an offset of -250.
  const int32_t x = int32_t(int64_t(scroll->fContentWidth) * (frame.fLeft - b.fLeft) / b.mWidth());
  const int32_t y = int32_t(int64_t(scroll->fContentHeight) * (frame.fTop - b.fTop) / b.mHeight());
  fBusy = true;
  scroll->mSetOffset(-x, -y, false);
  fBusy = false;
}

void tNavigatorBox::mDraw(const tRect* clip) {
  if (mGetStage() == nullptr) return;
  tRect narrowed = mGetBounds();
  if (clip != nullptr) narrowed = narrowed.mIntersect(*clip);
  if (!narrowed.mIsEmpty()) tControl::mDraw(&narrowed);
}
