/*
 * Paints the logo cards, the title backdrop and the sparkle, each on a canvas of its own. The
 * cards and the backdrop are laid out in units of a 960-wide screen and multiplied by width / 960,
 * vertical positions included, so the canvas should keep the 4:3 shape. Painting runs from back to
 * front: the gradient overwrites the whole canvas and must come first, then come tiles from the
 * painter and text masks from the glyph source.
 */
#include "tools/tileart/tIntroArt.h"

#include <algorithm>
#include <cmath>

#include "tools/tileart/tTileThemes.h"

namespace {

struct tCardLook {
  uint32_t fTop, fBottom;  // the background gradient
  uint32_t fInk, fSoft;    // the wordmark and the line below it
};

// The cards of a scene share its palette: scenes 0, 3 and 4 are dark, 1 warm, 2 light.
tCardLook gLook(int scene) {
  // Scene 2 turns the contrast round, with dark ink on a light ground. Scene 0 and any unknown
  // number take the default.
  switch (scene) {
    case 1: return {0x3A1606, 0x120503, 0xFFD27A, 0xE8B070};
    case 2: return {0xFFFFFF, 0xE9EEF4, 0x1C3A66, 0x4A6A90};
    case 3: return {0x0B2A3C, 0x04121C, 0xBFE6FF, 0x7FB4D6};
    case 4: return {0x1E0E33, 0x0A0514, 0xF2D7FF, 0xC39BDB};
    default: return {0x0F3B2A, 0x041A11, 0xFBF4DC, 0xB8D8C0};
  }
}

// Dividing by the height less one makes the last row exactly `bottom`; the max keeps a canvas of
// one row from dividing by zero.
void gGradient(tArtCanvas& canvas, uint32_t top, uint32_t bottom) {
  const tColor a = gHex(top), b = gHex(bottom);
  for (int y = 0; y < canvas.mHeight(); ++y) {
    const tColor c = gMix(a, b, float(y) / float(std::max(canvas.mHeight() - 1, 1)));
    for (int x = 0; x < canvas.mWidth(); ++x) canvas.mAt(x, y) = c;
  }
}

// A line of text centred on x at the top y; answers its height.
int gCentredText(tArtCanvas& canvas, tGlyphSource& glyphs, const std::string& text, int pixels, int x, int y,
                 const tColor& ink) {
  const tMask mask = glyphs.mText(text, pixels);
  // mText crops to the ink, so y is the top of the ink and not a baseline, and the centring goes
  // by visible width.
  canvas.mDrawMask(mask, x - mask.fWidth / 2, y, ink);
  return mask.fHeight;
}

// One upright tile: its body in the classic bone and a face of the classic set.
void gTile(tArtCanvas& canvas, tTileArtPainter& painter, int cell, int x, int y, int width, int height) {
  const tTileTheme theme = gTileScenes().front().fTheme;
  const int depth = std::max(width / 5, 3);
  int hx = 0, hy = 0;
  const tArtCanvas body = painter.mBody(theme, width, height, depth, 0, false, hx, hy);
  const tArtCanvas face = painter.mFace(theme, cell, width, height, true);
  // The body is larger than the face; hx and hy move it back so that the face's corner falls on x,
  // y. The face goes on second, or the body would hide it.
  canvas.mPaste(body, x - hx, y - hy);
  canvas.mPaste(face, x, y);
}

// The emblem: two tiles leaning on each other, the pair the game is about.
void gEmblem(tArtCanvas& canvas, tTileArtPainter& painter, int cx, int top, float scale) {
  // Both tiles stay upright and the second is set lower. At scale 1.6 they are 96 x 120, the left
  // one starting at cx - 102 and the right one at cx + 12, 16 pixels further down.
  const int w = int(60 * scale), h = int(75 * scale);
  gTile(canvas, painter, 124, cx - w - int(4 * scale), top, w, h);  // red dragon
  gTile(canvas, painter, 124, cx + int(8 * scale), top + int(10 * scale), w, h);
}

}  // namespace

tArtCanvas gPaintLogoCard(tTileArtPainter& painter, tGlyphSource& glyphs, const std::string& name, int width,
                          int height) {
  // A name that is not in kLogoCards keeps scene 0 and gets the text of the last branch.
  int scene = 0;
  for (const tLogoCard& card : kLogoCards)
    if (name == card.fName) scene = card.fScene;
  const tCardLook look = gLook(scene);
  tArtCanvas canvas(width, height);
  gGradient(canvas, look.fTop, look.fBottom);
  const float s = float(width) / 960.0f;
  const int cx = width / 2;
  const tColor ink = gHex(look.fInk), soft = gHex(look.fSoft);
  // Takes size and position in layout units: at width 640, size 96 at y 390 becomes 64 at 260.
  // Text never goes below 8 pixels.
  const auto text = [&](const std::string& line, int pixels, int y, const tColor& colour) {
    return gCentredText(canvas, glyphs, line, std::max(int(float(pixels) * s), 8), cx, int(float(y) * s), colour);
  };
  if (name == "ALOGO") {
    gEmblem(canvas, painter, cx, int(190 * s), s * 1.6f);
    text("PAIRLOCK", 96, 390, ink);
    text("tile matching and mah-jongg", 30, 510, soft);
  } else if (name == "ALOGO2" || name == "ALOGO3") {
    const bool second = name == "ALOGO2";
    // Cells count single tiles, four to a kind, so 36 is the first tile of kind 9.
    const int cells[3] = {second ? 0 : 72, second ? 36 : 108, second ? 72 : 120};
    const int w = int(60 * s * 1.4f), h = int(75 * s * 1.4f);
    // Starts half of three tiles and two gaps left of the middle. At width 960 a tile is 84 wide
    // and a gap 20, so the row runs from 334 to 626, centred on 480.
    for (int i = 0; i < 3; ++i)
      gTile(canvas, painter, cells[i], cx - w * 3 / 2 - int(20 * s) + i * (w + int(20 * s)), int(200 * s), w, h);
    text(second ? "Find the pairs" : "Clear the board", 64, 400, ink);
    text(second ? "two free tiles of a kind, one click each" : "one pair at a time, until no tile is left", 28, 490,
         soft);
  } else if (name == "MWLLOGO") {
    // A lantern: a glow, its body and its cap.
    canvas.mFillCircle(float(cx), 250 * s, 120 * s, gHex(0xFFB347, 0.18f));
    canvas.mFillCircle(float(cx), 250 * s, 80 * s, gHex(0xFFC766, 0.35f));
    canvas.mFillRoundRect(cx - 46 * s, 190 * s, cx + 46 * s, 310 * s, 30 * s, gHex(0xE0502A));
    canvas.mFillRoundRect(cx - 30 * s, 200 * s, cx + 30 * s, 300 * s, 20 * s, gHex(0xFFD27A));
    canvas.mFillRoundRect(cx - 34 * s, 176 * s, cx + 34 * s, 192 * s, 4 * s, gHex(0x5A2A10));
    canvas.mFillRoundRect(cx - 34 * s, 308 * s, cx + 34 * s, 324 * s, 4 * s, gHex(0x5A2A10));
    text("Merrowlight", 80, 380, ink);
    text("games for quiet evenings", 30, 490, soft);
  } else if (name == "CLOGO") {
    text("Lettering", 40, 220, soft);
    text("DejaVu and Symbola", 64, 290, ink);
    text("free fonts, drawn into the game's own art", 28, 400, soft);
  } else if (name == "DLOGO") {
    text("Pictures", 40, 220, soft);
    text("painted by program", 64, 290, ink);
    text("every tile, pointer and backdrop", 28, 400, soft);
  } else {
    text("Four players, four rule sets", 54, 250, ink);
    text("American, Chinese, Japanese and Western mah-jongg", 28, 350, soft);
    text("click or press a key to go on", 24, 600, soft);
  }
  return canvas;
}

// The ring lattice takes 12 steps of 80 and 8 steps of 90 layout units, which is 960 by 720, with
// odd rows moved half a step. The subtitle hangs from the height of the name's mask, so it follows
// the name's size.
tArtCanvas gPaintTitleBackdrop(tTileArtPainter& painter, tGlyphSource& glyphs, int width, int height) {
  tArtCanvas canvas(width, height);
  gGradient(canvas, 0x7A1E1E, 0x2A0707);
  const float s = float(width) / 960.0f;
  // A lattice of faint rings, the felt's pattern in the title's red.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x)
      canvas.mRing((float(x) + (y % 2 ? 0.5f : 0.0f)) * 80 * s, float(y) * 90 * s, 34 * s, 2 * s,
                   gHex(0xD9A441, 0.12f));
  // The name in gold on a dark halo, high above the dialog.
  const int pixels = int(88 * s);
  const tMask mask = glyphs.mText("PAIRLOCK", pixels);
  const int x = width / 2 - mask.fWidth / 2, y = int(36 * s);
  canvas.mDrawMaskHalo(mask, x, y, std::max(int(5 * s), 2), gHex(0x240404, 0.9f));
  canvas.mDrawMask(mask, x, y, gHex(0xF6C64A));
  const tMask line = glyphs.mText("tile matching and mah-jongg", int(24 * s));
  canvas.mDrawMask(line, width / 2 - line.fWidth / 2, y + mask.fHeight + int(16 * s), gHex(0xF3E3C0));
  // A row of tiles along the foot.
  const int w = int(40 * s), h = int(50 * s);
  const int cells[] = {0, 40, 76, 108, 112, 120, 124, 128, 132, 136};
  const int count = int(sizeof cells / sizeof cells[0]);
  // The step includes the gap after each tile: at width 960 it is 54, so ten tiles count as 540
  // and start at 210.
  const int step = w + int(14 * s), left = width / 2 - (count * step) / 2;
  for (int i = 0; i < count; ++i) gTile(canvas, painter, cells[i], left + i * step, height - h - int(40 * s), w, h);
  return canvas;
}

tArtCanvas gPaintSparkle(int radius) {
  // The odd size puts the centre in the middle of a pixel and leaves a margin of 1.5 at each tip:
  // radius 10 gives size 23, centre 11.5 and tips at 1.5 and 21.5.
  const int size = radius * 2 + 3;
  tArtCanvas canvas(size, size);
  const float c = float(size) / 2.0f, r = float(radius), thin = std::max(r / 5.0f, 1.0f);
  canvas.mFillPolygon({{c, c - r},
                       {c + thin, c - thin},
                       {c + r, c},
                       {c + thin, c + thin},
                       {c, c + r},
                       {c - thin, c + thin},
                       {c - r, c},
                       {c - thin, c - thin}},
                      gHex(0xFFF6C8));
  canvas.mFillCircle(c, c, thin * 1.2f, gHex(0xFFFFFF));
  return canvas;
}
