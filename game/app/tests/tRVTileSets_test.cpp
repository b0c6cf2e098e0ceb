// The Ravelstone screen's tile sets over a program folder holding a few of the shipped sheets:
// a sheet of the stage's size is taken as it is, with the power tile's own face; a sheet of the
// other size, a missing one or a name with folders falls back to the built-in set of the stage's
// size and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/app/tRVPlayScreen.h"
#include "game/app/tests/tRVTestStage.h"
#include "game/play/tPlayStage.h"
#include "platform/tUserFolders.h"
#include "testsupport/tFileSystemFixture.h"

namespace {

class tRVTileSetsTest : public tFileSystemTest {
 protected:
  void SetUp() override {
    tFileSystemTest::SetUp();
    // The built-in sets and one set of another scene, as the build wrote them.
    std::filesystem::create_directories(fProgram / "Assets" / "Art");
    for (const char* sheet : {"MJCTSETL.BMP", "MJCTSETS.BMP", "PETTSETL.BMP"})
      std::filesystem::copy_file(std::filesystem::path(gProgramFolder()) / "Assets" / "Art" / sheet,
                                 fProgram / "Assets" / "Art" / sheet);
    mStart();
  }
};

struct tSheetCase {
  int32_t fStageWidth;
  const char* fName;
  const char* fLoaded;
  bool fFellBack;
};

TEST_F(tRVTileSetsTest, TheShippedSheetsAreUsableAndTheOthersFallBackToTheBuiltInSet) {
  const tSheetCase cases[] = {
      {960, "MJCTSETL.BMP", "MJCTSETL.BMP", false},
      {960, "PETTSETL.BMP", "PETTSETL.BMP", false},
      {640, "MJCTSETS.BMP", "MJCTSETS.BMP", false},
      {960, "MJCTSETS.BMP", "mjctsetl.bmp", true},
      {640, "MJCTSETL.BMP", "mjctsets.bmp", true},
      {960, "NOSUCHSET.BMP", "mjctsetl.bmp", true},
      {960, "../Assets/Art/MJCTSETL.BMP", "mjctsetl.bmp", true},
  };
  for (const tSheetCase& c : cases) {
    tRVTestStage stage(c.fStageWidth);
    tRVPlayScreen screen;
    EXPECT_TRUE(screen.mLoadTileSetBitmaps(tString(c.fName))) << c.fName;
    EXPECT_EQ(screen.mGetTileSetName().mToUTF8(), c.fLoaded) << c.fName << " on " << c.fStageWidth;
    EXPECT_EQ(screen.mTileSetFellBack(), c.fFellBack) << c.fName << " on " << c.fStageWidth;
    EXPECT_EQ(stage.fPrefs.count("LastTileset") == 1, c.fFellBack) << c.fName;
    // The power tile's cell (6, 1) holds its own face: neither the back (6, 0) nor a blank cell.
    tSurface& sheet = screen.mGetTileSetSurface();
    ASSERT_NE(sheet.mGetPixels(), nullptr) << c.fName;
    const int32_t w = c.fStageWidth > 640 ? 60 : 40, h = c.fStageWidth > 640 ? 75 : 50;
    const auto differing = [&](int32_t column) {
      int32_t count = 0;
      for (int32_t y = 6 * h; y < 7 * h; ++y) {
        const uint8_t* row = sheet.mGetPixels() + size_t(y) * size_t(sheet.mGetRowBytes());
        for (int32_t x = 0; x < w; ++x) count += row[w + x] != row[column * w + x];
      }
      return count;
    };
    EXPECT_GT(differing(0), w * h / 10) << c.fName << ": the power face looks like the back";
    EXPECT_GT(differing(2), w * h / 10) << c.fName << ": the power face is blank";
  }
}

}  // namespace
