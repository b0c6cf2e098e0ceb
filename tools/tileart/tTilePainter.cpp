// The painters of tTileArtPainter: faces, sheets, bodies, shadows, highlights, pointers, wind
// sprites, winner graphics and backgrounds.
#include <algorithm>
#include <cmath>

#include "tools/tileart/tTileArt.h"

namespace {

// Paints the game's pictures on a tArtCanvas: most shapes start as a signed distance, negative
// inside, that is turned into edge coverage and shading, while ornaments are filled polygons and
// discs. Symbols, words and numbers arrive as masks from the glyph source and are blended over a
// finished ground. mSheet asks gCellContent what a cell shows and pastes what mFace returns; mFace
// hands the power tile and the kids' sets to the private painters. Bodies, shadows and highlights
// share gWallVector and gSweep, so they line up through their hot spots. Noise is hashed from
// coordinates and a seed, so equal arguments repeat the same backdrop.
constexpr float kPi = 3.14159265358979f;

float gClamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Deterministic value noise in 0..1.
float gHashNoise(int x, int y, int seed) {
  // The products are meant to wrap: unsigned arithmetic keeps that defined, and negative
  // coordinates convert to large values first. Only the low 16 bits of the mixed hash are kept, so
  // the result takes 65536 steps with both 0 and 1 possible.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Blends the hashed values at the four lattice points around (x, y). The weights 3f² - 2f³ are
// flat at both ends, so no crease shows where one lattice cell meets the next. std::floor rather
// than a plain cast keeps the fractions in 0..1 for negative coordinates.
float gSmoothNoise(float x, float y, int seed) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const float fx = x - float(ix), fy = y - float(iy);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = gHashNoise(ix, iy, seed), b = gHashNoise(ix + 1, iy, seed), c = gHashNoise(ix, iy + 1, seed),
              d = gHashNoise(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float gFractalNoise(float x, float y, int seed) {
  return gSmoothNoise(x, y, seed) * 0.55f + gSmoothNoise(x * 2.1f, y * 2.1f, seed + 1) * 0.3f +
         gSmoothNoise(x * 4.3f, y * 4.3f, seed + 2) * 0.15f;
}

// The wall direction of view direction d: where a tile's base lies from its face.
void gWallVector(int direction, int depth, float& vx, float& vy) {
  // With y growing downwards, directions 0 to 3 put the base at the lower left, lower right, upper
  // right and upper left. Direction 0 at depth 6 gives (-6, 6). Masking the direction with 3 keeps
  // the index inside the tables.
  static constexpr int kX[4] = {-1, 1, 1, -1};
  static constexpr int kY[4] = {1, 1, -1, -1};
  vx = float(kX[direction & 3] * depth);
  vy = float(kY[direction & 3] * depth);
}

// The body silhouette of a face rectangle swept along (vx, vy) from s0 to s1: the distance to
// it (negative inside) and the least sweep s that reaches the pixel.
struct tSweep {
  float fDistance;
  float fSweep;
  float fQx, fQy;  // the face point the pixel was reached from
};

// Tests the pixel against copies of the face moved along the wall vector, by shifting the pixel
// back instead of the rectangle. The distance is the smallest over the whole sweep, while the
// sweep value belongs to the first copy that contains the pixel, so the two may come from
// different steps.
tSweep gSweep(float px, float py, float left, float top, float right, float bottom, float radius, float vx, float vy,
              float s0, float s1) {
  tSweep best{1e9f, 0.0f, 0, 0};
  // Four samples per pixel of movement along the longer axis: a depth of 6 swept from 0 to 1 takes
  // 24 steps of a quarter pixel. At least two steps are taken, so a zero vector still divides by a
  // positive number.
  const int steps = std::max(2, int(std::max(std::fabs(vx), std::fabs(vy)) * (s1 - s0) * 4.0f));
  bool reached = false;
  for (int i = 0; i <= steps; ++i) {
    const float s = s0 + (s1 - s0) * float(i) / float(steps);
    const float qx = px - s * vx, qy = py - s * vy;
    const float d = gRoundRectDistance(qx, qy, left, top, right, bottom, radius);
    if (d <= 0 && !reached) {
      best.fSweep = s, best.fQx = qx, best.fQy = qy;
      reached = true;
    }
    if (d < best.fDistance) {
      best.fDistance = d;
      // Until some copy contains the pixel, the nearest one supplies the sweep and face point.
      // Pixels just outside the silhouette, which still get partial coverage, can then be coloured
      // like the wall beside them.
      if (!reached) best.fSweep = s, best.fQx = qx, best.fQy = qy;
    }
  }
  return best;
}

float gCorner(const tTileTheme& theme, int width) { return std::max(1.5f, theme.fCorner * float(width)); }

// Glyphs of the mah-jongg tiles by kind.
uint32_t gCodePoint(int face) {
  // Faces 136 to 143 are tested before the kinds because each of them has a glyph of its own,
  // while the other kinds share one glyph among four faces. Face 40 is kind 10 and gives 0x1F010 +
  // 1, the two of bamboos. The dragons are listed out because their order here, red, green, white,
  // ends the chain. Negative cell codes must not get here.
  const int kind = face / 4;
  if (face >= 140) return 0x1F026 + uint32_t(face - 140);
  if (face >= 136) return 0x1F022 + uint32_t(face - 136);
  if (kind < 9) return 0x1F007 + uint32_t(kind);
  if (kind < 18) return 0x1F010 + uint32_t(kind - 9);
  if (kind < 27) return 0x1F019 + uint32_t(kind - 18);
  if (kind < 31) return 0x1F000 + uint32_t(kind - 27);
  return kind == 31 ? 0x1F004 : kind == 32 ? 0x1F005 : 0x1F006;
}

struct tPlayerColours {
  uint32_t fLight, fBase, fDark;
};
// Indexed by player number, or by highlight kind minus 2. The callers clamp their index to 0..4,
// so a change in the number of rows has to be matched in those clamps.
const tPlayerColours kPlayers[5] = {{0xFF8A80, 0xE53935, 0x8E1C1C},
                                    {0x82B1FF, 0x1E6FE5, 0x0D3A80},
                                    {0x9CEB8F, 0x2E9E3A, 0x14531C},
                                    {0xFFF176, 0xF9C80E, 0x8A6A00},
                                    {0xE1A6F0, 0x9C27B0, 0x4A0E63}};

void gRotate(std::vector<tPoint>& points, float cx, float cy, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  for (tPoint& p : points) {
    // Both offsets are taken before the point is overwritten, since each new coordinate needs both
    // old ones. As y grows downwards, a positive angle turns clockwise on the picture.
    const float x = p.fX - cx, y = p.fY - cy;
    p = {cx + x * c - y * s, cy + x * s + y * c};
  }
}

std::vector<tPoint> gStar(float cx, float cy, float outer, float inner, int points) {
  std::vector<tPoint> star;
  // Corners alternate between the outer and inner radius, starting with a tip straight up at -kPi
  // / 2. A star of 4 points therefore has 8 corners, 45 degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = -kPi / 2 + float(i) * kPi / float(points);
    star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return star;
}

}  // namespace

int gCellContent(int row, int column) {
  if (row < 0 || row > 6 || column < 0 || column > 11) return kBlankCell;
  if (row == 6 && column == 0) return kBackCell;
  if (row == 6 && column == 1) return kPowerCell;
  if (row == 6 && column < 8) return kBlankCell;
  // The columns here are 8 to 11, so the sum gives the seasons 140 to 143; the next line gives the
  // flowers 136 to 139 in the same way. Both must be settled before the general formula, which
  // would count these cells as further kinds.
  if (row == 6) return 132 + column;
  if (row == 5 && column >= 8) return 128 + column;
  // Two neighbouring columns belong to one kind and show its faces 4k and 4k + 2. Row 2, column 5
  // gives kind 12 + 2 = 14 and face 14 * 4 + 2 = 58.
  return (row * 6 + column / 2) * 4 + (column % 2) * 2;
}

// Builds the face from the ground up: slab colour, rounded and bevelled surface, border, then the
// symbol. The special cells leave early, and their order matters: the back skips the border, the
// power tile is taken before the choice of face set so that it looks alike in all of them, and a
// blank cell ends as a face without a symbol.
tArtCanvas tTileArtPainter::mFace(const tTileTheme& theme, int cell, int width, int height, bool numerals) {
  const float w = float(width), h = float(height);
  const float radius = gCorner(theme, width);
  const int bevel = std::max(1, int(std::lround(w / 20.0f)));
  const bool back = cell == kBackCell;
  tArtCanvas canvas(width, height, gHex(theme.fSlab));
  const tColor top = back ? gShade(gHex(theme.fBack), 0.12f) : gHex(theme.fFaceTop);
  const tColor bottom = back ? gShade(gHex(theme.fBack), -0.12f) : gHex(theme.fFaceBottom);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float d = gRoundRectDistance(px, py, 0, 0, w, h, radius);
      // The gradient runs mostly downwards, with a fifth of its weight going across, so it reaches
      // the bottom colour at the lower right.
      tColor c = gMix(top, bottom, gClamp01((py / h) * 0.8f + (px / w) * 0.2f));
      if (d > -float(bevel)) {
        // Runs from 0 at the inner end of the bevel to 1 at the tile's edge, so the shading fades
        // into the flat surface without a step. Whether a pixel counts as lit depends on which is
        // nearer, the top and left edges or the bottom and right ones.
        const float depth = gClamp01(1.0f + d / float(bevel));
        const bool lit = std::min(px, py) < std::min(w - px, h - py);
        c = gShade(c, lit ? 0.55f * depth : -0.28f * depth);
      }
      // The distance is measured at the pixel's centre, so 0.5 - d approximates how much of the
      // pixel is covered: a centre right on the edge gives one half. Outside the rounded corners
      // the slab colour stays.
      canvas.mBlend(x, y, c, gClamp01(0.5f - d));
    }
  }
  const float inset = float(bevel) + 1.0f;
  const auto line = [&](float at, const tColor& ink) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const float d = gRoundRectDistance(float(x) + 0.5f, float(y) + 0.5f, at, at, w - at, h - at,
                                           std::max(1.0f, radius - at * 0.5f));
        canvas.mBlend(x, y, ink, gClamp01(0.6f - std::fabs(d) * 1.2f));
      }
    }
  };
  if (back) {
    const tColor accent = gHex(theme.fBackAccent);
    line(inset + 1.0f, accent);
    const float cx = w / 2, cy = h / 2, rx = w * 0.26f, ry = h * 0.24f;
    canvas.mFillPolygon({{cx, cy - ry}, {cx + rx, cy}, {cx, cy + ry}, {cx - rx, cy}}, accent);
    // The smaller lozenge repaints the middle in the ground colour, leaving an accent frame for
    // the dot to sit in. It has to follow the full one.
    canvas.mFillPolygon({{cx, cy - ry * 0.6f}, {cx + rx * 0.6f, cy}, {cx, cy + ry * 0.6f}, {cx - rx * 0.6f, cy}},
                        bottom);
    canvas.mFillCircle(cx, cy, std::max(1.0f, w * 0.06f), accent);
    return canvas;
  }
  if (theme.fBorder >= 1 && width >= 30) line(inset + 1.0f, gHex(theme.fBorderInk, 0.8f));
  if (theme.fBorder >= 2 && width >= 40) line(inset + 3.0f, gHex(theme.fBorderInk, 0.5f));
  if (cell == kPowerCell) {
    mPowerFace(canvas, bevel);
    return canvas;
  }
  if (cell < 0) return canvas;
  if (theme.fFaces != eFaceSet::kMahJongg) {
    mKidsFace(canvas, theme, cell, bevel);
    return canvas;
  }

  const int face = cell, kind = face / 4;
  const int margin = bevel + (width >= 40 ? 2 : 1);
  const int numeralSize = std::max(7, int(h * 0.25f));
  std::string numeral;
  if (numerals) {
    // Suit tiles count within their nine, so kind 14 gives 14 % 9 + 1 = 6. Winds follow the glyph
    // order east, south, west, north. Flowers and seasons each run from 1 to 4, and dragons fall
    // through all the tests and keep an empty numeral.
    if (kind < 27)
      numeral = std::to_string(kind % 9 + 1);
    else if (kind < 31)
      numeral = std::string(1, "ESWN"[kind - 27]);
    else if (face >= 136)
      numeral = std::to_string((face - 136) % 4 + 1);
  }
  int left = margin, topEdge = margin;
  // The symbol gives way by only part of the numeral's size, so the two may overlap a little and
  // the symbol stays large. For a 60 by 80 face with numerals, the margin is 5 and the numeral
  // size 20, so the symbol starts at (11, 10) and has 44 by 65 pixels.
  if (!numeral.empty()) left += int(float(numeralSize) * 0.3f), topEdge += int(float(numeralSize) * 0.25f);
  const int areaW = width - margin - left, areaH = height - margin - topEdge;
  // Smaller faces ask for a higher weight, to keep thin strokes visible.
  const float bold = width >= 60 ? 0.35f : width >= 40 ? 0.45f : 0.5f;
  const tMask glyph = fGlyphs.mTileGlyph(gCodePoint(face), areaW, areaH, bold);
  // Winds match none of the tests below and keep this first value. The test for 140 has to come
  // before the one for 136, which seasons would pass as well.
  uint32_t ink = theme.fWinds;
  if (kind < 9)
    ink = theme.fWan;
  else if (kind < 18)
    ink = theme.fBamboo;
  else if (kind < 27)
    ink = theme.fCircles;
  else if (kind == 31)
    ink = theme.fRed;
  else if (kind == 32)
    ink = theme.fGreen;
  else if (kind == 33)
    ink = theme.fWhite;
  else if (face >= 140)
    ink = theme.fSeasons[face - 140];
  else if (face >= 136)
    ink = theme.fFlowers[face - 136];
  for (int y = 0; y < glyph.fHeight; ++y) {
    for (int x = 0; x < glyph.fWidth; ++x) {
      // Raising the coverage by 1.3 firms up soft strokes: anything above about 0.77 becomes solid
      // ink.
      const float cover = gClamp01(glyph.mAt(x, y) * 1.3f);
      if (cover <= 0) continue;
      uint32_t colour = ink;
      if (kind < 9 && float(y) < float(glyph.fHeight) * 0.47f) colour = theme.fCharacters;  // the numeral over the wan
      if (face >= 136 && float(x) < float(glyph.fWidth) * 0.42f && float(y) < float(glyph.fHeight) * 0.34f) {
        colour = theme.fCharacters;  // the name over the picture
      }
      canvas.mBlend(left + x, topEdge + y, gHex(colour), cover);
    }
  }
  // Drawn after the symbol, which may reach under it. The halo in a mix of the face colours clears
  // a rim around the digits so they stay readable there. The mask is placed closer to the corner
  // by one pixel on faces at least 40 wide.
  if (!numeral.empty()) {
    const tMask text = fGlyphs.mText(numeral, numeralSize);
    const int x = margin - (width >= 40 ? 1 : 0), y = margin - (width >= 40 ? 1 : 0);
    canvas.mDrawMaskHalo(text, x, y, 1, gMix(gHex(theme.fFaceTop), gHex(theme.fFaceBottom), 0.3f));
    // Suits, flowers and seasons repeat their symbol's ink in the numeral. That leaves fNumeral
    // for the letters of the winds.
    canvas.mDrawMask(text, x, y, gShade(gHex(kind < 27 || face >= 136 ? ink : theme.fNumeral), -0.15f));
  }
  return canvas;
}

void tTileArtPainter::mPowerFace(tArtCanvas& canvas, int bevel) {
  const float w = float(canvas.mWidth()), h = float(canvas.mHeight());
  // On a 60 by 80 face with a bevel of 3 the margin is 6 and the label takes 14 pixels plus a gap
  // of 1. The symbol then lies between 6 and 59, centred at 32.5, with a radius of 24 set by the
  // width.
  const float margin = float(bevel) + std::max(1.0f, w / 20.0f);
  // The word under the symbol where the face is wide enough to keep it legible.
  const bool labelled = canvas.mWidth() >= 40;
  const float labelHeight = labelled ? std::round(h * 0.17f) : 0.0f;
  const float top = margin, bottom = h - margin - (labelled ? labelHeight + 1.0f : 0.0f);
  const float cx = w / 2, cy = (top + bottom) / 2;
  const float r = std::min(w / 2 - margin, (bottom - top) / 2);
  // A gold roundel with a violet field, and a bolt across it, in the fixed and common colours
  // that every scene's palette holds.
  canvas.mFillCircle(cx, cy, r, gHex(0x8A6A00));
  // The discs are stacked from large to small, each leaving a rim of the one below. Those shifted
  // to the upper left make the roundel look lit from that side, so neither the order nor the
  // offsets can be changed alone.
  canvas.mFillCircle(cx, cy, r * 0.93f, gHex(0xF9C80E));
  canvas.mFillCircle(cx - r * 0.1f, cy - r * 0.1f, r * 0.86f, gHex(0xFFF176));
  canvas.mFillCircle(cx, cy, r * 0.80f, gHex(0x4A0E63));
  canvas.mFillCircle(cx - r * 0.12f, cy - r * 0.14f, r * 0.58f, gHex(0x55297E));
  // The corners are given in units of the roundel's radius around its centre, with y downwards, so
  // the bolt scales with the tile. The calls below draw a dark copy shifted down as its shadow,
  // then the gold bolt, then a small pale one as the gleam.
  const auto bolt = [&](float scale, float dx, float dy) {
    const float k = r * scale;
    const float shape[7][2] = {{-0.02f, -0.74f}, {0.34f, -0.74f}, {0.08f, -0.16f}, {0.36f, -0.16f},
                               {-0.24f, 0.78f},  {-0.04f, 0.06f}, {-0.33f, 0.06f}};
    std::vector<tPoint> points;
    for (const auto& p : shape) points.push_back({cx + dx + p[0] * k, cy + dy + p[1] * k});
    return points;
  };
  canvas.mFillPolygon(bolt(0.98f, 0, r * 0.06f), gHex(0x1C1C1C));
  canvas.mFillPolygon(bolt(0.9f, 0, 0), gHex(0xF9C80E));
  canvas.mFillPolygon(bolt(0.5f, -r * 0.06f, -r * 0.12f), gHex(0xFFF4B8));
  if (!labelled) return;
  // The word is fitted into the strip kept free at the bottom, and its mask may turn out smaller
  // than that. It is therefore centred by the mask's own width and height.
  const tMask word = fGlyphs.mFittedText("POWER", int(w - 2 * margin), int(labelHeight));
  const int x = (canvas.mWidth() - word.fWidth) / 2,
            y = int(h - margin - labelHeight) + (int(labelHeight) - word.fHeight) / 2;
  canvas.mDrawMaskHalo(word, x, y, 1, gHex(0xFFFBF0));
  canvas.mDrawMask(word, x, y, gHex(0x8E1C1C));
}

void tTileArtPainter::mKidsFace(tArtCanvas& canvas, const tTileTheme& theme, int face, int bevel) {
  const tKidsFace kids = gKidsFace(theme.fFaces, face);
  const int margin = bevel + std::max(2, canvas.mWidth() / 10);
  const int areaW = canvas.mWidth() - 2 * margin, areaH = canvas.mHeight() - 2 * margin;
  // The words of the spelling set share one size, that of the widest.
  const std::string sample = theme.fFaces == eFaceSet::kSpelling ? "COW" : "";
  const float bold = std::max(0.4f, float(canvas.mWidth()) / 45.0f);
  // A nonzero code point selects a picture; zero means that the face shows the text instead. The
  // mask may be smaller than the area in either case, so it is centred on the full face
  // afterwards.
  const tMask mask = kids.fCodePoint != 0 ? fGlyphs.mPicture(kids.fCodePoint, areaW, areaH, bold)
                                          : fGlyphs.mFittedText(kids.fText, areaW, areaH, sample);
  const int x = (canvas.mWidth() - mask.fWidth) / 2, y = (canvas.mHeight() - mask.fHeight) / 2;
  // A soft light rim keeps the ink clear of the face's gradient at the small size.
  canvas.mDrawMaskHalo(mask, x, y, 1, gMix(gHex(theme.fFaceTop), gHex(theme.fFaceBottom), 0.3f));
  canvas.mDrawMask(mask, x, y, gHex(kids.fInk));
}

tArtCanvas tTileArtPainter::mSheet(const tTileTheme& theme, int width, int height, bool numerals, int sheetWidth,
                                   int sheetHeight, bool powerFace) {
  // The sheet must hold 12 * width by 7 * height for the whole grid: cells of 60 by 80 need 720 by
  // 560, and the cell at row 3, column 7 starts at (420, 240).
  tArtCanvas sheet(sheetWidth, sheetHeight, gHex(theme.fBack));
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 12; ++column) {
      int cell = gCellContent(row, column);
      // A blank cell still goes through mFace, so the place of the power tile holds an empty face
      // with its bevel, not the bare back colour.
      if (cell == kPowerCell && !powerFace) cell = kBlankCell;
      sheet.mPaste(mFace(theme, cell, width, height, numerals), column * width, row * height);
    }
  }
  return sheet;
}

tArtCanvas tTileArtPainter::mBody(const tTileTheme& theme, int width, int height, int depth, int direction, bool back,
                                  int& hotX, int& hotY) {
  float vx = 0, vy = 0;
  gWallVector(direction, depth, vx, vy);
  // Walls that extend to the left or upwards need room before the face, so the face moves in by
  // the depth on that axis. Direction 0 at depth 6 gives a hot spot of (6, 0); mHighlight uses the
  // same rule, so both pictures match.
  hotX = vx < 0 ? depth : 0;
  hotY = vy < 0 ? depth : 0;
  const float left = float(hotX), top = float(hotY), right = left + float(width), bottom = top + float(height);
  const float radius = gCorner(theme, width);
  tArtCanvas canvas(width + depth, height + depth);
  const tColor bone = gHex(theme.fSlab), shell = gHex(theme.fBack), face = gHex(theme.fFaceBottom);
  const float split = back ? 0.45f : 0.58f;  // where the bone layer meets the coloured back
  for (int y = 0; y < canvas.mHeight(); ++y) {
    for (int x = 0; x < canvas.mWidth(); ++x) {
      // A pixel first reached at sweep 0 belongs to the face itself. A greater value tells how far
      // down the wall it lies, up to 1 at the base, and that drives the layer, the shade and the
      // seam below.
      const tSweep sweep =
          gSweep(float(x) + 0.5f, float(y) + 0.5f, left, top, right, bottom, radius, vx, vy, 0.0f, 1.0f);
      const float cover = gClamp01(0.5f - sweep.fDistance);
      if (cover <= 0) continue;
      tColor c = face;
      if (sweep.fSweep > 0.0f) {
        // Face up, bone runs from the face down to 0.58 of the depth and the coloured layer
        // follows. Face down, the comparison is turned round: the coloured layer comes first, down
        // to 0.45, then bone.
        c = (sweep.fSweep < split) != back ? bone : shell;  // face down, the coloured layer lies on top
        // Light from the top left: left and top walls lit, right and bottom ones in shade.
        const float dx = std::min(std::fabs(sweep.fQx - left), std::fabs(sweep.fQx - right));
        const float dy = std::min(std::fabs(sweep.fQy - top), std::fabs(sweep.fQy - bottom));
        const bool side = dx < dy;
        float light = side ? (vx < 0 ? -0.06f : -0.24f) : (vy > 0 ? -0.3f : 0.04f);
        light -= sweep.fSweep * 0.12f;
        c = gShade(c, light);
        // The sweep times the depth is a length in pixels, so dividing by the depth keeps the seam
        // about the same thickness on shallow and deep tiles.
        if (std::fabs(sweep.fSweep - split) < 0.6f / float(depth)) c = gShade(c, -0.25f);  // the seam
      }
      // As the distance is the least over the whole sweep, this darkens just the outermost pixel
      // of the body as a whole and draws no line between face and walls.
      if (sweep.fDistance > -1.0f) c = gShade(c, -0.35f);  // the outline
      canvas.mBlend(x, y, c, cover);
    }
  }
  return canvas;
}

tArtCanvas tTileArtPainter::mSmallBoardTile(int width, int height, int depth, int& hotX, int& hotY) {
  // A scratch theme with the colours and corner that mBody reads; its other fields stay zero and
  // are not used on this path.
  tTileTheme plain{};
  plain.fSlab = 0xE6DCC0, plain.fBack = 0x6E4A00, plain.fFaceTop = 0xFFFBF0, plain.fFaceBottom = 0xF2ECDC;
  plain.fCorner = 0.1f;
  // This has to come before the face is painted: it creates the canvas and sets the hot spot that
  // the loops below add to their coordinates. Direction 0 puts the walls at the left and bottom.
  tArtCanvas canvas = mBody(plain, width, height, depth, 0, false, hotX, hotY);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float d = gRoundRectDistance(px, py, 0, 0, float(width), float(height), 2.0f);
      tColor c = gMix(gHex(0xFFFBF0), gHex(0xE6DCC0), py / float(height));
      if (d > -1.0f) c = gShade(c, std::min(px, py) < std::min(float(width) - px, float(height) - py) ? 0.5f : -0.3f);
      canvas.mBlend(hotX + x, hotY + y, c, gClamp01(0.5f - d));
    }
  }
  // A faint panel set in by 3 pixels on all sides, so the tile needs to be more than 6 pixels wide
  // and high for it to have an area.
  canvas.mFillRoundRect(float(hotX) + 3, float(hotY) + 3, float(hotX + width) - 3, float(hotY + height) - 3, 1.5f,
                        gHex(0xC7AE6A, 0.35f));
  return canvas;
}

tArtCanvas tTileArtPainter::mShadow(int width, int height, int depth, int direction, int& hotX, int& hotY) {
  float vx = 0, vy = 0;
  gWallVector(direction, depth, vx, vy);
  // The shadow is swept from half to one and a half times the wall vector, so the canvas must
  // reach 1.5 depths beyond the tile. A depth of 6 gives 9, and rounding up keeps the last pixels
  // of odd depths.
  const int reach = int(std::ceil(float(depth) * 1.5f));
  hotX = vx < 0 ? reach : 0;
  hotY = vy < 0 ? reach : 0;
  const float left = float(hotX), top = float(hotY);
  tArtCanvas canvas(width + reach, height + reach);
  for (int y = 0; y < canvas.mHeight(); ++y) {
    for (int x = 0; x < canvas.mWidth(); ++x) {
      if (((x + y) & 1) != 0) continue;  // a half-tone stipple: what lies below shows through
      const tSweep sweep = gSweep(float(x) + 0.5f, float(y) + 0.5f, left, top, left + float(width), top + float(height),
                                  2.0f, vx, vy, 0.5f, 1.5f);
      // Pixels are either fully painted or left alone, without soft edges, so that the stipple
      // stays a strict pattern of two states.
      if (sweep.fDistance <= 0.0f) canvas.mBlend(x, y, gHex(0x010101), 1.0f);
    }
  }
  return canvas;
}

tArtCanvas tTileArtPainter::mHighlight(int width, int height, int depth, int direction, int kind, int& hotX,
                                       int& hotY) {
  float vx = 0, vy = 0;
  gWallVector(direction, depth, vx, vy);
  hotX = vx < 0 ? depth : 0;
  hotY = vy < 0 ? depth : 0;
  const float left = float(hotX), top = float(hotY), right = left + float(width), bottom = top + float(height);
  tArtCanvas canvas(width + depth, height + depth);
  const bool free = kind == 7;
  // Kinds 2 to 6 become players 0 to 4. Kind 7 is clamped to the last row as well, but its branch
  // does not use these colours.
  const tPlayerColours colours = kPlayers[std::clamp(kind - 2, 0, 4)];
  const float ring = free ? std::max(3.0f, float(width) / 8.0f) : std::max(2.0f, float(width) / 11.0f);
  for (int y = 0; y < canvas.mHeight(); ++y) {
    for (int x = 0; x < canvas.mWidth(); ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float d = gSweep(px, py, left, top, right, bottom, 2.5f, vx, vy, 0.0f, 1.0f).fDistance;
      // The distance comes from face and walls together, so the ring follows the outline of the
      // whole body. Beyond the ring's width the picture stays untouched and the tile shows
      // through.
      if (d > 0.5f || d < -ring - 0.5f) continue;
      if (free) {
        // The free-tile mark is a soft aqua glow along the edge, fading inwards: unlike any
        // player's ring, and of a piece with the tiles' own shading.
        const float depthIn = gClamp01(-d / ring);
        const tColor glow = d > -1.0f ? gHex(0x1FA3C4) : gMix(gHex(0x49CDEB), gHex(0xB8F1FF), depthIn);
        const float fade = 1.0f - depthIn;
        // The outermost pixel is kept nearly solid so the mark has a clear border, and the glow
        // then falls to nothing over the ring's width.
        canvas.mBlend(x, y, glow, gClamp01(0.5f - d) * (d > -1.0f ? 0.9f : 0.85f * fade));
        continue;
      }
      tColor c = gHex(colours.fBase);
      // The tests run from special to general. On a 60-pixel tile the ring is about 5.5 wide: one
      // dark pixel outside, the base colour to a depth of 2.7, the light shade to 4.5, and a
      // near-white line at the inner end.
      if (d > -1.0f)
        c = gHex(colours.fDark);
      else if (d < -ring + 1.0f)
        c = gHex(0xF2F2F2);
      else if (d < -ring * 0.5f)
        c = gHex(colours.fLight);
      canvas.mBlend(x, y, c, gClamp01(0.5f - d) * gClamp01(d + ring + 0.5f));
    }
  }
  return canvas;
}

tArtCanvas tTileArtPainter::mBoardSpace(int width, int height, int kind) {
  const float w = float(width), h = float(height);
  tArtCanvas canvas(width, height);
  if (kind == kSpaceWaiting) {
    // The mark of a space whose click waits: a gold frame inside the block's edge.
    const float ring = std::max(2.0f, w / 14.0f);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const float d = gRoundRectDistance(float(x) + 0.5f, float(y) + 0.5f, 1, 1, w - 1, h - 1, 3);
        if (d > 0.5f || d < -ring - 0.5f) continue;
        const tColor c = d > -1.0f ? gHex(0x7A4A00) : d < -ring + 1.0f ? gHex(0xFFF0A8) : gHex(0xF4C21E);
        canvas.mBlend(x, y, c, gClamp01(0.5f - d) * gClamp01(d + ring + 0.5f));
      }
    }
    return canvas;
  }
  // A block of the carved board in the bone colours: lit from the top left, a seam on its edges
  // so that neighbouring blocks read as one board, and a bed of felt sunk into it where a tile
  // lies, shaded under the stone's upper and left edges.
  const tColor stone = gHex(0xC8BC9E), stoneLit = gHex(0xE6DDC6), seam = gHex(0x7D6E50);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      tColor c = stone;
      if (x == 0 || y == 0) c = stoneLit;
      // Set after the lit edge, so the seam wins in the two corners where both apply.
      if (x == width - 1 || y == height - 1) c = seam;
      canvas.mBlend(x, y, c, 1.0f);
    }
  }
  // A width of 60 gives an inset of 6, a corner radius of 5 and, for Heart and Limb, a rim of 4.
  // The rim is painted outside the bed, so it must stay narrower than the inset or it would run
  // off the block.
  const float inset = std::max(3.0f, std::round(w / 10.0f)), radius = std::max(2.0f, w / 12.0f);
  const float left = inset, top = inset, right = w - inset, bottom = h - inset;
  // The Heart's gold and the Limbs' green are those of the marks around the tiles on them.
  const uint32_t rimDark = kind == kSpaceHeart ? 0x8A6A00 : kind == kSpaceLimb ? 0x14531C : 0x7D6E50;
  const uint32_t rimLight = kind == kSpaceHeart ? 0xF9C80E : kind == kSpaceLimb ? 0x2E9E3A : 0xF4EEDF;
  const float rimWidth = kind == kSpaceNormal ? 1.0f : std::max(2.0f, std::round(w / 16.0f));
  const float overhang = std::max(2.0f, std::round(w / 20.0f));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float d = gRoundRectDistance(px, py, left, top, right, bottom, radius);
      if (d > rimWidth + 0.5f) continue;
      if (d > 0) {
        // The rim: dark on the lit side, light on the far side, as a groove cut into the stone.
        const bool lit = std::min(px - left, py - top) < std::min(right - px, bottom - py);
        canvas.mBlend(x, y, gHex(lit ? rimDark : rimLight), gClamp01(rimWidth + 0.5f - d));
        continue;
      }
      // Measured from the bed's upper and left sides only, so the darker green forms an angle
      // along them like a shadow cast into a hollow.
      const bool shaded = px - left < overhang || py - top < overhang;
      canvas.mBlend(x, y, gHex(shaded ? 0x153E27 : 0x2B6A45), gClamp01(0.5f - d));
    }
  }
  if (kind == kSpaceHeart) {
    // A gold heart on the bed: the Slayer's target.
    const float cx = w / 2, cy = h / 2, r = w * 0.13f;
    canvas.mFillCircle(cx - r * 0.75f, cy - r * 0.35f, r, gHex(0xF9C80E));
    canvas.mFillCircle(cx + r * 0.75f, cy - r * 0.35f, r, gHex(0xF9C80E));
    canvas.mFillPolygon({{cx - r * 1.7f, cy - r * 0.05f}, {cx + r * 1.7f, cy - r * 0.05f}, {cx, cy + r * 1.9f}},
                        gHex(0xF9C80E));
    canvas.mFillCircle(cx - r * 0.85f, cy - r * 0.55f, r * 0.35f, gHex(0xFFF176));
  } else if (kind == kSpaceLimb) {
    // A green lozenge: a limb of the stone.
    const float cx = w / 2, cy = h / 2, rx = w * 0.16f, ry = h * 0.16f;
    canvas.mFillPolygon({{cx, cy - ry}, {cx + rx, cy}, {cx, cy + ry}, {cx - rx, cy}}, gHex(0x2E9E3A));
    canvas.mFillPolygon({{cx, cy - ry * 0.55f}, {cx + rx * 0.3f, cy - ry * 0.1f}, {cx - rx * 0.3f, cy - ry * 0.1f}},
                        gHex(0x9CEB8F));
  }
  return canvas;
}

tArtCanvas tTileArtPainter::mCursor(const tTileTheme& theme, int player, bool free, int& hotX, int& hotY) {
  hotX = 1, hotY = 1;
  std::vector<tPoint> arrow = {{1, 1}, {1, 20}, {5.5f, 15.5f}, {9, 23.5f}, {12.5f, 22}, {9, 14.5f}, {15.5f, 14.5f}};
  tArtCanvas canvas(22, 26);
  const tPlayerColours colours = kPlayers[std::clamp(player, 0, 4)];
  // Returns a copy of the arrow with each corner pushed away from the mean of the corners by a
  // fixed number of pixels. Filling the larger copies first and the arrow last leaves them visible
  // as outlines. The division needs a corner that is not at the mean, which holds for this shape.
  const auto grow = [&](float by) {
    std::vector<tPoint> out = arrow;
    float cx = 0, cy = 0;
    for (const tPoint& p : arrow) cx += p.fX, cy += p.fY;
    cx /= float(arrow.size()), cy /= float(arrow.size());
    for (tPoint& p : out) {
      const float dx = p.fX - cx, dy = p.fY - cy, length = std::hypot(dx, dy);
      p = {p.fX + dx / length * by, p.fY + dy / length * by};
    }
    return out;
  };
  if (free) {
    canvas.mFillPolygon(grow(1.6f), gHex(0xF2F2F2));
    canvas.mFillPolygon(grow(0.8f), gHex(0x1C1C1C));
    canvas.mFillPolygon(arrow, gHex(colours.fBase));
    // A slightly larger dark star goes under the bright one to give it an outline. Its tips reach
    // from 11.5 to 21.5 across, just inside the canvas width of 22.
    canvas.mFillPolygon(gStar(16.5f, 6.5f, 5.0f, 2.0f, 4), gHex(0x1C1C1C));
    canvas.mFillPolygon(gStar(16.5f, 6.5f, 4.0f, 1.5f, 4), gHex(0xD8FF3A));
  } else {
    canvas.mFillPolygon(grow(1.0f), gShade(gHex(theme.fBack), -0.45f));
    canvas.mFillPolygon(arrow, gHex(colours.fBase));
    canvas.mFillPolygon({{2.6f, 4.6f}, {2.6f, 15.5f}, {8.5f, 10.5f}}, gHex(colours.fLight));
    canvas.mFillPolygon({{6.5f, 15.5f}, {9.5f, 22}, {11.5f, 21.2f}, {8.5f, 14.5f}}, gHex(theme.fBack));
  }
  return canvas;
}

tArtCanvas tTileArtPainter::mWindSprite(int shape, char heading) {
  tArtCanvas canvas(28, 28);
  // The shapes are designed pointing east and turned about the canvas centre. Any heading other
  // than E, S or W is treated as north.
  const float angle = heading == 'E' ? 0.0f : heading == 'S' ? kPi / 2 : heading == 'W' ? kPi : -kPi / 2;
  const auto place = [&](std::vector<tPoint> points, const tColor& c) {
    gRotate(points, 14, 14, angle);
    canvas.mFillPolygon(points, c);
  };
  if (shape == 1) {  // a leaf
    std::vector<tPoint> leaf;
    // The upper edge runs from stem to tip and the second loop comes back along the lower edge, so
    // the points form one closed outline. Reversing only one of the loops would make the outline
    // cross itself.
    for (int i = 0; i <= 16; ++i) {
      const float t = float(i) / 16.0f;
      leaf.push_back({3 + 22 * t, 14 - 7.0f * std::sin(t * kPi)});
    }
    for (int i = 16; i >= 0; --i) {
      const float t = float(i) / 16.0f;
      leaf.push_back({3 + 22 * t, 14 + 5.0f * std::sin(t * kPi)});
    }
    place(leaf, gHex(0x2E9E3A));
    place({{3, 13.6f}, {25, 13.2f}, {25, 14.2f}, {3, 14.6f}}, gHex(0x14531C));
    place({{1, 13.5f}, {4, 13.2f}, {4, 14.8f}, {1, 14.5f}}, gHex(0x6E4A00));
  } else if (shape == 2) {  // a gust of three strokes
    for (int k = 0; k < 3; ++k) {
      std::vector<tPoint> stroke;
      // The middle stroke is longer and starts further back, running from 3 to 25, while the outer
      // two run from 8 to 24. Each is a wavy band, 1 pixel thick at its ends and 2.2 in the
      // middle.
      const float y0 = 7.0f + float(k) * 7.0f, length = k == 1 ? 22.0f : 16.0f, x0 = k == 1 ? 3.0f : 8.0f;
      for (int i = 0; i <= 12; ++i) {
        const float t = float(i) / 12.0f;
        stroke.push_back({x0 + length * t, y0 + 2.0f * std::sin(t * kPi * 2)});
      }
      for (int i = 12; i >= 0; --i) {
        const float t = float(i) / 12.0f;
        stroke.push_back({x0 + length * t, y0 + 2.0f * std::sin(t * kPi * 2) + 1.0f + 1.2f * std::sin(t * kPi)});
      }
      place(stroke, gHex(k == 1 ? 0xF2F2F2 : 0xEAF4FF));
    }
  } else if (shape == 3) {  // a blossom petal
    std::vector<tPoint> petal;
    for (int i = 0; i < 24; ++i) {
      const float a = float(i) / 24.0f * 2 * kPi;
      // The radius is 10 towards the heading and falls to 2.8 on the opposite side, which gives
      // the petal a broad front and a narrow base.
      const float r = 9.0f * (0.6f + 0.4f * std::cos(a)) + 1.0f;
      petal.push_back({14 + r * std::cos(a) - 2, 14 + r * 0.7f * std::sin(a)});
    }
    place(petal, gHex(0xF8C8DC));
    place({{6, 13.4f}, {18, 13.6f}, {18, 14.4f}, {6, 14.6f}}, gHex(0xE1A6F0));
  } else {  // a puff of dust
    // The puff is drawn directly, without the rotation, so it looks the same for all four
    // headings.
    canvas.mFillCircle(10, 15, 6, gHex(0xBDBDBD));
    canvas.mFillCircle(17, 12, 7, gHex(0xD6D6D6));
    canvas.mFillCircle(20, 17, 5, gHex(0xBDBDBD));
    canvas.mFillCircle(15, 11, 4, gHex(0xF2F2F2));
  }
  return canvas;
}

tArtCanvas tTileArtPainter::mRemovalFrame(int frame, int& hotX, int& hotY) {
  constexpr int kSize = 96;
  tArtCanvas canvas(kSize, kSize);
  hotX = hotY = kSize / 2;
  // Counting from frame + 1 lets the first frame start with the ring already open. Frame 2 has t =
  // 0.5, which gives a radius of 26, a width of 3.5 and a fade of 0.75.
  const float t = float(frame + 1) / float(kRemovalFrames);  // 0 to 1 over the sparkle
  const float cx = kSize / 2.0f, cy = kSize / 2.0f;
  const float fade = 1.0f - t * t;
  // A warm ring that widens and thins.
  const float radius = 10.0f + 32.0f * t, width = std::max(1.5f, 7.0f * (1.0f - t));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - radius;
      const float cover = gClamp01(width * 0.5f - std::fabs(d) + 0.5f);
      if (cover > 0)
        canvas.mBlend(x, y, gMix(gHex(0xFFF3B0), gHex(0xF4B400), gClamp01(std::fabs(d) / width)), cover * fade);
    }
  }
  // Eight stars flying out, turning as they go.
  for (int i = 0; i < 8; ++i) {
    const float angle = float(i) * kPi / 4.0f + 0.3f;
    const float reach = 8.0f + 38.0f * t, size = 6.0f * (1.0f - 0.6f * t);
    std::vector<tPoint> star = gStar(cx + reach * std::cos(angle), cy + reach * std::sin(angle), size, size * 0.45f, 4);
    // The star is already at its place, so it must be turned about its own centre; turning it
    // about the canvas centre would move it along the ring instead.
    gRotate(star, cx + reach * std::cos(angle), cy + reach * std::sin(angle), t * 1.5f);
    canvas.mFillPolygon(star, gHex(i % 2 == 0 ? 0xFFFFFF : 0xFFE680, fade));
  }
  return canvas;
}

tArtCanvas tTileArtPainter::mWinner(int player) {
  tArtCanvas canvas(640, 480);
  const tPlayerColours colours = kPlayers[std::clamp(player, 0, 4)];
  // The medal hangs from this centre, with all parts placed relative to it on a canvas of fixed
  // size. They are painted from back to front: ribbons first, then the toothed seal and its discs,
  // with the crown overlapping the seal's upper edge.
  const float cx = 320, cy = 230;
  // Ribbons, crown, the gold rim and the player's number.
  canvas.mFillPolygon(
      {{cx - 70, cy + 40}, {cx - 20, cy + 60}, {cx - 60, cy + 200}, {cx - 85, cy + 165}, {cx - 120, cy + 180}},
      gHex(colours.fDark));
  canvas.mFillPolygon(
      {{cx + 70, cy + 40}, {cx + 20, cy + 60}, {cx + 60, cy + 200}, {cx + 85, cy + 165}, {cx + 120, cy + 180}},
      gHex(colours.fDark));
  canvas.mFillPolygon(
      {{cx - 62, cy + 50}, {cx - 28, cy + 62}, {cx - 62, cy + 184}, {cx - 84, cy + 156}, {cx - 108, cy + 166}},
      gHex(colours.fBase));
  canvas.mFillPolygon(
      {{cx + 62, cy + 50}, {cx + 28, cy + 62}, {cx + 62, cy + 184}, {cx + 84, cy + 156}, {cx + 108, cy + 166}},
      gHex(colours.fBase));
  canvas.mFillPolygon(gStar(cx, cy, 150, 118, 24), gHex(0xC99A06));
  canvas.mFillCircle(cx, cy, 112, gHex(0x6E4A00));
  canvas.mFillCircle(cx, cy, 106, gHex(0xF4C430));
  canvas.mFillCircle(cx, cy, 88, gHex(colours.fDark));
  canvas.mFillCircle(cx, cy, 82, gHex(colours.fBase));
  canvas.mFillPolygon({{cx - 60, cy - 150},
                       {cx - 60, cy - 190},
                       {cx - 30, cy - 165},
                       {cx, cy - 205},
                       {cx + 30, cy - 165},
                       {cx + 60, cy - 190},
                       {cx + 60, cy - 150}},
                      gHex(0xF4C430));
  canvas.mFillRoundRect(cx - 62, cy - 156, cx + 62, cy - 140, 3, gHex(0xC99A06));
  // The exact comparison works because the middle entry is a copy of cx and not a computed value.
  // The middle ball sits higher, on the crown's tallest point.
  for (const float x : {cx - 60, cx, cx + 60}) canvas.mFillCircle(x, x == cx ? cy - 206 : cy - 191, 7, gHex(0xE53935));
  const tMask number = fGlyphs.mText(std::to_string(player + 1), 120);
  const int x = int(cx) - number.fWidth / 2, y = int(cy) - number.fHeight / 2;
  // The halo is shifted down and to the right of the number, so it serves as a drop shadow. The
  // number itself is centred by the size of its mask.
  canvas.mDrawMaskHalo(number, x + 3, y + 4, 2, gHex(colours.fDark));
  canvas.mDrawMask(number, x, y, gHex(0xFFFBF0));
  return canvas;
}

tArtCanvas tTileArtPainter::mBackground(const tTileTheme& theme, int variant, int width, int height) {
  tColor a = gHex(theme.fBgA), b = gHex(theme.fBgB), c = gHex(theme.fBgC);
  // Variant 2 moves the centre colour towards the pattern colour and darkens the rim. Variant 3
  // uses the theme's first colour for the pattern and a half-way mix of both in the centre. Other
  // values leave the theme's colours as they are.
  if (variant == 2) a = gMix(a, c, 0.35f), b = gShade(b, -0.15f);
  if (variant == 3) std::swap(a, c), a = gMix(a, gHex(theme.fBgA), 0.5f);
  // Pattern sizes are given for a picture 640 wide, and u and v below are in those units. At 1280
  // the scale is 2, so a 32-unit grid square takes 64 pixels; variant 3 enlarges the pattern by a
  // further 1.4.
  const float scale = float(width) / 640.0f * (variant == 3 ? 1.4f : 1.0f);
  const int seed = variant * 17 + int(theme.fBgA & 0xFF);
  tArtCanvas canvas(width, height);
  const float cx = float(width) / 2, cy = float(height) / 2, reach = std::hypot(cx, cy);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = float(x) / scale, v = float(y) / scale;
      const float vignette = gClamp01(std::hypot(float(x) - cx, float(y) - cy) / reach);
      // Squaring keeps the middle of the picture close to the first colour and leaves most of the
      // change to the outer parts.
      tColor col = gMix(a, b, vignette * vignette);
      const float grain = gFractalNoise(u / 9.0f, v / 9.0f, seed);
      switch (theme.fBackdrop) {
        case eBackdrop::kFelt:
          col = gShade(col, (gHashNoise(x, y, seed) - 0.5f) * 0.08f + (grain - 0.5f) * 0.1f);
          break;
        case eBackdrop::kWood: {
          // The warp noise is stretched far more along u than along v, so the rings turn into long
          // fibres running across the picture.
          const float ring = std::sin(v / 6.0f + gFractalNoise(u / 60.0f, v / 14.0f, seed) * 9.0f);
          col = gMix(col, c, 0.25f + 0.2f * ring);
          col = gShade(col, (gHashNoise(x / 3, y, seed) - 0.5f) * 0.06f);
          break;
        }
        case eBackdrop::kStars: {
          col = gMix(col, c, gClamp01(gFractalNoise(u / 80.0f, v / 80.0f, seed) - 0.35f) * 0.6f);
          // Truncating to whole units makes a star fill one pattern unit, so it grows with the
          // picture's width. The thresholds pick roughly 0.15 percent of the units as bright stars
          // and another 0.25 percent as dim ones.
          const float star = gHashNoise(int(u), int(v), seed + 5);
          if (star > 0.9985f)
            col = gMix(col, gHex(0xFFFFFF), 0.9f);
          else if (star > 0.996f)
            col = gMix(col, gHex(0xC8D8FF), 0.5f);
          break;
        }
        case eBackdrop::kGrid: {
          const float gx = std::fmod(u, 32.0f), gy = std::fmod(v, 32.0f);
          // The coarse lines are tested first, since each of them is also a line of the fine
          // 8-unit grid and would otherwise get its weaker tint.
          if (gx < 1.0f || gy < 1.0f)
            col = gMix(col, c, 0.45f);
          else if (std::fmod(u, 8.0f) < 1.0f || std::fmod(v, 8.0f) < 1.0f)
            col = gMix(col, c, 0.15f);
          col = gShade(col, (grain - 0.5f) * 0.12f);
          break;
        }
        case eBackdrop::kDots: {
          const float row = std::floor(v / 40.0f);
          // Odd rows are moved by half the 40-unit pitch, so the dots are staggered. Subtracting
          // 20 puts the origin in the middle of each cell.
          const float dx = std::fmod(u + (int(row) % 2 == 0 ? 0.0f : 20.0f), 40.0f) - 20.0f,
                      dy = std::fmod(v, 40.0f) - 20.0f;
          const float d = std::hypot(dx, dy);
          col = gMix(col, c, gClamp01(7.0f - d) * 0.35f);
          col = gShade(col, (grain - 0.5f) * 0.08f);
          break;
        }
        case eBackdrop::kPlaid: {
          const float px = std::fmod(u, 96.0f), py = std::fmod(v, 96.0f);
          const bool bandX = px < 30.0f, bandY = py < 30.0f;
          // The two bands are mixed in one after the other, so a crossing receives about 70
          // percent of the second colour, against 45 percent in a single band.
          if (bandX) col = gMix(col, b, 0.45f);
          if (bandY) col = gMix(col, b, 0.45f);
          if ((px > 58.0f && px < 64.0f) || (py > 58.0f && py < 64.0f)) col = gMix(col, c, 0.6f);
          if ((px > 78.0f && px < 80.0f) || (py > 78.0f && py < 80.0f)) col = gMix(col, gHex(0xE8D8A0), 0.5f);
          if (((x + y) & 1) == 0) col = gShade(col, -0.04f);
          break;
        }
        case eBackdrop::kBricks: {
          const float row = std::floor(v / 24.0f);
          // Bricks are 52 by 24 units, and every other row is shifted by half a brick so that the
          // upright joints do not line up.
          const float bx = std::fmod(u + (int(row) % 2 == 0 ? 0.0f : 26.0f), 52.0f), by = std::fmod(v, 24.0f);
          col = gMix(col, c, gFractalNoise(u / 20.0f, v / 20.0f, seed + int(row)) * 0.35f);
          if (bx < 2.0f || by < 2.0f) col = gShade(b, 0.05f);
          break;
        }
        case eBackdrop::kLattice: {
          // u - v goes negative in the lower left, where fmod would return negative values that
          // all pass the test for a line. Adding 4800, a hundred periods of 48, prevents that
          // without moving the pattern: a difference of -10 becomes 38.
          const float p = std::fmod(u + v, 48.0f), q = std::fmod(u - v + 4800.0f, 48.0f);
          if (p < 2.0f || q < 2.0f) col = gMix(col, c, 0.55f);
          const float dx = std::fmod(u, 48.0f) - 24.0f, dy = std::fmod(v, 48.0f);
          if (std::fabs(dx) + std::fabs(dy - 24.0f) < 6.0f) col = gMix(col, c, 0.4f);
          col = gShade(col, (grain - 0.5f) * 0.1f);
          break;
        }
        case eBackdrop::kMountains: {
          const float t = v / (float(height) / scale);
          // The centre-to-rim blend is replaced by a sky taken straight from the theme, so the
          // colour changes made for variants 2 and 3 have no effect on this backdrop.
          col = gMix(gHex(theme.fBgA), gShade(gHex(theme.fBgA), 0.5f), t);
          // The ridges are fractions of the picture's height, measured from the top. Their noise
          // is sampled at a fixed second coordinate, so each column has one height and the outline
          // cannot fold over. The nearer ridge is painted second and covers the far one.
          const float ridge = 0.55f + 0.12f * std::sin(u / 70.0f + float(seed)) + 0.08f * std::sin(u / 23.0f) +
                              (gFractalNoise(u / 40.0f, 0.5f, seed) - 0.5f) * 0.12f;
          const float ridge2 =
              0.7f + 0.07f * std::sin(u / 45.0f + 2.0f) + (gFractalNoise(u / 25.0f, 3.5f, seed) - 0.5f) * 0.1f;
          if (t > ridge) col = gMix(gHex(theme.fBgC), gShade(gHex(theme.fBgB), 0.2f), gClamp01((t - ridge) * 18.0f));
          if (t > ridge2) col = gMix(gHex(theme.fBgB), gShade(gHex(theme.fBgB), -0.3f), t);
          col = gShade(col, (gHashNoise(x, y, seed) - 0.5f) * 0.04f);
          break;
        }
        case eBackdrop::kBamboo: {
          // Stalks repeat every 56 units and fill 10 to 34 of each period. The joints move by 37
          // units from one stalk to the next, so they do not form level lines across the picture.
          const float sx = std::fmod(u, 56.0f), node = std::fmod(v + std::floor(u / 56.0f) * 37.0f, 120.0f);
          if (sx > 10.0f && sx < 34.0f) {
            const float round = std::sin((sx - 10.0f) / 24.0f * kPi);
            col = gMix(gShade(c, -0.3f), c, round);
            if (node < 4.0f) col = gShade(col, -0.35f);
          } else {
            col = gShade(col, (grain - 0.5f) * 0.15f);
          }
          break;
        }
        case eBackdrop::kPitch: {
          // Mown stripes 64 units wide alternate in brightness. The centre line and the circle are
          // measured in pixels from the middle instead, with their widths multiplied by the scale.
          if (int(u / 64.0f) % 2 == 0) col = gShade(col, 0.06f);
          if (std::fabs(float(x) - cx) < 1.5f * scale) col = gMix(col, c, 0.7f);
          if (std::fabs(std::hypot(float(x) - cx, float(y) - cy) - 90.0f * scale) < 1.5f * scale)
            col = gMix(col, c, 0.7f);
          col = gShade(col, (gHashNoise(x, y, seed) - 0.5f) * 0.05f);
          break;
        }
        case eBackdrop::kRock: {
          const float blot = gFractalNoise(u / 30.0f, v / 30.0f, seed);
          // Noise below 0.45 leaves the ground as it is, and the tint grows to its full half share
          // at 0.85.
          col = gMix(col, c, gClamp01((blot - 0.45f) * 2.5f) * 0.5f);
          col = gShade(col, (gFractalNoise(u / 4.0f, v / 4.0f, seed + 3) - 0.5f) * 0.16f);
          break;
        }
      }
      // Written straight into the pixel and not blended, with full alpha, so the background is
      // opaque whatever the canvas held before.
      canvas.mAt(x, y) = {col.fR, col.fG, col.fB, 1.0f};
    }
  }
  return canvas;
}

tArtCanvas tTileArtPainter::mSharedBackground(const std::string& name, int width, int height) {
  tTileTheme theme{};
  theme.fBackdrop = eBackdrop::kFelt;
  // These greens on felt serve the names without a branch of their own, including unknown ones.
  // The finished background is painted first, and the loop below then changes its pixels in place.
  theme.fBgA = 0x2A7A48, theme.fBgB = 0x0C2E1C, theme.fBgC = 0x4F9E66;
  if (name == "WSB001")
    theme.fBackdrop = eBackdrop::kStars, theme.fBgA = 0x5F8FC0, theme.fBgB = 0x234878, theme.fBgC = 0xCFE4FA;
  if (name == "BonR1B") theme.fBgA = 0x7A2A8A, theme.fBgB = 0x2A0A40, theme.fBgC = 0xE0A0D0;
  if (name == "BonR2B") theme.fBgA = 0x8A6A10, theme.fBgB = 0x30200A, theme.fBgC = 0xF0D060;
  tArtCanvas canvas = mBackground(theme, 1, width, height);
  const float cx = float(width) / 2, cy = float(height) / 2, scale = float(width) / 640.0f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      tColor& c = canvas.mAt(x, y);
      const float angle = std::atan2(float(y) - cy, float(x) - cx);
      if (name == "WSB001") {  // wind streaks across the sky
        const float wave = std::sin(float(x) / (50.0f * scale) + float(y) / (31.0f * scale)) * 12.0f * scale;
        // The wave can be as low as -12 * scale, so the added 1000 keeps the argument of fmod
        // positive at the top rows at ordinary scales; a negative remainder would count as part of
        // a streak.
        const float band = std::fmod(float(y) + wave + 1000.0f, 60.0f * scale);
        if (band < 2.0f * scale) c = gMix(c, gHex(0xEAF4FF), 0.55f);
      } else if (name == "BonR1B" || name == "BonR2B") {  // rays from the middle
        // Shifting the angle by kPi makes it run from 0 to a full turn, which is cut into 24
        // sectors of 15 degrees. The even number of sectors lets light and plain rays alternate
        // without a break where the angle wraps round.
        if (int(std::floor((angle + kPi) / (kPi / 12.0f))) % 2 == 0) c = gMix(c, gHex(theme.fBgC), 0.18f);
      } else if (name == "CRV2PLYR") {  // two halves with a gold divide
        // The narrower test comes first: gold fills 3 scaled pixels on either side of the middle,
        // and the wider test then adds a dark edge out to 5.
        if (std::fabs(float(x) - cx) < 3.0f * scale)
          c = gHex(0xC99A06);
        else if (std::fabs(float(x) - cx) < 5.0f * scale)
          c = gHex(0x6E4A00);
      }
    }
  }
  return canvas;
}
