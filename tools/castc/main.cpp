// castc: builds the cast from its descriptions.
//   castc DESCRIPTION... OUTPUT_FOLDER
// The descriptions add their cast files in order (the first starts with the game palette, asset 1);
// each names paths relative to its own folder. Writes OUTPUT_FOLDER/main.jdx and one .j8 per cast
// file; exit status 1 with a reason on error.
#include <cstdio>
#include <filesystem>

#include "tools/castc/tCastDescription.h"
#include "tools/toolfiles/tToolFiles.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: castc DESCRIPTION... OUTPUT_FOLDER\n");
    return 2;
  }
  tCastWriter writer;
  std::string error;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string text;
    if (!gReadToolFile(argv[i], text)) {
      std::fprintf(stderr, "castc: cannot read %s\n", argv[i]);
      return 1;
    }
    const std::string folder = std::filesystem::path(argv[i]).parent_path().string();
    if (!gBuildCastFromDescription(text, folder.empty() ? "." : folder, writer, error)) {
      std::fprintf(stderr, "castc: %s: %s\n", argv[i], error.c_str());
      return 1;
    }
  }
  if (!gWriteCast(writer, argv[argc - 1], "main.jdx", error)) {
    std::fprintf(stderr, "castc: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
