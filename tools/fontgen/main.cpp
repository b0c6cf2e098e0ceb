// fontgen: writes the game's font files and their index "FONTID.NDX".
//   fontgen FONT_FOLDER OUTPUT_FOLDER
// Every file is written beside its final name and renamed into place; the index comes last, so
// an interrupted run never leaves an index that names a missing font.
#include <filesystem>
#include <iostream>

#include "tools/fontgen/tFontRasterizer.h"
#include "tools/toolfiles/tToolFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen FONT_FOLDER OUTPUT_FOLDER\n";
    return 2;
  }
  const std::string fontFolder = argv[1];
  const std::filesystem::path output = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(output, ec);
  std::vector<std::string> names;
  for (const tFontSpec& spec : gGameFontSet()) {
    tFontImage font;
    std::string error;
    if (!gRasterizeFont(fontFolder, spec, font, error)) {
      std::cerr << "fontgen: " << error << "\n";
      return 1;
    }
    const std::string name = spec.mFileName();
    if (!gWriteFileAtomically((output / name).string(), gEncodeFontFile(font))) {
      std::cerr << "fontgen: " << (output / name).string() << " cannot be written\n";
      return 1;
    }
    names.push_back(name);
  }
  if (!gWriteFileAtomically((output / "FONTID.NDX").string(), gEncodeFontIndex(names))) {
    std::cerr << "fontgen: the index cannot be written\n";
    return 1;
  }
  return 0;
}
