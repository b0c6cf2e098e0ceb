// soundgen RECIPE OUTDIR: writes one WAV file per recipe line into OUTDIR.
#include <cstdio>

#include "tools/soundgen/tSoundRecipe.h"
#include "tools/toolfiles/tToolFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundgen RECIPE OUTDIR\n");
    return 2;
  }
  std::string text;
  if (!gReadToolFile(argv[1], text)) {
    std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<tSoundRecipe> recipes;
  std::string error;
  if (!gParseSoundRecipes(text, recipes, error)) {
    std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  for (const tSoundRecipe& r : recipes) {
    const std::vector<uint8_t> wav = gEncodeWav(gRenderSound(r), kSoundRate);
    const std::string path = std::string(argv[2]) + "/" + r.fName + ".wav";
    if (!gWriteFileAtomically(path, wav)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
