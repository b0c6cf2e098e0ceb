// soundgen RECIPE OUTDIR [CAST]: writes one WAV file per recipe line into OUTDIR and, with CAST,
// the cast description that takes them in as the cast's sounds of the same names.
// soundgen tune TUNE OUT.wav: renders a tune (tSoundTune.h) into one WAV file.
#include <cstdio>
#include <string>

#include "tools/soundgen/tSoundRecipe.h"
#include "tools/soundgen/tSoundTune.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

int gFail(const std::string& text) {
  std::fprintf(stderr, "soundgen: %s\n", text.c_str());
  return 1;
}

int gRenderTuneFile(const std::string& source, const std::string& target) {
  std::string text;
  if (!gReadToolFile(source, text)) return gFail("cannot read " + source);
  tSoundTune tune;
  std::string error;
  if (!gParseTune(text, tune, error)) return gFail(source + ": " + error);
  if (!gWriteFileAtomically(target, gEncodeWav(gRenderTune(tune), kSoundRate))) return gFail("cannot write " + target);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "tune") return gRenderTuneFile(argv[2], argv[3]);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: soundgen RECIPE OUTDIR [CAST]\n       soundgen tune TUNE OUT.wav\n");
    return 2;
  }
  std::string text;
  if (!gReadToolFile(argv[1], text)) return gFail(std::string("cannot read ") + argv[1]);
  std::vector<tSoundRecipe> recipes;
  std::string error;
  if (!gParseSoundRecipes(text, recipes, error)) return gFail(std::string(argv[1]) + ": " + error);
  for (const tSoundRecipe& r : recipes) {
    const std::string path = std::string(argv[2]) + "/" + r.fName + ".wav";
    if (!gWriteFileAtomically(path, gEncodeWav(gRenderSound(r), kSoundRate))) return gFail("cannot write " + path);
  }
  if (argc == 4) {
    const std::string description = gSoundCastDescription(recipes);
    if (!gWriteFileAtomically(argv[3], description)) return gFail(std::string("cannot write ") + argv[3]);
  }
  return 0;
}
