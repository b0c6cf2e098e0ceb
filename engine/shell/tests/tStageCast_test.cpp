// The stage's cast services over the built cast: the palette, objects made by cast id through
// the game's factories, named classes and the default factory, groups, and asset lookups.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/cast/tCastMgr.h"
#include "engine/shell/tMainStage.h"
#include "engine/shell/tNamedCallbacks.h"
#include "engine/gfx/tVisObject.h"
#include "testsupport/tDebugCapture.h"
#include "testsupport/tFileSystemFixture.h"
#include "platform/tUserFolders.h"

namespace {

// Records what the stage did with it.
class tProbe : public tVisObject {
 public:
  // Notes the parent at this moment, which lets a test tell whether the object was added to its
  // parent before or after it was initialised.
  void mInitFromAsset(const tAsset& asset) override {
    fInitAsset = asset.fId;
    fParentAtInit = mGetParent();
  }
  void mStart() override { ++fStarts; }
  uint32_t fInitAsset = 0;
  tObjBase* fParentAtInit = nullptr;
  int fStarts = 0;
};

class tProbeGroup : public tVisGroupBase {
 public:
  void mInitFromAsset(const tAsset&) override { fParentAtInit = mGetParent(); }
  void mStart() override { ++fStarts; }
  tObjBase* fParentAtInit = nullptr;
  int fStarts = 0;
};

// Type code 3 gives a group and 1 a plain probe. Any other code gives null, meaning that no object
// can be made.
tObjBase* gProbeFactory(uint16_t type, uint32_t) {
  if (type == 3) return new tProbeGroup;
  return type == 1 ? new tProbe : nullptr;
}

tObjBase* gMakeButton() { return new tProbe; }

class tGameStage : public tMainStage {
 public:
  // Answers for a single id. The tests never ask for the starting value -5, so this hook stays out
  // of the way until a test sets fOwnId.
  tObjBase* mCreateGroupHook(int32_t id) override { return id == fOwnId ? new tProbe : nullptr; }
  int32_t fOwnId = -5;
};

// Loads the built cast into a test folder and gives the tests a stage, plus one group id and one
// sprite id from that cast. The cast manager, the object factory, the named classes and the quiet
// flag are global, so TearDown puts them back.
class StageCast : public tFileSystemTest {
 protected:
  void SetUp() override {
    tFileSystemTest::SetUp();
    const std::filesystem::path built = std::filesystem::path(gProgramFolder()) / "Assets";
    mMakeFolder("prog/Assets");
    for (const char* name : {"main.jdx", "pairlock.j8"})
      std::filesystem::copy_file(built / name, fProgram / "Assets" / name);
    mStart();
    fQuiet = gDebugQuiet;
    gDebugQuiet = 1;
    ASSERT_TRUE(gGetCastMgr().mLoadCast("main.jdx"));
    // Looked up by name, so the tests do not depend on how the cast numbers its assets. An id of 0
    // stands for no asset, and the checks below stop the test in that case.
    fGroup = int32_t(gFindAssetIdByName("tileGroup"));
    fSprite = int32_t(gFindAssetIdByName("tileBody"));
    ASSERT_GT(fGroup, 0);
    ASSERT_GT(fSprite, 0);
  }
  void TearDown() override {
    // Takes the first child anew each time, because removing one changes the list. A child is
    // detached first, then its descendants are deleted, then the child itself; the tests leave the
    // objects they create on the stage to this loop.
    for (tObjBase* child = fStage.mGetFirstChild(); child != nullptr; child = fStage.mGetFirstChild()) {
      fStage.mRemoveChild(child, false);
      gDeleteChildrenRecursive(child);
      delete child;
    }
    gSetVisObjectFactory(nullptr);
    gClearNamedCallbacks();
    gGetCastMgr().mRelease();
    gDebugQuiet = fQuiet;
    tFileSystemTest::TearDown();
  }

  tGameStage fStage;
  int32_t fGroup = 0, fSprite = 0;
  int fQuiet = 0;
};

TEST_F(StageCast, BackgroundTakesTheCastPalette) {
  // Sets the palette from the cast and makes the background, both checked below. The two failing
  // calls after that show that an asset of another kind and an unknown id are refused.
  fStage.mInitBackground();
  EXPECT_EQ(fStage.mGetPalette()[10].fRed, 0xFD);
  EXPECT_EQ(fStage.mGetPalette()[44].fBlue, 0xFF);
  EXPECT_NE(fStage.mGetBackground(), nullptr);
  EXPECT_FALSE(fStage.mSetPaletteFromAsset(uint32_t(fSprite)));  // not a palette
  EXPECT_FALSE(fStage.mSetPaletteFromAsset(999));
}

TEST_F(StageCast, ObjectsComeFromTheGameThenTheNamedClassThenTheTypeCode) {
  EXPECT_EQ(fStage.mCreateObject(0, &fStage, 0, 0, -1), nullptr);
  EXPECT_EQ(fStage.mCreateObject(999, &fStage, 0, 0, -1), nullptr);
  // The engine's default makes groups only.
  EXPECT_EQ(fStage.mCreateObject(fSprite, &fStage, 0, 0, -1), nullptr);
  // The numbers after the parent are x, y and the z key, here 3, 4 and 7.
  auto* group = dynamic_cast<tVisGroupBase*>(fStage.mCreateObject(fGroup, &fStage, 3, 4, 7));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->mGetParent(), &fStage);
  EXPECT_EQ(group->mGetObjectId(), fGroup);
  EXPECT_EQ(group->mGetZKey(), 7);
  EXPECT_EQ(group->mGetX(), 3);
  EXPECT_EQ(group->mGetY(), 4);

  gSetVisObjectFactory(gProbeFactory);
  auto* sprite = dynamic_cast<tProbe*>(fStage.mCreateObject(fSprite, group, 0, 0, -1));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->fInitAsset, uint32_t(fSprite));
  EXPECT_EQ(sprite->fParentAtInit, nullptr);  // only groups join their parent before initialising
  EXPECT_EQ(sprite->mGetParent(), group);
  auto* probeGroup = dynamic_cast<tProbeGroup*>(fStage.mCreateObject(fGroup, &fStage, 0, 0, -1));
  ASSERT_NE(probeGroup, nullptr);
  EXPECT_EQ(probeGroup->fParentAtInit, &fStage);

  // A class named by the asset comes from the program's registry of named classes first; unknown
  // names fall back to the type code.
  tAsset* asset = gGetCastMgr().mGetAsset(uint32_t(fSprite));
  // This changes the loaded asset itself, not a copy, so the name stays in force for later calls
  // until it is emptied again below.
  asset->fClassName = tString("tButton");
  gSetVisObjectFactory(nullptr);
  EXPECT_EQ(fStage.mCreateObject(fSprite, nullptr, 0, 0, -1), nullptr);  // not registered, no default
  ASSERT_TRUE(gRegisterNamedCallback("tButton", gMakeButton));
  auto* named = dynamic_cast<tProbe*>(fStage.mCreateObject(fSprite, &fStage, 0, 0, -1));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->fInitAsset, uint32_t(fSprite));
  EXPECT_EQ(named->mGetParent(), &fStage);
  asset->fClassName = tString("tUnknown");
  // Nothing is registered as tUnknown, so the type code decides; with no game factory set, the
  // default makes groups only, and a sprite gives null.
  EXPECT_EQ(fStage.mCreateObject(fSprite, &fStage, 0, 0, -1), nullptr);
  asset->fClassName = tString();

  // The game's stage answers before anything else, even for ids the cast lacks.
  fStage.fOwnId = 999;
  // The same id gave null at the top of this test, so the object can only come from the stage's
  // hook.
  EXPECT_NE(dynamic_cast<tProbe*>(fStage.mCreateObject(999, &fStage, 0, 0, -1)), nullptr);
  fStage.fOwnId = fGroup;
  // The cast has this id as a group, yet a tProbe comes back: the hook wins over the asset as
  // well.
  EXPECT_NE(dynamic_cast<tProbe*>(fStage.mCreateObject(fGroup, &fStage, 0, 0, -1)), nullptr);
}

TEST_F(StageCast, GroupsAreFoundOrMadeOnceAndStarted) {
  gSetVisObjectFactory(gProbeFactory);
  EXPECT_EQ(fStage.mGetGroup(fSprite), nullptr);  // not a container kind
  // The refused request must not leave a half-made object behind on the stage.
  EXPECT_EQ(fStage.mGetChildCount(), 0);
  tVisGroupBase* group = fStage.mGetGroup(fGroup);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(fStage.mGetGroup(fGroup), group);
  // A null parent still finds the group that already sits on the stage, so no second one is made
  // and the child count stays 1.
  EXPECT_EQ(fStage.mFindOrCreateObject(fGroup, nullptr), group);
  EXPECT_EQ(fStage.mGetChildCount(), 1);
  fStage.mStartObject(fGroup);
  // Exactly 1 after mStartObject, so making the group and finding it again did not start it. The
  // cast is valid because gProbeFactory makes a tProbeGroup for this asset.
  EXPECT_EQ(static_cast<tProbeGroup*>(group)->fStarts, 1);

  tObjBase* sprite = fStage.mFindOrCreateObject(fSprite, group);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->mGetZKey(), -1);
  // The search covers the given parent's children too: the second call returns the first sprite
  // instead of adding another.
  EXPECT_EQ(fStage.mFindOrCreateObject(fSprite, group), sprite);
}

TEST_F(StageCast, ObjectsAskTheCastForTheirAssets) {
  // Without an object id there is no asset to ask, so the version falls back to kAssetVersion and
  // a local id maps to 0.
  tObjBase object;
  EXPECT_EQ(object.mGetAssetVersion(), kAssetVersion);  // no asset
  EXPECT_EQ(object.mGlobalAssetId(1), 0u);
  object.mSetObjectId(fGroup);
  EXPECT_EQ(object.mGetAssetVersion(), gGetCastMgr().mGetAsset(uint32_t(fGroup))->fVersion);
  EXPECT_EQ(object.mGlobalAssetId(1), 1u);  // the one cast file numbers from 1
  EXPECT_EQ(object.mGlobalAssetId(0), 0u);
}

// Screen objects that are connectors or notifiers, as dialogs and values on the stage are.
class tPanel : public tVisObject, public tConnector {};
class tLevel : public tVisObject, public tValue<int32_t> {};
class tHover : public tVisObject {
 public:
  void mRefresh() override { ++fRefreshes; }
  int fRefreshes = 0;
};

TEST_F(StageCast, PathsConnectToTheLiveObjectOfAnAssetName) {
  tCapturedDebugOutput lines;
  // Allocated with new because the stage's children are deleted in TearDown.
  auto* panel = new tPanel;
  tValue<int32_t> button;
  panel->mAddMember(&button, "button");
  panel->mSetObjectId(fGroup);  // "tileGroup"
  fStage.mAddChild(panel);
  auto* level = new tLevel;
  level->mSetObjectId(fSprite);  // "tileBody"
  fStage.mAddChild(level);
  auto* plain = new tVisObject;
  const int32_t shadow = int32_t(gFindAssetIdByName("tileShadow"));
  plain->mSetObjectId(shadow);
  fStage.mAddChild(plain);

  tNotifiee client;
  // The part before the dot names an asset, whose id leads to the live object on the stage; the
  // part after it is a member of that object's connector.
  EXPECT_TRUE(fStage.mConnectByPath(&client, "tileGroup.button"));
  EXPECT_EQ(client.mGetNotifier(), &button);
  // A path without a dot connects to the object itself, which works because tLevel is a notifier.
  EXPECT_TRUE(fStage.mConnectByPath(&client, "tileBody"));
  EXPECT_EQ(client.mGetNotifier(), static_cast<tNotifier*>(level));
  EXPECT_EQ(lines.mTake(), "");
  // The object lives but is neither a connector nor a notifier. The call still answers true, and
  // the debug line is the only sign; false is kept for names the cast does not know, as below.
  EXPECT_TRUE(fStage.mConnectByPath(&client, "tileShadow.button"));
  EXPECT_EQ(lines.mTake(), "Found object 'tileShadow' but it wasnt connectable\n");
  EXPECT_FALSE(fStage.mConnectByPath(&client, "nothing.button"));
  // A known name whose object does not live: true, and nothing is connected.
  EXPECT_TRUE(fStage.mConnectByPath(&client, "tileHilite.button"));
  EXPECT_EQ(client.mGetNotifier(), static_cast<tNotifier*>(level));
  // Binding by name reaches the stage for scopes no connector has.
  tNotifiee other;
  EXPECT_TRUE(gConnectObject(&other, "tileGroup.button"));
  EXPECT_EQ(other.mGetNotifier(), &button);
  EXPECT_EQ(lines.mTake(), "");
  // Both clients are disconnected while the notifiers they point to still exist.
  client.mDisconnect();
  other.mDisconnect();
}

TEST_F(StageCast, TheHoverControlIsRefreshedWhenAnotherTakesItsPlace) {
  tHover a, b;
  fStage.mSetHoverControl(&a);
  fStage.mSetHoverControl(&b);
  // Refreshed once, on losing the hover to the other control; becoming the hover does not refresh.
  EXPECT_EQ(a.fRefreshes, 1);
  EXPECT_EQ(fStage.mGetHoverControl(), &b);
  fStage.mSetHoverControl(nullptr);
  EXPECT_EQ(b.fRefreshes, 1);
  EXPECT_EQ(fStage.mGetHoverControl(), nullptr);
  fStage.mSetHoverControl(&a);
  fStage.mDropHoverControl(&b);  // not the hover: nothing
  EXPECT_EQ(fStage.mGetHoverControl(), &a);
  fStage.mDropHoverControl(&a);
  EXPECT_EQ(fStage.mGetHoverControl(), nullptr);
  // Still 1: dropping clears the hover without a refresh, unlike mSetHoverControl, which refreshes
  // the control that loses its place.
  EXPECT_EQ(a.fRefreshes, 1);
}

}  // namespace
