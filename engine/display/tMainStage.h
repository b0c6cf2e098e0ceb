// tMainStage: the engine stage with the trash, the frame, objects by id and the dissolve.
//
// Exactly one exists, built statically; its constructor makes it the main stage that
// tObjBase::mDispose and the text and cast services reach. Objects disposed during a frame stay
// in the tree, hidden and inert, and are unlinked and deleted (children first) when the frame
// empties the trash, so an object can dispose itself or others from its own event or think.
//
// Seams for services that attach later: the string tag map and text list (filled by the string
// tag tables), the object factories by cast id (mCreateObjectFirst / mCreateObjectSecond and the
// cast manager), and mBeginDissolve, which hands a dissolve to a tFader in the tree.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/tStageBase.h"
#include "engine/foundation/tString.h"

using tFadeCallback = void (*)(int32_t result, intptr_t argument);

class tMainStage : public tStageBase {
 public:
  static constexpr int32_t kFaderObjectId = 9979;
  enum eFadeResult : int32_t { kFadeStarted = 0, kFadeNothingToDo = 1, kFadeRefused = 2 };

  tMainStage();
  ~tMainStage() override;

  virtual void mOnFadeStart() {}
  virtual void mOnFadeEnd() {}
  virtual tObjBase* mCreateObjectFirst(int32_t) { return nullptr; }
  virtual tObjBase* mCreateObjectSecond(int32_t) { return nullptr; }
  virtual bool mReservedHookC(intptr_t, intptr_t, intptr_t, intptr_t) { return false; }

  // One frame: the think, the events, the trash, the redraw.
  void mRunFrame();
  void mFrame() override { mRunFrame(); }

  // The deletion group: hides `object` now, deletes it at the end of the frame.
  void mAddToTrash(tObjBase* object);
  void mEmptyTrash();
  bool mIsInTrash(const tObjBase* object) const;
  size_t mTrashCount() const { return fTrash.size(); }
  // Disposes every child of the stage except the one holding `object` and a running fader.
  void mDisposeAllBut(tObjBase* object);
  void mDisposeChildren(tObjBase* object);

  // The first object of the tree with this id, depth-first under each child in turn; null for 0.
  tObjBase* mFindObject(int32_t id);

  // Dissolves from `outgoing` to the objects of `incoming`. Results: kFadeStarted,
  // kFadeNothingToDo (both lists empty), kFadeRefused (a dissolve runs: the change is made at
  // once). The callback receives (callbackValue, callbackArgument) when the dissolve ends.
  int32_t mStartFade(const std::vector<tObjBase*>& outgoing, const std::vector<int32_t>& incoming, int32_t mode,
                     int32_t bucketSize, int32_t pixelsPerDraw, int32_t durationMs, tFadeCallback callback,
                     int32_t callbackValue, intptr_t callbackArgument);
  void mEndFade(int32_t result);

  // Held for the string tag tables, which fill them.
  std::map<tString, int32_t>& mGetTagMap() { return fTagMap; }
  std::vector<std::unique_ptr<tString>>& mGetTextList() { return fTextList; }

 protected:
  // Hands the captured incoming picture to a new tFader, which calls mEndFade when its last pixel
  // is copied. Answering false (no fader) ends the dissolve at once.
  virtual bool mBeginDissolve(tSurface& fadeSurface, const tRect& area, int32_t mode, int32_t bucketSize,
                              int32_t pixelsPerDraw, int32_t durationMs, int32_t callbackValue);

 private:
  std::map<tString, int32_t> fTagMap;
  std::vector<std::unique_ptr<tString>> fTextList;
  std::vector<tObjBase*> fTrash;
  tFadeCallback fFadeCallback = nullptr;
  intptr_t fFadeCallbackArgument = 0;
};

// The main stage, or null before it is built.
tMainStage* gGetMainStage();
