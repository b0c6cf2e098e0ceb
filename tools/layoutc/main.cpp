// layoutc SOURCE PATTERN [THUMBNAIL]: reads a layout source, checks every rule a shipped layout
// meets, and writes its pattern file (and a thumbnail: an 8-bit BMP in the game's palette for a
// ".bmp" name, else a PNG). Nothing is written when a rule fails.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/toolfiles/tToolFiles.h"
#include "game/board/tTileLayout.h"
#include "tLayoutCheck.h"
#include "tLayoutThumbnail.h"

namespace {

// The name fits its group: a catalogue layout of that group, or an arcade stage's own layout.
bool gNameFitsGroup(const tLayoutSource& source) {
  const int32_t index = gCatalogueIndex(source.fName);
  if (source.fGroup != eLayoutGroup::kArcade) return index >= 0 && gCatalogueGroup(index) == source.fGroup;
  if (index >= 0) return false;
  for (int32_t stage = 0; stage < kArcadeStages; ++stage)
    if (gArcadeStageName(stage) == source.fName) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: layoutc SOURCE PATTERN [THUMBNAIL]\n");
    return 2;
  }
  const std::string sourcePath = argv[1];
  std::string text;
  if (!gReadToolFile(sourcePath, text)) {
    std::fprintf(stderr, "%s: cannot be read\n", sourcePath.c_str());
    return 1;
  }
  tLayoutSource source;
  std::string error;
  if (!gParseLayoutSource(text, source, error)) {
    std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), error.c_str());
    return 1;
  }
  const std::string patternPath = argv[2];
  if (std::filesystem::path(patternPath).filename().string() != source.fName + ".pat") {
    std::fprintf(stderr, "%s: the layout \"%s\" is written as \"%s.pat\"\n", sourcePath.c_str(), source.fName.c_str(),
                 source.fName.c_str());
    return 1;
  }
  if (!gNameFitsGroup(source)) {
    std::fprintf(stderr, "%s: \"%s\" is no %s layout of the catalogue\n", sourcePath.c_str(), source.fName.c_str(),
                 std::string(gLayoutGroupWord(source.fGroup)).c_str());
    return 1;
  }
  tTileLayout layout;
  const std::vector<std::string> problems = gCheckLayoutSource(source, layout);
  for (const std::string& problem : problems) std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), problem.c_str());
  if (!problems.empty()) return 1;
  if (!gWriteFileAtomically(patternPath, gEncodePattern(layout))) {
    std::fprintf(stderr, "%s: cannot be written\n", patternPath.c_str());
    return 1;
  }
  if (argc == 4) {
    // A ".bmp" thumbnail is the cast's 8-bit form, anything else an RGB PNG to look at.
    const tThumbnail picture = gRenderThumbnail(layout);
    const std::string thumbnailPath = argv[3];
    const bool bmp = thumbnailPath.ends_with(".bmp");
    if (!(bmp ? gWriteFileAtomically(thumbnailPath, gThumbnailBmp8(picture))
              : gWritePngRgb(thumbnailPath, picture.fWidth, picture.fHeight, gThumbnailRgb(picture)))) {
      std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
