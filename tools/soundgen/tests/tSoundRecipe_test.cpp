/*
 * Checks recipe parsing, rendering and WAV encoding on texts and samples held in memory. Recipes
 * are parsed from text or filled in directly, and the expected sizes follow from 22050 samples a
 * second. Rendering the same recipe twice must give equal samples.
 */
#include "tools/soundgen/tSoundRecipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/tByteOrder.h"

namespace {

TEST(tSoundRecipe, ParsesAndRefuses) {
  std::vector<tSoundRecipe> recipes;
  std::string error;
  ASSERT_TRUE(gParseSoundRecipes("# comment\n\nbeep sine 440 880 100 0.5  # trailing\n", recipes, error));
  ASSERT_EQ(recipes.size(), 1u);
  EXPECT_EQ(recipes[0].fName, "beep");
  EXPECT_EQ(recipes[0].fMilliseconds, 100);
  // Each text breaks one rule: a missing amplitude, an unknown wave, an amplitude above 1, a name
  // with path characters, a word too many, then a voice without syllables or with ones the parser
  // refuses.
  for (const char* bad :
       {"beep sine 440 880 100\n", "beep hum 440 880 100 0.5\n", "beep sine 440 880 100 2\n", "../x sine 1 1 10 0.1\n",
        "beep sine 440 880 100 0.5 extra\n", "call voice- 150 120 300 0.5\n", "call voice-pq 150 120 300 0.5\n",
        "call voice-ma.x 150 120 300 0.5\n", "call voice-siau 150 120 300 0.5\n"}) {
    std::vector<tSoundRecipe> out;
    EXPECT_FALSE(gParseSoundRecipes(bad, out, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos);
  }
}

TEST(tSoundRecipe, RendersADeterministicWav) {
  const tSoundRecipe r{"x", "noise", 0, 0, 100, 0.5};
  const std::vector<int16_t> a = gRenderSound(r), b = gRenderSound(r);
  // 100 ms at 22050 Hz.
  ASSERT_EQ(a.size(), 2205u);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.front(), 0);  // ramps in from silence
  const std::vector<uint8_t> wav = gEncodeWav(a, kSoundRate);
  // A 44-byte header, then two bytes a sample.
  ASSERT_EQ(wav.size(), 44u + 2 * 2205u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  // The rate takes four bytes here; the low two are enough, as 22050 fits in them.
  EXPECT_EQ(gReadLE16(&wav[24]), 22050);
  EXPECT_EQ(wav[34], 16);  // bits per sample
  const tSoundRecipe quiet{"s", "silence", 0, 0, 10, 0};
  for (int16_t s : gRenderSound(quiet)) ASSERT_EQ(s, 0);
}

// A spoken call: its syllables sound where they stand, with a pause between them, at full level
// when asked, the same each time.
TEST(tSoundRecipe, SpeaksAWordSyllableBySyllable) {
  std::vector<tSoundRecipe> recipes;
  std::string error;
  ASSERT_TRUE(gParseSoundRecipes("call voice-ma.jong 150 120 400 0.5\n", recipes, error)) << error;
  const std::vector<int16_t> a = gRenderSound(recipes[0]), b = gRenderSound(recipes[0]);
  // 400 ms at 22050 Hz; the second syllable is expected from the middle on, sample 4410.
  ASSERT_EQ(a.size(), 8820u);
  EXPECT_EQ(a, b);
  const auto loudest = [&a](size_t from, size_t to) {
    int32_t peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int32_t(a[i])));
    return peak;
  };
  // Amplitude 0.5 of the 32000 that stands for full level.
  EXPECT_EQ(loudest(0, a.size()), 16000);          // normalised to the amplitude
  EXPECT_GT(loudest(1000, 3000), 4000);            // the first syllable
  // The window stops 50 samples short of the middle, to keep clear of the second syllable's start.
  EXPECT_LT(loudest(4410 - 300, 4410 - 50), 200);  // the pause before the second
  EXPECT_GT(loudest(5500, 8000), 4000);            // the second syllable
}

}  // namespace
