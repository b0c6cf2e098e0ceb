/*
 * Runs a script's handlers and connector entries for an owner and keeps those that must wait.
 * mRunHandler is the core: it finds an entry offset in the code bytes, puts a new interpreter in
 * fLive, executes it and lets the result decide whether the run stays or is forgotten. Waiting
 * runs come back through the same method with kResume and their id, sent by mResumeWaiting for
 * timed waits or by gScriptCallback for outside events. mCopyScript must have supplied code first,
 * since without it nothing starts.
 */
#include "engine/script/tMachine.h"

#include <algorithm>

#include "engine/foundation/tClock.h"
#include "engine/gfx/tObjBase.h"
#include "engine/gfx/tVisObject.h"
#include "engine/script/tInterpreter.h"
#include "engine/script/tNamedMedia.h"
#include "engine/script/tOpcodes.h"
#include "engine/script/tScriptHost.h"
#include "engine/foundation/tDebug.h"
#include "engine/shell/tMainStage.h"
#include "engine/core/tByteOrder.h"

namespace {

int32_t gVersionOf(const tObjBase* owner) {
  return owner != nullptr ? owner->mGetAssetVersion() : kScriptNewTableVersion;
}

}  // namespace

tMachine::tMachine() = default;
tMachine::~tMachine() = default;

// Builds a fresh byte vector instead of editing the old one, so runs that share the old code keep
// it intact. The extra 0 at the end lets mCodeWord read a word at the last code byte: 3 bytes give
// a vector of 4, and a read at 2 pairs the last byte with that 0.
void tMachine::mCopyScript(const tScriptData& script) {
  fScript = script;
  fCode.reset();
  const int32_t length = fScript.fBytecode.mGetLength();
  if (length == 0) return;
  auto code = std::make_shared<std::vector<uint8_t>>(size_t(length) + 1, 0);
  for (int32_t i = 0; i < length; ++i) (*code)[size_t(i)] = uint8_t(fScript.fBytecode[i] & 0xFF);
  fCode = std::move(code);
}

const std::vector<uint8_t>& tMachine::mGetCode() const {
  static const std::vector<uint8_t> sNone;
  return fCode != nullptr ? *fCode : sNone;
}

uint16_t tMachine::mCodeWord(size_t at) const {
  if (fCode == nullptr || at + 1 >= fCode->size()) return 0;
  return gReadBE16(fCode->data() + at);
}

// True only means that the table has a slot; the offset in it may still be 0, which mRunHandler
// tests. In the new table the offsets follow two header words, so handler 8 sits at byte 4 + 8 * 2
// = 20, against 8 * 2 = 16 in the old one. A null owner counts as new.
bool tMachine::mFindHandler(tObjBase* owner, int32_t handler, uint32_t& entry) const {
  if (handler < 0) return false;
  if (gVersionOf(owner) < kScriptNewTableVersion) {
    if (handler > 8) return false;
    entry = mCodeWord(size_t(handler) * 2);
  } else {
    if (handler > mCodeWord(0)) return false;
    entry = mCodeWord(4 + size_t(handler) * 2);
  }
  return true;
}

bool tMachine::mHasHandler8(tObjBase* owner) const {
  return mCodeWord(gVersionOf(owner) < kScriptNewTableVersion ? 16 : 20) != 0;
}

void tMachine::mForget(tInterpreter* run) {
  fLive.remove_if([run](const std::unique_ptr<tInterpreter>& live) { return live.get() == run; });
}

void tMachine::mRunHandler(tObjBase* owner, int32_t handler, uint32_t argument, bool notify) {
  if (notify) gGetScriptHost()->mOnNotifiedRun(owner, handler);
  if (fCode == nullptr) return;
  tInterpreter* run = nullptr;
  tScriptResult result;
  // An id that is no longer in fLive is ignored, so a late wake-up for a finished run does no
  // harm.
  if (handler == kResume) {
    const auto found = std::find_if(fLive.begin(), fLive.end(), [argument](const std::unique_ptr<tInterpreter>& live) {
      return live->mGetId() == argument;
    });
    if (found == fLive.end()) return;
    run = found->get();
    if (run->mIsRunning()) {  // a fade that ended before its run could wait for it
      run->mWake();
      return;
    }
    result = run->mResume();
  } else {
    uint32_t entry = argument;
    uint32_t base = 0;
    if (handler != kConnector) {
      if (!mFindHandler(owner, handler, entry)) return;
      base = argument;
    }
    if (entry == 0) return;
    if (fLive.size() >= kMaxLiveRuns) {
      gDebugReport("script run of handler %d not started: %d runs wait already\n", int(handler), int(fLive.size()));
      return;
    }
    // The run is listed and given its id before it executes, so that a callback arriving during
    // mExecute can already find it.
    fLive.push_front(std::make_unique<tInterpreter>(owner, &fScript, fCode));
    run = fLive.front().get();
    run->mSetId(fNextId++);
    result = run->mExecute(entry, base);
  }

  switch (result.fCode) {
    case tScriptResult::kWaitForCue:
      // The cue carries the owner's and the run's ids rather than pointers; gScriptCallback looks
      // both up again when it comes. Returning here skips mForget and so keeps the run.
      if (fHandler8Movie != nullptr) {
        if (tMovie* current = gGetCurrentMovie()) {
          const tMovieBlock cue{result.fValues[0], result.fValues[1], result.fValues[2]};
          current->mRegisterCue(cue, uint32_t(owner != nullptr ? owner->mGetObjectId() : 0), run->mGetId(),
                                &gScriptCallback);
        } else {
          fHandler8Movie = nullptr;
        }
      }
      return;
    case tScriptResult::kSuspended: return;
    case tScriptResult::kFinishedWithMovie:
      if (result.fObject != nullptr) {
        // Set before handler 8 starts, because a cue wait inside that handler registers only while
        // this is not null. The finished run stays in fLive during the nested call and is
        // forgotten after it.
        fHandler8Movie = result.fObject;
        if (!mHasHandler8(owner)) {
          fHandler8Movie = nullptr;
        } else {
          mRunHandler(owner, 8, 0, true);
        }
      }
      break;
    default: break;
  }
  mForget(run);
  if (handler == 8) fHandler8Movie = nullptr;
}

bool tMachine::mRunConnector(tObjBase* owner, const tEvtRecord& notification) {
  if (!tNotificationEvent::mIs(notification)) return false;
  const tNotificationEvent notice = tNotificationEvent::mFrom(notification);
  const tEventTarget* target = notice.fTarget;
  if (target != nullptr && target != static_cast<const tEventTarget*>(owner)) return false;
  const tString* name = notice.fMessage;
  if (name == nullptr) return false;
  const auto found = fScript.fConnectors.find(*name);
  if (found == fScript.fConnectors.end()) return false;
  mRunHandler(owner, kConnector, found->second, true);
  return true;
}

void tMachine::mResumeWaiting(tObjBase* owner) {
  // By id, since a resumed run may finish, or start and end others, while the walk goes on.
  const uint32_t now = gGetTicks();
  std::vector<uint32_t> due;
  for (const std::unique_ptr<tInterpreter>& live : fLive) {
    const uint32_t wake = live->mGetWakeTime();
    // A wake time of 0 means no timed wait. The signed difference survives the tick counter
    // wrapping: with wake 0xFFFFFFF0 and now 0x10 it is 32, so the run is due.
    if (wake != 0 && int32_t(now - wake) >= 0) due.push_back(live->mGetId());
  }
  for (uint32_t id : due) mRunHandler(owner, kResume, id, true);
}

void gScriptCallback(uint32_t objectId, uint32_t interpreterId) {
  tMainStage* stage = gGetMainStage();
  tObjBase* object = stage != nullptr ? stage->mFindObject(int32_t(objectId)) : nullptr;
  if (object == nullptr) {
    gDebugReport("CallBack: object %d not found\n", int(objectId));
    return;
  }
  if (auto* visual = dynamic_cast<tVisObject*>(object)) visual->mRunScript(tMachine::kResume, interpreterId);
}
