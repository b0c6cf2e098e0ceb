/*
 * Builds sound and sequence blobs and checks them byte by byte at their header offsets, so a moved
 * field or changed byte order shows up here.
 */
#include <gtest/gtest.h>

#include "engine/castformat/tCastBlobs.h"
#include "engine/core/tByteOrder.h"

namespace {

TEST(tCastBlobs, SoundBlobsCarryTheirFormatAndStoreWideSamplesHighByteFirst) {
  const std::vector<uint8_t> wide = gMakeSoundBlob(22050, 2, 16, {0x01, 0x02, 0x03, 0x04});
  ASSERT_EQ(wide.size(), kSoundHeaderSize + 4);
  EXPECT_EQ(wide[kSoundChannelsAt], 2);
  EXPECT_EQ(wide[kSoundRateCodeAt], 0x22);
  EXPECT_EQ(wide[kSoundBitsAt], 16);
  EXPECT_EQ((std::vector<uint8_t>(wide.begin() + kSoundHeaderSize, wide.end())),
            (std::vector<uint8_t>{0x02, 0x01, 0x04, 0x03}));
  const std::vector<uint8_t> narrow = gMakeSoundBlob(11025, 1, 8, {0x01, 0x02, 0x03});
  EXPECT_EQ((std::vector<uint8_t>(narrow.begin() + kSoundHeaderSize, narrow.end())),
            (std::vector<uint8_t>{0x01, 0x02, 0x03}));  // bytes stay in order
  // Rate and code must map both ways, because the blob stores just the code.
  for (const auto& [rate, code] : {std::pair{11025u, 0x11}, {22050u, 0x22}, {44100u, 0x44}}) {
    EXPECT_EQ(gSoundRateCode(rate), code);
    EXPECT_EQ(gSoundRateOfCode(uint8_t(code)), rate);
  }
  EXPECT_EQ(gSoundRateOfCode(0x33), 0u);
}

TEST(tCastBlobs, SequenceBlobsHoldOneSpriteAFrameAfterTheirHeader) {
  const std::vector<uint8_t> blob = gMakeSequenceBlob({3, 7});
  // A frame takes one count byte plus one element, so two frames set the minimum size; the blob
  // may be longer.
  ASSERT_GE(blob.size(), kSequenceHeaderSize + 2 * (1 + kSequenceElementSize));
  EXPECT_EQ(gReadLE16(&blob[0]), 2);   // frames
  EXPECT_EQ(gReadLE16(&blob[8]), 10);  // frames a second
  // Steps over the header and the whole first frame, landing on the second frame's count byte.
  const uint8_t* second = blob.data() + kSequenceHeaderSize + 1 + kSequenceElementSize;
  EXPECT_EQ(second[0], 1);              // one element
  EXPECT_EQ(gReadLE16(second + 2), 1);  // kind 1: one sprite
  EXPECT_EQ(gReadLE16(second + 4), 7);
}

}  // namespace
