// Control classes by name: an asset that names a registered class is made by that class's
// factory, whatever its type code; a name nobody registered falls back to the type code, with a
// report.
#include <gtest/gtest.h>

#include "engine/shell/tNamedCallbacks.h"
#include "engine/ui/tValueBtn.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "testsupport/tDebugCapture.h"

namespace {

constexpr const char* kClassCast = R"(
file ui
palette gamePalette cube
sprite off rect 10 10 60 13
sprite on rect 10 10 61 13
valuebutton chooser class=TestChooser normal=off,on target=tTestDialog.fCheck
valuebutton stranger class=NoSuchClass normal=off,on
valuebutton plain normal=off,on
)";

// A custom control: a value button of a class of its own.
class tTestChooser : public tValueBtn {};
int gMade = 0;
tObjBase* gMakeChooser() {
  ++gMade;
  return new tTestChooser;
}

TEST_F(tToolkitTest, AClassNamePicksItsFactoryAndAnUnknownOneFallsBackToTheTypeCode) {
  gClearNamedCallbacks();
  EXPECT_TRUE(gRegisterNamedCallback(tString("TestChooser"), &gMakeChooser));
  EXPECT_FALSE(gRegisterNamedCallback(tString("TestChooser"), nullptr));  // the first stays
  mLoad(kClassCast);
  gMade = 0;
  auto* chooser = mMake<tTestChooser>("chooser");
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(gMade, 1);
  // Made by the factory, then initialised from its asset like any other.
  EXPECT_EQ(chooser->mGetObjectId(), int32_t(mId("chooser")));
  EXPECT_EQ(chooser->mGetSpriteAssetId(), mId("off"));
  EXPECT_EQ(chooser->mGetNotifier(), &fDialog.fCheck);

  tCapturedDebugOutput lines;
  tObjBase* stranger = fStage.mCreateObject(int32_t(mId("stranger")), &fStage, 0, 0, -1);
  EXPECT_NE(dynamic_cast<tValueBtn*>(stranger), nullptr);
  EXPECT_EQ(dynamic_cast<tTestChooser*>(stranger), nullptr);
  EXPECT_NE(lines.mTake().find("should have created object for 'NoSuchClass'"), std::string::npos);
  EXPECT_NE(mMake<tValueBtn>("plain"), nullptr);
  EXPECT_EQ(lines.mTake(), "");
  EXPECT_EQ(gMade, 1);
  gClearNamedCallbacks();
}

}  // namespace
