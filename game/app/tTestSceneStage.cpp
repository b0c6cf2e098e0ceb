#include "game/app/tTestSceneStage.h"

#include <string>

#include "engine/cast/tCastMgr.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "platform/tEnvironment.h"

// The cast manager may be gone by the time the static stage is: sprites go back in mShutDown.
tTestSceneStage::tTestSceneStage() = default;
tTestSceneStage::~tTestSceneStage() = default;

void tTestSceneStage::mInitBackground() {
  tPaletteEntry entries[kPaletteSize];
  if (!gGetCastMgr().mReadPalette(1, entries)) throw tJ8EngineErr("The cast's palette could not be read.", 1);
  mSetPalette(entries);
  tMainStage::mInitBackground();
}

tObjBase* tTestSceneStage::mAddPicture(const char* name, int32_t x, int32_t y, int32_t id, int32_t zKey) {
  const uint32_t asset = gFindAssetIdByName(name);
  if (asset == 0) throw tJ8EngineErr(tString((std::string("The cast has no sprite ") + name + ".").c_str()), 1);
  const uint8_t* data = gGetCastMgr().mGetSprite(asset);
  if (data == nullptr)
    throw tJ8EngineErr(tString((std::string("The cast's sprite could not be read: ") + name + ".").c_str()), 1);
  fTaken.push_back(asset);
  auto* object = new tObjBase();
  object->mSetObjectId(id);
  object->mSetZKey(zKey);
  object->mSetSprite(reinterpret_cast<const tImageHeader*>(data), false);
  object->mMoveTo(x, y);
  mAddChild(object);
  return object;
}

bool tTestSceneStage::mCreateContents() {
  if (gBoardSceneFromEnvironment()) {
    fBoard = std::make_unique<tPlayManager>();
    gBuildShowcase(*this, *fBoard, 0);
    return true;
  }
  mAddPicture("sceneSpriteA", 320, 260, kSpriteA, 10);
  mAddPicture("sceneBackA", 0, 0, kBackA, 11);
  return true;
}

void tTestSceneStage::mFrame() {
  ++fFrames;
  if (fFrames == kFadeFrame && !fBoard) {
    // The incoming pair waits behind the outgoing backdrop, hidden by it until the dissolve.
    mAddPicture("sceneSpriteB", 380, 200, kSpriteB, 20);
    mAddPicture("sceneBackB", 0, 0, kBackB, 21);
    const std::vector<tObjBase*> outgoing = {mFindObject(kSpriteA), mFindObject(kBackA)};
    mStartFade(outgoing, {kSpriteB, kBackB}, kFadeMode, 30000, kPixelsPerDraw, 0, &tTestSceneStage::mOnFadeDone, 0,
               reinterpret_cast<intptr_t>(this));
  }
  tMainStage::mFrame();
}

void tTestSceneStage::mOnFadeDone(int32_t, intptr_t argument) {
  reinterpret_cast<tTestSceneStage*>(argument)->fFadeEnded = true;
}

bool tTestSceneStage::mHandleEvent(tEvtRecord& event) {
  if (event.fType == kEvtMenu && event.fWord[1] == kCmdCloseProgram) {
    gGetEvtMgr().mRequestQuit(0, false);
    return true;
  }
  return tMainStage::mHandleEvent(event);
}

void tTestSceneStage::mShutDown() {
  mEmptyTrash();
  // The play screen owns its tiles and gives their sprites back to the cast.
  if (fBoard) mRemoveChild(fBoard.get(), false);
  fBoard.reset();
  while (tObjBase* child = mGetFirstChild()) {
    mRemoveChild(child, false);
    gDeleteChildrenRecursive(child);
    delete child;
  }
  mRelease();
  tMainStage::mShutDown();
}

void tTestSceneStage::mRelease() {
  for (uint32_t asset : fTaken) gGetCastMgr().mReleaseSprite(asset);
  fTaken.clear();
}
