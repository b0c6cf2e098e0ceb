/*
 * Names and paints the pictures of the mah-jongg table and hands them to the writer.
 * gAddMJTableArt gives gEveryPicture two callbacks, one for sprites and one for picture files;
 * gEveryPicture walks styles, sizes, numbers and views and passes each name with a paint function
 * instead of a finished canvas. The small painters draw a picture in one position, and gTurnCanvas
 * turns faces and plaques for the four seats. The writer's mRun comes last, after everything is
 * added.
 */
#include "tools/tileart/tMJTableArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/tileart/tArtWriter.h"
#include "tools/tileart/tTileThemes.h"

namespace {

struct tStyle {
  char fLetter;           // the face prefix "MJ?T"
  char fEdge;             // the edge letter
  const char* fTheme;     // the tile-set scene whose look it takes
  const char* fBackdrop;  // the letter of its background bitmaps
};
// In the last row face and edge letters differ: its faces are named MJCT and its edges MJGE.
constexpr tStyle kStyles[] = {
    {'A', 'A', "MJA", "A"}, {'B', 'B', "MJD", "B"}, {'J', 'J', "MJJ", "J"}, {'C', 'G', "MJC", "C"}};
// The order is a contract with the loops in gEveryPicture: entries 2 and 3 lie across, entry 4
// stands, and entries 1 and 3 have the face layer on top.
constexpr const char* kEdgeSuffix[5] = {"03A", "02A", "03B", "02B", "01A"};
// Goes in step with kQuarters: the letter and the turn of a view share one index.
constexpr const char* kViews = "ABCD";
// The turn of each view: the right seat's faces point their tops left, to the middle of the table.
constexpr int kQuarters[4] = {0, 3, 2, 1};

struct tTableSize {
  char fLetter;
  // fWidth and fHeight are the face; fLying and fStanding are how far the side shows below it in
  // each position.
  int fWidth, fHeight, fLying, fStanding;
};
constexpr tTableSize kSizes[] = {{'S', 26, 36, 4, 7}, {'L', 39, 54, 6, 10}};

// A code that no scene has falls back to the first scene's theme.
const tTileTheme& gThemeOf(const char* code) {
  for (const tTileScene& scene : gTileScenes())
    if (scene.fCode == code) return scene.fTheme;
  return gTileScenes().front().fTheme;
}

// The sheet cell of a rules kind: the art orders the dragons red, green, white.
int gCellOfKind(int kind) {
  // Turns the order of three kinds round: 31 goes to cell 132, 32 to 128 and 33 to 124, the red
  // dragon.
  if (kind >= 31 && kind <= 33) return (64 - kind) * 4;
  // Flowers and seasons are single tiles, so each kind has one cell here and not four.
  if (kind >= 34 && kind <= 37) return 136 + (kind - 34);
  if (kind >= 38 && kind <= 41) return 140 + (kind - 38);
  return kind * 4;
}

std::string gTwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Numbers are one above the kind: 5 is kind 4. From 1001 the same kinds come again with a red dot,
// so 1005 is kind 4 too. 43 is the back and 44 the joker, a blank tile with a word; both ignore
// `numerals`.
tArtCanvas gTableFace(tTileArtPainter& painter, tGlyphSource& glyphs, const tTileTheme& theme, int number, int width,
                      int height, bool numerals) {
  if (number == 43) return painter.mFace(theme, kBackCell, width, height, false);
  if (number == 44) {
    tArtCanvas face = painter.mFace(theme, kBlankCell, width, height, false);
    // Leaves at least three pixels on either side unless the text is already at its smallest size.
    const tMask word = glyphs.mFittedText("JOKER", width - 6, height / 3);
    face.mDrawMask(word, (width - word.fWidth) / 2, (height - word.fHeight) / 2, gHex(0xB3261E));
    return face;
  }
  const int kind = number > 1000 ? number - 1001 : number - 1;
  tArtCanvas face = painter.mFace(theme, gCellOfKind(kind), width, height, numerals);
  if (number > 1000) face.mFillCircle(float(width) - 5.0f, 5.0f, float(width) / 9.0f, gHex(0xD32F2F));
  return face;
}

// The side of a tile below its face: `up` the face layer above the coloured back, else the back
// above the bone; drawn behind the face, so only the strip under it shows.
tArtCanvas gEdge(const tTileTheme& theme, int width, int height, int depth, bool up) {
  tArtCanvas canvas(width + 1, height + depth + 1);
  const float r = float(width) * 0.12f;
  const tColor bone = gShade(gHex(theme.fSlab), -0.08f), back = gShade(gHex(theme.fBack), -0.1f);
  const tColor upper = up ? bone : back, lower = up ? back : bone;
  // Three shapes, the largest first: a dark rim one pixel beyond the right and bottom, the lower
  // layer, then the upper one over it. With depth 6 the upper layer shows 3.3 pixels below the
  // face and the lower one the remaining 2.7.
  canvas.mFillRoundRect(0, 0, float(width) + 1, float(height + depth) + 1, r, gShade(lower, -0.45f));
  canvas.mFillRoundRect(0, 0, float(width), float(height + depth), r, lower);
  canvas.mFillRoundRect(0, 0, float(width), float(height) + float(depth) * 0.55f, r, upper);
  return canvas;
}

tArtCanvas gShadow(int width, int height, int depth) {
  // The shape starts at 3, 3 and the canvas is a pixel larger than it. A 39 x 54 tile of depth 6
  // gives a canvas of 49 x 64 with the shadow from 3 to 42 and 3 to 63.
  tArtCanvas canvas(width + depth + 4, height + depth + 4);
  canvas.mFillRoundRect(3, 3, float(width + 3), float(height + depth + 3), float(width) * 0.12f, gHex(0x123A26));
  return canvas;
}

// Paints a frame three pixels thick and leaves the middle untouched. The canvas is four larger
// than the tile and is placed with an offset of 2, so the frame lies two pixels outside the tile
// and one over its edge.
tArtCanvas gHilite(int width, int height) {
  tArtCanvas canvas(width + 4, height + 4);
  const float w = float(width + 4), h = float(height + 4);
  for (int y = 0; y < canvas.mHeight(); ++y) {
    for (int x = 0; x < canvas.mWidth(); ++x) {
      const float d = gRoundRectDistance(float(x) + 0.5f, float(y) + 0.5f, 0, 0, w, h, 4.0f);
      if (d <= 0 && d > -3.0f) canvas.mBlend(x, y, gHex(0xF9C80E), 1.0f);
    }
  }
  return canvas;
}

// A plaque with a letter or an arrow: the round-wind marker, pointing at the dealer.
tArtCanvas gWindPlaque(tGlyphSource& glyphs, int size, char wind) {
  // `wind` 0 draws the arrow, any other value the letter. Both are painted for a reader at the
  // bottom, the arrow pointing down; the caller turns the plaque for the other seats.
  tArtCanvas canvas(size, size);
  const float s = float(size);
  canvas.mFillRoundRect(0, 0, s, s, s * 0.18f, gHex(0x8E1C1C));
  canvas.mFillRoundRect(2, 2, s - 2, s - 2, s * 0.15f, gHex(0xFFF4D6));
  if (wind == 0) {
    canvas.mFillPolygon({{s * 0.5f, s * 0.82f}, {s * 0.2f, s * 0.42f}, {s * 0.8f, s * 0.42f}}, gHex(0x8E1C1C));
    canvas.mFillRoundRect(s * 0.4f, s * 0.16f, s * 0.6f, s * 0.46f, 1.0f, gHex(0x8E1C1C));
  } else {
    // The sample "W" gives all four letters one size.
    const tMask letter = glyphs.mFittedText(std::string(1, wind), size * 2 / 3, size * 2 / 3, "W");
    canvas.mDrawMask(letter, (size - letter.fWidth) / 2, (size - letter.fHeight) / 2, gHex(0x8E1C1C));
    canvas.mFillRoundRect(s * 0.3f, s - 6.0f, s * 0.7f, s - 4.0f, 1.0f, gHex(0x8E1C1C));  // the side it faces
  }
  return canvas;
}

tArtCanvas gDie(int value) {
  constexpr int kSize = 22;
  tArtCanvas canvas(kSize, kSize);
  canvas.mFillRoundRect(0, 0, kSize, kSize, 4.5f, gHex(0x7D6E50));
  canvas.mFillRoundRect(0, 0, kSize - 1, kSize - 1, 4.0f, gHex(0xFFFBF0));
  // Row 0 is empty so that the value is the index; it must be 0 to 6. Short rows are filled with
  // zeros, and the loop reads only the first `value` pips of a row.
  static const float kPips[7][6][2] = {
      {},
      {{0.5f, 0.5f}},
      {{0.27f, 0.27f}, {0.73f, 0.73f}},
      {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}},
      {{0.27f, 0.27f}, {0.73f, 0.27f}, {0.27f, 0.73f}, {0.73f, 0.73f}},
      {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
      {{0.28f, 0.22f}, {0.72f, 0.22f}, {0.28f, 0.5f}, {0.72f, 0.5f}, {0.28f, 0.78f}, {0.72f, 0.78f}}};
  const tColor ink = value == 1 || value == 4 ? gHex(0xC62828) : gHex(0x1C1C1C);
  for (int i = 0; i < value; ++i)
    canvas.mFillCircle(kPips[value][i][0] * (kSize - 1), kPips[value][i][1] * (kSize - 1), value == 1 ? 3.2f : 2.2f,
                       ink);
  return canvas;
}

tArtCanvas gStick(int length, int thickness, bool across) {
  // `across` makes the stick upright: length 64 and thickness 8 give a canvas 8 wide and 64 high.
  tArtCanvas canvas(across ? thickness : length, across ? length : thickness);
  const float w = float(canvas.mWidth()), h = float(canvas.mHeight());
  canvas.mFillRoundRect(0, 0, w, h, float(thickness) / 2, gHex(0x3A3A3A));
  canvas.mFillRoundRect(1, 1, w - 1, h - 1, float(thickness) / 2 - 1, gHex(0xF7F7F2));
  canvas.mFillCircle(w / 2, h / 2, float(thickness) * 0.32f, gHex(0xC62828));
  return canvas;
}

tArtCanvas gLabel(tGlyphSource& glyphs, const std::string& text, uint32_t fill, uint32_t ink) {
  tArtCanvas canvas(76, 22);
  canvas.mFillRoundRect(0, 0, 76, 22, 5, gHex(0x1C1C1C));
  canvas.mFillRoundRect(1, 1, 75, 21, 4, gHex(fill));
  // Fitting the sample "TENPAI" keeps the labels at one letter size, so a shorter word is not
  // blown up.
  const tMask word = glyphs.mFittedText(text, 66, 14, "TENPAI");
  canvas.mDrawMask(word, (76 - word.fWidth) / 2, (22 - word.fHeight) / 2, gHex(ink));
  return canvas;
}

tArtCanvas gChip(bool front) {
  tArtCanvas canvas(22, 22);
  canvas.mFillCircle(11, 11, 10.5f, gHex(0x3A2412));
  canvas.mFillCircle(11, 11, 9.5f, gHex(front ? 0xF9C80E : 0x8A8A8A));
  if (front) canvas.mFillCircle(11, 11, 4.5f, gHex(0xC62828));
  return canvas;
}

// A table top of the given backdrop and colours under a darker rim, so the play area reads as a table.
tArtCanvas gTableTop(tTileArtPainter& painter, const tTileTheme& theme, eBackdrop backdrop, uint32_t a, uint32_t b,
                     uint32_t c, int width, int height) {
  // Works on a copy, because the theme belongs to a scene and other pictures read it.
  tTileTheme top = theme;
  top.fBackdrop = backdrop;
  top.fBgA = a, top.fBgB = b, top.fBgC = c;
  tArtCanvas canvas = painter.mBackground(top, 1, width, height);
  // The rim is 12 pixels at width 960 and 8 at 640. Below width 80 it is 0, and then no pixel
  // passes the test below, so the division by rim is never reached.
  const int rim = width / 80;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int edge = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
      if (edge < rim) canvas.mAt(x, y) = gMix(gHex(0x5A3416), gHex(0x3A2010), float(edge) / float(rim));
    }
  }
  return canvas;
}

// The green felt of the cast's table backgrounds.
tArtCanvas gFelt(tTileArtPainter& painter, const tTileTheme& theme, int width, int height) {
  return gTableTop(painter, theme, eBackdrop::kFelt, 0x3F8F58, 0x1F5A36, 0x4C9C64, width, height);
}

// The wooden table of the background bitmaps: a light grain that the pale table texts read on.
tArtCanvas gWood(tTileArtPainter& painter, const tTileTheme& theme, int width, int height) {
  return gTableTop(painter, theme, eBackdrop::kWood, 0x5A3416, 0x3A2010, 0x6E4220, width, height);
}

// The cast names of one face picture: the back is the same in both scripts.
std::vector<std::string> gFaceNames(const tStyle& style, char size, char script, int number, char view) {
  const std::string digits = number > 1000 ? std::to_string(number) : gTwoDigits(number);
  // Style A, size L, script N, number 5 and view B give MJATLN05B; number 1005 gives MJATLN1005B.
  // The back returns two names for one picture.
  const std::string stem = std::string("MJ") + style.fLetter + "T" + size;
  if (number == 43) return {stem + "N" + digits + view, stem + "J" + digits + view};
  return {stem + script + digits + view};
}

std::vector<int> gFaceNumbers() {
  std::vector<int> numbers;
  for (int n = 1; n <= 44; ++n) numbers.push_back(n);
  for (int n : {1005, 1014, 1023}) numbers.push_back(n);
  return numbers;
}

// Calls add(names, paint) for every picture of the table art.
template <typename tAdd, typename tAddFile>
void gEveryPicture(tTileArtPainter& painter, tGlyphSource& glyphs, tAdd add, tAddFile addFile) {
  const auto empty = [] { return tArtCanvas(1, 1); };
  for (const tStyle& style : kStyles) {
    const tTileTheme& theme = gThemeOf(style.fTheme);
    for (const tTableSize& size : kSizes) {
      for (const int number : gFaceNumbers()) {
        for (const char script : {'N', 'J'}) {
          // gFaceNames already gave the back both names, so a second pass would add them twice.
          if (number == 43 && script == 'J') continue;  // named with the N back
          for (int v = 0; v < 4; ++v) {
            const std::vector<std::string> names = gFaceNames(style, size.fLetter, script, number, kViews[v]);
            const bool numerals = script == 'N';
            // The function is stored by the writer and can run after this loop has moved on, so
            // theme, size and number are copied. The painter and the glyph source are held by
            // reference and must live until mRun returns.
            const auto paint = [&painter, &glyphs, theme, number, size, numerals, v](int&, int&) {
              return gTurnCanvas(gTableFace(painter, glyphs, theme, number, size.fWidth, size.fHeight, numerals),
                                 kQuarters[v]);
            };
            // Only view A of the large size passes an empty function as its sample; the others
            // pass one that paints a single pixel. The explicit std::function gives both arms of
            // the choice one type.
            add(names, paint, v == 0 && size.fLetter == 'L' ? std::function<tArtCanvas()>() : empty);
          }
        }
      }
      for (int e = 0; e < 5; ++e) {
        const bool across = e == 2 || e == 3, standing = e == 4, up = e == 1 || e == 3;
        const int w = across ? size.fHeight : size.fWidth, h = across ? size.fWidth : size.fHeight;
        const int depth = standing ? size.fStanding : size.fLying;
        // Edges are not turned like the faces, since the strip stays at the bottom in every view.
        // A tile lying across swaps width and height instead.
        add(
            {std::string("MJ") + style.fEdge + "E" + size.fLetter + kEdgeSuffix[e]},
            [theme, w, h, depth, up](int&, int&) { return gEdge(theme, w, h, depth, up); }, nullptr);
      }
    }
    for (const bool large : {false, true}) {
      const std::string file = std::string("MJ") + style.fBackdrop + "B001" + (large ? "L" : "s") + ".bmp";
      addFile(file, [&painter, theme, large] { return gWood(painter, theme, large ? 960 : 640, large ? 720 : 480); });
    }
  }
  // These pictures carry no style letter and serve all styles, so they stay outside the style
  // loop.
  for (const tTableSize& size : kSizes) {
    for (int e = 0; e < 5; ++e) {
      const bool across = e == 2 || e == 3;
      const int w = across ? size.fHeight : size.fWidth, h = across ? size.fWidth : size.fHeight;
      const int depth = e == 4 ? size.fStanding : size.fLying;
      add(
          {std::string("MJGSH") + size.fLetter + kEdgeSuffix[e]},
          [w, h, depth](int&, int&) { return gShadow(w, h, depth); }, nullptr);
    }
    for (int i = 0; i < 3; ++i) {
      const int w = i == 1 ? size.fHeight : size.fWidth, h = i == 1 ? size.fWidth : size.fHeight;
      add(
          {std::string("MJGH") + size.fLetter + "0" + std::to_string(i + 1)},
          [w, h](int& hx, int& hy) {
            hx = 2, hy = 2;
            return gHilite(w, h);
          },
          nullptr);
    }
    const int plaque = size.fLetter == 'S' ? 30 : 42;
    for (int v = 0; v < 4; ++v) {
      for (const char wind : {'E', 'S', 'W', 'N'}) {
        const std::string stem = std::string("MJGW") + wind + size.fLetter;
        // One plaque goes out under two names, with and without the N: MJGWELNA and MJGWELA for
        // east, large, view A.
        add(
            {stem + "N" + kViews[v], stem + kViews[v]},
            [&glyphs, plaque, wind, v](int&, int&) {
              return gTurnCanvas(gWindPlaque(glyphs, plaque, wind), kQuarters[v]);
            },
            nullptr);
      }
      // The arrow points down before the turn, so for view B, three quarters clockwise, it points
      // right.
      add(
          {std::string("MJGP") + size.fLetter + kViews[v]},
          [&glyphs, plaque, v](int&, int&) { return gTurnCanvas(gWindPlaque(glyphs, plaque, 0), kQuarters[v]); },
          nullptr);
    }
  }
  for (int d = 1; d <= 6; ++d)
    add(
        {"VARD" + gTwoDigits(d)}, [d](int&, int&) { return gDie(d); }, nullptr);
  add(
      {"VARDSH"},
      [](int&, int&) {
        tArtCanvas shadow(22, 22);
        shadow.mFillRoundRect(0, 0, 22, 22, 4.5f, gHex(0x123A26));
        return shadow;
      },
      nullptr);
  add(
      {"MJGGBH"}, [](int&, int&) { return gStick(64, 8, false); }, nullptr);
  add(
      {"MJGGBV"}, [](int&, int&) { return gStick(64, 8, true); }, nullptr);
  add(
      {"MJGBLH"}, [](int&, int&) { return gStick(96, 12, false); }, nullptr);
  add(
      {"MJGBLV"}, [](int&, int&) { return gStick(96, 12, true); }, nullptr);
  add(
      {"MJGGJT"}, [&glyphs](int&, int&) { return gLabel(glyphs, "TENPAI", 0xFFF4B8, 0x14531C); }, nullptr);
  add(
      {"MJGGJN"}, [&glyphs](int&, int&) { return gLabel(glyphs, "NOTEN", 0xF2F2F2, 0x3A3A3A); }, nullptr);
  add(
      {"MJGYFS"}, [](int&, int&) { return gChip(true); }, nullptr);
  add(
      {"MJGYBS"}, [](int&, int&) { return gChip(false); }, nullptr);
  // The felt tops and the dice, sticks and chips around them are added once; the felt takes its
  // theme from this scene but its three colours from gFelt.
  const tTileTheme& classic = gThemeOf("MJC");
  add(
      {"MJGGB"}, [&painter, classic](int&, int&) { return gFelt(painter, classic, 640, 480); },
      [&painter, classic] { return gFelt(painter, classic, 320, 240); });
  add(
      {"MJGBGR"}, [&painter, classic](int&, int&) { return gFelt(painter, classic, 960, 720); },
      [] { return tArtCanvas(1, 1); });
}

}  // namespace

// Kinds count from 0 and face numbers from 1, so kind 4 is "05", as in the names gFaceNames
// builds.
std::string gMJTableFaceNumber(int kind) { return kind == 43 ? "44" : gTwoDigits(kind + 1); }

// Copies pixel by pixel without resampling. The mask brings any count into 0 to 3, so 4 is no turn
// and -1 is three. Odd turns swap the sides: one quarter makes 26 x 36 into 36 x 26 and moves the
// top left pixel to the top right.
tArtCanvas gTurnCanvas(const tArtCanvas& picture, int quarters) {
  quarters &= 3;
  if (quarters == 0) return picture;
  const int w = picture.mWidth(), h = picture.mHeight();
  tArtCanvas turned(quarters == 2 ? w : h, quarters == 2 ? h : w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (quarters == 1) turned.mAt(h - 1 - y, x) = picture.mAt(x, y);  // clockwise
      if (quarters == 2) turned.mAt(w - 1 - x, h - 1 - y) = picture.mAt(x, y);
      if (quarters == 3) turned.mAt(y, w - 1 - x) = picture.mAt(x, y);  // counter-clockwise
    }
  }
  return turned;
}

// The order matters: the file is named first, the pictures and the palette name are added to it,
// and mRun then does the work and gives the result.
bool gAddMJTableArt(tWriter& w, tGlyphSource& glyphs, std::string& error) {
  tTileArtPainter& painter = w.mPainter();
  w.mFile("mjtable");
  gEveryPicture(
      painter, glyphs,
      [&w](const std::vector<std::string>& names, std::function<tArtCanvas(int&, int&)> paint,
           std::function<tArtCanvas()> sample) {
        // Only the two felt tops are dithered as sprites, because their shading is a soft
        // gradient; flat tile art would pick up a pattern.
        const bool dither = names.front() == "MJGGB" || names.front() == "MJGBGR";
        w.mSpriteNames(names, std::move(paint), dither, std::move(sample));
      },
      [&w](const std::string& file, std::function<tArtCanvas()> paint) {
        w.mPicture(file, true, std::move(paint), [] { return tArtCanvas(1, 1); });
      });
  w.mPalettes({"MJTPAL"});
  // No own colours are chosen for this palette, so it has just the fixed game colours and the
  // common block to reduce to.
  tArtPalette palette;
  return w.mRun(false, error, palette, nullptr);
}
