/*
 * Checks the WAV and AIFF header parsers, the sample conversion and the resampler on byte images
 * built in memory, with no file or audio device involved. Small builders append tags and numbers
 * in either byte order and assemble them into chunks and whole files. Each image goes to a parser,
 * which either fills a tSoundInfo with format, rate and the place of the samples, or answers false
 * and sets an error name. Several tests start from a valid image and damage a single field, so
 * expected offsets depend on the exact layout the builders produce.
 */
#include "engine/sound/tSoundFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/tByteOrder.h"

namespace {

// Appends bytes to f and returns itself, so that a header can be written as one chain in file
// order.
struct tBytes {
  std::vector<uint8_t> f;
  tBytes& mTag(const char* t) {
    // Copies exactly four characters, so a tag shorter than that must be padded with spaces, as
    // "fmt " is.
    f.insert(f.end(), t, t + 4);
    return *this;
  }
  tBytes& mLe(uint64_t v, int n) {
    // Writes the n lowest bytes of v, lowest first: 0x1234 in two bytes gives 34 12, where mBe
    // gives 12 34. Since v has 64 bits, n may be at most 8.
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
  // The RIFF size is left at 0, so a parser that accepts these images cannot be relying on it; it
  // has to use the length passed in.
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
  // 12 bytes of RIFF header, 24 of format chunk and 8 of data header make 44. The extra LIST chunk
  // adds 8 + 6 = 14, which gives the 58 below.
  EXPECT_EQ(info.fDataStart, 44u);
  EXPECT_EQ(info.fDataSize, 4u);
  const std::vector<uint8_t> listed = gWav(2, 8, true);
  ASSERT_TRUE(gParseWavHeader(listed.data(), listed.size(), info, error));
  EXPECT_EQ(info.fFormat, 2);       // 8-bit stereo
  EXPECT_EQ(info.fDataStart, 58u);  // behind the extra chunk, not at 44
  const std::vector<uint8_t> noData = gWav(1, 16, true, false);
  EXPECT_FALSE(gParseWavHeader(noData.data(), noData.size(), info, error));
  EXPECT_STREQ(error, "tJ8Error_J8STREAM_InternalLoad");
  // The refused image is 16-bit mono, which would be format 3, so the 2 left from the image before
  // proves that info was not written.
  EXPECT_EQ(info.fFormat, 2);  // a refused header changes nothing
  std::vector<uint8_t> lying = plain;
  // Bytes 16 to 19 hold the size of the format chunk, lowest byte first, so the two changes turn
  // 16 into 0x7F0000FF. The walk must compare this with the bytes left before it moves on.
  lying[16] = 0xFF;  // a "fmt " chunk claiming to run past the file
  lying[19] = 0x7F;
  EXPECT_FALSE(gParseWavHeader(lying.data(), lying.size(), info, error));
}

TEST(tSoundFile, AiffHeadersAndRates) {
  // The rate is the top 16 bits of the mantissa shifted right by 0x400E minus the exponent: 0xAC44
  // is 44100, and one shift for 0x400D gives 22050. An answer of 0 means that the rate cannot be
  // used.
  EXPECT_EQ(gAiffRate(0x400D, 0xAC44), 22050);
  EXPECT_EQ(gAiffRate(0x400E, 0xAC44), 44100);
  EXPECT_EQ(gAiffRate(0x4010, 0xAC44), 0);  // the shift would be negative
  EXPECT_EQ(gAiffRate(0x3FFF, 0x8000), 0);

  tBytes b;
  b.mTag("FORM").mBe(0, 4).mTag("AIFF");
  b.mTag("COMM").mBe(18, 4).mBe(1, 2).mBe(2, 4).mBe(16, 2).mBe(0x400D, 2).mBe(0xAC44, 2).mBe(0, 6);
  // The size of 12 covers the offset and block size fields, 8 bytes, plus 4 bytes of samples. Only
  // those 4 may be reported as fDataSize.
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

  std::vector<uint8_t> threeChannels = b.f;
  // Byte 21 is the low half of the big-endian channel count: 12 bytes of form header and 8 of COMM
  // header come before that field.
  threeChannels[21] = 3;
  EXPECT_FALSE(gParseAiffHeader(threeChannels.data(), threeChannels.size(), info, error));
  EXPECT_STREQ(error, "tJ8Error_J8STREAM_AiffProcessing");
}

// A "fmt " chunk: tag, channels, 22050 Hz, bits; extensible ones carry `subFormat` in their GUID.
std::vector<uint8_t> gFmtChunk(uint16_t tag, int channels, int bits, uint16_t subFormat = 1, bool standardGuid = true) {
  tBytes b;
  // Bytes per sample frame, for example 2 * 16 / 8 = 4 for 16-bit stereo, from which the byte rate
  // of 88200 follows.
  const int block = channels * bits / 8;
  b.mTag("fmt ").mLe(tag == 0xFFFE ? 40 : 16, 4).mLe(tag, 2).mLe(channels, 2).mLe(22050, 4).mLe(22050 * block, 4);
  b.mLe(block, 2).mLe(bits, 2);
  if (tag == 0xFFFE) {
    // The extension adds 24 bytes to the basic 16: its own size field (2), the valid bits (2), the
    // channel mask (4) and the GUID (16), whose first two bytes are the sub-format.
    b.mLe(22, 2).mLe(bits, 2).mLe(0, 4).mLe(subFormat, 2);
    // With standardGuid false only the last byte differs, so a parser that looks at the sub-format
    // number alone would wrongly accept that image.
    const uint8_t tail[14] = {0, 0, 0,    0, 0x10, 0,    0x80,
                              0, 0, 0xAA, 0, 0x38, 0x9B, standardGuid ? uint8_t{0x71} : uint8_t{0}};
    b.f.insert(b.f.end(), tail, tail + 14);
  }
  return b.f;
}

std::vector<uint8_t> gRiff(const std::vector<std::vector<uint8_t>>& chunks) {
  tBytes b;
  b.mTag("RIFF").mLe(0, 4).mTag("WAVE");
  // Chunks are joined as they are, so one of odd size has to bring its own pad byte.
  for (const auto& chunk : chunks) b.f.insert(b.f.end(), chunk.begin(), chunk.end());
  return b.f;
}

const std::vector<uint8_t> kData4 = tBytes().mTag("data").mLe(4, 4).mLe(0x44332211, 4).f;

TEST(tSoundFile, WavFormatTagsAndChannelCounts) {
  struct tCase {
    const char* fWhat;
    std::vector<uint8_t> fFile;
    int32_t fFormat;  // 0: refused
    const char* fError;
  };
  const char* kFormat = "tJ8Error_J8STREAM_AiffFormat";
  // A plain tag of 1 and an extensible header with sub-format 1 must give the same result. Other
  // tags, more than two channels and 24-bit samples are refused with the format error, while a
  // damaged extension counts as a load error.
  const tCase cases[] = {
      {"PCM", gRiff({gFmtChunk(1, 2, 16), kData4}), 4, nullptr},
      {"extensible PCM", gRiff({gFmtChunk(0xFFFE, 2, 16), kData4}), 4, nullptr},
      {"extensible PCM, 8-bit mono", gRiff({gFmtChunk(0xFFFE, 1, 8), kData4}), 1, nullptr},
      {"mu-law", gRiff({gFmtChunk(7, 1, 8), kData4}), 0, kFormat},
      {"A-law", gRiff({gFmtChunk(6, 2, 8), kData4}), 0, kFormat},
      {"IMA ADPCM", gRiff({gFmtChunk(0x11, 1, 4), kData4}), 0, kFormat},
      {"floating point", gRiff({gFmtChunk(3, 1, 32), kData4}), 0, kFormat},
      {"extensible mu-law", gRiff({gFmtChunk(0xFFFE, 1, 8, 7), kData4}), 0, kFormat},
      {"extensible, unknown sub-format", gRiff({gFmtChunk(0xFFFE, 1, 16, 1, false), kData4}), 0, kFormat},
      {"three channels", gRiff({gFmtChunk(1, 3, 16), kData4}), 0, kFormat},
      {"four channels, 8-bit", gRiff({gFmtChunk(1, 4, 8), kData4}), 0, kFormat},
      {"six channels, extensible", gRiff({gFmtChunk(0xFFFE, 6, 16), kData4}), 0, kFormat},
      {"24-bit", gRiff({gFmtChunk(1, 1, 24), kData4}), 0, kFormat},
      {"extension cut short",
       [] {
         std::vector<uint8_t> fmt = gFmtChunk(0xFFFE, 1, 16);
         fmt[4] = 18;  // the chunk ends inside the extension
         // Keeps the 8-byte chunk header and 18 bytes of content. The extension's size field still
         // says 22, but nothing follows it, so the sub-format cannot be read.
         fmt.resize(8 + 18);
         return gRiff({fmt, kData4});
       }(),
       0, "tJ8Error_J8STREAM_InternalLoad"},
  };
  for (const tCase& c : cases) {
    tSoundInfo info;
    const char* error = nullptr;
    EXPECT_EQ(gParseWavHeader(c.fFile.data(), c.fFile.size(), info, error), c.fFormat != 0) << c.fWhat;
    if (c.fFormat != 0) {
      EXPECT_EQ(info.fFormat, c.fFormat) << c.fWhat;
      EXPECT_EQ(error, nullptr) << c.fWhat;
    } else {
      EXPECT_STREQ(error, c.fError) << c.fWhat;
    }
  }
}

// A chunk of odd size is followed by a pad byte, which the walk steps over in both formats.
TEST(tSoundFile, OddChunksAreFollowedByTheirPadByte) {
  // The size field says 5, but the chunk occupies 8 + 5 + 1 = 14 bytes. A walk that ignored the
  // pad byte would read the next tag one byte too early and miss the chunks behind it.
  const std::vector<uint8_t> odd = tBytes().mTag("LIST").mLe(5, 4).mLe(0x0504030201, 5).mLe(0, 1).f;
  for (const auto& chunks : {std::vector<std::vector<uint8_t>>{odd, gFmtChunk(1, 1, 16), kData4},
                             std::vector<std::vector<uint8_t>>{gFmtChunk(1, 1, 16), odd, odd, kData4}}) {
    const std::vector<uint8_t> file = gRiff(chunks);
    tSoundInfo info;
    const char* error = nullptr;
    ASSERT_TRUE(gParseWavHeader(file.data(), file.size(), info, error));
    // The samples are the last four bytes in both layouts, so the expected start follows from the
    // file size, 58 - 4 and 72 - 4.
    EXPECT_EQ(info.fDataStart, file.size() - 4);
    EXPECT_EQ(info.fDataSize, 4u);
  }
  tBytes aiff;
  aiff.mTag("FORM").mBe(0, 4).mTag("AIFF");
  aiff.mTag("NAME").mBe(3, 4).mBe(0x616263, 3).mBe(0, 1);
  aiff.mTag("COMM").mBe(18, 4).mBe(1, 2).mBe(2, 4).mBe(16, 2).mBe(0x400D, 2).mBe(0xAC44, 2).mBe(0, 6);
  aiff.mTag("SSND").mBe(12, 4).mBe(0, 4).mBe(0, 4).mBe(0x12345678, 4);
  tSoundInfo info;
  const char* error = nullptr;
  ASSERT_TRUE(gParseAiffHeader(aiff.f.data(), aiff.f.size(), info, error));
  EXPECT_EQ(info.fDataStart, aiff.f.size() - 4);
}

// An AIFF or AIFC file: a COMM chunk (AIFC: with its compression type and name), and an SSND
// chunk whose samples start `offset` bytes in, behind that many pad bytes.
std::vector<uint8_t> gAiff(const char* form, const char* compression, uint32_t offset,
                           const std::vector<uint8_t>& samples) {
  tBytes b;
  b.mTag("FORM").mBe(0, 4).mTag(form);
  if (std::string(form) == "AIFC") b.mTag("FVER").mBe(4, 4).mBe(0xA2805140, 4);
  // The COMM chunk holds 18 bytes in plain AIFF and 24 in AIFC, where the four-letter compression
  // type and two bytes for its name follow. The frame count is the byte count halved, as the sound
  // is 16-bit mono.
  b.mTag("COMM").mBe(compression != nullptr ? 24 : 18, 4).mBe(1, 2).mBe(samples.size() / 2, 4).mBe(16, 2);
  b.mBe(0x400D, 2).mBe(0xAC44, 2).mBe(0, 6);
  if (compression != nullptr) b.mTag(compression).mBe(0x0100, 2);  // an empty name and its pad byte
  b.mTag("SSND").mBe(8 + offset + samples.size(), 4).mBe(offset, 4).mBe(0, 4);
  // The filler is not zero and differs from the samples, so a parser that ignores the offset is
  // caught by the comparison.
  b.f.insert(b.f.end(), offset, 0xEE);
  b.f.insert(b.f.end(), samples.begin(), samples.end());
  return b.f;
}

TEST(tSoundFile, AifcPlainSamplesAndTheSoundDataOffset) {
  const std::vector<uint8_t> samples{0x12, 0x34, 0x56, 0x78};
  struct tCase {
    const char* fWhat;
    std::vector<uint8_t> fFile;
    const char* fError;  // null: accepted, with the samples above
  };
  // "NONE" and "twos" both pass as plain big-endian samples, with or without an offset. An AIFC
  // file whose COMM chunk ends before the compression type is reported as damaged, not as an
  // unsupported format.
  const tCase cases[] = {
      {"AIFF", gAiff("AIFF", nullptr, 0, samples), nullptr},
      {"AIFF, offset 4", gAiff("AIFF", nullptr, 4, samples), nullptr},
      {"AIFC NONE", gAiff("AIFC", "NONE", 0, samples), nullptr},
      {"AIFC twos, offset 6", gAiff("AIFC", "twos", 6, samples), nullptr},
      {"AIFC ima4", gAiff("AIFC", "ima4", 0, samples), "tJ8Error_J8STREAM_AiffFormat"},
      {"AIFC sowt", gAiff("AIFC", "sowt", 0, samples), "tJ8Error_J8STREAM_AiffFormat"},
      {"AIFC without a compression type", gAiff("AIFC", nullptr, 0, samples), "tJ8Error_J8STREAM_AiffProcessing"},
      {"offset past the samples",
       [&] {
         std::vector<uint8_t> file = gAiff("AIFF", nullptr, 0, samples);
         file[file.size() - 12] = 4;  // offset 4 of 4 sample bytes
         return file;
       }(),
       "tJ8Error_J8STREAM_AiffProcessing"},
  };
  for (const tCase& c : cases) {
    tSoundInfo info;
    const char* error = nullptr;
    EXPECT_EQ(gParseAiffHeader(c.fFile.data(), c.fFile.size(), info, error), c.fError == nullptr) << c.fWhat;
    if (c.fError != nullptr) {
      EXPECT_STREQ(error, c.fError) << c.fWhat;
      continue;
    }
    EXPECT_EQ(info.fFormat, 3) << c.fWhat;
    ASSERT_EQ(info.fDataSize, samples.size()) << c.fWhat;
    // Stops the test before the iterators below could be formed past the end of the file.
    ASSERT_LE(info.fDataStart + info.fDataSize, c.fFile.size()) << c.fWhat;
    EXPECT_EQ(
        std::vector<uint8_t>(c.fFile.begin() + info.fDataStart, c.fFile.begin() + info.fDataStart + info.fDataSize),
        samples)
        << c.fWhat;
  }
}

TEST(tSoundFile, ResamplingInterpolates) {
  const std::vector<uint8_t> mono8 = {0, 100, 200, 250};
  EXPECT_EQ(gResamplePCM(mono8.data(), 4, 1, 22050, 22050), mono8);
  // Doubling puts the mean between neighbours, such as (200 + 250) / 2 = 225, and repeats the last
  // sample. Halving the rate in the next check keeps samples 0 and 2.
  EXPECT_EQ(gResamplePCM(mono8.data(), 4, 1, 11025, 22050),
            (std::vector<uint8_t>{0, 50, 100, 150, 200, 225, 250, 250}));
  EXPECT_EQ(gResamplePCM(mono8.data(), 4, 1, 44100, 22050), (std::vector<uint8_t>{0, 200}));
  const std::vector<uint8_t> mono16 = {0x00, 0x80, 0xFF, 0x7F};  // -32768, 32767
  const std::vector<uint8_t> up = gResamplePCM(mono16.data(), 4, 3, 11025, 22050);
  ASSERT_EQ(up.size(), 8u);
  // The two samples lie 65535 apart, more than 16 bits can hold as a signed number, so the blend
  // has to be computed in a wider type. The exact middle is -0.5, and -1 is the expected result.
  EXPECT_EQ(int16_t(gReadLE16(&up[2])), -1);  // half way between the two
}

}  // namespace
