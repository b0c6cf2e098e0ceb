// What the script tests run on: a main stage that draws nothing and fades by hand, a cast of
// named assets, an asset directory of chosen versions, a fake clock, captured debug lines, a
// fake toolkit (the script host), a dialog's connector and scripted objects that record what
// scripts do to them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bind/tConnector.h"
#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/gfx/tAssetDirectory.h"
#include "engine/gfx/tVisObject.h"
#include "engine/script/tMachine.h"
#include "engine/script/tScriptHost.h"
#include "engine/script/tScriptVariable.h"
#include "engine/shell/tMainStage.h"
#include "platform/headless/tFakeSystemClock.h"
#include "testsupport/tCastFixtures.h"
#include "testsupport/tDebugCapture.h"
#include "tools/scriptasm/tScriptAssembler.h"

// A scripted object: its own machine, and a record of what reached it.
class tScripted : public tVisObject {
 public:
  tMachine fMachine;
  int fStarts = 0;
  bool fHasValue = true;
  int32_t fValue = 0;
  // Kept apart from fText: mGetText returns fText even while this is false, which lets a test show
  // that a string read of "text" still finds it.
  bool fHasText = true;
  tString fText;
  // The keys are the names the object knows. The setters refuse a missing key, so a test must put
  // a name in before a script can change it.
  std::map<tString, int32_t> fInts;     // properties it knows
  std::map<tString, tString> fStrings;  // properties it knows
  std::vector<tEvtRecord> fEvents;
  bool fActive = false;
  int fFocusGained = 0;

  void mStart() override { ++fStarts; }
  void mRunScript(int32_t handler, uint32_t argument) override { fMachine.mRunHandler(this, handler, argument, true); }
  bool mHasValue() override { return fHasValue; }
  int32_t mGetValue() override { return fValue; }
  void mSetValue(int32_t value) override { fValue = value; }
  bool mHasText() override { return fHasText; }
  const tString& mGetText() override { return fText; }
  void mSetText(const tString& text) override { fText = text; }
  // The code is what `valueop get` leaves on top of the value: with "speed" at 3 a script prints 1
  // and then 3, and with "caption" at "Play" it prints 7 and then Play. A name in both maps counts
  // as an integer.
  int32_t mGetPropertyType(const tString& name) override {
    return fInts.count(name) != 0 ? 1 : fStrings.count(name) != 0 ? 7 : 0;
  }
  bool mGetIntProperty(const tString& name, int32_t& out) override {
    // Looked up before indexing, because operator[] would insert a zero and so make an unknown
    // name known.
    if (fInts.count(name) == 0) return false;
    out = fInts[name];
    return true;
  }
  bool mSetIntProperty(const tString& name, int32_t value) override {
    if (fInts.count(name) == 0) return false;
    fInts[name] = value;
    return true;
  }
  bool mGetStringProperty(const tString& name, tString& out) override {
    if (fStrings.count(name) == 0) return false;
    out = fStrings[name];
    return true;
  }
  bool mSetStringProperty(const tString& name, const tString& value) override {
    if (fStrings.count(name) == 0) return false;
    fStrings[name] = value;
    return true;
  }
  bool mHandleEvent(tEvtRecord& event) override {
    // Copied before the script runs, so the record is kept as it arrived, even when no connector
    // answers it.
    fEvents.push_back(event);
    // A notification's result is the machine's own; other events count as handled.
    if (event.fType == kEvtNotification) return fMachine.mRunConnector(this, event);
    return true;
  }
  bool mIsActive() override { return fActive; }
  void mSetDisabled(bool disabled) override { fDisabled = disabled; }
  bool mIsDisabled() override { return fDisabled; }
  bool fDisabled = false;
  void mOnFocusGained() override { ++fFocusGained; }
};

// Stands in for the toolkit. Calls are written down as text in one shared list, so a test can
// compare both the arguments and the order with a single vector.
class tFakeHost : public tScriptHost {
 public:
  std::vector<int32_t> fNotifiedRuns;
  // Not owned and only compared by address; a test fills it to choose which objects can be enabled
  // and disabled.
  std::vector<tObjBase*> fStateObjects;
  std::vector<std::string> fCalls;

  void mOnNotifiedRun(tObjBase*, int32_t handler) override { fNotifiedRuns.push_back(handler); }
  bool mIsStateObject(tObjBase* object) override {
    return std::find(fStateObjects.begin(), fStateObjects.end(), object) != fStateObjects.end();
  }
  bool mScrollTo(tObjBase*, int32_t x, int32_t y) override {
    fCalls.push_back("scrollto " + std::to_string(x) + " " + std::to_string(y));
    return true;
  }
  bool mScrollBy(tObjBase*, int32_t x, int32_t y) override {
    fCalls.push_back("scrollby " + std::to_string(x) + " " + std::to_string(y));
    return true;
  }
  bool mAppendToScrollBox(tObjBase* box, int32_t id) override {
    // Only object 77 passes for a scroll box. The refusal is what makes a script appending to
    // "beta" print that object 2 is not a scroll box.
    if (box->mGetObjectId() != 77) return false;
    fCalls.push_back("append " + std::to_string(id));
    return true;
  }
  void mOpenPage(tObjBase*, const tString& name, tObjBase* frame) override {
    fCalls.push_back("page " + name.mToUTF8() + (frame != nullptr ? " framed" : ""));
  }
  // Id 3 is the asset "scene", the third name SetUp loads; reordering those names would break this
  // match.
  bool mIsSeqScene(tObjBase* object) override { return object->mGetObjectId() == 3; }
  void mSeqSceneOp(tObjBase*, eScriptMediaOp op) override { fCalls.push_back("scene " + std::to_string(op)); }
};

// Versions by asset id (0x99 for the rest); local asset n of any owner is global asset 100 + n.
class tFakeDirectory : public tAssetDirectory {
 public:
  std::map<uint32_t, uint16_t> fVersions;
  bool mHasAsset(uint32_t) const override { return true; }
  // Names are answered by the real cast manager from the cast that mLoadCast built, so ids follow
  // the order of the names there.
  uint32_t mFindAssetId(const tString& name) const override { return gGetCastMgr().mFindAssetId(name); }
  bool mFindAssetVersion(uint32_t id, uint16_t& version) const override {
    const auto found = fVersions.find(id);
    // An unlisted id still succeeds, so a version lookup never fails here.
    version = found != fVersions.end() ? found->second : kAssetVersion;
    return true;
  }
  // The owner is ignored: `object 1` in a script means the object a test added with id 101, and
  // `object 60` the one with id 160.
  uint32_t mLocalToGlobalId(uint32_t, uint32_t localId) const override { return 100 + localId; }
  bool mReadPalette(uint32_t, tPaletteEntry*) override { return false; }
  const tImageHeader* mTakeSprite(uint32_t) override { return nullptr; }
  void mReleaseSprite(uint32_t) override {}
};

// Draws nothing; a dissolve is begun only when asked, and then ended by the test.
class tTestStage : public tMainStage {
 public:
  // While false, a fade is over at once and the handler goes on; when true, the handler stays
  // suspended until the test calls mEndFade.
  bool fDissolves = false;
  // The value to hand to mEndFade so that the suspended handler resumes.
  int32_t fDissolveValue = 0;
  std::vector<int32_t> fFadeArguments;

  void mRedraw(bool) override {}

 protected:
  bool mBeginDissolve(tSurface&, const tRect&, int32_t mode, int32_t bucketSize, int32_t pixelsPerDraw,
                      int32_t durationMs, int32_t callbackValue) override {
    // Recorded whether or not the dissolve starts. For `fadein 0xE3 2` the mode is 3: 0xE3 without
    // the option bits 0x80, 0x40 and 0x20.
    fFadeArguments = {mode, bucketSize, pixelsPerDraw, durationMs};
    fDissolveValue = callbackValue;
    return fDissolves;
  }
};

// SetUp points process-wide hooks (clock, script host, asset directory) at members of the fixture,
// so TearDown has to point them elsewhere before those members are destroyed.
class tScriptTest : public ::testing::Test {
 protected:
  static constexpr int32_t kOwnerId = 50;

  void SetUp() override {
    fQuiet = gDebugQuiet;
    gDebugQuiet = 0;
    // Must precede gParseDebugOptions, so that the options are parsed with the variable in place.
    setenv("MLDEBUG", "DBWIN", 1);
    gParseDebugOptions();
    gSetSystemClock(&fClock);
    gResetTicksForTests();
    gSetScriptHost(&fHost);
    mLoadCast({"alpha", "beta", "scene", "lonely"});
    gSetAssetDirectory(&fDirectory);
    fStage.mGetDirtyList().mSetClip(tRect(0, 0, 640, 480));
    fOwner = mAdd(kOwnerId, &fStage);
    gRegisterConnectable(&fOptions, "tOptions");
    // Events and debug lines left by the set-up are dropped here, so a test starts with an empty
    // queue and empty text.
    mDrainEvents();
    mDebug();
  }

  // Notifications queued for everyone, which no stage drains here.
  static void mDrainEvents() {
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) gGetEvtMgr().mDisposeEvent(event);
  }

  void TearDown() override {
    mDrainEvents();
    // Objects that scripts disposed of wait in the trash, so they are freed here; the loop below
    // frees those still on the stage.
    fStage.mEmptyTrash();
    // The first child is fetched anew each round, since the previous one has been removed and
    // deleted.
    for (tObjBase* child = fStage.mGetFirstChild(); child != nullptr; child = fStage.mGetFirstChild()) {
      fStage.mRemoveChild(child, false);
      gDeleteChildrenRecursive(child);
      delete child;
    }
    // The cast manager becomes the directory again before fDirectory goes away.
    gSetAssetDirectory(&gGetCastMgr());
    gGetCastMgr().mRelease();
    gGetCastMgr().mSetFileOpener(nullptr);
    gSetScriptHost(nullptr);
    gClearScriptVariables();
    gSetSystemClock(nullptr);
    unsetenv("MLDEBUG");
    gDebugQuiet = 1;  // off again without a greeting
    gParseDebugOptions();
    gDebugQuiet = fQuiet;
  }

  // A cast file of sprites named in order: asset ids from 1.
  void mLoadCast(const std::vector<std::string>& names) {
    sound_test::tTestCast cast;
    for (const std::string& name : names) cast.mAddSprite(name.c_str(), 1, 1);
    const std::vector<uint8_t> bytes = cast.mBytes();
    // The bytes are captured by value because the opener outlives this call. It ignores the path,
    // so any file name opens this cast.
    gGetCastMgr().mSetFileOpener([bytes](const std::string&) -> std::unique_ptr<tCastStream> {
      return std::make_unique<tCastMemStream>(bytes);
    });
    ASSERT_TRUE(gGetCastMgr().mLoadCast("script.j8"));
  }

  // The parent takes the new object, and TearDown deletes what hangs under the stage. The newest
  // child comes first in the parent's list.
  tScripted* mAdd(int32_t id, tObjBase* parent, tRect bounds = tRect(10, 20, 30, 60)) {
    auto* object = new tScripted;
    object->mSetObjectId(id);
    parent->mAddChild(object);
    object->mSetBounds(bounds.fLeft, bounds.fTop, bounds.fRight, bounds.fBottom);
    return object;
  }

  // The debug lines since the last call.
  std::string mDebug() {
    // Reading also clears, so output left by an earlier mRun shows up in the next result unless
    // this is called in between.
    std::string text = fDevices.fDebugger;
    fDevices.fDebugger.clear();
    return text;
  }

  static tScriptData mAssemble(const std::string& text) {
    tAssembledScript script;
    std::string error;
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(gAssembleScript(text, script, error)) << error << "\n" << text;
    return script.fRecord;
  }

  // Gives the object the script and runs its handler 0.
  void mRun(tScripted* object, const std::string& text) {
    object->fMachine.mCopyScript(mAssemble(text));
    object->fMachine.mRunHandler(object, 0, 0, false);
  }
  // The body as handler 0 of the owner, with two variables declared.
  std::string mRunBody(const std::string& body) {
    // The wrapper supplies the label `start` and the closing `end`, so a body holds only the
    // instructions between them.
    mRun(fOwner, ".var n int\n.var s string\n.handler 0 start\nstart:\n" + body + "\n  end\n");
    // Printed values and error lines share one text in the order they came, as in "bad connector
    // type!\n0".
    return mDebug();
  }

  tCaptureDebugDevices fDevices;
  tFakeSystemClock fClock;
  tFakeHost fHost;
  tFakeDirectory fDirectory;
  tTestStage fStage;
  // Owned by fStage and deleted in TearDown.
  tScripted* fOwner = nullptr;
  tConnector fOptions;  // a dialog's published members, as "tOptions"
  uint8_t fQuiet = 0;
};
