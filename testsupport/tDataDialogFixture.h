// The game's own dialogs over the generated data tree beside the test program: its cast, string
// tables and fonts loaded, a main stage with the cast's palette and the toolkit installed, the
// dialog manager started and a dialog layer on the stage. Pictures of the stage's tree are drawn
// into a surface of the screen's size and compared with PNG goldens.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tFontManager.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkit.h"
#include "testsupport/tDialogTestSupport.h"
#include "testsupport/tFontTestFiles.h"
#include "tools/framecmp/tBmpPicture.h"

class tDataDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    fParts = std::make_unique<tStartedDialogManager>();
    gGetEvtMgr().mInit();
    const std::string data = gProgramFolder();
    gGetCastMgr().mSetFileOpener([data](const std::string& name) -> std::unique_ptr<tCastStream> {
      std::ifstream in(data + "/Assets/" + name, std::ios::binary);
      if (!in) return nullptr;
      return std::make_unique<tCastMemStream>(
          std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    });
    ASSERT_TRUE(gGetCastMgr().mLoadCast("main.jdx")) << "no cast in " << data << "/Assets";
    for (const char* table : {"J8/uj8.txt", "J8/utitle.txt", "Strings/ustrings.txt"}) {
      std::ifstream in(data + "/" + table, std::ios::binary);
      ASSERT_TRUE(in) << table;
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      fStage.mGetStringTags().mLoadFromBytes(bytes.data(), bytes.size());
    }
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(std::make_unique<tDataTreeFontFiles>());
    ASSERT_EQ(gLoadFontIndex(), 1u);
    fStage.mSetPaletteFromAsset(1);  // kept by the stage; there is no blitter to answer
    ASSERT_EQ(fStage.mGetPalette()[12], gPaletteEntry(0xF7, 0xE7, 0xBD));
    gInstallToolkit();
    fLayer = new tPairlockDialogObj;
    fStage.mAddChild(fLayer);
    fLayer->mResetBounds();
  }
  void TearDown() override {
    fStage.mDisposeChildren(&fStage);
    fStage.mEmptyTrash();
    gRemoveToolkit();
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(nullptr);
    gGetCastMgr().mRelease();
    gGetCastMgr().mSetFileOpener(nullptr);
    gGetEvtMgr().mInit();
    fParts.reset();
  }

  bool mMouse(int32_t type, int32_t x, int32_t y) { return gOfferMouse(fStage, type, x, y); }
  // A press and release at (x, y), and the frame's drain of the click they posted.
  void mClick(int32_t x, int32_t y) {
    mMouse(kEvtLeftDown, x, y);
    mMouse(kEvtLeftUp, x, y);
    fStage.mDispatchEvents();
  }
  bool mKey(int32_t key) { return gOfferKey(fStage, key); }
  // The centre of the named object's bounds.
  std::pair<int32_t, int32_t> mCentreOf(const char* name) {
    tObjBase* object = fLayer->mFindChildByName(tString(name));
    EXPECT_NE(object, nullptr) << name;
    if (object == nullptr) return {-1, -1};
    const tRect& bounds = object->mGetBounds();
    return {(bounds.fLeft + bounds.fRight) / 2, (bounds.fTop + bounds.fBottom) / 2};
  }
  // The stage's tree drawn over a fill of `background` on a screen of the stage's size, compared
  // with the golden PNG; the picture is left in the working folder when they differ.
  void mExpectPicture(const char* golden, uint8_t background) {
    const tRect screen = gGetStageScreenRect();
    tSurface surface(0, 0, screen.mWidth(), screen.mHeight(), screen.mWidth(), false, false);
    surface.mFillRect(background, nullptr, false, 0, 0);
    fStage.mSetStage(&fStage);
    fLayer->mSetSurface(&surface);
    fLayer->mDraw(&screen);
    tBmpPicture picture;
    picture.fWidth = screen.mWidth();
    picture.fHeight = screen.mHeight();
    const tPaletteEntry* palette = fStage.mGetPalette();
    for (int32_t y = 0; y < picture.fHeight; ++y) {
      for (int32_t x = 0; x < picture.fWidth; ++x) {
        const tPaletteEntry& entry =
            palette[surface.mGetPixels()[size_t(y) * size_t(surface.mGetRowBytes()) + size_t(x)]];
        picture.fRgb.insert(picture.fRgb.end(), {entry.fRed, entry.fGreen, entry.fBlue});
      }
    }
    const std::string path = std::string(J8_TEST_DATA_DIR) + "/" + golden;
    tBmpPicture expected;
    std::string error;
    const bool read = gReadPicture(path, expected, error);
    const bool same = read && gComparePictures(expected, picture, 0).fPixels == 0;
    if (!same) gWritePng24(std::string(golden) + ".actual.png", picture);
    EXPECT_TRUE(same) << "the picture (written to " << golden << ".actual.png) differs from " << path
                      << "; when the change is meant, copy it over the golden";
  }

  std::unique_ptr<tStartedDialogManager> fParts;
  tMainStage fStage;
  tPairlockDialogObj* fLayer = nullptr;
};
