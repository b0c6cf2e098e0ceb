// Script bytecode as a damaged or hostile cast may hold it, run by a scripted object on a stage.
// The first byte picks the owner's asset version (the table form and the name dialect), the
// second the handler; the rest is the bytecode, with a connector map. Properties: every run ends
// (the instruction budget and the nesting limit), throws nothing, and leaves only waiting
// interpreters, which every later clock step can resume until they too end; deleting the
// machine frees everything (the sanitizers watch); the record disassembles and assembles back to
// the same bytes.
#include <memory>
#include <string>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/gfx/tAssetDirectory.h"
#include "engine/gfx/tVisObject.h"
#include "engine/script/tInterpreter.h"
#include "engine/script/tMachine.h"
#include "engine/script/tScriptHost.h"
#include "engine/script/tScriptVariable.h"
#include "engine/shell/tMainStage.h"
#include "fuzz/tFuzzSupport.h"
#include "platform/headless/tFakeSystemClock.h"
#include "tools/scriptasm/tScriptAssembler.h"

namespace {

class tFuzzObject : public tVisObject {
 public:
  tMachine fMachine;
  int32_t fValue = 0;
  tString fText;
  bool mHasValue() override { return true; }
  int32_t mGetValue() override { return fValue; }
  void mSetValue(int32_t value) override { fValue = value; }
  bool mHasText() override { return true; }
  const tString& mGetText() override { return fText; }
  void mSetText(const tString& text) override { fText = text; }
  bool mIsActive() override { return true; }
  void mRunScript(int32_t handler, uint32_t argument) override { fMachine.mRunHandler(this, handler, argument, true); }
  bool mHandleEvent(tEvtRecord& event) override {
    return event.fType == kEvtNotification && fMachine.mRunConnector(this, event);
  }
};

// Every toolkit call answers as for an object of the kind it asks about.
class tFuzzHost : public tScriptHost {
 public:
  bool mIsStateObject(tObjBase*) override { return true; }
  bool mScrollTo(tObjBase*, int32_t, int32_t) override { return true; }
  bool mIsSeqScene(tObjBase*) override { return true; }
};

class tFuzzStage : public tMainStage {
 public:
  void mRedraw(bool) override {}
  bool mQuit() override { return false; }
};

// Every asset has the version the input picked; local asset n is global asset n.
class tFuzzDirectory : public tAssetDirectory {
 public:
  uint16_t fVersion = kAssetVersion;
  bool mHasAsset(uint32_t) const override { return false; }
  uint32_t mFindAssetId(const tString&) const override { return 0; }
  bool mFindAssetVersion(uint32_t, uint16_t& version) const override {
    version = fVersion;
    return true;
  }
  uint32_t mLocalToGlobalId(uint32_t, uint32_t localId) const override { return localId; }
  bool mReadPalette(uint32_t, tPaletteEntry*) override { return false; }
  const tImageHeader* mTakeSprite(uint32_t) override { return nullptr; }
  void mReleaseSprite(uint32_t) override {}
};

tString gBytes(const uint8_t* data, size_t size) {
  tString text;
  for (size_t i = 0; i < size; ++i) text.mAppendChar(char16_t(data[i]));
  return text;
}

std::vector<uint8_t> gRecordBytes(const tScriptData& record) {
  tCastMemStream stream;
  record.mWrite(stream);
  return stream.mBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const uint16_t kVersions[] = {0x97, 0x98, 0x99, 0x9a};
  const uint16_t version = kVersions[data[0] % 4];
  const int32_t handler = int32_t(data[1] % 16) - 2;  // the resume and connector forms too
  tScriptData record;
  record.fVariables = {{"n", 1, nullptr}, {"s", 7, nullptr}, {"n", 7, nullptr}};
  record.fBytecode = gBytes(data + 2, size - 2);
  record.mAddConnector("ping", size > 8 ? data[8] : 0);

  const uint8_t quiet = gDebugQuiet;
  gDebugQuiet = 1;
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  gResetTicksForTests();
  tFuzzHost host;
  gSetScriptHost(&host);
  tFuzzDirectory directory;
  directory.fVersion = version;
  tAssetDirectory* const cast = gGetAssetDirectory();
  gSetAssetDirectory(&directory);
  {
    tFuzzStage stage;
    stage.mGetDirtyList().mSetClip(tRect(0, 0, 640, 480));
    auto* owner = new tFuzzObject;
    owner->mSetObjectId(5);
    stage.mAddChild(owner);
    owner->mSetBounds(0, 0, 20, 20);
    auto* other = new tFuzzObject;
    other->mSetObjectId(6);
    stage.mAddChild(other);
    owner->fMachine.mCopyScript(record);
    other->fMachine.mCopyScript(record);
    try {
      owner->fMachine.mRunHandler(owner, handler, size > 9 ? data[9] : 0, true);
      for (int step = 0; step < 8 && owner->fMachine.mLiveCount() != 0; ++step) {
        clock.mAdvanceMilliseconds(1u << (4 * step));
        owner->fMachine.mResumeWaiting(owner);
        if (stage.mIsFading()) stage.mEndFade(5);
      }
    } catch (...) {
      J8_FUZZ_CHECK(!"a script run threw");
    }
    J8_FUZZ_CHECK(owner->fMachine.mLiveCount() <= tMachine::kMaxLiveRuns);
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) gGetEvtMgr().mDisposeEvent(event);
    stage.mEmptyTrash();
    for (tObjBase* child = stage.mGetFirstChild(); child != nullptr; child = stage.mGetFirstChild()) {
      stage.mRemoveChild(child, false);
      gDeleteChildrenRecursive(child);
      delete child;
    }
  }
  gSetAssetDirectory(cast);
  gSetScriptHost(nullptr);
  gClearScriptVariables();
  gSetSystemClock(nullptr);
  gDebugQuiet = quiet;

  // The record as text and back.
  tAssembledScript back;
  std::string error;
  J8_FUZZ_CHECK(gAssembleScript(gDisassembleScript(record, version), back, error));
  J8_FUZZ_CHECK(gRecordBytes(back.fRecord) == gRecordBytes(record));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const char* scripts[] = {
      // Arithmetic, variables, strings, conversions.
      ".handler 0 go\ngo:\n push 7\n push 0\n div\n var n\n push 3\n store\n var s\n str \"ab\"\n storestr\n"
      " var s\n loadstr\n str \"cd\"\n strop cat\n convert len\n print\n str \"12\"\n convert int\n end\n",
      // Typed values and property access.
      ".handler 0 go\ngo:\n str \"ab\"\n push 7\n str \"cd\"\n push 7\n valueop add\n valueop print\n"
      " str \"my.value\"\n push 4\n valueop setint\n str \"my.text\"\n valueop get\n forcematch 1\n end\n",
      // A wait, a fade, a notification to itself.
      ".handlers 9\n.handler 0 go\n.connector ping go\ngo:\n push 30\n wait\n my\n fadeout 0 1\n"
      " str \"ping\"\n push 1\n my\n notifyto 1\n end\n",
      // Objects: parent, ids, reordering, focus.
      ".handler 0 go\ngo:\n parent\n myid\n parentid\n my\n my\n before\n my\n focus\n push 6\n startchild\n end\n",
      // A backward jump that never ends.
      ".handler 0 go\ngo:\n jump go\n",
  };
  for (const char* text : scripts) {
    tAssembledScript script;
    std::string error;
    if (!gAssembleScript(text, script, error)) continue;
    std::vector<uint8_t> seed = {2, 2};  // version 0x99, handler 0
    for (int32_t i = 0; i < script.fRecord.fBytecode.mGetLength(); ++i)
      seed.push_back(uint8_t(script.fRecord.fBytecode[i]));
    aSeeds.push_back(seed);
  }
  aSeeds.push_back({0, 2, 0, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x16, 'h', 'i', 0, 0x0f});  // 0x97
  aSeeds.push_back({2, 2, 0, 0, 0, 0, 0, 6, 0x08});  // an operand past the end
}
