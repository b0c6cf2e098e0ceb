#include "engine/display/tMainStage.h"

#include <algorithm>

#include "engine/display/tFader.h"
#include "engine/display/tSurface.h"
#include "engine/foundation/tDebug.h"

namespace {

tMainStage* gMainStage = nullptr;

// The fader's completion: the fade ends through the main stage with the callback value.
void gEndFadeThroughStage(int32_t, int32_t callbackValue) {
  if (gMainStage != nullptr) gMainStage->mEndFade(callbackValue);
}

}  // namespace

tMainStage* gGetMainStage() { return gMainStage; }

tMainStage::tMainStage() { gMainStage = this; }

tMainStage::~tMainStage() {
  mEmptyTrash();
  if (gMainStage == this) gMainStage = nullptr;
}

void tMainStage::mRunFrame() {
  mIdle();
  mDispatchEvents();
  mEmptyTrash();
  mRedraw(false);
}

void tMainStage::mAddToTrash(tObjBase* object) {
  if (object == nullptr || mIsInTrash(object)) return;
  // Unlinking now would pull the object out from under a dispatch or think that is visiting it;
  // it stays in place, hidden and marked, until the end of the frame.
  object->mSetFlag(kObjDisposed, true);
  object->mHide();
  fTrash.push_back(object);
}

bool tMainStage::mIsInTrash(const tObjBase* object) const {
  return std::find(fTrash.begin(), fTrash.end(), object) != fTrash.end();
}

void tMainStage::mEmptyTrash() {
  while (!fTrash.empty()) {
    std::vector<tObjBase*> batch;
    batch.swap(fTrash);
    // Every disposed object leaves the tree first, so that deleting one with its descendants
    // never reaches another disposed object.
    for (tObjBase* object : batch)
      if (tObjBase* parent = object->mGetParent()) parent->mRemoveChild(object, true);
    for (tObjBase* object : batch) {
      gDeleteChildrenRecursive(object);
      delete object;
    }
  }
}

void tMainStage::mDisposeAllBut(tObjBase* object) {
  tObjBase* keep = object;
  while (keep != nullptr && keep->mGetParent() != this) keep = keep->mGetParent();
  for (tObjBase* child = mGetFirstChild(); child != nullptr;) {
    tObjBase* next = child->mGetNext();
    if (child != keep && child != fFader) child->mDispose();
    child = next;
  }
}

void tMainStage::mDisposeChildren(tObjBase* object) {
  if (object == this) {
    mDisposeAllBut(nullptr);
    return;
  }
  if (object == nullptr) return;
  for (tObjBase* child = object->mGetFirstChild(); child != nullptr;) {
    tObjBase* next = child->mGetNext();
    child->mDispose();
    child = next;
  }
}

tObjBase* tMainStage::mFindObject(int32_t id) {
  if (id == 0) return nullptr;
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext())
    if (tObjBase* found = child->mFindDescendantById(id)) return found;
  return nullptr;
}

bool tMainStage::mBeginDissolve(tSurface& fadeSurface, const tRect& area, int32_t mode, int32_t bucketSize,
                                int32_t pixelsPerDraw, int32_t durationMs, int32_t callbackValue) {
  auto fader = std::make_unique<tFader>();
  fader->mSetObjectId(kFaderObjectId);
  if (fader->mSetDissolveArea(fadeSurface.mGetPixels(), area.mWidth(), area.mHeight()) != kFaderDone) return false;
  fader->mDissolveStep(bucketSize);
  gSetFaderGlobalA(pixelsPerDraw);
  gSetFaderGlobalB(durationMs);
  fader->mSetDissolveOrigin(area.fLeft, area.fTop);
  tFader* const started = fader.release();
  fFader = started;
  mAddChild(started);
  started->mStartDissolve(&gEndFadeThroughStage, 0, callbackValue, mode);
  return true;
}

int32_t tMainStage::mStartFade(const std::vector<tObjBase*>& outgoing, const std::vector<int32_t>& incoming,
                               int32_t mode, int32_t bucketSize, int32_t pixelsPerDraw, int32_t durationMs,
                               tFadeCallback callback, int32_t callbackValue, intptr_t callbackArgument) {
  if (outgoing.empty() && incoming.empty()) return kFadeNothingToDo;
  if (fFading) {
    for (tObjBase* object : outgoing) gDisposeObject(object);
    if (!gDebugQuiet) gDebugPrintf("Fader already in operation, cannnot use twice!\n");
    return kFadeRefused;
  }
  mOnFadeStart();
  tSurface* const remembered = mGetSurface();
  mRedraw(false);

  tRect area(32765, 32765, -32765, -32765);
  for (tObjBase* object : outgoing) {
    if (object == nullptr) continue;
    area.mUnion(object->mGetBounds());
    object->mDispose();
  }
  // Until the cast manager can create them, the incoming objects are those already in the tree.
  for (int32_t id : incoming)
    if (tObjBase* object = mFindObject(id)) area.mUnion(object->mGetBounds());
  area = area.mIntersect(mGetDirtyList().mGetClip());

  fFadeCallback = callback;
  fFadeCallbackArgument = callbackArgument;
  if (area.mIsEmpty()) {
    // Nothing to dissolve: the fade is over before it began, and its owner hears so.
    fFading = true;
    mEndFade(callbackValue);
    return kFadeStarted;
  }

  // The fader reads rows of exactly the area's width, so the surface's rows are that long.
  const int32_t width = area.mWidth();
  const int32_t height = area.mHeight();
  fFadeSurface = std::make_unique<tSurface>(area.fLeft, area.fTop, width, height, width, false, false);
  fFadeSurface->mSetOrigin(area.fLeft, area.fTop);
  mSetSurface(fFadeSurface.get());
  if (mGetBackground() != nullptr) mGetBackground()->mSetSurface(fFadeSurface.get());
  if (mGetBackground() != nullptr) mGetBackground()->mDraw(&area);
  mDraw(&area);
  mSetSurface(remembered);
  if (mGetBackground() != nullptr) mGetBackground()->mSetSurface(remembered);

  fFading = true;
  if (!mBeginDissolve(*fFadeSurface, area, mode, bucketSize, pixelsPerDraw, durationMs, callbackValue)) {
    // No fader: the incoming picture stands at once.
    mInvalidateRect(area);
    mEndFade(callbackValue);
  }
  return kFadeStarted;
}

void tMainStage::mEndFade(int32_t result) {
  fFading = false;
  if (fFader != nullptr) {
    tObjBase* const fader = fFader;
    fFader = nullptr;
    mRemoveChild(fader, true);
    delete fader;
  }
  fFadeSurface.reset();
  if (fFadeCallback != nullptr) {
    const tFadeCallback callback = fFadeCallback;
    const intptr_t argument = fFadeCallbackArgument;
    fFadeCallback = nullptr;
    fFadeCallbackArgument = 0;
    callback(result, argument);
  }
  mOnFadeEnd();
}
