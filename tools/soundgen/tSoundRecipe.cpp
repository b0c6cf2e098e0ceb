#include "tools/soundgen/tSoundRecipe.h"

#include <cmath>
#include <sstream>

#include "engine/core/tByteOrder.h"

namespace {

void gPutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

bool gKnownWave(const std::string& wave) {
  return wave == "sine" || wave == "square" || wave == "triangle" || wave == "noise" || wave == "silence";
}

}  // namespace

bool gParseSoundRecipes(const std::string& text, std::vector<tSoundRecipe>& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    tSoundRecipe r;
    if (!(fields >> r.fName)) continue;  // blank line
    std::string rest;
    if (!(fields >> r.fWave >> r.fStartHz >> r.fEndHz >> r.fMilliseconds >> r.fAmplitude) || (fields >> rest)) {
      error = "line " + std::to_string(number) + ": expected name, wave, start Hz, end Hz, milliseconds, amplitude";
      return false;
    }
    if (!gKnownWave(r.fWave) || r.fMilliseconds <= 0 || r.fMilliseconds > 60000 || r.fAmplitude < 0 ||
        r.fAmplitude > 1 || r.fStartHz < 0 || r.fEndHz < 0 || r.fName.find_first_of("/\\:") != std::string::npos) {
      error = "line " + std::to_string(number) + ": bad value";
      return false;
    }
    out.push_back(r);
  }
  return true;
}

std::vector<int16_t> gRenderSound(const tSoundRecipe& r) {
  const int32_t count = static_cast<int32_t>(int64_t(r.fMilliseconds) * kSoundRate / 1000);
  std::vector<int16_t> samples(static_cast<size_t>(count), 0);
  uint32_t noise = 12345;
  double phase = 0;
  const int32_t fade = std::min(count / 4, kSoundRate / 200);  // 5 ms ramps: no clicks
  for (int32_t i = 0; i < count; ++i) {
    const double t = count > 1 ? double(i) / (count - 1) : 0;
    const double hz = r.fStartHz + (r.fEndHz - r.fStartHz) * t;
    phase += hz / kSoundRate;
    phase -= std::floor(phase);
    double v = 0;
    if (r.fWave == "sine")
      v = std::sin(2 * M_PI * phase);
    else if (r.fWave == "square")
      v = phase < 0.5 ? 1 : -1;
    else if (r.fWave == "triangle")
      v = 4 * std::fabs(phase - 0.5) - 1;
    else if (r.fWave == "noise") {
      noise = noise * 1103515245u + 12345u;
      v = double((noise >> 16) & 0x7FFF) / 16383.5 - 1;
    }
    double envelope = 1 - 0.7 * t;  // a gentle decay
    if (fade > 0 && i < fade) envelope *= double(i) / fade;
    if (fade > 0 && i >= count - fade) envelope *= double(count - 1 - i) / fade;
    samples[i] = static_cast<int16_t>(std::lround(v * envelope * r.fAmplitude * 32000));
  }
  return samples;
}

std::vector<uint8_t> gEncodeWav(const std::vector<int16_t>& samples, int32_t rate) {
  std::vector<uint8_t> out;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  gPutTag(out, "RIFF");
  gAppendLE32(out, 36 + dataBytes);
  gPutTag(out, "WAVE");
  gPutTag(out, "fmt ");
  gAppendLE32(out, 16);
  gAppendLE16(out, 1);  // PCM
  gAppendLE16(out, 1);  // mono
  gAppendLE32(out, static_cast<uint32_t>(rate));
  gAppendLE32(out, static_cast<uint32_t>(rate) * 2);
  gAppendLE16(out, 2);
  gAppendLE16(out, 16);
  gPutTag(out, "data");
  gAppendLE32(out, dataBytes);
  for (int16_t s : samples) gAppendLE16(out, static_cast<uint16_t>(s));
  return out;
}

std::string gSoundCastDescription(const std::vector<tSoundRecipe>& recipes) {
  std::string text = "# Written by soundgen: the game's sound effects.\nfile sounds\n";
  for (const tSoundRecipe& r : recipes) text += "sound " + r.fName + " wav " + r.fName + ".wav\n";
  return text;
}
