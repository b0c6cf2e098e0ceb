/*
 * Paints the dialogs' pictures from a text recipe and writes them out as bitmaps, a cast
 * description and a preview sheet. gWriteUiArt drives it: gPaintRecipe reads the recipe line by
 * line, calls the painter for each picture and collects named canvases plus text lines for sounds
 * and animations. The canvases are then reduced to palette indices and saved, and the cast file
 * that lists them is written last. The painter's methods share the colour table and the small
 * drawing helpers, and the number of a look picks the colours. Pictures, sounds and sequences draw
 * their names from one common set, so a name can be used once.
 */
#include "tools/uiart/tUiArt.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "tools/tileart/tArtPalette.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

// The fixed game colours the dialogs are drawn in (their palette entries in brackets).
const tColor kWhite = gHex(0xFDFDFD);        // 10
const tColor kBlack = gHex(0x010101);        // 11
const tColor kParchment = gHex(0xF7E7BD);    // 12
const tColor kTan = gHex(0xAD9C6B);          // 13
const tColor kDarkBrown = gHex(0x6B5A29);    // 14
const tColor kBrownGold = gHex(0x846B21);    // 15
const tColor kCream = gHex(0xE7D69C);        // 16
const tColor kGold = gHex(0xAD8C00);         // 17
const tColor kBrightGold = gHex(0xD6AD00);   // 18
const tColor kKhaki = gHex(0xCEC68C);        // 19
const tColor kPaleLemon = gHex(0xFFFF63);    // 21
const tColor kDarkGold = gHex(0x996600);     // 39
const tColor kButter = gHex(0xFFF078);       // 40
const tColor kNavy = gHex(0x0000AA);         // 42
// The preview sheet in gWriteUiArt is filled with this entry's number, 45, so the two belong
// together.
const tColor kFelt = gHex(0x005500);         // 45
const tColor kGreen = gHex(0x008800);        // 46
const tColor kBrightGreen = gHex(0x00DD00);  // 47
const tColor kDarkRed = gHex(0x990000);      // 48
const tColor kRed = gHex(0xEE0000);          // 49

// A rounded rectangle whose colour runs from `top` at its top edge to `bottom` at its bottom.
void gFillGradient(tArtCanvas& canvas, float left, float top, float right, float bottom, float radius,
                   const tColor& from, const tColor& to) {
  // The loops reach a pixel beyond the box so that its soft edge is not cut, and are clipped to
  // the canvas.
  for (int y = std::max(0, int(top) - 1); y < std::min(canvas.mHeight(), int(bottom) + 2); ++y) {
    // The colour is taken at the middle of the row: in a box from 1 to 21, row 1 gives 0.5 / 20 =
    // 0.025 and row 20 gives 0.975. The lower bound of 1 on the height keeps a flat box from
    // dividing by zero.
    const float t = std::clamp((float(y) + 0.5f - top) / std::max(1.0f, bottom - top), 0.0f, 1.0f);
    const tColor c = gMix(from, to, t);
    for (int x = std::max(0, int(left) - 1); x < std::min(canvas.mWidth(), int(right) + 2); ++x) {
      const float d = gRoundRectDistance(float(x) + 0.5f, float(y) + 0.5f, left, top, right, bottom, radius);
      // The distance becomes coverage: a pixel centre on the edge is half covered, and one half a
      // pixel or more inside is covered fully.
      canvas.mBlend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

// A line of width 1 from (x1, y) to (x2, y).
void gHorizontal(tArtCanvas& canvas, int x1, int x2, int y, const tColor& c) {
  // Both ends are drawn, so callers pass the last pixel, such as width - 1, and a span whose end
  // lies before its start draws nothing.
  for (int x = x1; x <= x2; ++x) canvas.mBlend(x, y, c, 1.0f);
}
void gVertical(tArtCanvas& canvas, int x, int y1, int y2, const tColor& c) {
  for (int y = y1; y <= y2; ++y) canvas.mBlend(x, y, c, 1.0f);
}

// A sunken box: the pane's bevel (tan and dark brown above and left, white below and right)
// around a face of `face`.
void gSunken(tArtCanvas& canvas, int x, int y, int w, int h, const tColor& face) {
  // These are the last column and row inside the box. Lines take such inclusive ends, while
  // mFillRoundRect takes edges, so the face below stops one pixel before r and b. A box 20 wide at
  // 0 has r = 19: columns 0 and 1 are bevel, 2 to 18 face and 19 white.
  const int r = x + w - 1, b = y + h - 1;
  gHorizontal(canvas, x, r, y, kTan);
  gVertical(canvas, x, y, b, kTan);
  gHorizontal(canvas, x + 1, r, b, kWhite);
  gVertical(canvas, r, y + 1, b, kWhite);
  gHorizontal(canvas, x + 1, r - 1, y + 1, kDarkBrown);
  gVertical(canvas, x + 1, y + 1, b - 1, kDarkBrown);
  canvas.mFillRoundRect(float(x + 2), float(y + 2), float(r), float(b), 0.0f, face);
}

// The faces of the four looks of a button or a mark: up, hover, down, grey.
struct tLook {
  // The face runs from fTop to fBottom, fEdge is the outline, and fMark colours the arrow, dot or
  // tick on the face.
  tColor fTop, fBottom, fEdge, fMark;
};
// Any number outside 1 to 3 gets the colours of the raised look. mField, mRow and mSpinnerArrows
// number their looks differently, so their numbers must not be passed here unchanged.
tLook gLook(int look) {
  switch (look) {
    case 1: return {kPaleLemon, kButter, kDarkBrown, kNavy};
    case 2: return {kBrightGold, kButter, kDarkBrown, kNavy};
    case 3: return {kKhaki, kKhaki, kTan, kTan};
    default: return {kButter, kBrightGold, kDarkBrown, kNavy};
  }
}

}  // namespace

// The canvas is larger than the panel by kShadow both ways, with the panel at its top left, so
// pane positions count from the panel's own corner. A caption of 0 or a pane without size leaves
// that part out.
tArtCanvas tUiArtPainter::mPanel(int width, int height, int caption, int paneX, int paneY, int paneWidth,
                                 int paneHeight) {
  tArtCanvas canvas(width + kShadow, height + kShadow);
  const float w = float(width), h = float(height);
  // The shadow: every other pixel black, a half tone that lets the stage show through.
  tArtCanvas shadow(width + kShadow, height + kShadow);
  // The shadow's shape goes to a canvas of its own, where its alpha serves as a mask. The half
  // threshold drops the soft rim, so the pixels taken from it are fully black.
  shadow.mFillRoundRect(float(kShadow), float(kShadow), w + kShadow, h + kShadow, 10.0f, kBlack);
  for (int y = 0; y < canvas.mHeight(); ++y)
    for (int x = 0; x < canvas.mWidth(); ++x)
      if ((x + y) % 2 == 0 && shadow.mAt(x, y).fA >= 0.5f) canvas.mBlend(x, y, kBlack, 1.0f);

  // The panel is built from nested layers, each painted over the middle of the one before. The
  // corner radius shrinks with the inset (10 at 0, 9 at 1, 7 at 3, 5 at 5, 4 at 6), which keeps
  // the rims evenly thick around the corners.
  canvas.mFillRoundRect(0, 0, w, h, 10.0f, kDarkBrown);
  gFillGradient(canvas, 1, 1, w - 1, h - 1, 9.0f, kBrightGold, kDarkGold);
  gFillGradient(canvas, 3, 3, w - 3, h - 3, 7.0f, kButter, kGold);
  canvas.mFillRoundRect(5, 5, w - 5, h - 5, 5.0f, kBrownGold);
  gFillGradient(canvas, 6, 6, w - 6, h - 6, 4.0f, kParchment, kCream);
  if (caption > 0) {
    // The band has round corners at all four ends, so the next fill squares the lower two by
    // covering its last four rows. A caption of 20 fills rows 6 to 25, of which 22 to 25 are flat,
    // and the dividing line lies on row 26.
    gFillGradient(canvas, 6, 6, w - 6, 6.0f + float(caption), 4.0f, kDarkGold, kDarkBrown);
    canvas.mFillRoundRect(6, 6.0f + float(caption) - 4.0f, w - 6, 6.0f + float(caption), 0.0f, kDarkBrown);
    gHorizontal(canvas, 6, width - 7, 6 + caption, kBrownGold);
  }
  if (paneWidth > 0 && paneHeight > 0) gSunken(canvas, paneX, paneY, paneWidth, paneHeight, kWhite);
  return canvas;
}

tArtCanvas tUiArtPainter::mButton(int width, int height, int look) {
  tArtCanvas canvas(width, height);
  const tLook colours = gLook(look);
  // Low buttons get smaller corners: a height of 15 gives a radius of 5, and from 21 upwards it
  // stays at 7.
  const float w = float(width), h = float(height), r = std::min(7.0f, h / 3.0f);
  canvas.mFillRoundRect(0, 0, w, h, r, colours.fEdge);
  gFillGradient(canvas, 1, 1, w - 1, h - 1, r - 1.0f, colours.fTop, colours.fBottom);
  if (look == 2) {
    // The light and shade lines start and end a corner radius in, so they do not stick out over
    // the round corners. The grey look gets neither and stays flat.
    gHorizontal(canvas, int(r), width - 1 - int(r), 1, kDarkGold);  // pressed in: shade at the top
  } else if (look != 3) {
    gHorizontal(canvas, int(r), width - 1 - int(r), 1, kWhite);  // raised: a light top edge
    gHorizontal(canvas, int(r), width - 1 - int(r), height - 2, kGold);
  }
  return canvas;
}

tArtCanvas tUiArtPainter::mRadio(int size, bool on, int look) {
  tArtCanvas canvas(size, size);
  const tLook colours = gLook(look);
  const float c = float(size) * 0.5f;
  // The full disc is the outline; the face drawn over it is 1.5 pixels smaller in radius, with the
  // same soft edge as gFillGradient.
  canvas.mFillCircle(c, c, c, colours.fEdge);
  // The face does not use the look's own gradient, because an idle radio is pale rather than gold.
  // Look 2 has no case here and would get the idle face.
  const tColor top = look == 3 ? kKhaki : look == 1 ? kPaleLemon : kWhite;
  const tColor bottom = look == 3 ? kKhaki : look == 1 ? kButter : kParchment;
  for (int y = 0; y < size; ++y) {
    const tColor shade = gMix(top, bottom, float(y) / float(size));
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) - (c - 1.5f);
      canvas.mBlend(x, y, shade, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
  // The dot goes on after the face, which would otherwise cover it. A size of 20 gives it a radius
  // of 4.4.
  if (on) canvas.mFillCircle(c, c, float(size) * 0.22f, colours.fMark);
  return canvas;
}

tArtCanvas tUiArtPainter::mCheck(int size, bool on, int look) {
  tArtCanvas canvas(size, size);
  const tLook colours = gLook(look);
  const float s = float(size);
  canvas.mFillRoundRect(0, 0, s, s, 3.0f, colours.fEdge);
  const tColor top = look == 3 ? kKhaki : look == 1 ? kPaleLemon : kWhite;
  const tColor bottom = look == 3 ? kKhaki : look == 1 ? kButter : kParchment;
  gFillGradient(canvas, 1.5f, 1.5f, s - 1.5f, s - 1.5f, 2.0f, top, bottom);
  if (on) {
    // The tick is laid out on a grid of 18 units and scaled to the box. At size 27 a unit is 1.5
    // pixels, so the first point (3.5, 9) lands on (5.25, 13.5).
    const float u = s / 18.0f;
    canvas.mFillPolygon({{3.5f * u, 9.0f * u},
                         {5.5f * u, 7.0f * u},
                         {7.5f * u, 10.5f * u},
                         {13.0f * u, 3.5f * u},
                         {15.0f * u, 5.5f * u},
                         {7.5f * u, 14.5f * u}},
                        colours.fMark);
  }
  return canvas;
}

tArtCanvas tUiArtPainter::mTileIcon(int size) {
  tArtCanvas canvas(size, size);
  const float s = float(size), depth = std::max(2.0f, s / 10.0f);
  // The face and the side seen at its right are centred together. At size 40 the depth is 4 and
  // the face 31.2 wide, so left is 2.4 and the side ends at 37.6, leaving 2.4 there too.
  const float width = s * 0.78f, left = (s - width - depth) * 0.5f;
  // The tile's side, then its face, then the red dragon on it.
  canvas.mFillRoundRect(left + depth, depth, left + width + depth, s, 3.0f, kDarkBrown);
  canvas.mFillRoundRect(left + depth, depth, left + width + depth - 1, s - 1, 3.0f, kTan);
  canvas.mFillRoundRect(left, 0, left + width, s - depth, 3.0f, kDarkBrown);
  gFillGradient(canvas, left + 1, 1, left + width - 1, s - depth - 1, 2.0f, kWhite, kParchment);
  // Without a glyph source the tile keeps a blank face.
  if (fGlyphs != nullptr) {
    const int gw = int(width * 0.8f), gh = int((s - depth) * 0.84f);
    const tMask glyph = fGlyphs->mTileGlyph(0x1F004, gw, gh, s / 40.0f);
    // The centring uses the size of the mask that came back, not the size asked for, since the two
    // may differ.
    const int gx = int(left + (width - float(glyph.fWidth)) * 0.5f);
    const int gy = int((s - depth - float(glyph.fHeight)) * 0.5f);
    // The dark copy lies one pixel down and right and must go first, so that the red glyph covers
    // all but its rim.
    canvas.mDrawMask(glyph, gx + 1, gy + 1, kDarkRed);
    canvas.mDrawMask(glyph, gx, gy, kRed);
  }
  return canvas;
}

namespace {

// A triangle pointing in `direction` (0 up, 1 down, 2 left, 3 right) centred on (cx, cy).
void gArrowMark(tArtCanvas& canvas, float cx, float cy, float half, int direction, const tColor& c) {
  // The triangle is flatter than it is wide: a half of 5 gives a base 10 long and a height of 6.
  // Rows count downwards, so the tip of the upward arrow lies at cy - h.
  const float h = half * 0.6f;
  switch (direction) {
    case 0: canvas.mFillPolygon({{cx - half, cy + h}, {cx + half, cy + h}, {cx, cy - h}}, c); break;
    case 1: canvas.mFillPolygon({{cx - half, cy - h}, {cx + half, cy - h}, {cx, cy + h}}, c); break;
    case 2: canvas.mFillPolygon({{cx + h, cy - half}, {cx + h, cy + half}, {cx - h, cy}}, c); break;
    default: canvas.mFillPolygon({{cx - h, cy - half}, {cx - h, cy + half}, {cx + h, cy}}, c); break;
  }
}

// A small tile face with a mah-jongg glyph, as the program's icon is drawn.
void gTileFace(tArtCanvas& canvas, tGlyphSource* glyphs, float left, float top, float width, float height,
               char32_t glyph, const tColor& ink) {
  // These are the layers of mTileIcon, moved to (left, top) and with the ink chosen by the caller.
  // The height includes the side below the face, which is why the depth is taken off wherever the
  // face or glyph is measured.
  const float depth = std::max(2.0f, height / 10.0f);
  canvas.mFillRoundRect(left + depth, top + depth, left + width + depth, top + height, 3.0f, kDarkBrown);
  canvas.mFillRoundRect(left + depth, top + depth, left + width + depth - 1, top + height - 1, 3.0f, kTan);
  canvas.mFillRoundRect(left, top, left + width, top + height - depth, 3.0f, kDarkBrown);
  gFillGradient(canvas, left + 1, top + 1, left + width - 1, top + height - depth - 1, 2.0f, kWhite, kParchment);
  // The blank tile stays when there is no glyph source.
  if (glyphs == nullptr) return;
  const int gw = int(width * 0.8f), gh = int((height - depth) * 0.84f);
  const tMask mask = glyphs->mTileGlyph(glyph, gw, gh, height / 40.0f);
  const int gx = int(left + (width - float(mask.fWidth)) * 0.5f);
  const int gy = int(top + (height - depth - float(mask.fHeight)) * 0.5f);
  canvas.mDrawMask(mask, gx, gy, ink);
}

}  // namespace

tArtCanvas tUiArtPainter::mTrack(int width, int height) {
  tArtCanvas canvas(width, height);
  // Half the shorter side as the radius makes the ends full half circles.
  const float w = float(width), h = float(height), r = std::min(w, h) * 0.5f;
  canvas.mFillRoundRect(0, 0, w, h, r, kDarkBrown);
  // A square counts as lying. gFillGradient shades only from top to bottom, so the upright track
  // gets a flat face and its shadow as a line along the left wall.
  if (width >= height) {
    gFillGradient(canvas, 1, 1, w - 1, h - 1, r - 1.0f, kBrownGold, kCream);
    gHorizontal(canvas, int(r), width - 1 - int(r), height - 1, kWhite);  // lit from above: the lower lip
  } else {
    canvas.mFillRoundRect(1, 1, w - 1, h - 1, r - 1.0f, kCream);
    gVertical(canvas, 1, int(r), height - 1 - int(r), kBrownGold);  // the shaded left wall
    gVertical(canvas, width - 1, int(r), height - 1 - int(r), kWhite);
  }
  return canvas;
}

tArtCanvas tUiArtPainter::mThumb(int width, int height, int look) {
  tArtCanvas canvas = mButton(width, height, look);
  const tLook colours = gLook(look);
  // Three grip grooves across the knob.
  const bool upright = height >= width;
  // The grooves lie 3 pixels apart around the middle, each a dark line with a white one after it.
  // A height of 24 puts the dark lines on rows 9, 12 and 15. They keep 4 pixels from both sides,
  // so a knob only 8 pixels across gets none.
  for (int k = -1; k <= 1; ++k) {
    if (upright) {
      const int y = height / 2 + 3 * k;
      gHorizontal(canvas, 4, width - 5, y, colours.fEdge);
      gHorizontal(canvas, 4, width - 5, y + 1, kWhite);
    } else {
      const int x = width / 2 + 3 * k;
      gVertical(canvas, x, 4, height - 5, colours.fEdge);
      gVertical(canvas, x + 1, 4, height - 5, kWhite);
    }
  }
  return canvas;
}

tArtCanvas tUiArtPainter::mArrowButton(int size, int direction, int look) {
  tArtCanvas canvas = mButton(size, size, look);
  // The pressed mark moves half a pixel down and right, so it seems to sink with the button.
  const float c = float(size) * 0.5f, offset = look == 2 ? 0.5f : 0.0f;
  gArrowMark(canvas, c + offset, c + offset, float(size) * 0.25f, direction, gLook(look).fMark);
  return canvas;
}

tArtCanvas tUiArtPainter::mDropFrame(int width, int height, int look) {
  tArtCanvas canvas(width, height);
  // The arrow button is a square as high as the frame, at the right end. A frame of 120 by 20 has
  // a field 100 wide and its button in columns 100 to 119. gPaintRecipe works out the field's
  // width in the same way for the separate field picture, so both must change together.
  const int field = width - height;
  // The outline around the field, which shows through (the field is its own picture).
  gHorizontal(canvas, 0, field, 0, look == 3 ? kTan : kDarkBrown);
  gHorizontal(canvas, 0, field, height - 1, look == 3 ? kTan : kDarkBrown);
  gVertical(canvas, 0, 0, height - 1, look == 3 ? kTan : kDarkBrown);
  tArtCanvas button = mArrowButton(height, 1, look);
  // The button is pasted last and covers the ends of the two lines, which run one pixel into it.
  canvas.mPaste(button, field, 0);
  return canvas;
}

tArtCanvas tUiArtPainter::mField(int width, int height, int look) {
  tArtCanvas canvas(width, height);
  // Here look 2 is grey and 1 is hover, unlike gLook, where 2 is pressed and 3 grey.
  gSunken(canvas, 0, 0, width, height, look == 2 ? kKhaki : look == 1 ? kPaleLemon : kWhite);
  return canvas;
}

tArtCanvas tUiArtPainter::mRow(int width, int height, int direction, int look) {
  tArtCanvas canvas(width, height);
  // Looks are 0 idle, 1 hover and 2 pressed; there is no grey row.
  const tColor face = look == 2 ? kBrightGold : look == 1 ? kPaleLemon : kParchment;
  canvas.mFillRoundRect(0, 0, float(width), float(height), 0.0f, kDarkBrown);
  // The face leaves the first and last columns brown but starts at row 0, so rows stacked on each
  // other show unbroken side borders. The tan line then replaces the brown of the bottom row as a
  // divider.
  gFillGradient(canvas, 1, 0, float(width - 1), float(height - 1), 0.0f, face, gMix(face, kCream, 0.5f));
  gHorizontal(canvas, 1, width - 2, height - 1, kTan);
  // A negative direction makes a plain row with no arrow; 0 and 1 make the rows that point up and
  // down.
  if (direction >= 0)
    gArrowMark(canvas, float(width) * 0.5f, float(height) * 0.5f, float(height) * 0.25f, direction, kNavy);
  return canvas;
}

tArtCanvas tUiArtPainter::mSpinnerArrows(int width, int height, int look) {
  tArtCanvas canvas(width, height);
  // The arrow column takes two thirds of the height but at least 12 pixels: 24 gives 16, and 15
  // would give 10 and gets 12. gPaintRecipe repeats this sum for the field picture, so the two
  // must stay equal.
  const int column = std::max(12, height * 2 / 3), field = width - column, half = height / 2;
  gHorizontal(canvas, 0, field, 0, look == 5 ? kTan : kDarkBrown);
  gHorizontal(canvas, 0, field, height - 1, look == 5 ? kTan : kDarkBrown);
  gVertical(canvas, 0, 0, height - 1, look == 5 ? kTan : kDarkBrown);
  // One look describes both arrows: 0 idle, 1 and 2 the pointer over the upper or lower, 3 and 4
  // the upper or lower pressed, 5 grey. Each arrow gets its own gLook number from it, so look 4
  // gives 0 above and 2 below.
  const int upper = look == 5 ? 3 : look == 1 ? 1 : look == 3 ? 2 : 0;
  const int lower = look == 5 ? 3 : look == 2 ? 1 : look == 4 ? 2 : 0;
  for (int part = 0; part < 2; ++part) {
    const int partLook = part == 0 ? upper : lower;
    // The lower button takes the odd row: a height of 25 splits into 12 and 13.
    const int top = part == 0 ? 0 : half, h = part == 0 ? half : height - half;
    tArtCanvas button = mButton(column, h, partLook);
    const float offset = partLook == 2 ? 0.5f : 0.0f;
    // The part number doubles as the arrow's direction, 0 for up and 1 for down.
    gArrowMark(button, float(column) * 0.5f + offset, float(h) * 0.5f + offset, float(h) * 0.3f, part,
               gLook(partLook).fMark);
    canvas.mPaste(button, field, top);
  }
  return canvas;
}

tArtCanvas tUiArtPainter::mFrame(int width, int height) {
  tArtCanvas canvas(width, height);
  // A bright ring between two dark ones, clear inside: it reads over any picture.
  const int edges[3] = {0, 1, 2};
  const tColor colours[3] = {kDarkBrown, kPaleLemon, kDarkBrown};
  for (int k = 0; k < 3; ++k) {
    // Each ring lies one pixel further in on all four sides; in a frame 20 wide the bright one
    // uses columns 1 and 18.
    const int e = edges[k];
    gHorizontal(canvas, e, width - 1 - e, e, colours[k]);
    gHorizontal(canvas, e, width - 1 - e, height - 1 - e, colours[k]);
    gVertical(canvas, e, e, height - 1 - e, colours[k]);
    gVertical(canvas, width - 1 - e, e, height - 1 - e, colours[k]);
  }
  return canvas;
}

tArtCanvas tUiArtPainter::mGaugeFill(int width, int height) {
  tArtCanvas canvas(width, height);
  gFillGradient(canvas, 0, 0, float(width), float(height), 0.0f, kBrightGreen, kFelt);
  // The light line lies on the second row, so the top row keeps the plain green as an edge.
  gHorizontal(canvas, 0, width - 1, 1, gMix(kBrightGreen, kWhite, 0.5f));
  return canvas;
}

tArtCanvas tUiArtPainter::mGem(int size, int look) {
  tArtCanvas canvas(size, size);
  // Unlike the radio, the gem takes its face from the look's own gradient, so it turns gold like a
  // button.
  const tLook colours = gLook(look);
  const float c = float(size) * 0.5f;
  canvas.mFillCircle(c, c, c, colours.fEdge);
  for (int y = 0; y < size; ++y) {
    const tColor shade = gMix(colours.fTop, colours.fBottom, float(y) / float(size));
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) - (c - 1.5f);
      canvas.mBlend(x, y, shade, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
  canvas.mRing(c, c, c - 3.5f, 1.0f, look == 2 ? kDarkGold : kWhite);
  const float offset = look == 2 ? 0.5f : 0.0f;
  // The right-pointing triangle has its centre of mass a third of h left of the point it is drawn
  // around. With these sizes that is about 0.048 of the gem, and the shift of 0.05 brings the
  // weight back to the middle.
  gArrowMark(canvas, c + float(size) * 0.05f + offset, c + offset, float(size) * 0.24f, 3,
             look == 1 ? kRed : colours.fMark);
  return canvas;
}

tArtCanvas tUiArtPainter::mSpark(int size, int look) {
  const tColor cores[4] = {kPaleLemon, kRed, kWhite, kBrightGreen};
  const tColor halos[4] = {kBrightGold, kDarkRed, kCream, kGreen};
  tArtCanvas canvas(size, size);
  const float c = float(size) * 0.5f;
  // The mask keeps the index inside the four entries, so look 4 would paint as 0. The wider halo
  // goes first and the core covers its middle.
  canvas.mFillCircle(c, c, c - 0.5f, halos[look & 3]);
  canvas.mFillCircle(c, c, c * 0.55f, cores[look & 3]);
  return canvas;
}

tArtCanvas tUiArtPainter::mWipeBar(int width, int height) {
  tArtCanvas canvas(width, height);
  gFillGradient(canvas, 0, 0, float(width), float(height), 0.0f, kRed, kDarkRed);
  gVertical(canvas, 0, 0, height - 1, kBrightGold);
  gVertical(canvas, 1, 0, height - 1, kGold);
  gVertical(canvas, width - 2, 0, height - 1, kGold);
  gVertical(canvas, width - 1, 0, height - 1, kDarkGold);
  // Lozenges down the middle, one every bar width, each with a pale heart.
  const float c = float(width) * 0.5f, half = float(width) * 0.28f;
  // The first lozenge sits half a bar width from the top and the next ones a full width apart. A
  // bar 20 wide has them at 10, 30, 50 and so on, each reaching 5.6 pixels from its centre.
  for (float cy = float(width) * 0.5f; cy < float(height); cy += float(width)) {
    for (int y = int(cy - half) - 1; y <= int(cy + half) + 1; ++y)
      for (int x = 0; x < width; ++x) {
        // The sum of the two distances, rather than the straight distance, is what makes the shape
        // a lozenge. The pale heart uses the same sum with 0.4 of the reach.
        const float d = std::abs(float(x) + 0.5f - c) + std::abs(float(y) + 0.5f - cy);
        canvas.mBlend(x, y, kBrightGold, std::clamp(half + 0.5f - d, 0.0f, 1.0f));
        canvas.mBlend(x, y, kPaleLemon, std::clamp(half * 0.4f + 0.5f - d, 0.0f, 1.0f));
      }
  }
  return canvas;
}

// Builds one text line for an animation in which bars cover a screen. A bar stays once it has
// come, and each frame lists all the bars, not just the changes. With two bars, height 480 and
// pattern 0, the first frame reads 0:1:pWipeBar480:0:0+1:0, where the second bar is still absent.
std::string gWipeSequence(const std::string& name, int width, int height, int pattern, const std::string& sound) {
  // The count is rounded up so that a width that is no multiple of the bar is still covered, the
  // last bar then running past it. The width must be at least 1, or there would be no largest
  // entry to take below.
  const int bars = (width + kWipeBarWidth - 1) / kWipeBarWidth;
  // The frame in which each bar comes.
  std::vector<int> comes(size_t(bars), 0);
  for (int i = 0; i < bars; ++i) {
    // This is the distance to the nearer end. Five bars give 0 1 2 1 0, which is pattern 3,
    // closing from both sides; pattern 2 turns it into 2 1 0 1 2 and opens from the middle.
    // Patterns 0 and 1 run from the left and from the right.
    const int middle = std::min(i, bars - 1 - i);
    switch (pattern & 3) {
      case 0: comes[size_t(i)] = i; break;
      case 1: comes[size_t(i)] = bars - 1 - i; break;
      case 2: comes[size_t(i)] = (bars - 1) / 2 - middle; break;
      default: comes[size_t(i)] = middle; break;
    }
  }
  const int last = *std::max_element(comes.begin(), comes.end());
  // gPaintRecipe paints the bar under this same name, built from the height, so the two spellings
  // must agree.
  const std::string bar = "pWipeBar" + std::to_string(height);
  std::string out = "sequence " + name + " rate=12 cells=" + std::to_string(bars);
  if (!sound.empty()) out += " sound=" + sound;
  // Three frames of the closed screen at the end.
  for (int f = 0; f <= last + 3; ++f) {
    std::string frame;
    for (int i = 0; i < bars; ++i) {
      std::string record = std::to_string(i) + ":0";
      if (comes[size_t(i)] <= f)
        record = std::to_string(i) + ":1:" + bar + ":" + std::to_string(i * kWipeBarWidth) + ":0";
      frame += (frame.empty() ? "" : "+") + record;
    }
    out += " " + frame;
  }
  return out + "\n";
}

namespace {

constexpr int kSparks = 10;       // sparks a burst
constexpr int kBurstFrames = 9;   // frames a burst lasts
constexpr int kBurstSpacing = 4;  // frames between two bursts
constexpr int kSparkSizes[4] = {14, 12, 10, 8};

// The game's generator: x * 1103515245 + 12345, the result (x >> 16) & 0x7fff.
int gNextDraw(uint32_t& state) {
  // The unsigned arithmetic wraps at 32 bits, which the generator relies on. The caller's state
  // moves on, and the answer lies between 0 and 32767.
  state = state * 1103515245u + 12345u;
  return int((state >> 16) & 0x7fff);
}

}  // namespace

// Builds one text line with overlapping bursts of sparks, the same for the same seed. bursts must
// be at least 1 for the frame count to hold; the recipe allows 1 to 6.
std::string gRewardSequence(const std::string& name, uint32_t seed, int bursts) {
  struct tBurst {
    int fX, fY, fStart;
  };
  std::vector<tBurst> list;
  uint32_t state = seed;
  for (int b = 0; b < bursts; ++b) {
    // Each burst takes two draws, x before y, and swapping them would move the bursts of existing
    // seeds. Seed 0 draws 0 and 21468, so its first burst lies at (120, 208). Centres fall within
    // 120 to 519 across and 100 to 339 down.
    const int x = 120 + gNextDraw(state) % 400, y = 100 + gNextDraw(state) % 240;
    list.push_back({x, y, b * kBurstSpacing});
  }
  // Two empty frames follow the last burst. Three bursts start at frames 0, 4 and 8, the last is
  // seen through frame 16, and the total is 19.
  const int frames = (bursts - 1) * kBurstSpacing + kBurstFrames + 2;
  std::string out = "sequence " + name + " rate=12 cells=" + std::to_string(bursts * kSparks);
  for (int f = 0; f < frames; ++f) {
    std::string frame;
    for (int b = 0; b < bursts; ++b) {
      const tBurst& burst = list[size_t(b)];
      const int age = f - burst.fStart;
      for (int s = 0; s < kSparks; ++s) {
        // Each burst owns ten cells of its own, because a new one starts while the one before is
        // still flying.
        const int cell = b * kSparks + s;
        std::string record = std::to_string(cell) + ":0";
        if (age >= 0 && age < kBurstFrames) {
          // The sparks fly out and fall a little, growing smaller as they go.
          const double angle = 6.283185307179586 * double(s) / kSparks;
          // The ring starts 10 pixels out and grows by 13 a frame, to 114 at age 8.
          const double radius = 10.0 + 13.0 * age;
          // The size drops every third frame: 14 for ages 0 to 2, 12 for 3 to 5, 10 for 6 to 8.
          // The picture's name below uses the same index, so the offset of half a size fits the
          // picture shown.
          const int size = kSparkSizes[std::min(3, age / 3)];
          const int x = burst.fX + int(std::lround(std::cos(angle) * radius)) - size / 2;
          // The fall grows with the square of the age, in whole pixels: 0 at age 1, 3 at age 3, 21
          // at age 8. At age 3 spark 0 thus has its top left corner 43 right of the burst's centre
          // and 3 above it.
          const int y = burst.fY + int(std::lround(std::sin(angle) * radius)) + age * age / 3 - size / 2;
          record = std::to_string(cell) + ":1:pSpark" + std::to_string(std::min(3, age / 3)) + ":" + std::to_string(x) +
                   ":" + std::to_string(y);
        }
        frame += (frame.empty() ? "" : "+") + record;
      }
    }
    out += " " + frame;
  }
  return out + "\n";
}

tArtCanvas tUiArtPainter::mTiles(int columns, int rows, int size, int scale) {
  // Tiles are a quarter higher than wide: a size of 32 steps 32 across and 40 down.
  const int stepX = size, stepY = size * 5 / 4;
  const float k = 1.0f / float(scale);
  // The extra half size leaves a margin of a quarter on either side. Ten columns of 32 make 336
  // pixels, and a scale of 4 makes that 84.
  tArtCanvas canvas((columns * stepX + size / 2) / scale, (rows * stepY + size / 2) / scale);
  gFillGradient(canvas, 0, 0, float(canvas.mWidth()), float(canvas.mHeight()), 0.0f, kGreen, kFelt);
  const tColor inks[3] = {kRed, kGreen, kNavy};
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const int n = row * columns + column;
      const float left = float(size / 4 + column * stepX) * k, top = float(size / 4 + row * stepY) * k;
      const float width = float(stepX) * 0.82f * k, height = float(stepY) * 0.9f * k;
      if (scale == 1) {
        // Steps of 7 through 34 glyphs meet each one before repeating, as 7 and 34 share no
        // factor: tiles 0, 1, 2 show 0, 7, 14, and tile 5 shows 1. The small picture picks its
        // inks by the same n, so the colours match tile by tile.
        gTileFace(canvas, fGlyphs, left, top, width, height, char32_t(0x1F000 + (n * 7) % 34), inks[n % 3]);
      } else {
        // Too small for a glyph: the tile's body and a spot of its ink.
        canvas.mFillRoundRect(left + 1, top + 1, left + width + 1, top + height, 1.0f, kDarkBrown);
        canvas.mFillRoundRect(left, top, left + width, top + height - 1, 1.0f, kParchment);
        canvas.mFillRoundRect(left + width * 0.3f, top + height * 0.3f, left + width * 0.7f, top + height * 0.65f, 0.0f,
                              inks[n % 3]);
      }
    }
  return canvas;
}

namespace {

// Accepts plain digits only, so a sign or a space is refused, and the limit of six digits keeps
// std::stoi within an int. A number outside low to high is still stored in out, so callers must go
// by the answer.
bool gNumber(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) return false;
  out = std::stoi(text);
  return out >= low && out <= high;
}

}  // namespace

// For callers that want the pictures alone. Sounds and sequences are still read and checked, so a
// mistake in them fails here too; their text is then dropped.
bool gPaintRecipe(const std::string& recipe, tUiArtPainter& painter, std::string& castFile,
                  std::vector<tUiPicture>& pictures, std::string& error) {
  std::string sequences;
  return gPaintRecipe(recipe, painter, castFile, pictures, sequences, error);
}

// Pictures and text are added to the caller's outputs as the lines are read, so after a failure
// these hold the part done before the faulty line. The error gives that line's number and the
// reason.
bool gPaintRecipe(const std::string& recipe, tUiArtPainter& painter, std::string& castFile,
                  std::vector<tUiPicture>& pictures, std::string& sequences, std::string& error) {
  std::istringstream lines(recipe);
  std::string line;
  int number = 0;
  std::map<std::string, bool> names;
  std::set<std::string> sounds;
  // Claims the name before storing the picture, so a second use changes nothing and answers false.
  // Sounds and sequences enter their names in the same map without a picture.
  const auto add = [&](const std::string& name, tArtCanvas canvas) {
    if (!names.emplace(name, true).second) return false;
    pictures.push_back({name, std::move(canvas)});
    return true;
  };
  while (std::getline(lines, line)) {
    // Blank lines and comments are counted too, so the number in an error is the line's place in
    // the recipe.
    ++number;
    // The cut comes before the split into words, so a name or path cannot contain this sign.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string command, name;
    if (!(words >> command)) continue;
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (!(words >> name)) return fail(command + " needs a name");
    if (command == "file") {
      // A later file line replaces an earlier one, and further words on it are ignored.
      castFile = name;
      continue;
    }
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    // A missing word counts as a bad size, so callers need not check the number of words first.
    // Sizes run from 8 to 960.
    const auto size = [&](size_t at, int& out) { return at < rest.size() && gNumber(rest[at], 8, 960, out); };
    bool added = true;
    if (command == "panel") {
      int width = 0, height = 0, caption = 0, pane[4] = {0, 0, 0, 0};
      if (!size(0, width) || !size(1, height)) return fail("panel NAME W H [caption=N] [pane=X,Y,W,H]");
      for (size_t i = 2; i < rest.size(); ++i) {
        const std::string& option = rest[i];
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the 8 characters of "caption=" are then cut off.
        if (option.rfind("caption=", 0) == 0) {
          // A panel 200 high takes captions from 8 to 180. Below a height of 28 the range is empty
          // and any caption is refused.
          if (!gNumber(option.substr(8), 8, height - 20, caption))
            return fail("caption= takes a height inside the panel");
        } else if (option.rfind("pane=", 0) == 0) {
          std::istringstream parts(option.substr(5));
          std::string part;
          for (int k = 0; k < 4; ++k) {
            if (!std::getline(parts, part, ',') || !gNumber(part, 0, 960, pane[k])) return fail("pane= takes X,Y,W,H");
          }
          // The rim is 6 pixels thick, so in a panel 300 wide the pane must end by 294. The bevel
          // uses 3 pixels each way, and the least size of 4 leaves a face of one.
          if (pane[0] + pane[2] > width - 6 || pane[1] + pane[3] > height - 6 || pane[2] < 4 || pane[3] < 4)
            return fail("the pane lies outside the panel's face");
        } else {
          return fail("unknown option '" + option + "'");
        }
      }
      added = add(name, painter.mPanel(width, height, caption, pane[0], pane[1], pane[2], pane[3]));
    } else if (command == "button") {
      int width = 0, height = 0;
      if (!size(0, width) || !size(1, height) || rest.size() != 2) return fail("button NAME W H");
      // The suffixes stand in the order of gLook's numbers, so a button named OK gives OKUp,
      // OKHover, OKDown and OKGrey. The loop stops at the first name already taken.
      const char* const looks[4] = {"Up", "Hover", "Down", "Grey"};
      for (int look = 0; look < 4 && added; ++look)
        added = add(name + looks[look], painter.mButton(width, height, look));
    } else if (command == "radio" || command == "check") {
      int side = 0;
      if (!size(0, side) || rest.size() != 1) return fail(command + " NAME SIZE");
      const char* const looks[3] = {"", "Hover", "Grey"};
      // Radios and checks have no pressed picture, so the third suffix, Grey, must map to look 3
      // rather than 2.
      const int kinds[3] = {0, 1, 3};
      for (int look = 0; look < 3 && added; ++look) {
        for (const bool on : {false, true}) {
          tArtCanvas canvas =
              command == "radio" ? painter.mRadio(side, on, kinds[look]) : painter.mCheck(side, on, kinds[look]);
          added = added && add(name + (on ? "On" : "Off") + looks[look], std::move(canvas));
        }
      }
    } else if (command == "track" || command == "gauge" || command == "pane" || command == "frame") {
      int width = 0, height = 0;
      if (!size(0, width) || !size(1, height) || rest.size() != 2) return fail(command + " NAME W H");
      if (command == "frame") {
        added = add(name, painter.mFrame(width, height));
      } else if (command == "pane") {
        added = add(name, painter.mField(width, height, 0));
      } else if (command == "track") {
        added = add(name, painter.mTrack(width, height));
      } else {
        // The fill is 4 pixels smaller than the trough both ways to fit inside its bevel. The
        // least size of 8 still leaves it 4.
        added = add(name + "Trough", painter.mField(width, height, 0)) &&
                add(name + "Fill", painter.mGaugeFill(width - 4, height - 4));
      }
    } else if (command == "thumb") {
      int width = 0, height = 0;
      if (!size(0, width) || !size(1, height) || rest.size() != 2) return fail("thumb NAME W H");
      added = add(name, painter.mThumb(width, height, 0));
      // The hot spot, the knob's middle, may be set only after a successful add; otherwise back()
      // would be some other picture, or none.
      if (added) {
        pictures.back().fHotX = width / 2;
        pictures.back().fHotY = height / 2;
      }
    } else if (command == "arrow") {
      // The numbers are the directions gArrowMark draws.
      static const std::map<std::string, int> directions = {{"up", 0}, {"down", 1}, {"left", 2}, {"right", 3}};
      int side = 0;
      if (!size(0, side) || rest.size() != 2 || directions.count(rest[1]) == 0)
        return fail("arrow NAME SIZE up|down|left|right");
      const char* const looks[4] = {"Up", "Hover", "Down", "Grey"};
      for (int look = 0; look < 4 && added; ++look)
        added = add(name + looks[look], painter.mArrowButton(side, directions.at(rest[1]), look));
    } else if (command == "droplist" || command == "spinner") {
      int width = 0, height = 0;
      // The width rule leaves a drop list a field at least as wide as its square button.
      if (!size(0, width) || !size(1, height) || rest.size() != 2 || width < 2 * height)
        return fail(command + " NAME W H, at least twice as wide as high");
      if (command == "droplist") {
        const int field = width - height;
        // The order follows gLook: idle, hover, pressed, grey.
        const char* const frames[4] = {"", "OverArrow", "Pressed", "Grey"};
        for (int look = 0; look < 4 && added; ++look)
          added = add(name + frames[look], painter.mDropFrame(width, height, look));
        added = added && add(name + "Row", painter.mRow(field, height, -1, 0)) &&
                add(name + "Field", painter.mField(field, height, 0)) &&
                add(name + "FieldGrey", painter.mField(field, height, 2));
        const std::string rows[6] = {"UpRow", "UpRowHover", "UpRowDown", "DownRow", "DownRowHover", "DownRowDown"};
        // k counts through two directions of three looks: k = 4 gives direction 1 and look 1,
        // which is DownRowHover.
        for (int k = 0; k < 6 && added; ++k) added = add(name + rows[k], painter.mRow(field, height, k / 3, k % 3));
      } else {
        // The order must match the look numbers that mSpinnerArrows splits between its two arrows.
        const char* const looks[6] = {"", "OverUp", "OverDown", "UpPressed", "DownPressed", "Grey"};
        for (int look = 0; look < 6 && added; ++look)
          added = add(name + looks[look], painter.mSpinnerArrows(width, height, look));
        // This is the width left beside the arrow column: a spinner of 60 by 24 has a column of 16
        // and a field of 44.
        const int field = width - std::max(12, height * 2 / 3);
        added = added && add(name + "Field", painter.mField(field, height, 0)) &&
                add(name + "FieldGrey", painter.mField(field, height, 2));
      }
    } else if (command == "gem") {
      int side = 0;
      if (!size(0, side) || rest.size() != 1) return fail("gem NAME SIZE");
      added = add(name + "Down", painter.mGem(side, 2)) && add(name + "Hover", painter.mGem(side, 1)) &&
              add(name, painter.mGem(side, 0));
    } else if (command == "tiles") {
      int columns = 0, rows = 0, side = 0, scale = 0;
      // Besides the single ranges, the product of count and size is bounded: 12 columns of 80 make
      // 960 and pass, 13 make 1040 and are refused.
      if (rest.size() != 4 || !gNumber(rest[0], 1, 40, columns) || !gNumber(rest[1], 1, 40, rows) || !size(2, side) ||
          !gNumber(rest[3], 1, 16, scale) || columns * side > 960 || rows * side > 960)
        return fail("tiles NAME COLUMNS ROWS SIZE SCALE");
      // The large picture uses scale 1, which draws glyphs; the small one has the same layout
      // divided by the scale.
      added = add(name, painter.mTiles(columns, rows, side, 1)) &&
              add(name + "Mini", painter.mTiles(columns, rows, side, scale));
    } else if (command == "reward") {
      int seed = 0, bursts = 0;
      if (rest.size() != 2 || !gNumber(rest[0], 0, 32767, seed) || !gNumber(rest[1], 1, 6, bursts))
        return fail("reward NAME SEED BURSTS");
      // The spark pictures do not depend on the seed, so the first reward paints them and later
      // ones reuse them.
      if (names.count("pSpark0") == 0)
        for (int look = 0; look < 4; ++look)
          add("pSpark" + std::to_string(look), painter.mSpark(kSparkSizes[look], look));
      sequences += gRewardSequence(name, uint32_t(seed), bursts);
      added = names.emplace(name, true).second;
    } else if (command == "sound") {
      // A generated WAV file (its path from the cast folder) that the sequences below may carry.
      if (rest.size() != 1) return fail("sound NAME FILE");
      sequences += "sound " + name + " wav " + rest[0] + "\n";
      // Remembered apart from the other names, so a wipe can refer to a sound but not to a
      // picture. The sound line must come before the wipe that uses it.
      sounds.insert(name);
      added = names.emplace(name, true).second;
    } else if (command == "wipe") {
      int width = 0, height = 0, pattern = 0;
      if (rest.size() < 3 || rest.size() > 4 || !size(0, width) || !size(1, height) || !gNumber(rest[2], 0, 3, pattern))
        return fail("wipe NAME W H PATTERN [SOUND]");
      const std::string sound = rest.size() == 4 ? rest[3] : std::string();
      if (!sound.empty() && sounds.count(sound) == 0) return fail("'" + sound + "' is no sound named above");
      const std::string bar = "pWipeBar" + std::to_string(height);
      // Wipes of equal height share one bar picture, since its name holds nothing but the height.
      if (names.count(bar) == 0) add(bar, painter.mWipeBar(kWipeBarWidth, height));
      sequences += gWipeSequence(name, width, height, pattern, sound);
      added = names.emplace(name, true).second;
    } else if (command == "tileicon") {
      int side = 0;
      if (!size(0, side) || rest.size() != 1) return fail("tileicon NAME SIZE");
      added = add(name, painter.mTileIcon(side));
    } else {
      return fail("unknown command '" + command + "'");
    }
    // The branches leave a taken name to this one check, which names the recipe's base name even
    // when a suffixed picture clashed.
    if (!added) return fail("'" + name + "' makes a picture named twice");
  }
  if (castFile.empty()) {
    error = "the recipe names no cast file";
    return false;
  }
  return true;
}

// The recipe is painted completely before the first file is written, so a mistake in it leaves the
// folder untouched. A later write error stops the work with the bitmaps written so far still in
// place.
bool gWriteUiArt(const std::string& recipe, tUiArtPainter& painter, const std::string& castFolder,
                 const std::string& preview, std::string& error) {
  std::string castFile, sequences;
  std::vector<tUiPicture> pictures;
  if (!gPaintRecipe(recipe, painter, castFile, pictures, sequences, error)) return false;
  // A folder that cannot be made is not reported here; the writes into it fail and give the path.
  std::error_code ignored;
  std::filesystem::create_directories(castFolder + "/sprites", ignored);

  // The fixed colours alone: the pictures look the same under every scene's palette.
  tArtPalette palette;
  palette.mKeepFixedOnly();
  std::string description =
      "# Generated by uiart: the pictures of the dialogs, in the fixed game colours.\nfile " + castFile + "\n";
  // The sheet keeps 8 pixels around and between pictures. rowWidth is where the next picture goes
  // and sheetHeight the top of the current row.
  int sheetWidth = 8, sheetHeight = 8, rowWidth = 8, rowHeight = 0;
  struct tPlaced {
    std::vector<uint8_t> fPixels;
    int fX, fY, fWidth, fHeight;
  };
  std::vector<tPlaced> placed;
  for (const tUiPicture& picture : pictures) {
    const int width = picture.fCanvas.mWidth(), height = picture.fCanvas.mHeight();
    const std::vector<uint8_t> pixels = palette.mReduce(picture.fCanvas, true, true, true);
    const std::string file = "sprites/" + picture.fName + ".bmp";
    if (!gWriteBmp8(castFolder + "/" + file, width, height, pixels, palette.mColours())) {
      error = castFolder + "/" + file + " cannot be written";
      return false;
    }
    description += "sprite " + picture.fName + " bmp " + file;
    // The two extra words are written only when a hot spot was set, as the thumbs do.
    if (picture.fHotX != 0 || picture.fHotY != 0) {
      description += ' ';
      description += std::to_string(picture.fHotX);
      description += ' ';
      description += std::to_string(picture.fHotY);
    }
    description += '\n';
    // The preview: rows of pictures at most 640 pixels wide.
    if (rowWidth + width + 8 > 640 && rowWidth > 8) {
      sheetHeight += rowHeight + 8;
      rowWidth = 8;
      rowHeight = 0;
    }
    placed.push_back({pixels, rowWidth, sheetHeight, width, height});
    rowWidth += width + 8;
    rowHeight = std::max(rowHeight, height);
    sheetWidth = std::max(sheetWidth, rowWidth);
  }
  // The loop adds a row's height only when the next row begins, so the last row is added here.
  sheetHeight += rowHeight + 8;
  // The sheet can be made only now that its final size is known, which is why the pixels and
  // places were kept.
  std::vector<uint8_t> sheet(size_t(sheetWidth) * size_t(sheetHeight), 45);  // the dark green of the felt
  for (const tPlaced& p : placed)
    for (int y = 0; y < p.fHeight; ++y)
      for (int x = 0; x < p.fWidth; ++x)
        if (const uint8_t index = p.fPixels[size_t(y) * size_t(p.fWidth) + size_t(x)]; index != 0)
          sheet[size_t(p.fY + y) * size_t(sheetWidth) + size_t(p.fX + x)] = index;
  if (!preview.empty() && !gWritePng(preview, sheetWidth, sheetHeight, sheet, palette.mColours())) {
    error = preview + " cannot be written";
    return false;
  }

  // The sequences follow the sprite lines, so the pictures they name are listed before them.
  description += sequences;
  const std::string path = castFolder + "/uiart.cast";
  // Written last, so an error in a bitmap or the preview leaves an earlier cast file as it was.
  if (!gWriteFileAtomically(path, description)) {
    error = path + " cannot be written";
    return false;
  }
  return true;
}
