// The toolkit over a cast the builder wrote: the description is built into a folder of the
// test's own and loaded into the program's cast manager; a main stage with the game palette, the
// toolkit installed, and a dialog scope "tTestDialog" publishing actions and values by name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tGamePalette.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tFontManager.h"
#include "engine/ui/tToolkit.h"
#include "testsupport/tDialogTestSupport.h"
#include "testsupport/tFontTestFiles.h"
#include "tools/castc/tCastDescription.h"

// The dialog whose members the test cast's controls name.
struct tTestDialog {
  static uint32_t mOnOk(tTestDialog* dialog, intptr_t, intptr_t) { return uint32_t(++dialog->fOk); }
  static uint32_t mOnYes(tTestDialog* dialog, intptr_t, intptr_t) { return uint32_t(++dialog->fYes); }

  int fOk = 0;
  int fYes = 0;
  tAction<tTestDialog> fOkAction{&tTestDialog::mOnOk, this};
  tAction<tTestDialog> fYesAction{&tTestDialog::mOnYes, this};
  tValue<int32_t> fCheck;
  tValue<int32_t> fLevel;
  tValue<int32_t> fCount;
  tValueI<tString> fWords;
  tConnector fConnector;

  tTestDialog() {
    fConnector.mAddMember(&fOkAction, "mOk");
    fConnector.mAddMember(&fYesAction, "mYes");
    fConnector.mAddMember(&fCheck, "fCheck");
    fConnector.mAddMember(&fLevel, "fLevel");
    fConnector.mAddMember(&fCount, "fCount");
    fConnector.mAddMember(&fWords, "fWords");
    gRegisterConnectable(&fConnector, "tTestDialog");
  }
};

// Writes what the writer holds into `folder` and loads it into the program's cast manager.
inline void gLoadCastWriter(tCastWriter& writer, const std::filesystem::path& folder) {
  std::string error;
  ASSERT_TRUE(gWriteCast(writer, folder.string(), "main.jdx", error)) << error;
  gGetCastMgr().mSetFileOpener([folder](const std::string& name) -> std::unique_ptr<tCastStream> {
    std::ifstream in(folder / name, std::ios::binary);
    if (!in) return nullptr;
    return std::make_unique<tCastMemStream>(
        std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  });
  ASSERT_TRUE(gGetCastMgr().mLoadCast("main.jdx"));
}

// The cast of the description (one cast file), built into `folder` and loaded.
inline void gLoadDescribedCast(const std::string& description, const std::filesystem::path& folder) {
  tCastWriter writer;
  std::string error;
  ASSERT_TRUE(gBuildCastFromDescription(description, folder.string(), writer, error)) << error;
  gLoadCastWriter(writer, folder);
}

// Deletes the stage's objects and takes the toolkit, the cast and the events away again.
inline void gClearToolkitStage(tMainStage& stage) {
  for (tObjBase* child = stage.mGetFirstChild(); child != nullptr; child = stage.mGetFirstChild()) {
    stage.mRemoveChild(child, false);
    gDeleteChildrenRecursive(child);
    delete child;
  }
  gRemoveToolkit();
  gGetCastMgr().mRelease();
  gGetCastMgr().mSetFileOpener(nullptr);
  gGetEvtMgr().mInit();
}

class tToolkitTest : public testing::Test {
 protected:
  void SetUp() override {
    fFolder = std::filesystem::temp_directory_path() /
              ("j8_ui_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(fFolder);
    std::filesystem::create_directories(fFolder);
    gGetEvtMgr().mInit();
    fStage.mSetPalette(gGameCubePalette().data());
    gInstallToolkit();
  }
  void TearDown() override {
    gClearToolkitStage(fStage);
    std::filesystem::remove_all(fFolder);
  }

  // Builds and loads the cast of the description (one cast file).
  void mLoad(const std::string& description) { gLoadDescribedCast(description, fFolder); }
  // Writes and loads what the writer holds.
  void mLoadWriter(tCastWriter& writer) { gLoadCastWriter(writer, fFolder); }
  static uint32_t mId(const char* name) { return gFindAssetIdByName(name); }
  // Tags and their texts into the stage's string table.
  void mLoadTags(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (const auto& [tag, value] : entries) {
      const tString line = tString::mFromUTF8("|" + tag + "|" + value + "\n");
      for (int32_t i = 0; i < line.mGetLength(); ++i) {
        bytes.push_back(uint8_t(line[i]));
        bytes.push_back(uint8_t(line[i] >> 8));
      }
    }
    fStage.mGetStringTags().mLoadFromBytes(bytes.data(), bytes.size());
  }
  // The object of the named asset, made by the stage under itself at (x, y).
  template <typename T>
  T* mMake(const char* name, int32_t x = 0, int32_t y = 0) {
    T* object = dynamic_cast<T*>(fStage.mCreateObject(int32_t(mId(name)), &fStage, x, y, -1));
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  // The events waiting in the queue, taken out.
  static std::vector<tEvtRecord> mDrain() {
    std::vector<tEvtRecord> events;
    tEvtRecord record;
    while (gGetEvtMgr().mPopEvent(record)) events.push_back(record);
    return events;
  }
  // A mouse event of the tree, offered to the stage as a frame's drain does.
  bool mMouse(int32_t type, int32_t x, int32_t y) { return gOfferMouse(fStage, type, x, y); }
  // The queued events offered to the stage, as the frame's drain does.
  void mDispatch() { fStage.mDispatchEvents(); }

  std::filesystem::path fFolder;
  tMainStage fStage;
  tTestDialog fDialog;
};

// The same with the game's generated fonts loaded.
class tToolkitFontTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(std::make_unique<tDataTreeFontFiles>());
    ASSERT_EQ(gLoadFontIndex(), 1u) << "no FONTID.NDX in " << gProgramFolder() << "/Fonts";
  }
  void TearDown() override {
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(nullptr);
    tToolkitTest::TearDown();
  }
};

// The test cast: sprites of distinct colours for every look, and the controls that use them.
constexpr const char* kControlsCast = R"(
file ui
palette gamePalette cube
sprite up rect 20 10 12 13
sprite down rect 20 10 13 12
sprite hover rect 20 10 41 13
sprite hoverDown rect 20 10 41 12
sprite grey rect 20 10 14 14
sprite off rect 10 10 60 13
sprite on rect 10 10 61 13
sprite half rect 10 10 62 13
pushbutton ok normal=up,down hilite=hover,hoverDown disabled=grey target=tTestDialog.mOk
pushbutton loose normal=up,down
valuebutton check normal=off,on target=tTestDialog.fCheck
valuebutton cycle highest=2 normal=off,on,half
pushrect area 30 20 target=tTestDialog.mYes flags=0x80
textbutton yes 10 10 label=tYes target=tTestDialog.mYes
file more
sprite far rect 8 8 20 13
pushbutton distant normal=far
)";
