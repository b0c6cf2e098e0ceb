#include "tools/tileart/tTileArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "tools/tileart/tArtPalette.h"
#include "tools/tileart/tArtWriter.h"
#include "tools/tileart/tMJTableArt.h"
#include "tools/tileart/tIntroArt.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

struct tTileSize {
  int fWidth, fHeight, fDepth;
};
constexpr tTileSize kSmall{40, 50, 10}, kLarge{60, 75, 15}, kHalfSmall{20, 25, 5}, kHalfLarge{30, 38, 7};

// Shadow digit of view direction d is kShadowDigit[d].
constexpr int kShadowDigit[4] = {3, 4, 1, 2};

void gAddBodies(tWriter& w, const tTileTheme& theme, const std::string& code, bool half, bool backs) {
  for (const bool large : {false, true}) {
    const tTileSize size = half ? (large ? kHalfLarge : kHalfSmall) : (large ? kLarge : kSmall);
    for (int d = 0; d < 4; ++d) {
      for (const bool back : {false, true}) {
        if (back && !backs) continue;
        const std::string name = code + (large ? "EL0" : "E0") + std::to_string(d + (back ? 5 : 1));
        w.mSprite(name, [&w, theme, size, d, back](int& hx, int& hy) {
          return w.mPainter().mBody(theme, size.fWidth, size.fHeight, size.fDepth, d, back, hx, hy);
        });
      }
    }
  }
}

void gAddCursors(tWriter& w, const tTileTheme& theme, const std::string& prefix) {
  for (int seat = 0; seat < 5; ++seat) {
    w.mSprite(prefix + "C0" + std::to_string(2 + seat),
              [&w, theme, seat](int& hx, int& hy) { return w.mPainter().mCursor(theme, seat, false, hx, hy); });
  }
}

// The contact sheet: every cell of the classic set on its body, at both sizes, on the felt.
bool gWriteContactSheet(const std::string& path, const std::map<std::string, std::vector<uint8_t>>& kept,
                        const std::string& art, const std::string& cast, tArtPalette& palette) {
  const auto find = [&](const std::string& file) -> const std::vector<uint8_t>* {
    const auto found = kept.find(file);
    return found == kept.end() ? nullptr : &found->second;
  };
  const int width = 964, height = 1134;
  tArtCanvas felt(width, height, gHex(0x1F6B45));
  std::vector<uint8_t> sheet = palette.mReduce(felt, false, false, false);
  int top = 8;
  for (const bool large : {false, true}) {
    const tTileSize size = large ? kLarge : kSmall;
    const std::vector<uint8_t>* faces = find(art + "/MJCTSET" + (large ? "L" : "S") + ".BMP");
    const std::vector<uint8_t>* body = find(cast + "/sprites/MJC" + (large ? "EL01" : "E01") + ".bmp");
    if (!faces || !body) return false;
    const int sheetWidth = large ? 720 : 480, bodyWidth = size.fWidth + size.fDepth;
    const int pitchX = bodyWidth + 4, pitchY = size.fHeight + size.fDepth + 4;
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 12; ++column) {
        const int x = 8 + column * pitchX, y = top + row * pitchY;
        for (int by = 0; by < size.fHeight + size.fDepth; ++by) {
          for (int bx = 0; bx < bodyWidth; ++bx) {
            const uint8_t p = (*body)[size_t(by) * size_t(bodyWidth) + size_t(bx)];
            if (p != 0) sheet[size_t(y + by) * width + size_t(x + bx)] = p;
          }
        }
        for (int fy = 0; fy < size.fHeight; ++fy) {
          for (int fx = 0; fx < size.fWidth; ++fx) {
            sheet[size_t(y + fy) * width + size_t(x + size.fDepth + fx)] =
                (*faces)[size_t(row * size.fHeight + fy) * size_t(sheetWidth) + size_t(column * size.fWidth + fx)];
          }
        }
      }
    }
    top += 7 * pitchY + 12;
  }
  std::string png = path;
  if (png.size() > 4) png.replace(png.size() - 4, 4, ".png");
  return gWriteBmp8(path, width, height, sheet, palette.mColours()) &&
         gWritePng(png, width, height, sheet, palette.mColours());
}

// The intro's logo cards, the title's backdrop and animation, and the palettes of the fixed
// screens: one palette to a scene, chosen from its pictures, under the small and the large name.
bool gAddIntroArt(tWriter& w, tGlyphSource& glyphs, std::string& error) {
  tTileArtPainter& painter = w.mPainter();
  w.mFile("intro");
  const char* const kPalettes[][2] = {
      {"APAL0", "APAL0L"}, {"MWLPAL", "MWLPALL"}, {"CPAL0", "CPAL0L"}, {"DPAL0", "DPAL0L"}, {"EPAL0", "EPAL0L"}};
  for (int scene = 0; scene < 5; ++scene) {
    for (const tLogoCard& card : kLogoCards) {
      if (card.fScene != scene) continue;
      const std::string name = card.fName;
      for (const bool large : {false, true}) {
        const int width = large ? 960 : 640, height = large ? 720 : 480;
        w.mSprite(
            name + (large ? "L" : ""),
            [&painter, &glyphs, name, width, height](int& hx, int& hy) {
              hx = width / 2, hy = height / 2;  // the intro centres its logos on the stage
              return gPaintLogoCard(painter, glyphs, name, width, height);
            },
            true, [&painter, &glyphs, name] { return gPaintLogoCard(painter, glyphs, name, 320, 240); });
      }
    }
    w.mPalettes({kPalettes[scene][0], kPalettes[scene][1]});
    tArtPalette palette;
    if (!w.mRun(false, error, palette, nullptr)) return false;
  }
  // The title: its backdrop laid out, like the dialogs, from the corner of a 640 by 480 screen
  // centred on the stage, and sparkles that cross the name now and then.
  for (const bool large : {false, true}) {
    const int width = large ? 960 : 640, height = large ? 720 : 480;
    w.mSprite(
        std::string("AMBACK") + (large ? "L" : ""),
        [&painter, &glyphs, width, height, large](int& hx, int& hy) {
          hx = large ? 160 : 0, hy = large ? 120 : 0;
          return gPaintTitleBackdrop(painter, glyphs, width, height);
        },
        true, [&painter, &glyphs] { return gPaintTitleBackdrop(painter, glyphs, 320, 240); });
  }
  for (int r : {3, 6, 9, 12}) {
    w.mSprite("AMSPARK" + std::to_string(r), [r](int& hx, int& hy) {
      tArtCanvas sparkle = gPaintSparkle(r);
      hx = sparkle.mWidth() / 2, hy = sparkle.mHeight() / 2;
      return sparkle;
    });
  }
  w.mSprite("AMNONE", [](int&, int&) { return tArtCanvas(1, 1); });
  w.mPalettes({"INTROPAL", "INTROPALL", "TGPAL", "GTTLPAL"});
  tArtPalette palette;
  if (!w.mRun(false, error, palette, nullptr)) return false;
  // Two seconds at rest, then a sparkle that grows and fades at three places of the name.
  for (const bool large : {false, true}) {
    const float s = large ? 1.5f : 1.0f;
    const int dx = large ? -160 : 0, dy = large ? -120 : 0;
    const std::string back = large ? "0:1:AMBACKL:0:0" : "0:1:AMBACK:0:0";
    std::string line = large ? "sequence AMBANIL01" : "sequence AMBANI01";
    line += " rate=8 cells=2 ";
    line += back;
    line += "+1:1:AMNONE:0:0";
    for (int i = 0; i < 15; ++i) line += " " + back;  // at rest: the backdrop stays as it is
    const int places[3][2] = {{188, 46}, {452, 92}, {318, 40}};
    for (const auto& place : places) {
      std::string at = ":";
      at += std::to_string(int(float(place[0]) * s) + dx);
      at += ":";
      at += std::to_string(int(float(place[1]) * s) + dy);
      for (int r : {3, 6, 9, 12, 9, 6, 3}) line += " 1:1:AMSPARK" + std::to_string(r) + at;
      line += " 1:1:AMNONE:0:0";
    }
    w.mLine(line);
  }
  return true;
}

// The board picture of each shipped Ravelstone layout: a carved plinth around its spaces. The
// picture is anchored where the play screen puts it (a fixed point less the layout's origin), so
// the art repeats the screen's centring of the layout, for the default viewing direction.
struct tRVBoardSize {
  int fTileW, fTileH, fQuarter, fAreaLeft, fAreaWidth, fAreaTop, fAreaHeight, fAnchorX, fAnchorY;
  float fHalfW, fHalfH;
};

bool gReadRVLayout(const std::string& path, std::vector<std::array<int, 3>>& spaces, std::array<int, 4>& bounds,
                   std::string& error) {
  std::string text;
  if (!gReadToolFile(path, text)) {
    error = "cannot read the layout " + path;
    return false;
  }
  bounds = {10000, 10000, 0, 0};
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    int x = -1, y = -1, z = 0;
    if (!(words >> kind) || kind[0] == '#' || kind == "name") continue;
    if (!(words >> x >> y)) {
      error = path + ": a position without coordinates: " + line;
      return false;
    }
    if (kind == "board") words >> z;
    if (x < 0 || y < 0) continue;
    bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x), std::max(bounds[3], y)};
    if (kind == "board") spaces.push_back({x, y, z});
  }
  if (spaces.empty()) {
    error = path + ": no board spaces";
    return false;
  }
  return true;
}

tArtCanvas gPaintPlinth(int width, int height, int border) {
  // A frame of the spaces' bone stone, lit from the top left like them, with a gold inlay, round a
  // sunk field of the spaces' seam colour that they stand in.
  tArtCanvas canvas(width, height);
  const float w = float(width), h = float(height), b = float(border);
  const float radius = b * 0.9f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float outer = gRoundRectDistance(px, py, 0.5f, 0.5f, w - 0.5f, h - 0.5f, radius);
      if (outer > 0.5f) continue;
      const float inner = gRoundRectDistance(px, py, b, b, w - b, h - b, radius * 0.4f);
      const bool lit = std::min(px, py) < std::min(w - px, h - py);
      tColor c = gHex(0x7D6E50);
      if (inner > 0) {
        c = gHex(0xC8BC9E);
        if (outer > -2.0f) c = gHex(lit ? 0xE6DDC6 : 0x7D6E50);
        const float inlay = inner - b * 0.45f;
        if (std::abs(inlay) < 1.0f) c = gHex(0xF4C21E);
        if (inlay >= 1.0f && inlay < 2.0f) c = gHex(0x7A4A00);
        if (inner < 2.0f) c = gHex(lit ? 0x7D6E50 : 0xE6DDC6);  // the edge of the cut, lit opposite
      } else if (inner > -3.0f) {
        c = gHex(0x153E27);  // the shadow of the frame on the field
      }
      canvas.mBlend(x, y, c, std::clamp(0.5f - outer, 0.0f, 1.0f));
    }
  }
  return canvas;
}

bool gAddRVBoardPictures(tWriter& w, const std::string& layoutFolder, std::string& error) {
  static constexpr const char* kLayouts[][2] = {{"Default", "Ravelstone original.txt"},
                                                {"A", "Ravelstone 2.txt"},
                                                {"B", "Ravelstone 3.txt"},
                                                {"D", "Ravelstone 4.txt"}};
  static constexpr tRVBoardSize kSizes[2] = {{40, 50, 10, 3, 637, 2, 478, 31, 51, 20.0f, 25.0f},
                                             {60, 75, 15, 3, 957, 2, 718, 52, 80, 30.0f, 37.5f}};
  for (const auto& [suffix, file] : kLayouts) {
    std::vector<std::array<int, 3>> spaces;
    std::array<int, 4> bounds{};
    if (!gReadRVLayout(layoutFolder + "/" + file, spaces, bounds, error)) return false;
    for (const bool large : {false, true}) {
      const tRVBoardSize& m = kSizes[large ? 1 : 0];
      const int spanX = int(float(bounds[2] - bounds[0] + 2) * m.fHalfW) + m.fQuarter;
      const int spanY = int(float(bounds[3] - bounds[1] + 2) * m.fHalfH) + m.fQuarter;
      const int originX = m.fAreaLeft + (m.fAreaWidth - spanX) / 2 - int(float(bounds[0]) * m.fHalfW) + m.fQuarter;
      const int originY = m.fAreaTop + (m.fAreaHeight - spanY) / 2 - int(float(bounds[1]) * m.fHalfH) - m.fQuarter;
      int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
      for (const auto& [x, y, z] : spaces) {
        const int sx = originX + int(float(x) * m.fHalfW) + m.fQuarter * (z - 1);
        const int sy = originY + int(float(y) * m.fHalfH) - m.fQuarter * (z - 1);
        left = std::min(left, sx), top = std::min(top, sy);
        right = std::max(right, sx + m.fTileW), bottom = std::max(bottom, sy + m.fTileH);
      }
      const int border = large ? 21 : 14;
      left -= border, top -= border, right += border, bottom += border;
      const int hotX = m.fAnchorX - originX - left, hotY = m.fAnchorY - originY - top;
      w.mSprite(std::string("RVborder") + suffix + (large ? "L" : ""),
                [width = right - left, height = bottom - top, border, hotX, hotY](int& hx, int& hy) {
                  hx = hotX, hy = hotY;
                  return gPaintPlinth(width, height, border);
                });
    }
  }
  return true;
}

}  // namespace

bool gWriteTileArt(tGlyphSource& glyphs, const std::string& artFolder, const std::string& castFolder,
                   const std::string& contactSheet, const std::string& layoutFolder, std::string& error) {
  std::error_code ignored;
  for (const std::string& folder : {artFolder, castFolder + "/sprites", castFolder + "/palettes"}) {
    std::filesystem::create_directories(folder, ignored);
  }
  tTileArtPainter painter(glyphs);
  tWriter w(painter, artFolder, castFolder);

  // The shared art: only the fixed colours and the common block, the same under every scene.
  w.mFile("tileart");
  const struct {
    std::string fSmall, fLarge;  // the small mah-jongg set's "SMALL", the large screen's "L"
    tTileSize fSize;
  } kShared[] = {{"", "", kSmall}, {"", "L", kLarge}, {"SMALL", "", kHalfSmall}, {"SMALL", "L", kHalfLarge}};
  for (const auto& shared : kShared) {
    const std::string& small = shared.fSmall;
    const std::string& large = shared.fLarge;
    const tTileSize size = shared.fSize;
    for (int d = 0; d < 4; ++d) {
      w.mSprite(small + "VARSH" + large + "0" + std::to_string(kShadowDigit[d]), [&painter, size, d](int& hx, int& hy) {
        return painter.mShadow(size.fWidth, size.fHeight, size.fDepth, d, hx, hy);
      });
      for (int kind = 2; kind <= 7; ++kind) {
        w.mSprite(small + "VARHB" + large + std::to_string(d + 1) + std::to_string(kind),
                  [&painter, size, d, kind](int& hx, int& hy) {
                    return painter.mHighlight(size.fWidth, size.fHeight, size.fDepth, d, kind, hx, hy);
                  });
      }
    }
  }
  // Ravelstone's board spaces at both sizes: "RVSpN", "RVSpH", "RVSpL", "RVSpHi01", and "L" forms.
  for (const bool large : {false, true}) {
    const tTileSize size = large ? kLarge : kSmall;
    const std::string l = large ? "L" : "";
    const std::pair<std::string, int> spaces[] = {{"RVSpN" + l, tTileArtPainter::kSpaceNormal},
                                                  {"RVSpH" + l, tTileArtPainter::kSpaceHeart},
                                                  {"RVSpL" + l, tTileArtPainter::kSpaceLimb},
                                                  {"RVSpHi" + l + "01", tTileArtPainter::kSpaceWaiting}};
    for (const auto& [name, kind] : spaces)
      w.mSprite(name, [&painter, size, kind = kind](int&, int&) {
        return painter.mBoardSpace(size.fWidth, size.fHeight, kind);
      });
  }
  if (!gAddRVBoardPictures(w, layoutFolder, error)) return false;
  w.mSprite("VARST", [&painter](int& hx, int& hy) { return painter.mSmallBoardTile(19, 25, 5, hx, hy); });
  w.mSprite("VARSTL", [&painter](int& hx, int& hy) { return painter.mSmallBoardTile(30, 38, 5, hx, hy); });
  const tTileTheme classic = gTileScenes().front().fTheme;
  for (int p = 0; p < 5; ++p) {
    w.mSprite("VARC0" + std::to_string(p + 1),
              [&painter, classic, p](int& hx, int& hy) { return painter.mCursor(classic, p, true, hx, hy); });
    w.mSprite("gCorvanePlayer" + std::to_string(p + 1) + "Wins",
              [&painter, p](int&, int&) { return painter.mWinner(p); });
  }
  // The custom tile set brings its own palette: its bodies and pointers keep to the common colours.
  gAddBodies(w, classic, "CUS", false, false);
  gAddCursors(w, classic, "CUS");
  for (const char* wind : {"WSL01N", "WSL02W", "WSL03E", "WSL04S", "WSL01W", "WSL02E", "WSL03S", "WSL04N", "WSL01E",
                           "WSL02S", "WSL03N", "WSL04W"}) {
    const int shape = wind[4] - '0';
    const char heading = wind[5];
    w.mSprite(wind, [&painter, shape, heading](int&, int&) { return painter.mWindSprite(shape, heading); });
  }
  for (const char* name : {"WSB001", "BonR1B", "BonR2B", "CRV2PLYR", "CRV_BLNK", "B001"}) {
    for (const bool large : {false, true}) {
      const std::string n = name;
      w.mPicture(n + (large ? "L" : "S") + ".BMP", true,
                 [&painter, n, large] { return painter.mSharedBackground(n, large ? 960 : 640, large ? 720 : 480); });
    }
  }
  // The start-up scene's two backdrops, in the shared colours of "CUSTOMPAL".
  w.mSprite(
      "sceneBackA", [&painter](int&, int&) { return painter.mSharedBackground("BonR1B", 960, 720); }, true);
  w.mSprite(
      "sceneBackB", [&painter](int&, int&) { return painter.mSharedBackground("B001", 960, 720); }, true);
  for (int f = 0; f < tTileArtPainter::kRemovalFrames; ++f) {
    w.mSprite("VARRMV" + std::to_string(f + 1),
              [&painter, f](int& hx, int& hy) { return painter.mRemovalFrame(f, hx, hy); });
  }
  w.mPalettes({"CUSTOMPAL"});
  tArtPalette common;
  if (!w.mRun(true, error, common, nullptr)) return false;
  // The sparkle of a removed tile, with the pair-removed sound, under every name the play screen
  // binds: the 36 face sequences and, for each art prefix, the removal sequence of each kind. The
  // play tile centres a sequence's bounds (here the 96-pixel frame) on the tile and moves it 320
  // by 240 up and left; the frames stand that far in again, their hot spots at their centres.
  w.mLine("sound VARRMVS wav ../../soundgen/cast/VARS16.wav");
  std::string frames = " rate=20 sound=VARRMVS";
  for (int f = 0; f < tTileArtPainter::kRemovalFrames; ++f)
    frames += " 0:1:VARRMV" + std::to_string(f + 1) + ":368:288";
  frames += " 0:0";
  std::vector<std::string> prefixes{""};
  for (const std::string& prefix : gArtPrefixes()) prefixes.push_back(prefix);
  for (const std::string& prefix : prefixes) {
    for (int k = 1; k <= 36; ++k)
      w.mLine("sequence " + prefix + "A" + (k < 10 ? "0" : "") + std::to_string(k) + frames);
  }

  // One palette to an art prefix; the mah-jongg sets share theirs.
  std::map<std::string, std::vector<uint8_t>> kept;
  tArtPalette classicPalette;
  for (const std::string& prefix : gArtPrefixes()) {
    std::string lower = prefix;
    for (char& c : lower) c = char(std::tolower(uint8_t(c)));
    w.mFile("tiles" + lower);
    const std::vector<const tTileScene*> scenes = gScenesOfPrefix(prefix);
    std::vector<std::string> palettes{prefix + "PAL01"};
    for (const tTileScene* scene : scenes) {
      const tTileTheme theme = scene->fTheme;
      const bool half = scene->fHalfSize, mahjong = scene->fId >= 9 && scene->fId <= 13;
      for (const bool large : {false, true}) {
        const tTileSize size = half ? (large ? kHalfLarge : kHalfSmall) : (large ? kLarge : kSmall);
        const int sheetW = large ? 720 : 480, sheetH = large ? 525 : 350;
        for (const bool numerals : {true, false}) {
          if (!numerals && !mahjong) continue;
          // The scene's colours come from its faces; the power tile's face keeps to the common
          // colours, so that it does not shift the scene's palette.
          w.mPicture(
              scene->fCode + (numerals ? "TSET" : "tsna") + (large ? "L" : "S") + ".BMP", false,
              [&painter, theme, size, numerals, sheetW, sheetH] {
                return painter.mSheet(theme, size.fWidth, size.fHeight, numerals, sheetW, sheetH);
              },
              [&painter, theme, size, numerals, sheetW, sheetH] {
                return painter.mSheet(theme, size.fWidth, size.fHeight, numerals, sheetW, sheetH, false);
              });
        }
        for (int v = 1; v <= scene->fBackgrounds; ++v) {
          w.mPicture(
              scene->fCode + "B00" + std::to_string(v) + (large ? "L" : "S") + ".BMP", true,
              [&painter, theme, v, large] {
                return painter.mBackground(theme, v, large ? 960 : 640, large ? 720 : 480);
              },
              [&painter, theme, v] { return painter.mBackground(theme, v, 320, 240); });
        }
      }
      gAddBodies(w, theme, scene->fCode, half, mahjong);
      palettes.push_back(scene->fCode + "RPAL");
    }
    gAddCursors(w, scenes.front()->fTheme, prefix);
    w.mPalettes(palettes);
    tArtPalette palette;
    if (!w.mRun(false, error, palette, prefix == "MJ" ? &kept : nullptr)) return false;
    if (prefix == "MJ") classicPalette = palette;
  }
  if (!gAddMJTableArt(w, glyphs, error)) return false;
  if (!gAddIntroArt(w, glyphs, error)) return false;
  if (!contactSheet.empty() && !gWriteContactSheet(contactSheet, kept, artFolder, castFolder, classicPalette)) {
    error = contactSheet + " cannot be written";
    return false;
  }
  const std::string description = castFolder + "/tileart.cast";
  if (!gWriteFileAtomically(description, w.mDescription())) {
    error = description + " cannot be written";
    return false;
  }
  return true;
}
