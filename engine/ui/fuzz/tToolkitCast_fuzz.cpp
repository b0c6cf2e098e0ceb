// A cast file with the toolkit's assets (groups, radio groups, buttons, value buttons, static
// texts, text buttons, sequence scenes) as a damaged data folder may hold it, made into the
// toolkit's objects on a stage, the scenes played to their end, clicked, and opened as dialogs by
// name. Properties: nothing is thrown but the cast's engine error; no object is made from a group inside itself and no
// build makes more than its limit; every dialog opens and closes on its layer; once the trees are gone every sprite
// they took is given back.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/cast/fuzz/tCastFuzz.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tSeqScene.h"
#include "engine/ui/tToolkit.h"
#include "engine/ui/tVisGroup.h"
#include "platform/tMessageBoxBackend.h"
#include "tools/castc/tCastDescription.h"

namespace {

// A dialog of any group, by its asset name.
class tAnyDialog : public tCorvaneDialogHandler {
 public:
  explicit tAnyDialog(const tString& name) : fName(name) {}
  const tString& mGetGroupName() override { return fName; }
  void mAfterLoad(tVisObject* group) override { mCentreOnStage(group); }

 private:
  tString fName;
};

class tQuietBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string&, const std::string&, int) override { return kAnswerOk; }
};

int32_t gCount(tObjBase* object) {
  int32_t count = 0;
  for (tObjBase* child = object->mGetFirstChild(); child != nullptr; child = child->mGetNext())
    count += 1 + gCount(child);
  return count;
}

bool gHoldsItself(tObjBase* object) {
  for (tObjBase* child = object->mGetFirstChild(); child != nullptr; child = child->mGetNext()) {
    if (dynamic_cast<tVisGroupBase*>(child) != nullptr && child->mGetObjectId() > 0)
      for (tObjBase* up = object; up != nullptr; up = up->mGetParent())
        if (dynamic_cast<tVisGroupBase*>(up) != nullptr && up->mGetObjectId() == child->mGetObjectId()) return true;
    if (gHoldsItself(child)) return true;
  }
  return false;
}

void gClickEverything(tMainStage& stage, tObjBase* object, int32_t& budget) {
  for (tObjBase* child = object->mGetFirstChild(); child != nullptr && budget > 0; child = child->mGetNext()) {
    const tRect& bounds = child->mGetBounds();
    if (!bounds.mIsEmpty()) {
      --budget;
      for (int32_t type : {kEvtMouseMove, kEvtLeftDown, kEvtLeftUp}) {
        tEvtRecord event =
            tMouseEvent{type, (bounds.fLeft + bounds.fRight) / 2, (bounds.fTop + bounds.fBottom) / 2, 0}.mRecord();
        stage.mHandleEvent(event);
      }
      stage.mDispatchEvents();
    }
    gClickEverything(stage, child, budget);
  }
}

// Every sequence scene played through to its end (and its loop) at once.
void gPlayScenes(tObjBase* object) {
  for (tObjBase* child = object->mGetFirstChild(); child != nullptr; child = child->mGetNext()) {
    if (auto* scene = dynamic_cast<tSeqScene*>(child)) {
      scene->mStart();
      scene->mIdle();
      scene->mFinish();
      scene->mIdle();
      scene->mIdle();
    }
    gPlayScenes(child);
  }
}

void gDeleteTree(tMainStage& stage) {
  stage.mDisposeChildren(&stage);
  stage.mEmptyTrash();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tMainStage* sStage = [] {
    gDebugQuiet = 1;
    static tQuietBoxes sBoxes;
    gSetMessageBoxBackend(&sBoxes);
    gGetEvtMgr().mInit();
    auto* stage = new tMainStage;
    gInstallToolkit();
    return stage;
  }();
  tMainStage& stage = *sStage;
  tCastMgr& cast = gGetCastMgr();
  cast.mRelease();
  gFuzzServeCast(cast, {}, std::vector<uint8_t>(data, data + size));
  if (!gFuzzLoadCast(cast, "fuzz.j8")) return 0;
  const uint32_t count = std::min<uint32_t>(cast.mGetAssetCount(), 64);
  for (uint32_t id = 1; id <= count; ++id) {
    try {
      tObjBase* object = stage.mCreateObject(int32_t(id), &stage, 0, 0, -1);
      if (object != nullptr) J8_FUZZ_CHECK(gCount(object) <= tVisGroup::kMaxBuiltObjects);
    } catch (const tJ8EngineErr&) {}
  }
  J8_FUZZ_CHECK(!gHoldsItself(&stage));
  gPlayScenes(&stage);
  stage.mDispatchEvents();
  int32_t clicks = 200;
  gClickEverything(stage, &stage, clicks);
  gDeleteTree(stage);

  auto* layer = new tPairlockDialogObj;
  stage.mAddChild(layer);
  for (uint32_t id = 1; id <= count; ++id) {
    const tAsset* asset = cast.mGetAsset(id);
    if (asset == nullptr || !asset->mIsGroupKind() || asset->fName.mIsEmpty()) continue;
    layer->mResetBounds();
    try {
      if (layer->mOpen(new tAnyDialog(asset->fName), (id & 1) != 0) != nullptr) {
        J8_FUZZ_CHECK(layer->mIsOpen());
        layer->mClose();
        layer->mRemoveHandler();
      }
    } catch (const tJ8EngineErr&) {}
    J8_FUZZ_CHECK(!layer->mIsOpen());
    stage.mEmptyTrash();
  }
  gDeleteTree(stage);
  for (uint32_t id = 1; id <= cast.mGetAssetCount(); ++id)
    if (const tCastItem* item = cast.mGetCastItem(id)) J8_FUZZ_CHECK(item->fRefCount == 0);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const char* const descriptions[] = {
      "file fuzz\npalette gamePalette cube\nsprite up rect 20 10 12 13\nsprite on rect 10 10 61 13\n"
      "valuebutton a normal=up,on label=tA\nvaluebutton b normal=up,on\n"
      "radiogroup level a@0,0 b@20,0 connection=tFuzz.fLevel\n"
      "statictext text 80 20 label=tFuzz.mText\npushbutton ok normal=up label=tOk target=tFuzz.mExit\n"
      "textbutton yes 10 10 label=tYes\npushrect area 30 20 flags=0x80\n"
      "group inner up@5,5 text@0,30\ngroup dFuzz up@0,0 level@10,10 ok@40,40 inner@60,0 yes@0,60\n",
      "file fuzz\nsprite dot rect 2 2 12 13\ngroup g1 dot@0,0 dot@1,1\ngroup g2 g1@0,0 g1@3,3\n"
      "group g3 g2@0,0 g2@5,5\n",
      "file fuzz\nsprite a rect 4 4 12\nsprite down rect 8 8 13\nsprite hover rect 8 8 14\nsprite up rect 8 8 15\n"
      "group g a@0,0\nsequence s cells=3 loop=1 0:1:a:0:0+1:2:up:10:0 0:0+2:3:g:5:5 1:1:a:3:3 0:2:up\n"
      "group outer s@0,0 a@20,20\n",
  };
  for (const char* description : descriptions) {
    tCastWriter writer;
    std::string error;
    if (!gBuildCastFromDescription(description, ".", writer, error)) continue;
    const std::vector<tCastWriter::tOutput> outputs = writer.mBuild("fuzz.jdx");
    if (!outputs.empty()) aSeeds.push_back(outputs.front().fBytes);
  }
}
