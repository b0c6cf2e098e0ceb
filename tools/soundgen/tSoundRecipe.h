// The sound generator: short PCM effects drawn by program, 22050 Hz, 16-bit mono WAV.
//
// A recipe file has one sound a line: name, wave (sine, square, triangle, noise, silence, or a
// spoken word "voice-" + syllables joined by '.', such as "voice-ma.jong"), start
// and end frequency in Hz, length in milliseconds and amplitude from 0 to 1, separated by tabs
// or spaces; '#' starts a comment. Output is deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tSoundRecipe {
  std::string fName;
  std::string fWave;
  double fStartHz = 0, fEndHz = 0;
  int32_t fMilliseconds = 0;
  double fAmplitude = 0;
};

constexpr int32_t kSoundRate = 22050;

// Parses a recipe text; false with a reason on the first bad line.
bool gParseSoundRecipes(const std::string& text, std::vector<tSoundRecipe>& out, std::string& error);
std::vector<int16_t> gRenderSound(const tSoundRecipe& recipe);
std::vector<uint8_t> gEncodeWav(const std::vector<int16_t>& samples, int32_t rate);
// The cast description (tools/castc) of a cast file "sounds" holding each recipe's WAV file, found
// beside the description, as the sound asset of the recipe's name.
std::string gSoundCastDescription(const std::vector<tSoundRecipe>& recipes);
