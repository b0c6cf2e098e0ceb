// Three shipped layouts of different groups (a kids' one, a normal and a master one) dealt from a
// fixed seed and drawn headless, against their pinned pictures. A run leaves each picture in the
// test's build folder ("layout-<name>.png") to copy over the golden one when a change to the look
// is meant.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/tRandom.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/play/tPlayManager.h"
#include "game/play/tests/tPlayTestSupport.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "tools/framecmp/tBmpPicture.h"

namespace {

class LayoutFramesTest : public testing::Test {
 protected:
  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
};

TEST_F(LayoutFramesTest, ThreeLayoutsOfDifferentGroupsDrawAsPinned) {
  fScreen.mLoadTexts();
  for (const char* name : {"40 Tiles", "Fortress", "Steps"}) {
    fScreen.mStage().mInitBackground();
    tPlayManager manager;
    fStage.fCurrent = &manager;
    fScreen.mStage().mAddChild(&manager);
    fStage.mSceneState().mSetScene(tSceneState::kDefaultScene, true);
    ASSERT_TRUE(fScreen.mUsePalette("MJPAL01"));
    manager.mLoadBackgroundPictures(0, 0);
    gRandomSeed = 1234;
    const int32_t index = gCatalogueIndex(name);
    manager.mChooseCatalogueLayout(index, gCatalogueCommand(index));
    ASSERT_EQ(fStage.fTexts["CurrentLayout"], std::string(name) + ".pat");
    manager.mSetUpScreen(0);
    fScreen.mStage().mRunFrame();
    tBmpPicture frame;
    std::string error;
    ASSERT_TRUE(gDecodeBmp(gHeadlessDisplay().mEncodeBMP(), frame, error)) << error;
    std::string file = name;
    for (char& c : file)
      if (c == ' ') c = '_';
    ASSERT_TRUE(gWritePng24("layout-" + file + ".png", frame));
    tBmpPicture expected;
    ASSERT_TRUE(gReadPicture(std::string(J8_TEST_DATA_DIR) + "/layout_" + file + ".png", expected, error)) << error;
    const tPictureDifference difference = gComparePictures(expected, frame, 0);
    EXPECT_EQ(difference.fPixels, 0) << name << ": first at (" << difference.fFirstX << ", " << difference.fFirstY
                                     << ")";
    fScreen.mStage().mRemoveChild(&manager, false);
    fStage.fCurrent = nullptr;
  }
}

}  // namespace
