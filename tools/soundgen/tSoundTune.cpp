/*
 * Turns the text of a tune into samples in two steps. gParseTune checks the score line by line and
 * builds a tSoundTune; gRenderTune adds decaying sine partials for each note into one buffer of
 * doubles, then scales it to 16 bits. gTuneSeconds serves both: the parser bounds the length with
 * it and the renderer sizes its buffer by it. A voice keeps its instrument by name and the
 * renderer looks it up again, so a tune must carry names that the parser accepts.
 */
#include "tools/soundgen/tSoundTune.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/soundgen/tSoundRecipe.h"

namespace {

constexpr double kMaxSeconds = 120;

// An instrument: the partials' weights over the fundamental, how the note starts and fades.
struct tInstrument {
  const char* fName;
  // Weights of the frequencies 1, 2, 3 and 4 times the note's; a zero skips that partial.
  double fPartials[4];
  double fAttack;   // seconds to full level
  double fDecay;    // time constant of the fall while the note sounds (0: held)
  double fRelease;  // seconds of fade after the note ends
  double fVibrato;  // depth as a fraction of the pitch, at 5 Hz
};

constexpr tInstrument kInstruments[] = {
    {"bell", {1, 0.35, 0.12, 0.05}, 0.004, 0.55, 0.35, 0}, {"pluck", {1, 0.5, 0.22, 0.1}, 0.003, 0.3, 0.12, 0},
    {"pad", {1, 0.25, 0.08, 0}, 0.09, 0, 0.18, 0.002},     {"flute", {1, 0.18, 0.05, 0}, 0.03, 2.5, 0.08, 0.003},
    {"bass", {1, 0.45, 0.1, 0}, 0.006, 0.8, 0.08, 0},
};

const tInstrument* gFindInstrument(const std::string& name) {
  for (const tInstrument& instrument : kInstruments)
    if (name == instrument.fName) return &instrument;
  return nullptr;
}

// Splits "C3+G3:2" at the colon into the pitches and the beats. On false the note may be half
// filled, so the caller must drop it.
bool gParseNote(const std::string& token, tTuneNote& note) {
  const size_t colon = token.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string beats = token.substr(colon + 1);
  char* end = nullptr;
  note.fBeats = std::strtod(beats.c_str(), &end);
  // strtod also reads "nan" and "inf": the negated comparison refuses the first, the upper bound
  // the second. A stop before the end refuses trailing letters, as in "1x".
  if (beats.empty() || *end != '\0' || !(note.fBeats > 0) || note.fBeats > 64) return false;
  const std::string pitches = token.substr(0, colon);
  note.fHertz.clear();
  if (pitches == "R") return true;
  std::istringstream parts(pitches);
  std::string pitch;
  while (std::getline(parts, pitch, '+')) {
    const double hertz = gPitchHertz(pitch);
    if (hertz <= 0) return false;
    note.fHertz.push_back(hertz);
  }
  return !note.fHertz.empty();
}

// The level of a note `t` seconds after its start, `length` seconds long.
double gEnvelope(const tInstrument& instrument, double t, double length) {
  double level = instrument.fAttack > 0 ? std::min(1.0, t / instrument.fAttack) : 1.0;
  // The fall runs from the note's start, under the attack and the release too: a bell is down to
  // about 37% after 0.55 seconds.
  if (instrument.fDecay > 0) level *= std::exp(-t / instrument.fDecay);
  // A straight fade to zero: a pad has half its level left 0.09 seconds after the note's end. The
  // max keeps later times from turning negative.
  if (t > length) level *= std::max(0.0, 1.0 - (t - length) / instrument.fRelease);
  return level;
}

}  // namespace

double gPitchHertz(const std::string& pitch) {
  static const int32_t kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (pitch.size() < 2 || pitch.size() > 3 || pitch[0] < 'A' || pitch[0] > 'G') return 0;
  int32_t step = kSteps[pitch[0] - 'A'];
  size_t at = 1;
  // The step may leave 0 to 11, which carries into the next octave: "Cb4" gives -1 and so the same
  // number as "B3".
  if (pitch[at] == '#' || pitch[at] == 'b') step += pitch[at++] == '#' ? 1 : -1;
  if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '8') return 0;
  // Semitones numbered as in MIDI, where A4 is 69: "C4" gives 12 * 5 + 0 = 60, nine semitones
  // below, about 261.63 Hz.
  const int32_t midi = 12 * (pitch[at] - '0' + 1) + step;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool gParseTune(const std::string& text, tSoundTune& out, std::string& error) {
  // Filled apart from out, which stays as it was when a line is refused.
  tSoundTune tune;
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  // Names the line read last, so the checks after the loop report the last line of the text.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // A comment's '#' begins a word; inside a note it is a sharp.
    for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1)) {
      if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
        line.erase(hash);
        break;
      }
    }
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    std::string rest;
    if (first == "tempo") {
      // A later tempo replaces the earlier one for the whole tune, as beats become seconds only
      // after parsing.
      if (!(words >> tune.fTempo) || (words >> rest) || tune.fTempo < 20 || tune.fTempo > 300)
        return fail("tempo BPM, 20 to 300");
    } else if (first == "voice") {
      tTuneVoice voice;
      if (!(words >> voice.fName >> voice.fInstrument >> voice.fLevel) || (words >> rest))
        return fail("voice NAME INSTRUMENT LEVEL");
      if (gFindInstrument(voice.fInstrument) == nullptr) return fail("unknown instrument " + voice.fInstrument);
      if (voice.fLevel < 0 || voice.fLevel > 1) return fail("a level from 0 to 1");
      // Note lines find their voice by name, so a name may be declared once only.
      for (const tTuneVoice& other : tune.fVoices)
        if (other.fName == voice.fName) return fail("voice " + voice.fName + " again");
      tune.fVoices.push_back(voice);
    } else {
      // The voice must be declared above its notes. Further lines for it append, so a part may be
      // spread over the text.
      auto voice =
          std::find_if(tune.fVoices.begin(), tune.fVoices.end(), [&](const tTuneVoice& v) { return v.fName == first; });
      if (voice == tune.fVoices.end()) return fail("unknown statement or voice " + first);
      std::string token;
      while (words >> token) {
        if (token == "|") continue;
        tTuneNote note;
        if (!gParseNote(token, note)) return fail("bad note " + token);
        voice->fNotes.push_back(note);
      }
    }
  }
  if (tune.fVoices.empty()) return fail("no voice");
  // Also refuses voices without notes, whose length is 0.
  if (gTuneSeconds(tune) <= 0 || gTuneSeconds(tune) > kMaxSeconds) return fail("a tune of up to 120 seconds");
  out = tune;
  return true;
}

// The voices share one tempo, so the one with most beats is the longest. The release after a last
// note is not counted.
double gTuneSeconds(const tSoundTune& tune) {
  double longest = 0;
  for (const tTuneVoice& voice : tune.fVoices) {
    double beats = 0;
    for (const tTuneNote& note : voice.fNotes) beats += note.fBeats;
    longest = std::max(longest, beats);
  }
  return longest * 60.0 / tune.fTempo;
}

std::vector<int16_t> gRenderTune(const tSoundTune& tune) {
  const double seconds = gTuneSeconds(tune);
  const size_t count = size_t(std::lround(seconds * kSoundRate));
  // Doubles let overlapping notes add up beyond full scale until the gain below brings them down.
  std::vector<double> mix(count, 0.0);
  const double beatSeconds = 60.0 / tune.fTempo;
  for (const tTuneVoice& voice : tune.fVoices) {
    const tInstrument& instrument = *gFindInstrument(voice.fInstrument);
    double start = 0;
    for (const tTuneNote& note : voice.fNotes) {
      const double length = note.fBeats * beatSeconds;
      // Rounded from the running time in seconds, so rounding errors do not add up from note to
      // note.
      const size_t first = size_t(std::lround(start * kSoundRate));
      // The release sounds on under the next note, but is cut at the end of the tune.
      const size_t last = std::min(count, size_t(std::lround((start + length + instrument.fRelease) * kSoundRate)));
      // Three pitches get about 0.58 each, which keeps a chord from growing in step with its
      // number of notes.
      const double chord = note.fHertz.empty() ? 1.0 : 1.0 / std::sqrt(double(note.fHertz.size()));
      for (double hertz : note.fHertz) {
        for (size_t i = first; i < last; ++i) {
          const double t = double(i - first) / kSoundRate;
          // The phase of a pitch swinging by the vibrato's depth five times a second.
          const double swing = t + instrument.fVibrato * (1 - std::cos(2 * M_PI * 5.0 * t)) / (2 * M_PI * 5.0);
          double v = 0;
          for (int32_t p = 0; p < 4; ++p) {
            const double partial = hertz * (p + 1);
            // A partial from 11025 Hz up, half the sample rate, would fold back as a false lower
            // tone.
            if (instrument.fPartials[p] == 0 || partial >= kSoundRate / 2.0) continue;
            v += instrument.fPartials[p] * std::sin(2 * M_PI * partial * swing);
          }
          mix[i] += v * gEnvelope(instrument, t, length) * voice.fLevel * chord;
        }
      }
      start += length;
    }
  }
  // Held at most at kTunePeak of full scale, under the sound effects that play over it, with short
  // ramps at both ends so that a loop joins without a click.
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  // Only lowers: a peak of 1.5 gives 0.4, while a tune below kTunePeak keeps its level.
  const double gain = peak > kTunePeak ? kTunePeak / peak : 1.0;
  // 220 samples, about 10 ms, or a quarter of a shorter tune, so the two ramps never overlap.
  const size_t ramp = std::min(count / 4, size_t(kSoundRate / 100));
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    double v = mix[i] * gain;
    if (ramp > 0 && i < ramp) v *= double(i) / double(ramp);
    // Reaches exactly 0 at the last sample, as the ramp above does at the first.
    if (ramp > 0 && i >= count - ramp) v *= double(count - 1 - i) / double(ramp);
    samples[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
  }
  return samples;
}
