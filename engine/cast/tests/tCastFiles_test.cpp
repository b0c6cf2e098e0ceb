// The cast read through the file system: the built cast found in the search folders by names in
// any case, and its errors told with the texts of the string tables.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/cast/tCastMgr.h"
#include "engine/shell/tMainStage.h"
#include "testsupport/tFileSystemFixture.h"
#include "platform/tUserFolders.h"

namespace {

using CastFiles = tFileSystemTest;

TEST_F(CastFiles, BuiltCastLoadsThroughTheSearchFoldersInAnyCase) {
  const std::filesystem::path built = std::filesystem::path(gProgramFolder()) / "Assets";
  ASSERT_TRUE(std::filesystem::exists(built / "main.jdx")) << "no cast in " << built;
  mMakeFolder("prog/Assets");
  std::filesystem::copy_file(built / "main.jdx", fProgram / "Assets" / "MAIN.JDX");
  std::filesystem::copy_file(built / "pairlock.j8", fProgram / "Assets" / "PairLock.J8");
  mStart();
  tCastMgr cast;
  ASSERT_TRUE(cast.mLoadCast("main.jdx"));
  EXPECT_GT(cast.mGetAssetCount(), 1u);
  tPaletteEntry palette[kPaletteSize];
  EXPECT_TRUE(cast.mReadPalette(1, palette));  // the game palette, read from the cast file
  cast.mRelease();
}

TEST_F(CastFiles, ErrorsCarryTheTextOfTheirTag) {
  mStart();
  tCastMgr cast;
  const auto message = [&] {
    try {
      cast.mLoadCast("missing.jdx");
    } catch (const tJ8EngineErr& error) {
      return std::string(error.what());
    }
    return std::string("(nothing thrown)");
  };
  EXPECT_EQ(message().rfind("tJ8Error_J8CAST_OpeningFile", 0), 0u);  // no table: the tag
  tMainStage stage;
  std::string table = "\xFF\xFE";
  for (const char c : std::string("|tJ8Error_J8CAST_OpeningFile|No!")) table += std::string{c, '\0'};
  stage.mGetStringTags().mLoadFromBytes(table.data(), table.size());
  EXPECT_EQ(message().rfind("No!", 0), 0u) << message();
  EXPECT_EQ(gCastErrorText("tJ8Error_J8CAST_BadTag"), "tJ8Error_J8CAST_BadTag");
}

}  // namespace

namespace {

TEST_F(CastFiles, DataFilesOpenByNameInAnyCaseAndWithBackslashes) {
  mWrite("prog/Assets/Art/Tiles/Face.BIN", "abc");
  mStart();
  for (const char* name : {"Tiles\\face.bin", "tiles/FACE.bin"}) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(gReadWholeDataFile(name, bytes)) << name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc") << name;
  }
  std::vector<uint8_t> bytes{1};
  EXPECT_FALSE(gReadWholeDataFile("Tiles\\missing.bin", bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>{1});
  EXPECT_EQ(gOpenDataFileByName(""), nullptr);
}

}  // namespace
