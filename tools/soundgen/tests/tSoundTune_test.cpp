/*
 * Checks the tune code from pitch names through parsing to rendered samples, and the cast
 * description made from sound recipes. Rendered pitch is measured by counting zero crossings,
 * which needs a sound ruled by its fundamental and windows in which a single note sounds.
 */
#include "tools/soundgen/tSoundTune.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/soundgen/tSoundRecipe.h"

namespace {

TEST(tSoundTune, PitchesAreEqualTemperedFromA440) {
  struct tCase {
    const char* fPitch;
    double fHertz;
  };
  // The flats and sharps include names that meet (C# and Db) and one that crosses the octave (Cb4
  // is B3). A frequency of 0 marks a name to be refused.
  for (const tCase c :
       {tCase{"A4", 440}, tCase{"A5", 880}, tCase{"C4", 261.626}, tCase{"C#4", 277.183}, tCase{"Db4", 277.183},
        tCase{"Bb1", 58.270}, tCase{"B3", 246.942}, tCase{"Cb4", 246.942}, tCase{"E6", 1318.51}, tCase{"H4", 0},
        tCase{"A", 0}, tCase{"A9", 0}, tCase{"A#", 0}, tCase{"A4x", 0}, tCase{"", 0}})
    EXPECT_NEAR(gPitchHertz(c.fPitch), c.fHertz, 0.01) << c.fPitch;
}

TEST(tSoundTune, ParsesVoicesNotesAndChordsAndRefusesMistakesByLine) {
  tSoundTune tune;
  std::string error;
  ASSERT_TRUE(
      gParseTune("# a tune\ntempo 90\nvoice tune bell 0.5\nvoice low bass 0.25 # quiet\n"
                 "tune C5:1 | F#5:0.5 R:0.5\nlow C3+G3:2\ntune E5:2\n",
                 tune, error))
      << error;
  EXPECT_EQ(tune.fTempo, 90);
  ASSERT_EQ(tune.fVoices.size(), 2u);
  ASSERT_EQ(tune.fVoices[0].fNotes.size(), 4u);
  EXPECT_NEAR(tune.fVoices[0].fNotes[1].fHertz[0], 739.989, 0.01);  // a sharp, not a comment
  EXPECT_TRUE(tune.fVoices[0].fNotes[2].fHertz.empty());
  EXPECT_EQ(tune.fVoices[1].fNotes[0].fHertz.size(), 2u);
  // The first voice has 1 + 0.5 + 0.5 + 2 = 4 beats against 2 in the other, so it sets the length.
  EXPECT_DOUBLE_EQ(gTuneSeconds(tune), 4 * 60.0 / 90);

  struct tBad {
    const char* fText;
    // Text that the error must contain: the line at fault, or the reason for a tune without
    // voices.
    const char* fLine;
  };
  for (const tBad b : {tBad{"voice a bell 0.5\na C4\n", "line 2"}, tBad{"voice a bell 0.5\na C4:0\n", "line 2"},
                       tBad{"voice a bell 0.5\na Q4:1\n", "line 2"}, tBad{"voice a bell 0.5\nb C4:1\n", "line 2"},
                       tBad{"voice a horn 0.5\n", "line 1"}, tBad{"voice a bell 2\n", "line 1"},
                       tBad{"voice a bell 0.5\nvoice a pad 0.5\n", "line 2"}, tBad{"tempo 5\n", "line 1"},
                       tBad{"tempo 20\nvoice a bell 0.5\na C4:64 C4:64 C4:64\n", "line 3"}, tBad{"\n", "no voice"}}) {
    tSoundTune out;
    EXPECT_FALSE(gParseTune(b.fText, out, error)) << b.fText;
    EXPECT_NE(error.find(b.fLine), std::string::npos) << b.fText << ": " << error;
  }
}

// The strongest frequency in the samples between two times, by counting upward zero crossings.
double gCrossingHertz(const std::vector<int16_t>& samples, double from, double to) {
  const size_t first = size_t(from * kSoundRate), last = size_t(to * kSoundRate);
  int32_t crossings = 0;
  // Starts one sample in, as each step looks back at the one before.
  for (size_t i = first + 1; i < last; ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  // One crossing more or less in a window of 0.7 seconds moves the result by about 1.4 Hz, which
  // the tolerances below allow for.
  return crossings / (to - from);
}

TEST(tSoundTune, RendersNotesInTuneAndInTimeDeterministically) {
  tSoundTune tune;
  std::string error;
  // A pad (its partials stay far below the fundamental's level) plays A4 then E5, a beat each.
  ASSERT_TRUE(gParseTune("tempo 60\nvoice v pad 1\nv A4:1 E5:1 R:1\n", tune, error)) << error;
  const std::vector<int16_t> samples = gRenderTune(tune);
  // The rest counts toward the length: three beats of one second.
  ASSERT_EQ(samples.size(), size_t(3 * kSoundRate));
  EXPECT_EQ(samples, gRenderTune(tune));
  EXPECT_NEAR(gCrossingHertz(samples, 0.2, 0.9), 440, 6);
  // The A4 rings on for the pad's release of 0.18 seconds, to 1.18, so the window opens after it.
  EXPECT_NEAR(gCrossingHertz(samples, 1.3, 1.9), 659.26, 8);
  int32_t peak = 0, tail = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    peak = std::max(peak, std::abs(int32_t(samples[i])));
    // The E5 ends at 2 seconds and its release at 2.18; from 2.3 on there must be nothing.
    if (i > size_t(2.3 * kSoundRate)) tail = std::max(tail, std::abs(int32_t(samples[i])));
  }
  // A full-level pad goes above kTunePeak before scaling, so the loudest sample lands on 19200,
  // give or take rounding.
  EXPECT_NEAR(peak, 32000 * kTunePeak, 2);  // held below full scale
  EXPECT_EQ(tail, 0);                       // the rest is silent once the release has passed
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
}

TEST(tSoundTune, TheEffectsCastDescriptionNamesEachSoundsFile) {
  const std::vector<tSoundRecipe> recipes = {{"VARS01", "sine", 1, 1, 10, 0.1}, {"ALPS10", "noise", 0, 0, 10, 0.1}};
  // The name serves as the sound's name and as its file's, in the order of the recipes; wave and
  // frequencies leave no trace in the text.
  EXPECT_EQ(gSoundCastDescription(recipes),
            "# Written by soundgen: the game's sound effects.\nfile sounds\n"
            "sound VARS01 wav VARS01.wav\nsound ALPS10 wav ALPS10.wav\n");
}

}  // namespace
