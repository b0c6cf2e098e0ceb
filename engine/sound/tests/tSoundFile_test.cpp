#include "engine/sound/tSoundFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct tBytes {
  std::vector<uint8_t> f;
  tBytes& mTag(const char* t) {
    f.insert(f.end(), t, t + 4);
    return *this;
  }
  tBytes& mLe(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  tBytes& mBe(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
};

std::vector<uint8_t> gWav(int channels, int bits, bool extraChunk, bool withData = true) {
  tBytes b;
  b.mTag("RIFF").mLe(0, 4).mTag("WAVE");
  b.mTag("fmt ").mLe(16, 4).mLe(1, 2).mLe(channels, 2).mLe(22050, 4).mLe(44100, 4).mLe(2, 2).mLe(bits, 2);
  if (extraChunk) b.mTag("LIST").mLe(6, 4).mLe(0, 6);
  if (withData) b.mTag("data").mLe(4, 4).mLe(0x44332211, 4);
  return b.f;
}

TEST(tSoundFile, WavChunksAreWalked) {
  tSoundInfo info;
  const char* error = nullptr;
  const std::vector<uint8_t> plain = gWav(1, 16, false);
  ASSERT_TRUE(gParseWavHeader(plain.data(), plain.size(), info, error));
  EXPECT_EQ(info.fFormat, 3);
  EXPECT_EQ(info.fDataStart, 44u);
  EXPECT_EQ(info.fDataSize, 4u);
  const std::vector<uint8_t> listed = gWav(2, 8, true);
  ASSERT_TRUE(gParseWavHeader(listed.data(), listed.size(), info, error));
  EXPECT_EQ(info.fFormat, 2);        // 8-bit stereo
  EXPECT_EQ(info.fDataStart, 58u);   // behind the extra chunk, not at 44
  const std::vector<uint8_t> noData = gWav(1, 16, true, false);
  EXPECT_FALSE(gParseWavHeader(noData.data(), noData.size(), info, error));
  EXPECT_STREQ(error, "tJ8Error_J8STREAM_InternalLoad");
  EXPECT_EQ(info.fFormat, 2);        // a refused header changes nothing
  std::vector<uint8_t> lying = plain;
  lying[16] = 0xFF;                  // a "fmt " chunk claiming to run past the file
  lying[19] = 0x7F;
  EXPECT_FALSE(gParseWavHeader(lying.data(), lying.size(), info, error));
}

TEST(tSoundFile, AiffHeadersAndRates) {
  EXPECT_EQ(gAiffRate(0x400D, 0xAC44), 22050);
  EXPECT_EQ(gAiffRate(0x400E, 0xAC44), 44100);
  EXPECT_EQ(gAiffRate(0x4010, 0xAC44), 0);  // the shift would be negative
  EXPECT_EQ(gAiffRate(0x3FFF, 0x8000), 0);

  tBytes b;
  b.mTag("FORM").mBe(0, 4).mTag("AIFF");
  b.mTag("COMM").mBe(18, 4).mBe(1, 2).mBe(2, 4).mBe(16, 2).mBe(0x400D, 2).mBe(0xAC44, 2).mBe(0, 6);
  b.mTag("SSND").mBe(12, 4).mBe(0, 4).mBe(0, 4).mBe(0x1234, 2).mBe(0x5678, 2);
  tSoundInfo info;
  const char* error = nullptr;
  ASSERT_TRUE(gParseAiffHeader(b.f.data(), b.f.size(), info, error));
  EXPECT_EQ(info.fFormat, 3);
  EXPECT_EQ(info.fRate, 22050);
  EXPECT_EQ(info.fDataSize, 4u);
  std::vector<uint8_t> samples(b.f.begin() + info.fDataStart, b.f.end());
  gConvertAiffSamples(samples.data(), samples.size(), info.fFormat);
  EXPECT_EQ(samples, (std::vector<uint8_t>{0x34, 0x12, 0x78, 0x56}));

  std::vector<uint8_t> compressed = b.f;
  std::copy_n("AIFC", 4, compressed.begin() + 8);
  EXPECT_FALSE(gParseAiffHeader(compressed.data(), compressed.size(), info, error));
  EXPECT_STREQ(error, "tJ8Error_J8STREAM_AiffFormat");
  std::vector<uint8_t> threeChannels = b.f;
  threeChannels[21] = 3;
  EXPECT_FALSE(gParseAiffHeader(threeChannels.data(), threeChannels.size(), info, error));
  EXPECT_STREQ(error, "tJ8Error_J8STREAM_AiffProcessing");
}

TEST(tSoundFile, ResamplingInterpolates) {
  const std::vector<uint8_t> mono8 = {0, 100, 200, 250};
  EXPECT_EQ(gResamplePCM(mono8.data(), 4, 1, 22050, 22050), mono8);
  EXPECT_EQ(gResamplePCM(mono8.data(), 4, 1, 11025, 22050), (std::vector<uint8_t>{0, 50, 100, 150, 200, 225, 250, 250}));
  EXPECT_EQ(gResamplePCM(mono8.data(), 4, 1, 44100, 22050), (std::vector<uint8_t>{0, 200}));
  const std::vector<uint8_t> mono16 = {0x00, 0x80, 0xFF, 0x7F};  // -32768, 32767
  const std::vector<uint8_t> up = gResamplePCM(mono16.data(), 4, 3, 11025, 22050);
  ASSERT_EQ(up.size(), 8u);
  EXPECT_EQ(static_cast<int16_t>(up[2] | (up[3] << 8)), -1);  // half way between the two
}

}  // namespace
