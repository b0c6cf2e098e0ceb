// tMainStage: the engine stage with the trash, the frame, objects by id and the dissolve.
//
// Exactly one exists, built statically; its constructor makes it the main stage that
// tObjBase::mDispose and the text and cast services reach. Objects disposed during a frame stay
// in the tree, hidden and inert, and are unlinked and deleted (children first) when the frame
// empties the trash, so an object can dispose itself or others from its own event or think.
//
// Objects by cast id: mCreateObject asks the game's stage (mCreateObjectHook, then
// mCreateGroupHook), then the class the asset names (the registry of named classes,
// tNamedCallbacks.h), then the default factory of the asset's type code; the object takes the
// asset id as its object id, is initialised from the asset and
// placed under its parent.
//
// The stage holds the string tag table that every user-visible text is fetched from and installs
// it as the program's lookup while it lives. Seams for services that attach later: the object
// factories by cast id (mCreateObjectHook / mCreateGroupHook and the cast manager);
// mBeginDissolve hands a dissolve to a tFader in the tree.
//
// Binding by name reaches the stage for scopes no connector has: mConnectByPath takes the scope
// as the asset name of a live object and connects to its connector member or to the object
// itself when it is a notifier. The stage also keeps the one control under the pointer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/gfx/tStageBase.h"
#include "engine/gfx/tStageHost.h"
#include "engine/text/tStringTags.h"
#include "engine/foundation/tString.h"

using tFadeCallback = void (*)(int32_t result, intptr_t argument);

class tNotifiee;
class tVisGroupBase;
class tVisObject;

class tMainStage : public tStageBase, public tStageHost {
 public:
  static constexpr int32_t kFaderObjectId = 9979;
  enum eFadeResult : int32_t { kFadeStarted = 0, kFadeNothingToDo = 1, kFadeRefused = 2 };

  tMainStage();
  ~tMainStage() override;

  virtual void mOnFadeStart() {}
  virtual void mOnFadeEnd() {}
  virtual bool mReservedHookC(intptr_t, intptr_t, intptr_t, intptr_t) { return false; }

  // One frame: the think, the events, the trash, the redraw.
  void mRunFrame();
  void mFrame() override { mRunFrame(); }

  // The deletion group: hides `object` now, deletes it at the end of the frame.
  void mAddToTrash(tObjBase* object) override;
  tObjBase* mHostRoot() override { return this; }
  const tPaletteEntry* mHostPalette() const override { return mGetPalette(); }
  void mEmptyTrash();
  bool mIsInTrash(const tObjBase* object) const;
  size_t mTrashCount() const { return fTrash.size(); }
  // Disposes every child of the stage except the one holding `object` and a running fader.
  void mDisposeAllBut(tObjBase* object);
  void mDisposeChildren(tObjBase* object);

  // The visible screen, which dialogs copy: the back buffer's area, or the shell's stage size
  // before the stage has one.
  tRect mGetScreenRect() const;

  // The first object of the tree with this id, depth-first under each child in turn; null for 0.
  tObjBase* mFindObject(int32_t id);
  // The object for a cast id, moved by (x, y), with the z key, under `parent` (none: unplaced);
  // null for id 0 or when nothing can make it.
  tObjBase* mCreateObject(int32_t id, tObjBase* parent, int32_t x, int32_t y, int32_t zKey);
  tObjBase* mFindOrCreateObject(int32_t id, tObjBase* parent);
  // Found, or made under the stage when the cast asset is of a container kind; null unless the
  // object is a tVisGroupBase.
  tVisGroupBase* mGetGroup(int32_t id);
  void mStartObject(int32_t id);
  // The object of the id: through its connector's member when it is a tConnector, to itself when
  // it is a tNotifier, otherwise reported; nothing when no object has the id.
  void mConnectObjectMember(tNotifiee* client, int32_t id, const tString& member);
  // "object.member" or "object": true when the object name is an asset name.
  bool mConnectByPath(tNotifiee* client, const tString& path);
  // The control under the pointer; the previous one is refreshed (its leave step) first.
  void mSetHoverControl(tVisObject* control);
  tVisObject* mGetHoverControl() const { return fHoverControl; }
  // Forgets a control that goes away, without its leave step.
  void mDropHoverControl(const tVisObject* control) {
    if (fHoverControl == control) fHoverControl = nullptr;
  }

  // Dissolves from `outgoing` (disposed) to the objects of `incoming` (found, or made from the
  // cast, and started). Results: kFadeStarted, kFadeNothingToDo (both lists empty), kFadeRefused
  // (a dissolve runs: the change is made at once). The callback receives (callbackValue, callbackArgument) when the
  // dissolve ends.
  int32_t mStartFade(const std::vector<tObjBase*>& outgoing, const std::vector<int32_t>& incoming, int32_t mode,
                     int32_t bucketSize, int32_t pixelsPerDraw, int32_t durationMs, tFadeCallback callback,
                     int32_t callbackValue, intptr_t callbackArgument);
  void mEndFade(int32_t result);

  // Reads a tag file found through the search folders; false (nothing added) when it cannot be
  // opened. A damaged file throws tJ8EngineErr out of the load and adds nothing.
  bool mLoadStringTags(const char* fileName);
  bool mLoadEngineStrings() { return mLoadStringTags("uj8.txt"); }
  bool mLoadGameStrings() { return mLoadStringTags("ustrings.txt"); }
  // "???" for id 0 and for ids past the last text.
  const tString& mGetStringByIndex(uint32_t id) const { return fStringTags.mGetStringByIndex(id); }
  tStringTagTable& mGetStringTags() { return fStringTags; }

 protected:
  // Hands the captured incoming picture to a new tFader, which calls mEndFade when its last pixel
  // is copied. Answering false (no fader) ends the dissolve at once.
  virtual bool mBeginDissolve(tSurface& fadeSurface, const tRect& area, int32_t mode, int32_t bucketSize,
                              int32_t pixelsPerDraw, int32_t durationMs, int32_t callbackValue);

 private:
  tObjBase* mFindIncoming(int32_t id);
  static void mStartIncoming(tObjBase* object);

  tStringTagTable fStringTags;
  tVisObject* fHoverControl = nullptr;
  std::vector<tObjBase*> fTrash;
  tFadeCallback fFadeCallback = nullptr;
  intptr_t fFadeCallbackArgument = 0;
};

// The main stage, or null before it is built.
tMainStage* gGetMainStage();
