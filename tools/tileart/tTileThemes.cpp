/*
 * Builds the table of tile scenes 9 to 28 and answers lookups over it. Each look starts as a copy
 * of gClassic, mostly by way of gTheme, then has single inks or its face set changed before it is
 * pushed as a row. gTileScenes builds the table on its first call and keeps it for the rest of the
 * program, so gScenesOfPrefix can hand out plain pointers into it. gArtPrefixes walks the same
 * rows and depends on their order.
 */
#include "tools/tileart/tTileThemes.h"

namespace {

// The classic inks; themes change what they need.
tTileTheme gClassic() {
  // The braces zero what is not set below and keep the default face set, kMahJongg, which this
  // function leaves alone.
  tTileTheme t{};
  t.fFaceTop = 0xFBF7EA, t.fFaceBottom = 0xEDE3C8, t.fSlab = 0xE2D5B0;
  t.fBack = 0x2E7D4F, t.fBackAccent = 0x9FD4A8;
  t.fCorner = 0.08f, t.fBorder = 0, t.fBorderInk = 0xB8A57A;
  t.fCharacters = 0x1B2A6B, t.fWan = 0xB3261E, t.fBamboo = 0x16703A, t.fCircles = 0x1C4FA0, t.fWinds = 0x15151F;
  t.fRed = 0xC0221B, t.fGreen = 0x16703A, t.fWhite = 0x1C4FA0;
  // A member array cannot be assigned from a list after construction, so the inks go through local
  // arrays and are copied one by one.
  const uint32_t flowers[4] = {0xC2185B, 0x7B1FA2, 0x2E7D32, 0xD07800};
  const uint32_t seasons[4] = {0x2E9E3A, 0xD32F2F, 0xA0522D, 0x1565C0};
  for (int i = 0; i < 4; ++i) t.fFlowers[i] = flowers[i], t.fSeasons[i] = seasons[i];
  t.fNumeral = 0x2A2A2A;
  t.fBackdrop = eBackdrop::kFelt, t.fBgA = 0x1F6B45, t.fBgB = 0x0C3320, t.fBgC = 0x2F8A5C;
  return t;
}

// Overrides eleven fields of the classic theme. The border ink, the inks of the suits, winds,
// dragons, flowers and seasons, the numeral ink and the face set stay classic until the caller
// changes them. The colours share one type, so two swapped arguments still compile and only show
// in the picture.
tTileTheme gTheme(uint32_t faceTop, uint32_t faceBottom, uint32_t slab, uint32_t back, uint32_t accent, float corner,
                  int border, eBackdrop backdrop, uint32_t a, uint32_t b, uint32_t c) {
  tTileTheme t = gClassic();
  t.fFaceTop = faceTop, t.fFaceBottom = faceBottom, t.fSlab = slab, t.fBack = back, t.fBackAccent = accent;
  t.fCorner = corner, t.fBorder = border, t.fBackdrop = backdrop, t.fBgA = a, t.fBgB = b, t.fBgC = c;
  return t;
}

std::vector<tTileScene> gBuild() {
  std::vector<tTileScene> scenes;
  // The theme is taken by value, so every change to a local theme has to come before its add call;
  // a later one would not reach the table.
  const auto add = [&](int id, const char* code, const char* prefix, int backgrounds, tTileTheme theme) {
    // The values follow the field order of tTileScene. The half-size flag is derived from the id,
    // so giving the small set another number means changing the 23 here too.
    scenes.push_back({id, code, prefix, backgrounds, id == 23, theme});
  };
  add(9, "MJC", "MJ", 3, gClassic());
  tTileTheme dark = gTheme(0xFFFBF0, 0xF0E6CE, 0xE6D8B4, 0x1F3B73, 0x8FB3F0, 0.10f, 1, eBackdrop::kWood, 0x6B4524,
                           0x3A2412, 0x8A5A30);
  // gTheme has no parameter for the border ink, so it is set afterwards; otherwise the classic
  // 0xB8A57A would remain.
  dark.fBorderInk = 0xC9B48A;
  add(10, "MJD", "MJ", 3, dark);
  tTileTheme bamboo = gTheme(0xF7F5DF, 0xE8E2BE, 0xD9CF9A, 0x7E9A2E, 0xE4EFA8, 0.12f, 0, eBackdrop::kBamboo, 0x4E7A2A,
                             0x23401A, 0x8DB04A);
  add(11, "MJB", "MJ", 3, bamboo);
  tTileTheme jade = gTheme(0xF1F8F2, 0xDCEBDF, 0xC6DCCB, 0x0E6B58, 0x7FD1BC, 0.09f, 2, eBackdrop::kLattice, 0x135E5A,
                           0x08302E, 0x2A8A80);
  jade.fBorderInk = 0x8DB8A6;
  jade.fCharacters = 0x0B3D2E, jade.fWinds = 0x0B3D2E;
  add(12, "MJJ", "MJ", 3, jade);
  tTileTheme antique = gTheme(0xF3E6C6, 0xE2CD9E, 0xD2B985, 0x7A1F1F, 0xE8B36A, 0.06f, 1, eBackdrop::kLattice, 0x6E1A1A,
                              0x340A0A, 0xA8452C);
  antique.fBorderInk = 0xA8895A;
  antique.fCharacters = 0x3A2410, antique.fWinds = 0x3A2410, antique.fCircles = 0x234A7A;
  add(13, "MJA", "MJ", 3, antique);
  add(14, "AST", "AST", 2,
      gTheme(0xF5F2FF, 0xE2DCF5, 0xCFC6EA, 0x2B2A6B, 0xC8B8FF, 0.14f, 1, eBackdrop::kStars, 0x1A1846, 0x07061A,
             0x4B3F8F));
  add(15, "OUT", "OUT", 1,
      gTheme(0xFAF4E2, 0xECDFBE, 0xDCCB9E, 0x3F6B2A, 0xB8D98A, 0.12f, 0, eBackdrop::kMountains, 0x8FC3E8, 0x3F7A3A,
             0xE8F2F8));
  {
    tTileTheme kids = gTheme(0xFFFFFF, 0xECEFF1, 0xCFD8DC, 0x37474F, 0xB0BEC5, 0.05f, 1, eBackdrop::kGrid, 0x24473A,
                             0x12261E, 0x6F9C88);
    // Only the face set changes here. The classic suit, flower and numeral inks stay in the theme,
    // as in the other kids' blocks.
    kids.fFaces = eFaceSet::kMath;
    add(16, "MTH", "MTH", 3, kids);
  }
  {
    tTileTheme kids = gTheme(0xFFF8EC, 0xF6E6CC, 0xEBD2AA, 0xD8662A, 0xFFD1A8, 0.18f, 0, eBackdrop::kDots, 0xE9A15B,
                             0xB8612A, 0xFFE3B8);
    kids.fFaces = eFaceSet::kPets;
    add(17, "PET", "PET", 1, kids);
  }
  tTileTheme egypt = gTheme(0xF4E8C4, 0xE6D29A, 0xD4BA78, 0x1F4E9C, 0xE8C04A, 0.05f, 2, eBackdrop::kBricks, 0xC9A55A,
                            0x8A6A2E, 0xE6CD8A);
  egypt.fBorderInk = 0xB8902E;
  add(18, "EGY", "EGY", 1, egypt);
  add(19, "IND", "IND", 1,
      gTheme(0xFFF5E4, 0xF7E2BE, 0xEBCB94, 0xD97A00, 0xFFE08A, 0.14f, 1, eBackdrop::kDots, 0x8E1B4E, 0x4E0A2A,
             0xD8487A));
  add(20, "TAR", "TAR", 1,
      gTheme(0xFAF6EE, 0xECE3D2, 0xDCCFB6, 0x8E1B1B, 0xF0C070, 0.08f, 1, eBackdrop::kPlaid, 0x8E1B1B, 0x1B3A5E,
             0x1E5E34));
  add(21, "MON", "MON", 1,
      gTheme(0xF4FBEF, 0xE2F0D8, 0xCBE0BC, 0x5E2B7E, 0xC9F08A, 0.20f, 0, eBackdrop::kRock, 0x4A2F6E, 0x1E1030,
             0x7A5AA8));
  add(22, "PRE", "PRE", 2,
      gTheme(0xF2EAD6, 0xE2D4B4, 0xCDBB94, 0x6D5B45, 0xD6BE8E, 0.16f, 0, eBackdrop::kRock, 0x7A6248, 0x3A2C1E,
             0xA88E6A));
  tTileTheme small = gClassic();
  // Keeps the classic face, corner, inks and felt backdrop; only the back and the three background
  // colours turn blue.
  small.fBack = 0x244C8F, small.fBackAccent = 0x9CC0F0, small.fBgA = 0x1E4F8A, small.fBgB = 0x0B2246,
  small.fBgC = 0x3A78B8;
  add(23, "MJS", "MJS", 3, small);
  {
    tTileTheme kids = gTheme(0xFFFAF0, 0xF2E8D8, 0xE2D2B8, 0xA0452E, 0xF2C2A0, 0.10f, 1, eBackdrop::kBricks, 0xA0523A,
                             0x5A2A1C, 0xC98A6A);
    kids.fFaces = eFaceSet::kHousehold;
    add(24, "HOU", "HOU", 2, kids);
  }
  add(25, "FAN", "FAN", 2,
      gTheme(0xF8F2FF, 0xE8DCF8, 0xD4C2EE, 0x4A2F80, 0xF0D27A, 0.16f, 2, eBackdrop::kStars, 0x3A1E6A, 0x12082E,
             0xB07AE0));
  add(26, "SOC", "SOC", 1,
      gTheme(0xFFFFFF, 0xEEF2EE, 0xD6DED6, 0x222A22, 0xF2F2F2, 0.12f, 0, eBackdrop::kPitch, 0x2E8B3A, 0x1F6B2A,
             0xEAF5EA));
  {
    tTileTheme kids = gTheme(0xEEF4FC, 0xD8E4F2, 0xC0D0E6, 0x0D1B3D, 0x7FB0FF, 0.10f, 1, eBackdrop::kStars, 0x0B1636,
                             0x02040E, 0x3A5AA8);
    kids.fFaces = eFaceSet::kSpelling;
    add(27, "SPE", "SPE", 1, kids);
  }
  {
    tTileTheme kids = gTheme(0xF9FBFD, 0xE6EEF5, 0xCFDCE8, 0x3D7FB3, 0xDDEEFF, 0.12f, 1, eBackdrop::kMountains,
                             0x6FA8DC, 0x3A5F7A, 0xFFFFFF);
    kids.fFaces = eFaceSet::kAlphabet;
    add(28, "ALP", "ALP", 3, kids);
  }
  return scenes;
}

}  // namespace

// The local static is initialised once, even with several threads calling, and is const
// afterwards, so its rows never move and pointers to them stay valid.
const std::vector<tTileScene>& gTileScenes() {
  static const std::vector<tTileScene> scenes = gBuild();
  return scenes;
}

// Compares the whole prefix, case included: "MJ" finds scenes 9 to 13 but not 23, whose prefix is
// "MJS". An unknown prefix gives an empty list. The pointers belong to the static table and must
// not be deleted.
std::vector<const tTileScene*> gScenesOfPrefix(const std::string& prefix) {
  std::vector<const tTileScene*> found;
  for (const tTileScene& scene : gTileScenes()) {
    if (scene.fPrefix == prefix) found.push_back(&scene);
  }
  return found;
}

std::vector<std::string> gArtPrefixes() {
  std::vector<std::string> prefixes;
  for (const tTileScene& scene : gTileScenes()) {
    // Looks only at the last prefix added, which is enough while scenes of one prefix stand next
    // to each other. Scenes 9 to 13 give a single "MJ"; a further "MJ" row placed after "AST"
    // would list it twice.
    if (prefixes.empty() || prefixes.back() != scene.fPrefix) prefixes.push_back(scene.fPrefix);
  }
  return prefixes;
}
