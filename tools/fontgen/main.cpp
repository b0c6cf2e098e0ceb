// fontgen: writes the game's font files and their index "FONTID.NDX".
//   fontgen FONT_FOLDER OUTPUT_FOLDER
// Every file is written beside its final name and renamed into place; the index comes last, so
// an interrupted run never leaves an index that names a missing font.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/fontgen/tFontRasterizer.h"

namespace {

bool gWriteAtomically(const std::filesystem::path& path, const std::string& bytes) {
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

}  // namespace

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
    if (!gWriteAtomically(output / name, gEncodeFontFile(font))) {
      std::cerr << "fontgen: " << (output / name).string() << " cannot be written\n";
      return 1;
    }
    names.push_back(name);
  }
  if (!gWriteAtomically(output / "FONTID.NDX", gEncodeFontIndex(names))) {
    std::cerr << "fontgen: the index cannot be written\n";
    return 1;
  }
  return 0;
}
