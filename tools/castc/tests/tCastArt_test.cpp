// The cast builder's commands for generated art: several descriptions into one cast, sprites with
// hot spots, and palettes taken from a BMP in the game layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastStream.h"
#include "engine/castformat/tGamePalette.h"
#include "engine/castformat/tTexBmp.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/core/tByteOrder.h"
#include "tools/castc/tCastDescription.h"

namespace {

namespace fs = std::filesystem;

// A 2 x 2 8-bit BMP with the given palette.
void gWriteBmp(const fs::path& path, const tPalette& palette) {
  // The size is 54 bytes of headers, 256 palette entries of 4 bytes, and two rows of 2 pixels,
  // each padded to the 4 bytes a BMP row needs: 54 + 1024 + 8 = 1086. Everything starts at zero,
  // so only the non-zero header fields are set below.
  std::vector<uint8_t> bmp(54 + 1024 + 8, 0);
  const auto put32 = [&](size_t at, uint32_t value) { gWriteLE32(&bmp[at], value); };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, uint32_t(bmp.size()));
  put32(10, 54 + 1024);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  // One plane and 8 bits per pixel. Both are 16-bit fields, but their high bytes are already zero.
  bmp[26] = 1, bmp[28] = 8;
  put32(46, 256);
  // A BMP palette entry is stored blue, green, red, and its fourth byte stays zero.
  for (int i = 0; i < 256; ++i) {
    bmp[size_t(54 + i * 4 + 0)] = palette[size_t(i)].fBlue;
    bmp[size_t(54 + i * 4 + 1)] = palette[size_t(i)].fGreen;
    bmp[size_t(54 + i * 4 + 2)] = palette[size_t(i)].fRed;
  }
  // Bytes 0, 1, 4 and 5 are the four pixels, all of entry 12; bytes 2, 3, 6 and 7 are row padding.
  for (size_t i = 0; i < 8; ++i) bmp[54 + 1024 + i] = (i % 4) < 2 ? 12 : 0;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
}

// Each test works in a folder named after itself, so the tests do not overwrite each other's
// files. SetUp removes the folder first, because a run that was killed never reached TearDown.
struct tCastArt : ::testing::Test {
  void SetUp() override {
    fFolder = fs::temp_directory_path() /
              ("j8_cast_art_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(fFolder);
    fs::create_directories(fFolder);
  }
  void TearDown() override { fs::remove_all(fFolder); }
  fs::path fFolder;
};

TEST_F(tCastArt, SecondDescriptionAddsSpritesWithHotSpotsAndBmpPalettes) {
  tPalette palette = gGameCubePalette();
  palette[200].fRed = 0x12;  // a scene's own colour
  gWriteBmp(fFolder / "art.bmp", palette);
  tCastWriter writer;
  std::string error;
  ASSERT_TRUE(gBuildCastFromDescription("file first\npalette game cube\n", fFolder.string(), writer, error)) << error;
  // The same writer is passed again, so this description adds a second cast file to the first
  // instead of starting a new cast.
  ASSERT_TRUE(
      gBuildCastFromDescription("file second\nsprite tip bmp art.bmp 1 -2\nsprite plain bmp art.bmp\n"
                                "palette scene bmp art.bmp\n",
                                fFolder.string(), writer, error))
      << error;
  ASSERT_TRUE(gWriteCast(writer, fFolder.string(), "main.jdx", error)) << error;

  tCastMgr cast;
  // The opener reads the whole file into memory, so no file handle stays open behind the stream; a
  // file that cannot be opened gives a null stream.
  cast.mSetFileOpener([this](const std::string& name) -> std::unique_ptr<tCastStream> {
    std::ifstream in(fFolder / name, std::ios::binary);
    if (!in) return nullptr;
    return std::make_unique<tCastMemStream>(
        std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  });
  ASSERT_TRUE(cast.mLoadCast("main.jdx"));
  EXPECT_EQ(cast.mGetCastFiles().size(), 2u);
  const uint32_t tip = cast.mFindAssetId(tString::mFromUTF8("tip")),
                 plain = cast.mFindAssetId(tString::mFromUTF8("plain"));
  ASSERT_NE(tip, 0u);
  const auto* image = reinterpret_cast<const tImageHeader*>(cast.mGetSprite(tip));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->fHotX, 1);
  EXPECT_EQ(image->fHotY, -2);
  cast.mReleaseSprite(tip);
  image = reinterpret_cast<const tImageHeader*>(cast.mGetSprite(plain));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->fHotX, 0);
  EXPECT_EQ(image->fHotY, 0);
  cast.mReleaseSprite(plain);
  tPalette read{};
  ASSERT_TRUE(cast.mReadPalette(cast.mFindAssetId(tString::mFromUTF8("scene")), read.data()));
  // Entry 200 differs from the built-in palette, so a match shows that the colours came from the
  // BMP; entry 12 was left as it was.
  EXPECT_EQ(read[200], palette[200]);
  EXPECT_EQ(read[12], palette[12]);
  cast.mRelease();
}

TEST_F(tCastArt, MissingPalettesAndBadHotSpotsAreRefused) {
  gWriteBmp(fFolder / "art.bmp", gGameCubePalette());
  // In order: a BMP that does not exist, a hot spot with only one coordinate, and a coordinate out
  // of range.
  for (const char* description : {"file f\npalette p bmp missing.bmp\n", "file f\nsprite s bmp art.bmp 3\n",
                                  "file f\nsprite s bmp art.bmp 1 9999\n"}) {
    tCastWriter writer;
    std::string error;
    EXPECT_FALSE(gBuildCastFromDescription(description, fFolder.string(), writer, error)) << description;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

}  // namespace
