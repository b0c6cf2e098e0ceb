#include "mahjong/table/tMJDialogTile.h"

#include "mahjong/engine/tMJHooks.h"

namespace {
constexpr int32_t kBlankKind = 45;
constexpr int32_t kBlankFace = 43;

std::string gTwoDigits(int32_t n) {
  std::string out;
  out += static_cast<char>('0' + (n / 10) % 10);
  out += static_cast<char>('0' + n % 10);
  return out;
}
}  // namespace

tMJDialogTileImages gMJDialogTileImages(int32_t kind, tMJStageHooks& stage, int32_t stageWidth) {
  std::string face = "MJAT", edge = "MJAE";
  if (stage.mGetPref("BlackStyleMJArt", 0) != 0) {
    face = "MJBT";
    edge = "MJBE";
  } else if (stage.mGetPref("JapaneseStyleMJArt", 0) != 0) {
    face = "MJJT";
    edge = "MJJE";
  } else if (stage.mGetPref("ChineseStyleMJArt", 0) != 0) {
    face = "MJCT";
    edge = "MJGE";
  }
  const std::string size = stageWidth == 640 ? "S" : "L";
  const bool japaneseFaces = stage.mGetPref("JapaneseMJArt", 0) != 0;
  tMJDialogTileImages images;
  images.fFace =
      face + size + (japaneseFaces ? "J" : "N") + gTwoDigits(kind == kBlankKind ? kBlankFace : kind + 1) + "A";
  images.fShadow = "MJGSH" + size + "02A";
  images.fEdge = edge + size + "02A";
  images.fHilite = "MJGH" + size + "01";
  return images;
}

std::string gMJDialogTileContextTag(int32_t kind) {
  return "tMJG" + gTwoDigits(kind / 6 + 1) + gTwoDigits((kind % 6) * 2 + 1);
}

int32_t gMJJokerPitch(bool large) { return large ? 39 : 26; }
int32_t gMJJokerStep(bool large) { return large ? 54 : 36; }

void gMJPlaceJokerCandidate(tMJDialogTile& tile, int32_t jokerKind, bool large) {
  tile.fX = tile.fHomeX;
  tile.fY = tile.fHomeY;
  if (tile.fKind >= 0 && tile.fKind <= 33) {
    const int32_t row = tile.fKind < 9 ? 1 : tile.fKind < 18 ? 2 : tile.fKind < 27 ? 3 : 4;
    const int32_t column = tile.fKind - (row - 1) * 9;
    tile.fX = tile.fHomeX + column * gMJJokerPitch(large);
    tile.fY = tile.fHomeY + row * gMJJokerStep(large);
  }
  tile.fHilite = tile.fKind == jokerKind;
  if (tile.fHilite) tile.fY -= 10;
}
