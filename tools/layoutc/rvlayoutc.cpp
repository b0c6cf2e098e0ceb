// rvlayoutc SOURCE PATTERN: reads a Ravelstone layout source, checks that the game can deal and
// carry it, and writes its pattern file through the board's own writer. Nothing is written when
// the check fails.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/board/tTileLayout.h"
#include "tLayoutCheck.h"
#include "tRVLayoutSource.h"
#include "tools/toolfiles/tToolFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rvlayoutc SOURCE PATTERN\n");
    return 2;
  }
  const std::string sourcePath = argv[1], patternPath = argv[2];
  std::string text, error;
  if (!gReadToolFile(sourcePath, text)) {
    std::fprintf(stderr, "%s: cannot be read\n", sourcePath.c_str());
    return 1;
  }
  tRVLayoutSource source;
  tTileLayout layout;
  if (!gParseRVLayoutSource(text, source, error) || !gBuildRVLayout(source, layout, error)) {
    std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), error.c_str());
    return 1;
  }
  if (std::filesystem::path(patternPath).filename().string() != source.fName + ".pat") {
    std::fprintf(stderr, "%s: the layout \"%s\" is written as \"%s.pat\"\n", sourcePath.c_str(), source.fName.c_str(),
                 source.fName.c_str());
    return 1;
  }
  if (!gWriteFileAtomically(patternPath, gEncodePattern(layout))) {
    std::fprintf(stderr, "%s: cannot be written\n", patternPath.c_str());
    return 1;
  }
  return 0;
}
