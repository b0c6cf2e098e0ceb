/*
 * Runs the stage's frame and manages the lifetime of the objects in its tree. Disposal only marks
 * and hides an object and queues it in the trash; the frame deletes the queue after think and
 * events, before it redraws. Lookup by id walks the tree, and creation falls back through hooks,
 * named class and asset type. A fade draws the incoming objects into an off-screen surface, hands
 * that to a fader placed in the tree, and finishes in mEndFade, whether the dissolve ran, could
 * not start or had no area to cover.
 */
#include "engine/shell/tMainStage.h"

#include <algorithm>
#include <vector>

#include "engine/bind/tConnector.h"
#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tWholeFile.h"
#include "engine/gfx/tFader.h"
#include "engine/gfx/tSurface.h"
#include "engine/gfx/tVisObject.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMainThreadWork.h"
#include "engine/shell/tAppShell.h"
#include "engine/shell/tNamedCallbacks.h"

namespace {

tMainStage* gMainStage = nullptr;

// A plain function, because the connector takes a function pointer; it looks the stage up at each
// call and answers false when there is none.
bool gConnectThroughStage(tNotifiee* client, const tString& path) {
  return gMainStage != nullptr && gMainStage->mConnectByPath(client, path);
}

// The fader's completion: the fade ends through the main stage with the callback value.
void gEndFadeThroughStage(int32_t, int32_t callbackValue) {
  if (gMainStage != nullptr) gMainStage->mEndFade(callbackValue);
}

}  // namespace

tMainStage* gGetMainStage() { return gMainStage; }

tMainStage::tMainStage() {
  gMainStage = this;
  gSetStageHost(this);
  // The table is a member of the stage, so the global pointer set here must not outlive it; the
  // destructor takes it back.
  gSetMainStringTags(&fStringTags);
  gSetPathConnector(gConnectThroughStage);
}

tMainStage::~tMainStage() {
  // Emptied first, while the stage is still installed in the globals, so that destructors of
  // trashed objects can still reach it.
  mEmptyTrash();
  // Each global is cleared only if it still points at this stage, so one installed later by
  // someone else is left in place.
  if (gGetMainStringTags() == &fStringTags) gSetMainStringTags(nullptr);
  if (gMainStage == this) {
    gMainStage = nullptr;
    if (tConnectManager* manager = tConnectManager::mFind()) manager->mSetPathConnector(nullptr);
  }
  if (gGetStageHost() == this) gSetStageHost(nullptr);
}

bool tMainStage::mLoadStringTags(const char* fileName) {
  std::vector<uint8_t> bytes;
  // The whole file is read before the table is touched, so a failed read leaves the tags loaded
  // earlier as they were.
  if (!gReadWholeFile(fileName, kMaxWholeFileBytes, bytes)) return false;
  fStringTags.mLoadFromBytes(bytes.data(), bytes.size());
  return true;
}

// The order matters: the trash is emptied once the think and the event dispatch have finished
// walking the tree, and before the redraw. Something disposed during the redraw itself waits for
// the next frame.
void tMainStage::mRunFrame() {
  gPumpMainThreadWork();  // worker reports and finished transfers, on the main thread
  mIdle();
  mDispatchEvents();
  mEmptyTrash();
  mRedraw(false);
}

void tMainStage::mAddToTrash(tObjBase* object) {
  // An object may be disposed several times in one frame; a second entry in the list would make
  // mEmptyTrash delete it twice.
  if (object == nullptr || mIsInTrash(object)) return;
  // The stage ends with the program, not in its own trash (a script can name it).
  if (object == this) {
    gDebugReport("the stage is not disposed\n");
    return;
  }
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
  // Deleting an object can dispose others, which land in fTrash again. Swapping the list into a
  // batch keeps the loops below from iterating a vector that grows, and the outer loop goes round
  // until nothing new arrives.
  while (!fTrash.empty()) {
    std::vector<tObjBase*> batch;
    batch.swap(fTrash);
    // Every disposed object leaves the tree first, so that deleting one with its descendants
    // never reaches another disposed object.
    for (tObjBase* object : batch)
      if (tObjBase* parent = object->mGetParent()) parent->mRemoveChild(object, true);
    for (tObjBase* object : batch) {
      // The descendants go before the object itself.
      gDeleteChildrenRecursive(object);
      delete object;
    }
  }
}

// Climbs from the object to its ancestor directly under the stage and spares that whole branch.
// With null, or an object that is not below the stage, the climb ends at null and only a running
// fader is spared.
void tMainStage::mDisposeAllBut(tObjBase* object) {
  tObjBase* keep = object;
  while (keep != nullptr && keep->mGetParent() != this) keep = keep->mGetParent();
  for (tObjBase* child = mGetFirstChild(); child != nullptr;) {
    // The sibling is fetched before the child is disposed, so the walk does not depend on what
    // disposal does to the child.
    tObjBase* next = child->mGetNext();
    if (child != keep && child != fFader) child->mDispose();
    child = next;
  }
}

void tMainStage::mDisposeChildren(tObjBase* object) {
  // For the stage itself the work goes through mDisposeAllBut, which leaves out the fader; a plain
  // walk over the children would dispose it in mid-dissolve.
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

tRect tMainStage::mGetScreenRect() const {
  tRect screen = mGetDirtyList().mGetClip();
  if (screen.mIsEmpty()) screen = tRect(0, 0, gGetStageWidth(), gGetStageHeight());
  return screen;
}

tObjBase* tMainStage::mFindObject(int32_t id) {
  // -1 is every object's id until it is given one: it names none of them.
  if (id == 0 || id == -1) return nullptr;
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext())
    if (tObjBase* found = child->mFindDescendantById(id)) return found;
  return nullptr;
}

tObjBase* tMainStage::mCreateObject(int32_t id, tObjBase* parent, int32_t x, int32_t y, int32_t zKey) {
  if (id == 0) return nullptr;
  // Negative ids have no asset: for -5 only the two hooks can supply an object, and if both
  // decline the result is null.
  const tAsset* asset = id > 0 ? gGetCastMgr().mGetAsset(uint32_t(id)) : nullptr;
  tObjBase* object = mCreateObjectHook(id);
  if (object == nullptr) object = mCreateGroupHook(id);
  if (object == nullptr && asset == nullptr) return nullptr;
  if (object == nullptr && !asset->fClassName.mIsEmpty()) {
    object = gCallNamedCallback(asset->fClassName);
    if (object == nullptr) gDebugReport("should have created object for '%s'\n", asset->fClassName.mToUTF8().c_str());
  }
  // Reached when the asset names no class or its named callback made nothing. The asset cannot be
  // null here, since that case has returned above.
  if (object == nullptr) object = gCreateVisObjectForAsset(asset->fType, uint32_t(id));
  if (object == nullptr) return nullptr;

  // An id that the factory or constructor has already given is kept; only the unset value -1 is
  // replaced.
  if (object->mGetObjectId() == -1) object->mSetObjectId(id);
  object->mSetZKey(zKey);
  auto* visual = dynamic_cast<tVisObject*>(object);
  const bool group = dynamic_cast<tVisGroupBase*>(object) != nullptr;
  // A group joins its parent before it is initialised from the asset, any other object only after
  // initialisation and the move. The z key is set ahead of both, so mAddChild finds it in place
  // either way.
  if (parent != nullptr && group) parent->mAddChild(object);
  if (asset != nullptr && visual != nullptr) visual->mInitFromAsset(*asset);
  object->mMoveBy(x, y);
  if (parent != nullptr && !group) parent->mAddChild(object);
  return object;
}

// Only objects in the stage's tree are found, so one made with a null parent is made anew by the
// next call.
tObjBase* tMainStage::mFindOrCreateObject(int32_t id, tObjBase* parent) {
  if (tObjBase* found = mFindObject(id)) return found;
  return mCreateObject(id, parent, 0, 0, -1);
}

tVisGroupBase* tMainStage::mGetGroup(int32_t id) {
  tObjBase* object = mFindObject(id);
  // Only assets of a group kind are created here; for any other asset without a live object the
  // answer is null and nothing is made.
  if (object == nullptr && id > 0) {
    const tAsset* asset = gGetCastMgr().mGetAsset(uint32_t(id));
    if (asset != nullptr && asset->mIsGroupKind()) object = mCreateObject(id, this, 0, 0, -1);
  }
  return dynamic_cast<tVisGroupBase*>(object);
}

void tMainStage::mConnectObjectMember(tNotifiee* client, int32_t id, const tString& member) {
  tObjBase* object = mFindObject(id);
  if (object == nullptr) return;
  if (auto* connector = dynamic_cast<tConnector*>(object)) {
    connector->mConnect(client, member);
  } else if (auto* notifier = dynamic_cast<tNotifier*>(object)) {
    notifier->mAttach(client);
  } else if (const tString& name = gGetAssetName(uint32_t(id)); !name.mIsEmpty()) {
    gDebugReport("Found object '%s' but it wasnt connectable\n", name.mToUTF8().c_str());
  } else {
    gDebugReport("Found object id %d but it wasnt connectable\n", id);
  }
}

bool tMainStage::mConnectByPath(tNotifiee* client, const tString& path) {
  tString objectName, member;
  gSplitDottedName(path, objectName, member);
  const uint32_t id = gFindAssetId(objectName);
  if (id == 0) return false;
  // True means that the name belongs to an asset, not that a connection was made: with no live
  // object of that id the call does nothing.
  mConnectObjectMember(client, int32_t(id), member);
  return true;
}

void tMainStage::mSetHoverControl(tVisObject* control) {
  tVisObject* const previous = fHoverControl;
  // The field is null while the previous control refreshes, so that control no longer finds itself
  // under the pointer. The new one is stored only afterwards.
  fHoverControl = nullptr;
  if (previous != nullptr) previous->mRefresh();
  fHoverControl = control;
}

tObjBase* tMainStage::mFindIncoming(int32_t id) {
  if (tObjBase* found = mFindObject(id)) return found;
  return mGetGroup(id);
}

void tMainStage::mStartIncoming(tObjBase* object) {
  if (auto* visual = dynamic_cast<tVisObject*>(object)) visual->mStart();
}

// Starts groups only; an object of another kind with this id is left alone.
void tMainStage::mStartObject(int32_t id) {
  if (tVisGroupBase* group = mGetGroup(id)) group->mStart();
}

bool tMainStage::mBeginDissolve(tSurface& fadeSurface, const tRect& area, int32_t mode, int32_t bucketSize,
                                int32_t pixelsPerDraw, int32_t durationMs, int32_t callbackValue) {
  auto fader = std::make_unique<tFader>();
  fader->mSetObjectId(kFaderObjectId);
  // On failure the unique_ptr still owns the fader and frees it; the stage has not been changed
  // yet.
  if (fader->mSetDissolveArea(fadeSurface.mGetPixels(), area.mWidth(), area.mHeight()) != kFaderDone) return false;
  fader->mDissolveStep(bucketSize);
  gSetFaderGlobalA(pixelsPerDraw);
  gSetFaderGlobalB(durationMs);
  fader->mSetDissolveOrigin(area.fLeft, area.fTop);
  tFader* const started = fader.release();
  // fFader is set and the fader is in the tree before the dissolve starts, because mEndFade finds,
  // unlinks and deletes it through this field.
  fFader = started;
  mAddChild(started);
  started->mStartDissolve(&gEndFadeThroughStage, 0, callbackValue, mode);
  return true;
}

int32_t tMainStage::mStartFade(const std::vector<tObjBase*>& outgoing, const std::vector<int32_t>& incoming,
                               int32_t mode, int32_t bucketSize, int32_t pixelsPerDraw, int32_t durationMs,
                               tFadeCallback callback, int32_t callbackValue, intptr_t callbackArgument) {
  if (outgoing.empty() && incoming.empty()) return kFadeNothingToDo;
  // While a dissolve runs, the change is made without one. The new callback is neither stored nor
  // called, and the running fade keeps its own.
  if (fFading) {
    for (tObjBase* object : outgoing) gDisposeObject(object);
    for (int32_t id : incoming) mStartIncoming(mFindIncoming(id));
    gDebugReport("Fader already in operation, cannnot use twice!\n");
    return kFadeRefused;
  }
  mOnFadeStart();
  tSurface* const remembered = mGetSurface();
  // Draws the current state while the outgoing objects are still visible; the loop below hides
  // them.
  mRedraw(false);

  // Starts inside out, so the first object's bounds replace it. Bounds of 10 to 50 and then 40 to
  // 90 across give 10 to 90.
  tRect area(32765, 32765, -32765, -32765);
  for (tObjBase* object : outgoing) {
    if (object == nullptr) continue;
    area.mUnion(object->mGetBounds());
    object->mDispose();
  }
  // The incoming objects are found in the tree or made from the cast.
  std::vector<tObjBase*> arriving;
  for (int32_t id : incoming) {
    tObjBase* object = mFindIncoming(id);
    if (object == nullptr) continue;
    area.mUnion(object->mGetBounds());
    arriving.push_back(object);
  }
  // Parts outside the screen are cut off: an object from -40 to 200 across, on a clip starting at
  // 0, leaves 0 to 200, so the fade surface gets rows of 200 pixels.
  area = area.mIntersect(mGetDirtyList().mGetClip());

  fFadeCallback = callback;
  fFadeCallbackArgument = callbackArgument;
  if (area.mIsEmpty()) {
    // Nothing to dissolve: the fade is over before it began, and its owner hears so.
    for (tObjBase* object : arriving) mStartIncoming(object);
    // Set only so that mEndFade runs from the usual state; the callback is called before
    // mStartFade returns.
    fFading = true;
    mEndFade(callbackValue);
    return kFadeStarted;
  }

  // The fader reads rows of exactly the area's width, so the surface's rows are that long.
  const int32_t width = area.mWidth();
  const int32_t height = area.mHeight();
  fFadeSurface = std::make_unique<tSurface>(area.fLeft, area.fTop, width, height, width, false, false);
  fFadeSurface->mSetOrigin(area.fLeft, area.fTop);
  // Stage and background draw into the fade surface for the capture only; both get the remembered
  // surface back before the dissolve begins.
  mSetSurface(fFadeSurface.get());
  if (mGetBackground() != nullptr) mGetBackground()->mSetSurface(fFadeSurface.get());
  // Started before the capture, so the picture dissolved to is their first state.
  for (tObjBase* object : arriving) mStartIncoming(object);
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
  // Released after the fader, which was given this surface's pixels.
  fFadeSurface.reset();
  if (fFadeCallback != nullptr) {
    const tFadeCallback callback = fFadeCallback;
    const intptr_t argument = fFadeCallbackArgument;
    // Cleared before the call, with fFading already false, so the callback can start another fade
    // without being refused or having its new callback wiped. mOnFadeEnd still follows for the
    // fade that ended.
    fFadeCallback = nullptr;
    fFadeCallbackArgument = 0;
    callback(result, argument);
  }
  mOnFadeEnd();
}
