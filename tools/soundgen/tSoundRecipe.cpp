/*
 * Turns recipe text into sound samples, WAV bytes and a cast description. gParseSoundRecipes
 * checks each line and fills the recipe list; gRenderSound then makes 16-bit mono samples from one
 * recipe, either from a simple wave or, for a "voice-" wave, by splitting the word into syllables
 * and passing them to gRenderWord. gEncodeWav wraps the samples in a header, and
 * gSoundCastDescription lists the same recipes by file name. Calls share no changing state and the
 * noise starts from fixed seeds, so the same recipe renders the same way each time.
 */
#include "tools/soundgen/tSoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/tByteOrder.h"

namespace {

// Writes exactly four characters with no terminator, so `tag` must have at least four.
void gPutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A spoken word: "voice-" and its syllables joined by '.', each an optional consonant (b, c, ch,
// g, h, j, k, m, n, p, r, s, t, ts, w, y), one or two vowels (a, e, i, o, u) and an optional
// nasal end (n, ng).
constexpr const char* kVoicePrefix = "voice-";

struct tSyllable {
  std::string fOnset, fVowels, fCoda;
};

// Appends to `out` and stops at the first bad syllable, leaving the earlier ones there, so `out`
// counts only when the result is true. "kon.ban" gives k-o-n and b-a-n; an empty word fails.
bool gParseWord(const std::string& word, std::vector<tSyllable>& out) {
  std::istringstream parts(word);
  std::string part;
  while (std::getline(parts, part, '.')) {
    tSyllable s;
    size_t i = 0;
    while (i < part.size() && std::string("aeiou").find(part[i]) == std::string::npos) s.fOnset += part[i++];
    while (i < part.size() && std::string("aeiou").find(part[i]) != std::string::npos) s.fVowels += part[i++];
    // Whatever follows the vowels must be a nasal end. "ana" in one piece leaves "na" here and is
    // refused; it has to be written "a.na".
    s.fCoda = part.substr(i);
    static const char* kOnsets[] = {"",  "b", "c", "ch", "g", "h",  "j", "k", "m",
                                    "n", "p", "r", "s",  "t", "ts", "w", "y"};
    bool onset = false;
    // The empty entry in the list lets a syllable start with its vowel.
    for (const char* o : kOnsets) onset = onset || s.fOnset == o;
    if (!onset || s.fVowels.empty() || s.fVowels.size() > 2 || (s.fCoda != "" && s.fCoda != "n" && s.fCoda != "ng"))
      return false;
    out.push_back(s);
  }
  return !out.empty();
}

bool gKnownWave(const std::string& wave) {
  // rfind with position 0 can match only at the start, so this tests for the prefix without
  // searching the whole name.
  if (wave.rfind(kVoicePrefix, 0) == 0) {
    std::vector<tSyllable> syllables;
    return gParseWord(wave.substr(std::string(kVoicePrefix).size()), syllables);
  }
  return wave == "sine" || wave == "square" || wave == "triangle" || wave == "noise" || wave == "silence";
}

// The first three formants of a vowel, in Hz.
void gFormants(char vowel, double (&f)[3]) {
  switch (vowel) {
    case 'a': f[0] = 750, f[1] = 1200, f[2] = 2500; break;
    case 'e': f[0] = 480, f[1] = 1900, f[2] = 2550; break;
    case 'i': f[0] = 300, f[1] = 2250, f[2] = 2900; break;
    case 'o': f[0] = 500, f[1] = 850, f[2] = 2450; break;
    default: f[0] = 330, f[1] = 800, f[2] = 2300; break;  // u
  }
}

// A two-pole resonator at `hz` with bandwidth `width`.
struct tResonator {
  // The last two outputs. They carry the ringing from sample to sample, so each formant needs its
  // own resonator.
  double fY1 = 0, fY2 = 0;
  double mStep(double x, double hz, double width) {
    // A wider band gives a smaller r and a faster decay. With a positive width r stays below 1, so
    // the ringing dies out.
    const double r = std::exp(-M_PI * width / kSoundRate);
    const double c = 2 * r * std::cos(2 * M_PI * hz / kSoundRate);
    const double y = (1 - r) * x + c * fY1 - r * r * fY2;
    // The older output must be saved before fY1 is overwritten.
    fY2 = fY1;
    fY1 = y;
    return y;
  }
};

// The word: a glottal pulse train gliding from the start to the end pitch through the formants of
// each syllable's vowels, a noise burst for its consonant and a low hum for its nasal end.
std::vector<int16_t> gRenderWord(const tSoundRecipe& r, const std::vector<tSyllable>& syllables, int32_t count) {
  std::vector<double> mix(static_cast<size_t>(count), 0);
  // Dividing here relies on gParseWord having found at least one syllable. Samples left over by
  // the division stay 0 at the end: 1000 samples for 3 syllables give 333 each and one spare.
  const int32_t each = count / static_cast<int32_t>(syllables.size());
  const int32_t gap = kSoundRate / 50;  // 20 ms between syllables
  uint32_t noise = 24680;
  double phase = 0;
  tResonator formant[3];
  for (size_t k = 0; k < syllables.size(); ++k) {
    const tSyllable& s = syllables[k];
    // The gap is taken from the syllable's own share. If the share is no longer than the gap, the
    // loop below does not run and the syllable is silent.
    const int32_t start = static_cast<int32_t>(k) * each, length = each - gap;
    // These tests look for any one of the letters, so "ch" is both plosive and hiss: a long burst
    // that fades. "p" is only plosive, and "s" only hiss, which holds its level.
    const bool plosive = s.fOnset.find_first_of("bcgjkpt") != std::string::npos;
    const bool hiss = s.fOnset.find_first_of("chsj") != std::string::npos || s.fOnset == "ts";
    const int32_t burst = s.fOnset.empty() ? 0 : (hiss ? length / 4 : length / 8);
    const int32_t coda = s.fCoda.empty() ? 0 : length / 4;
    for (int32_t j = 0; j < length; ++j) {
      const int32_t i = start + j;
      // Measured over the whole word, not the syllable, so the pitch keeps gliding from one
      // syllable to the next.
      const double t = count > 1 ? double(i) / (count - 1) : 0;
      const double hz = r.fStartHz + (r.fEndHz - r.fStartHz) * t;
      // Adds the part of a period that passes in one sample; crossing 1 fires a single pulse. At a
      // hundredth of the sample rate that is one pulse every 100 samples.
      phase += hz / kSoundRate;
      const bool pulse = phase >= 1;
      phase -= std::floor(phase);
      noise = noise * 1103515245u + 12345u;
      // Takes 15 bits of the generator, 0 to 32767, and scales them to -1 to 1.
      const double white = double((noise >> 16) & 0x7FFF) / 16383.5 - 1;
      double v = 0;
      if (j < burst) {
        // The consonant: a short hiss or puff, then the voice sets in.
        v = white * (hiss ? 0.35 : 0.5) * (plosive ? double(burst - j) / burst : 1.0);
        if (s.fOnset == "m" || s.fOnset == "n" || s.fOnset == "r" || s.fOnset == "w" || s.fOnset == "y") v *= 0.2;
      }
      const double u = length > burst ? double(j - burst) / double(length - burst) : 0;
      double f0[3], f1[3], f[3];
      gFormants(s.fVowels[0], f0);
      gFormants(s.fVowels.back(), f1);
      // The factor 1.5 completes the glide to the second vowel two thirds of the way after the
      // burst. For "ai" the first formant goes from 750 to 300 and is at 525 when u is 1/3. A
      // single vowel is both front and back, so it stays put.
      for (int n = 0; n < 3; ++n) f[n] = f0[n] + (f1[n] - f0[n]) * std::min(1.0, u * 1.5);
      if (j >= length - coda) f[0] = 250, f[1] = 1000, f[2] = 2200;  // the nasal end
      const double source = (pulse ? 1.0 : 0.0) + 0.02 * white;
      // The voice sets in halfway through the burst, so consonant and vowel overlap; m and n are
      // voiced from their first sample.
      if (j >= burst / 2 || s.fOnset == "m" || s.fOnset == "n") {
        double voiced = formant[0].mStep(source, f[0], 90) * 1.0 + formant[1].mStep(source, f[1], 110) * 0.5 +
                        formant[2].mStep(source, f[2], 160) * 0.25;
        if (j >= length - coda) voiced *= 0.6;
        v += voiced * 6;
      }
      // A 10 ms rise and a 25 ms fall for each syllable, so that it neither starts nor stops with
      // a click.
      double envelope = std::min(1.0, double(j) / (kSoundRate / 100.0));
      envelope *= std::min(1.0, double(length - j) / (kSoundRate / 40.0));
      mix[static_cast<size_t>(i)] = v * envelope;
    }
  }
  // The tiny floor keeps the division below valid when the whole word is silent.
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> samples(static_cast<size_t>(count), 0);
  // Scales the loudest sample to the recipe's amplitude, so the factors above set only the balance
  // within the word. Amplitude 0.5 peaks at 16000, and 1 at 32000, which still fits 16 bits.
  for (size_t i = 0; i < mix.size(); ++i)
    samples[i] = static_cast<int16_t>(std::lround(mix[i] / peak * r.fAmplitude * 32000));
  return samples;
}

}  // namespace

// Adds to `out` without clearing it. On an error the recipes read before the bad line remain in
// it.
bool gParseSoundRecipes(const std::string& text, std::vector<tSoundRecipe>& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so the number matches the source text.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    tSoundRecipe r;
    if (!(fields >> r.fName)) continue;  // blank line
    std::string rest;
    // Reading into `rest` must fail: a seventh field is an error, just like a missing or
    // non-numeric one.
    if (!(fields >> r.fWave >> r.fStartHz >> r.fEndHz >> r.fMilliseconds >> r.fAmplitude) || (fields >> rest)) {
      error = "line " + std::to_string(number) + ": expected name, wave, start Hz, end Hz, milliseconds, amplitude";
      return false;
    }
    // Path separators and ':' are refused because soundgen's main builds the output path from the
    // name. gRenderSound relies on the length being positive and the amplitude lying within 0 to
    // 1.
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
  // Multiplied in 64 bits, because 60000 ms times a rate above 35791 would overflow 32.
  const int32_t count = static_cast<int32_t>(int64_t(r.fMilliseconds) * kSoundRate / 1000);
  if (r.fWave.rfind(kVoicePrefix, 0) == 0) {
    std::vector<tSyllable> syllables;
    if (gParseWord(r.fWave.substr(std::string(kVoicePrefix).size()), syllables) && count > 0)
      return gRenderWord(r, syllables, count);
  }
  std::vector<int16_t> samples(static_cast<size_t>(count), 0);
  uint32_t noise = 12345;
  double phase = 0;
  // At most a quarter of the sound, so the two ramps cannot overlap. Below 4 samples it is 0, and
  // the checks below then skip the division by it.
  const int32_t fade = std::min(count / 4, kSoundRate / 200);  // 5 ms ramps: no clicks
  for (int32_t i = 0; i < count; ++i) {
    const double t = count > 1 ? double(i) / (count - 1) : 0;
    const double hz = r.fStartHz + (r.fEndHz - r.fStartHz) * t;
    // Summing the phase step by step keeps the wave continuous while the pitch glides; only the
    // fraction of a cycle is kept.
    phase += hz / kSoundRate;
    phase -= std::floor(phase);
    double v = 0;
    // A quarter into the cycle sine and square give 1 and triangle 0. "silence" matches no branch,
    // so v stays 0.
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
    // Counts down to exactly 0 on the last sample.
    if (fade > 0 && i >= count - fade) envelope *= double(count - 1 - i) / fade;
    samples[i] = static_cast<int16_t>(std::lround(v * envelope * r.fAmplitude * 32000));
  }
  return samples;
}

std::vector<uint8_t> gEncodeWav(const std::vector<int16_t>& samples, int32_t rate) {
  std::vector<uint8_t> out;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  gPutTag(out, "RIFF");
  // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples. 100 samples give 236 in a file of 244 bytes.
  gAppendLE32(out, 36 + dataBytes);
  gPutTag(out, "WAVE");
  gPutTag(out, "fmt ");
  gAppendLE32(out, 16);
  gAppendLE16(out, 1);  // PCM
  gAppendLE16(out, 1);  // mono
  gAppendLE32(out, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per sample and bits per sample; these must agree with one 16-bit
  // channel.
  gAppendLE32(out, static_cast<uint32_t>(rate) * 2);
  gAppendLE16(out, 2);
  gAppendLE16(out, 16);
  gPutTag(out, "data");
  gAppendLE32(out, dataBytes);
  // The cast keeps the bit pattern, so -2 is stored as FE FF.
  for (int16_t s : samples) gAppendLE16(out, static_cast<uint16_t>(s));
  return out;
}

std::string gSoundCastDescription(const std::vector<tSoundRecipe>& recipes) {
  std::string text = "# Written by soundgen: the game's sound effects.\nfile sounds\n";
  // A recipe named beep gives "sound beep wav beep.wav", the file name main uses in OUTDIR, so the
  // two must change together.
  for (const tSoundRecipe& r : recipes) text += "sound " + r.fName + " wav " + r.fName + ".wav\n";
  return text;
}
