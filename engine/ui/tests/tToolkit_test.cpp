// The toolkit's seams: the host scripts reach it through, and groups made for group assets.
#include <gtest/gtest.h>

#include "engine/castformat/tGroupAsset.h"
#include "engine/script/tScriptBinding.h"
#include "engine/script/tScriptHost.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tValueBtn.h"
#include "engine/ui/tVisGroup.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

struct tGameUI {
  std::vector<intptr_t> fHandlers;
  static uint32_t mOnEvent(tGameUI* ui, intptr_t, intptr_t b, intptr_t c, const tString&) {
    EXPECT_EQ(b, 1);
    ui->fHandlers.push_back(c);
    return 0;
  }
};

TEST_F(tToolkitTest, ScriptsReachButtonsAndNamedMembersThroughTheHost) {
  mLoad(kControlsCast);
  tScriptHost* host = gGetScriptHost();
  auto* ok = mMake<tPushBtn>("ok");
  auto* check = mMake<tValueBtn>("check", 40, 0);
  ASSERT_TRUE(ok != nullptr && check != nullptr);

  // A button bound to an action of the game-UI kind hears every handler its machine runs; its
  // click reaches the action once, as handler 2, and does not fire it a second time.
  tGameUI ui;
  tUIAction<tGameUI> action(nullptr, &tGameUI::mOnEvent, &ui);
  action.mAttach(ok);
  host->mOnNotifiedRun(ok, 6);
  host->mOnNotifiedRun(check, 6);  // not a push button: nothing
  ok->mOnTargetedEvent(0, 0);      // runs handler 2, which the action hears: no firing besides
  EXPECT_EQ(ui.fHandlers, (std::vector<intptr_t>{6, 2}));
  EXPECT_TRUE(host->mIsStateObject(ok));
  EXPECT_FALSE(host->mIsStateObject(&fStage));

  // Members published by name, reached by scripts for one access each.
  std::unique_ptr<tScriptBinding> value = tScriptBinding::mConnect("tTestDialog.fCheck");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->mKind(), tScriptBinding::kInteger);
  value->mSetInt(1);
  EXPECT_EQ(check->mGetValue(), 1);
  EXPECT_EQ(value->mGetInt(), 1);
  std::unique_ptr<tScriptBinding> exit = tScriptBinding::mConnect("tTestDialog.mOk");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->mKind(), tScriptBinding::kAction);
  EXPECT_FALSE(exit->mIsBlocked());
  exit->mInvoke();
  EXPECT_EQ(fDialog.fOk, 1);
  fDialog.fOkAction.mSetBlocked(1);
  EXPECT_TRUE(exit->mIsBlocked());
  exit.reset();
  value.reset();
  EXPECT_EQ(fDialog.fCheck.mNotifieeCount(), 1u);  // the check box alone
  EXPECT_EQ(tScriptBinding::mConnect("tNoDialog.mOk"), nullptr);

  gRemoveToolkit();
  EXPECT_NE(gGetScriptHost(), host);
  EXPECT_EQ(gCreateVisObjectForAsset(8, mId("ok")), nullptr);  // the engine's default again
}

// The game's stage makes a group of its own for one id and a non-group for another.
class tGroupStage : public tMainStage {
 public:
  tObjBase* mCreateGroupHook(int32_t id) override {
    if (id == 7) return new tVisObject;
    return id == 8 ? new tOwnGroup : nullptr;
  }
  class tOwnGroup : public tVisGroupBase {};
};

TEST(tGroupAssets, AGroupAssetMakesAGroupOrNothing) {
  tGroupStage stage;
  gInstallToolkit();
  tVisGroupAsset asset;
  asset.fType = kAssetGroup;
  asset.fId = 5;
  std::unique_ptr<tObjBase> group(gCreateGroupFromAsset(asset, 5));
  ASSERT_NE(dynamic_cast<tVisGroup*>(group.get()), nullptr);
  EXPECT_EQ(group->mGetObjectId(), 5);
  std::unique_ptr<tObjBase> own(gCreateGroupFromAsset(asset, 8));
  EXPECT_NE(dynamic_cast<tGroupStage::tOwnGroup*>(own.get()), nullptr);
  EXPECT_EQ(own->mGetObjectId(), 8);
  EXPECT_EQ(gCreateGroupFromAsset(asset, 7), nullptr);  // not a group: deleted
  EXPECT_EQ(gCreateGroupFromAsset(asset, 0), nullptr);
  gRemoveToolkit();
}

}  // namespace
