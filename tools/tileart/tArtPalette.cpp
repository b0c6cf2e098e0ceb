/*
 * Builds a 256-entry palette and reduces canvases to indices into it. The constructor fills the
 * entries taken from the game palette and the common block; mChooseOwnColours then derives the own
 * range from a set of pictures, and mReduce maps each pixel through mNearest. fUsable decides
 * which entries may be matched, and fCache remembers matches, so it must be cleared whenever
 * either the own colours or fUsable change. Choose the own colours before reducing, since earlier
 * indices may point at colours that have been replaced.
 */
#include "tools/tileart/tArtPalette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/castformat/tGamePalette.h"
#include "engine/core/tBmpWriter.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

// The common block: player colours, greys, sky, gold, bone, felt, the free-tile lime and rose.
std::vector<uint32_t> gCommonColours() {
  // A colour's position decides its palette entry through gCommonEntry, so inserting or reordering
  // colours moves those that follow.
  std::vector<uint32_t> colours = {
      0xFF8A80, 0xE53935, 0x8E1C1C,  // player 1
      0x82B1FF, 0x1E6FE5, 0x0D3A80,  // player 2
      0x9CEB8F, 0x2E9E3A, 0x14531C,  // player 3
      0xFFF176, 0xF9C80E, 0x8A6A00,  // player 4
      0xE1A6F0, 0x9C27B0, 0x4A0E63,  // player 5
      0xD8FF3A, 0x6FCF00,            // free-tile highlight
  };
  const auto ramp = [&](uint32_t from, uint32_t to, int steps) {
    const tColor a = gHex(from), b = gHex(to);
    for (int i = 0; i < steps; ++i) {
      // Dividing by steps - 1 includes both ends, so steps must be at least 2. The second grey is
      // 242 - 214 / 7, rounded to 211.
      const tColor c = gMix(a, b, float(i) / float(steps - 1));
      colours.push_back(uint32_t(std::lround(c.fR * 255)) << 16 | uint32_t(std::lround(c.fG * 255)) << 8 |
                        uint32_t(std::lround(c.fB * 255)));
    }
  };
  ramp(0xF2F2F2, 0x1C1C1C, 8);  // greys
  ramp(0xEAF4FF, 0x2F5F9A, 8);  // sky
  ramp(0xFFF4B8, 0x6E4A00, 8);  // gold
  ramp(0xFFFBF0, 0x7D6E50, 8);  // bone
  ramp(0x6DB07B, 0x082818, 8);  // felt
  ramp(0xF8C8DC, 0x3A0F6E, 8);  // rose to violet
  return colours;
}

// The 17 listed colours take entries 22 to 38, and the 48 ramp colours take 54 to 101.
int gCommonEntry(size_t n) { return n < 17 ? 22 + int(n) : 54 + int(n - 17); }

}  // namespace

tArtPalette::tArtPalette() {
  const tPalette& game = gGameCubePalette();
  for (int i = 0; i < 256; ++i) {
    if (!mIsFixed(i)) continue;
    fColours[size_t(i)] = game[size_t(i)];
    fUsable[size_t(i)] = true;
  }
  const std::vector<uint32_t> common = gCommonColours();
  for (size_t n = 0; n < common.size(); ++n) {
    const int entry = gCommonEntry(n);
    fColours[size_t(entry)] = gPaletteEntry(uint8_t(common[n] >> 16), uint8_t(common[n] >> 8), uint8_t(common[n]));
    fUsable[size_t(entry)] = true;
  }
}

void tArtPalette::mChooseOwnColours(const std::vector<const tArtCanvas*>& pictures) {
  // A histogram at 6 bits a channel, split by median cut along the widest channel.
  struct tBin {
    double fCount = 0, fR = 0, fG = 0, fB = 0;
  };
  // One bin for each of the 64 x 64 x 64 coarse colours.
  std::vector<tBin> bins(1 << 18);
  for (const tArtCanvas* picture : pictures) {
    for (int y = 0; y < picture->mHeight(); ++y) {
      for (int x = 0; x < picture->mWidth(); ++x) {
        const tColor& c = picture->mAt(x, y);
        // The same threshold below which mReduce leaves a pixel transparent, so unseen colours
        // take no entries.
        if (c.fA < 0.5f) continue;
        const int r = std::clamp(int(c.fR * 255.0f + 0.5f), 0, 255), g = std::clamp(int(c.fG * 255.0f + 0.5f), 0, 255),
                  b = std::clamp(int(c.fB * 255.0f + 0.5f), 0, 255);
        tBin& bin = bins[size_t((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2))];
        // Sums the full 8-bit values, so a bin's mean is finer than its 6-bit index.
        bin.fCount += 1, bin.fR += r, bin.fG += g, bin.fB += b;
      }
    }
  }
  struct tEntry {
    double fWeight, fR, fG, fB;
  };
  std::vector<tEntry> entries;
  for (const tBin& bin : bins) {
    // Square-root weights keep large flat areas from taking every entry from the fine detail.
    if (bin.fCount > 0)
      entries.push_back({std::sqrt(bin.fCount), bin.fR / bin.fCount, bin.fG / bin.fCount, bin.fB / bin.fCount});
  }
  struct tRange {
    size_t fBegin, fEnd;
  };
  // Boxes are half-open ranges of entries. Sorting stays within the box being split, so the other
  // ranges remain valid.
  std::vector<tRange> boxes{{0, entries.size()}};
  const int wanted = kOwnLast - kOwnFirst + 1;
  const auto spread = [&](const tRange& box, int& channel) {
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9}, weight = 0;
    for (size_t i = box.fBegin; i < box.fEnd; ++i) {
      const double v[3] = {entries[i].fR, entries[i].fG, entries[i].fB};
      for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], v[c]), hi[c] = std::max(hi[c], v[c]);
      weight += entries[i].fWeight;
    }
    // Red and green spans count for more than blue, so the cut favours those channels.
    const double span[3] = {(hi[0] - lo[0]) * 1.2, (hi[1] - lo[1]) * 1.4, hi[2] - lo[2]};
    channel = int(std::max_element(span, span + 3) - span);
    // The score grows with both colour spread and pixel weight, so a wide but rare box can lose to
    // a narrower, common one.
    return span[channel] * std::sqrt(weight);
  };
  while (int(boxes.size()) < wanted) {
    int best = -1, bestChannel = 0;
    double bestScore = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].fEnd - boxes[i].fBegin < 2) continue;
      int channel = 0;
      const double score = spread(boxes[i], channel);
      if (score > bestScore) bestScore = score, best = int(i), bestChannel = channel;
    }
    // No box can be split further: the pictures have fewer distinct colours than the range has
    // entries.
    if (best < 0) break;
    tRange box = boxes[size_t(best)];
    const auto key = [&](const tEntry& e) { return bestChannel == 0 ? e.fR : bestChannel == 1 ? e.fG : e.fB; };
    std::sort(entries.begin() + long(box.fBegin), entries.begin() + long(box.fEnd),
              [&](const tEntry& a, const tEntry& b) {
                return key(a) < key(b) || (key(a) == key(b) && a.fWeight > b.fWeight);
              });
    double total = 0, half = 0;
    for (size_t i = box.fBegin; i < box.fEnd; ++i) total += entries[i].fWeight;
    // Cuts at the weighted median while keeping both sides non-empty. Weights 1, 1, 6, 1 total 9;
    // the running sum reaches 8, past 4.5, at the third entry, so three go left and one right.
    // With 1, 1, 1, 6 the sum never gets there, and stopping before the last entry still leaves it
    // on the right.
    size_t cut = box.fBegin + 1;
    for (size_t i = box.fBegin; i < box.fEnd - 1; ++i) {
      half += entries[i].fWeight;
      cut = i + 1;
      if (half >= total / 2) break;
    }
    boxes[size_t(best)] = {box.fBegin, cut};
    boxes.push_back({cut, box.fEnd});
  }
  // Clears the whole range first, so a second call with fewer colours leaves no old ones
  // selectable.
  for (int entry = kOwnFirst; entry <= kOwnLast; ++entry) fUsable[size_t(entry)] = false;
  int entry = kOwnFirst;
  for (const tRange& box : boxes) {
    // The single starting box is empty when no picture has an opaque enough pixel; its weight of
    // zero would be a divisor below.
    if (box.fEnd == box.fBegin) continue;
    double w = 0, r = 0, g = 0, b = 0;
    for (size_t i = box.fBegin; i < box.fEnd; ++i) {
      w += entries[i].fWeight, r += entries[i].fR * entries[i].fWeight, g += entries[i].fG * entries[i].fWeight,
          b += entries[i].fB * entries[i].fWeight;
    }
    fColours[size_t(entry)] =
        gPaletteEntry(uint8_t(std::lround(r / w)), uint8_t(std::lround(g / w)), uint8_t(std::lround(b / w)));
    fUsable[size_t(entry)] = true;
    ++entry;
  }
  fCache.clear();
}

void tArtPalette::mKeepFixedOnly() {
  // mChooseOwnColours can later re-enable only the own range; other entries switched off here stay
  // off.
  for (int i = 0; i < 256; ++i) fUsable[size_t(i)] = fUsable[size_t(i)] && mIsFixed(i);
  fCache.clear();
}

uint8_t tArtPalette::mNearest(uint8_t r, uint8_t g, uint8_t b, bool commonOnly) {
  // Bit 24 keeps restricted and unrestricted answers for the same colour apart in the cache.
  const uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | b | (commonOnly ? 1u << 24 : 0u);
  if (const auto found = fCache.find(key); found != fCache.end()) return found->second;
  // Returned only when no entry is allowed.
  int best = 11;
  long bestDistance = -1;
  // Entry 0 is never matched, because mReduce uses it for transparent pixels.
  for (int i = 1; i < 256; ++i) {
    if (!fUsable[size_t(i)] || (commonOnly && i >= kOwnFirst && i <= kOwnLast)) continue;
    const tPaletteEntry& colour = fColours[size_t(i)];
    const long dr = long(colour.fRed) - r, dg = long(colour.fGreen) - g, db = long(colour.fBlue) - b;
    // A difference of 10 costs 400 in green but 200 in blue. On a tie the lower entry wins.
    const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = i;
  }
  fCache.emplace(key, uint8_t(best));
  return uint8_t(best);
}

std::vector<uint8_t> tArtPalette::mReduce(const tArtCanvas& picture, bool transparent, bool commonOnly, bool dither) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::vector<uint8_t> out(size_t(picture.mWidth()) * size_t(picture.mHeight()), 0);
  for (int y = 0; y < picture.mHeight(); ++y) {
    for (int x = 0; x < picture.mWidth(); ++x) {
      const tColor& c = picture.mAt(x, y);
      // The output starts as zeros, so a skipped pixel keeps index 0. When transparent is false,
      // alpha is ignored and the colour is matched as it stands.
      if (transparent && c.fA < 0.5f) continue;
      // Shifts the level by -6.75 to +6.75 in a pattern repeating every four pixels. The shifts
      // average zero, so a flat area keeps its overall tone: 0.5 becomes a level from 121 to 134.
      const float offset = dither ? (float(kBayer[y & 3][x & 3]) - 7.5f) * 0.9f : 0.0f;
      const auto level = [&](float v) { return uint8_t(std::clamp(int(v * 255.0f + 0.5f + offset), 0, 255)); };
      out[size_t(y) * size_t(picture.mWidth()) + size_t(x)] =
          mNearest(level(c.fR), level(c.fG), level(c.fB), commonOnly);
    }
  }
  return out;
}

bool gWriteBmp8(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                const tPalette& palette) {
  // Only a bare pointer is passed on, so pixels must hold width x height indices.
  return gWriteFileAtomically(path, gEncodeBmp8(width, height, pixels.data(), palette.data()));
}

bool gWritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
               const tPalette& palette) {
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  // Expands each index to its colour, so the PNG carries no palette and index 0 appears as an
  // ordinary colour.
  for (const uint8_t index : pixels) {
    const tPaletteEntry& colour = palette[size_t(index)];
    rgb.insert(rgb.end(), {colour.fRed, colour.fGreen, colour.fBlue});
  }
  return gWritePngRgb(path, width, height, rgb);
}
