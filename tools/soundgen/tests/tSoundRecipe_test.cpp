#include "tools/soundgen/tSoundRecipe.h"

#include <gtest/gtest.h>

#include "engine/core/tByteOrder.h"

namespace {

TEST(tSoundRecipe, ParsesAndRefuses) {
  std::vector<tSoundRecipe> recipes;
  std::string error;
  ASSERT_TRUE(gParseSoundRecipes("# comment\n\nbeep sine 440 880 100 0.5  # trailing\n", recipes, error));
  ASSERT_EQ(recipes.size(), 1u);
  EXPECT_EQ(recipes[0].fName, "beep");
  EXPECT_EQ(recipes[0].fMilliseconds, 100);
  for (const char* bad : {"beep sine 440 880 100\n", "beep hum 440 880 100 0.5\n", "beep sine 440 880 100 2\n",
                          "../x sine 1 1 10 0.1\n", "beep sine 440 880 100 0.5 extra\n"}) {
    std::vector<tSoundRecipe> out;
    EXPECT_FALSE(gParseSoundRecipes(bad, out, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos);
  }
}

TEST(tSoundRecipe, RendersADeterministicWav) {
  const tSoundRecipe r{"x", "noise", 0, 0, 100, 0.5};
  const std::vector<int16_t> a = gRenderSound(r), b = gRenderSound(r);
  ASSERT_EQ(a.size(), 2205u);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.front(), 0);  // ramps in from silence
  const std::vector<uint8_t> wav = gEncodeWav(a, kSoundRate);
  ASSERT_EQ(wav.size(), 44u + 2 * 2205u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(gReadLE16(&wav[24]), 22050);
  EXPECT_EQ(wav[34], 16);  // bits per sample
  const tSoundRecipe quiet{"s", "silence", 0, 0, 10, 0};
  for (int16_t s : gRenderSound(quiet)) ASSERT_EQ(s, 0);
}

}  // namespace
