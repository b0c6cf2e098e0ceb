// Tunes for the music tracks and the chimes: a small score of voices rendered by additive
// synthesis at 22050 Hz, 16-bit mono, deterministically.
//
// A tune file has one statement a line (a word that begins with '#' starts a comment):
//   tempo BPM                     beats a minute (20 to 300); 120 when not given
//   voice NAME INSTRUMENT LEVEL   a voice: bell, pluck, pad, flute or bass, level 0 to 1
//   NAME NOTE:BEATS ...           notes appended to the voice, '|' bar lines are ignored
// A note is a pitch (C to B, an optional '#' or 'b', an octave 0 to 8: "A4" is 440 Hz, equal
// temperament), several pitches joined by '+' for a chord, or "R" for a rest; BEATS is a decimal
// number of beats. Every voice starts at the beginning; the tune lasts as long as its longest
// voice, at most 120 seconds. Errors name the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tTuneNote {
  std::vector<double> fHertz;  // empty: a rest
  double fBeats = 0;
};

struct tTuneVoice {
  std::string fName;
  std::string fInstrument;
  double fLevel = 0;
  std::vector<tTuneNote> fNotes;
};

struct tSoundTune {
  double fTempo = 120;
  std::vector<tTuneVoice> fVoices;
};

// The loudest a tune gets, as a fraction of full scale.
constexpr double kTunePeak = 0.6;

// The frequency of a pitch name ("A4", "C#5", "Bb3"); 0 when it is not one.
double gPitchHertz(const std::string& pitch);
bool gParseTune(const std::string& text, tSoundTune& out, std::string& error);
// The seconds the tune lasts.
double gTuneSeconds(const tSoundTune& tune);
std::vector<int16_t> gRenderTune(const tSoundTune& tune);
