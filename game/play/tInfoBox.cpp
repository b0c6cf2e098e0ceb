/*
 * Keeps a panel at a grid point and turns that point into pixels, a sort order and a framed
 * drawing. Placing stores the manager and the point, on which layout and drawing depend; each
 * update lays out again before it decides whether the box shows. Derived boxes set their texts
 * through the helpers here, and these become children drawn after the frame. The editor's box adds
 * a mark, which it keeps in step with the layout's own flag.
 */
#include "game/play/tInfoBox.h"

#include "engine/gfx/tSurface.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tStringTags.h"
#include "engine/ui/tStaticText.h"
#include "game/board/tTileGameManager.h"
#include "game/board/tTileLayout.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tTileGameUIManager.h"

tInfoBox::tInfoBox() {
  if (tMainStage* stage = gGetMainStage()) mSetStage(stage);
}

tInfoBox::~tInfoBox() {
  // The texts are members: take them off before they go.
  while (tObjBase* child = mGetFirstChild()) mRemoveChild(child, false);
}

uint32_t tInfoBox::mFontWord(int32_t size, int32_t style, int32_t alignment) {
  // A size needs more than its one byte from 256 on and would spill into the font number, hence
  // the fixed word for plain 12.
  if (size >= 256) return 0x0001010C;
  // Size fills bits 0 to 7, the font number 1 bits 8 to 15, style bits 16 to 23 and alignment the
  // top byte. Size 14, bold, right-aligned gives 0x0304010E.
  return (uint32_t(alignment) << 24) | (uint32_t(style) << 16) | (1u << 8) | uint32_t(size);
}

tString tInfoBox::mText(const char* tag) { return gTextForStringId(gGetStringId(tag)); }

bool tInfoBox::mIsNotJapanese() { return gPlayStage().mGetLanguagePref("Japanese", 0) == 0; }

tString tInfoBox::mSeatName(int32_t seat) {
  const tPairlockNetworkObj* net = gPlayStage().mNetwork();
  return net != nullptr ? net->mGetPlayerName(seat) : tString();
}

bool tInfoBox::mIsLarge() const { return fManager != nullptr && fManager->mIsLargeScreen(); }

int32_t tInfoBox::mGetDrawOrder() {
  // The lowest possible value, so a box not yet placed sorts before everything else.
  if (fManager == nullptr) return int32_t(0x80000000);
  // One layer up adds 2000 to the order, on top of the manager's weights for row and column.
  return (fPoint.fY * fManager->mGetDrawFactorY() + fPoint.fX * fManager->mGetDrawFactorX() + fPoint.fLayer * 1000) * 2;
}

void tInfoBox::mPlace(tPlayManager& manager, int32_t area, uint8_t /*modeFlag*/) {
  fManager = &manager;
  const tTileLayout& layout = manager.mGetBoard2().mGetLayout();
  // Reset first, so that an area without a record, such as -1, leaves the default point and not an
  // earlier one.
  fPoint = tGridPoint{};
  if (area < 0 || area >= layout.mNumBoxes()) return;
  const tInfoBoxRecord& record = layout.mBoxAt(area);
  fPoint = tGridPoint{record.x, record.y, record.z};
  // A negative coordinate marks a record with no place on the grid; cast to unsigned it would grow
  // the bounds enormously.
  if (record.x < 0 || record.y < 0) return;
  manager.mGrowLayoutBounds(uint32_t(record.x), uint32_t(record.y));
  // The last tile position inside the box, as a tile spans two half tiles each way. A box at (4,
  // 6) covers columns 4 to 8 and rows 6 to 9, so the tile at (7, 8) ends flush with it.
  manager.mGrowLayoutBounds(uint32_t(record.x + 3), uint32_t(record.y + 2));
}

void tInfoBox::mLayout() {
  if (fManager == nullptr) return;
  const int32_t q = fManager->mQuarterTileWidth();
  const float hw = fManager->mHalfTileWidth(), hh = fManager->mHalfTileHeight();
  // Three pixels of margin all round; the view direction widens two adjoining sides by a quarter
  // tile.
  int32_t left = 3, top = 3, right = 3, bottom = 3;
  switch (fManager->mGetViewDirection()) {
    case 0: top = right = q + 3; break;
    case 1: top = left = q + 3; break;
    case 2: bottom = left = q + 3; break;
    case 3: bottom = right = q + 3; break;
    default: break;
  }
  const auto x = int32_t(float(left) + hw * float(fPoint.fX) + float(fManager->mGetOriginX()));
  const auto y = int32_t(float(top) + hh * float(fPoint.fY) + float(fManager->mGetOriginY()));
  if (x != mGetX() || y != mGetY()) mMoveTo(x, y);
  // x already contains the left margin, so it is taken off again here. With half tiles 20 wide,
  // column 0, origin 0, left 3 and right 13, x is 3 and r is 87, which is five half tiles less the
  // right margin. The bottom edge works the same way.
  const auto r = int32_t(hw * 5.0f + float(x) - float(right) - float(left));
  const auto b = int32_t(hh * 4.0f + float(y) - float(bottom) - float(top));
  if (!(mGetBounds() == tRect(x, y, r, b))) mSetBounds(x, y, r, b);
}

void tInfoBox::mUpdate() {
  mLayout();
  tPlayManager* play = fManager != nullptr ? fManager->mAsPlayManager() : nullptr;
  if (play != nullptr && play->fShowWhatsLeft != 0) {
    // The state is tested first, so repeated refreshes do not hide or show the box again.
    if (mIsShown()) mHide();
  } else if (!mIsShown()) {
    mShow();
  }
}

void tInfoBox::mDraw(const tRect* clip) { mDrawFramed(clip, kOutline, kMiddleBand); }

void tInfoBox::mDrawFramed(const tRect* update, uint8_t outline, uint8_t band) {
  if (fManager == nullptr) return;
  tPlayManager* play = fManager->mAsPlayManager();
  // A marked box is still drawn while the manager shows what is left.
  if (play != nullptr && play->fShowWhatsLeft != 0 && fMarked == 0) return;
  const tRect& b = mGetBounds();
  const tRect clip = update != nullptr ? b.mIntersect(*update) : b;
  if (clip.mIsEmpty()) return;
  if (tSurface* surface = mGetSurface(); surface != nullptr && fDrawFrame != 0) {
    // The bands scale with the box: 180 by 100 pixels gives 3 and 2. Below 60 wide or 50 high the
    // division gives 0.
    const int32_t wx = b.mWidth() / 60, hy = b.mHeight() / 50;
    surface->mFillRectClipped(kBackground, &b, &clip, false, 0, 0);
    const auto lines = [surface, &clip](uint8_t colour, int32_t l, int32_t t, int32_t r, int32_t bt, int32_t thickX,
                                        int32_t thickY) {
      surface->mDrawLine(colour, r, t, l, t, thickX, &clip);
      surface->mDrawLine(colour, l, t, l, bt, thickY, &clip);
      surface->mDrawLine(colour, l, bt, r, bt, thickX, &clip);
      surface->mDrawLine(colour, r, bt, r, t, thickY, &clip);
    };
    // The right and bottom bounds lie just outside the box, so the outline runs one pixel inside
    // them.
    const int32_t r1 = b.fRight - 1, b1 = b.fBottom - 1;
    lines(outline, b.fLeft, b.fTop, r1, b1, 1, 1);
    // The first band starts inside the outline. Right and bottom step in by the band's thickness
    // as well, and the inner band repeats the step from there.
    int32_t l = b.fLeft + 1, t = b.fTop + 1, r = r1 - wx, bt = b1 - hy;
    lines(band, l, t, r, bt, wx, hy);
    l += wx, r -= wx, t += hy, bt -= hy;
    lines(kInnerBand, l, t, r, bt, wx, hy);
  }
  // Runs from last to first, so the first child is drawn last and ends up on top. Children are
  // drawn even when the frame is switched off.
  for (tObjBase* child = mGetLastChild(); child != nullptr; child = child->mGetPrevious())
    if (child->mIsShown()) child->mDraw(&clip);
}

void tInfoBox::mSetFont(tStaticText& text, uint32_t fontWord) {
  tTextStyle style;
  style.fStyleWord = fontWord;
  style.fColours[0] = style.fColours[1] = kTextColour;
  text.mSetFontFromRecord(style);
}

void tInfoBox::mAddText(tStaticText& text, const tString& value, uint32_t fontWord) {
  // The font comes before the fit, because the bounds are measured in it.
  mSetFont(text, fontWord);
  text.mSetText(value);
  text.mFitBoundsToText();
  // A text that already has a parent is not added again, so the method can be called repeatedly to
  // restyle a text.
  if (text.mGetParent() == nullptr) mAddChild(&text);
}

void tInfoBox::mSetFitted(tStaticText& text, const tString& value) {
  if (!(text.mGetShownText() == value)) text.mSetText(value);
  text.mFitBoundsToText();
}

tRect tInfoBox::mInnerRect() const {
  const tRect& b = mGetBounds();
  if (fDrawFrame == 0) return b;
  // One outline pixel plus two bands on each side, matching mDrawFramed: a 180 by 100 box loses 7
  // pixels left and right and 5 above and below.
  const int32_t dx = 1 + 2 * (b.mWidth() / 60), dy = 1 + 2 * (b.mHeight() / 50);
  return tRect(b.fLeft + dx, b.fTop + dy, b.fRight - dx, b.fBottom - dy);
}

int32_t tInfoBox::mCentredX(const tStaticText& text) const {
  // A text wider than the box gives a negative half and starts left of it.
  return mGetX() + (mGetBounds().mWidth() - text.mGetBounds().mWidth()) / 2;
}

// --- The editor's box

void tEditorBox::mDraw(const tRect* clip) {
  if (fMarked == 0) {
    tInfoBox::mDraw(clip);
    return;
  }
  // The mark's colour replaces the outline and the middle band; the inner band keeps its own.
  mDrawFramed(clip, kMarked, kMarked);
}

bool tEditorBox::mHandleEvent(tEvtRecord& event) {
  if (event.fType != kEvtLeftDown || !mHitTest(tMouseEvent::mFrom(event).fX, tMouseEvent::mFrom(event).fY))
    return false;
  tPlayManager* play = fManager != nullptr ? fManager->mAsPlayManager() : nullptr;
  if (play == nullptr) return false;
  // The manager's cursor box is of this class too, and is told apart by address. It cannot be
  // marked, and it alone asks for an insertion.
  const bool cursor = &play->mGetEditorCursorBox() == this;
  if (play->mGetEditorMode() == tPlayManager::kEditorSelect && !cursor) {
    fMarked = fMarked != 0 ? 0 : 1;
    // The layout record is flagged together with the box, so the layout knows the selection
    // without asking the boxes.
    tTileLayout& layout = play->mGetBoard2().mGetLayout();
    if (fMarked != 0)
      layout.mSetBoxFlag(fPoint.fX, fPoint.fY, fPoint.fLayer);
    else
      layout.mClearBoxFlag(fPoint.fX, fPoint.fY, fPoint.fLayer);
    mUpdate();
    mInvalidateBounds();
    return true;
  }
  if (play->mGetEditorMode() == tPlayManager::kEditorBoxes && cursor) {
    play->mInsertEditorBox(fPoint);
    return true;
  }
  // Clicks that fit neither mode, such as one on a placed box while boxes are being inserted, are
  // left for others to handle.
  return false;
}
