// castc: builds the cast from its description.
//   castc DESCRIPTION OUTPUT_FOLDER
// Writes OUTPUT_FOLDER/main.jdx and one .j8 per cast file; exit status 1 with a reason on error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/castc/tCastDescription.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: castc DESCRIPTION OUTPUT_FOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "castc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  tCastWriter writer;
  std::string error;
  const std::string folder = std::filesystem::path(argv[1]).parent_path().string();
  if (!gBuildCastFromDescription(text.str(), folder.empty() ? "." : folder, writer, error) ||
      !writer.mWrite(argv[2], "main.jdx", error)) {
    std::fprintf(stderr, "castc: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
