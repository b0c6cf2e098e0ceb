#include "engine/foundation/tEvtMgr.h"

#include "engine/foundation/tMessageBox.h"

tEvtMgr& gGetEvtMgr() {
  static tEvtMgr sManager;
  return sManager;
}

bool gPostEvent(const tEvtRecord& event) { return gGetEvtMgr().mPostEvent(event); }

tEvtMgr::~tEvtMgr() { mInit(); }

bool tEvtMgr::mInit() {
  // Records still queued may own a notification's texts.
  while (fCount > 0) {
    mDisposeEvent(fRing[fReadIndex]);
    fReadIndex = (fReadIndex + 1) % kRingSize;
    --fCount;
  }
  fRunning = true;
  fExitCode = 0;
  fCount = 0;
  fWriteIndex = 0;
  fReadIndex = 0;
  return true;
}

void tEvtMgr::mDisposeEvent(tEvtRecord& event) {
  if (event.fType != kEvtNotification) return;
  delete reinterpret_cast<tString*>(event.fWord[1]);
  event.fWord[1] = 0;
  if (event.fWord[2] == kValueObject) {
    delete reinterpret_cast<tString*>(event.fWord[3]);
    event.fWord[3] = 0;
  }
}

bool tEvtMgr::mPostEvent(const tEvtRecord& event) {
  if (fCount >= kRingSize - 1) return false;
  fRing[fWriteIndex] = event;
  fWriteIndex = (fWriteIndex + 1) % kRingSize;
  ++fCount;
  return true;
}

bool tEvtMgr::mPopEvent(tEvtRecord& out) {
  if (!fRunning || fCount == 0) {
    out.fType = kEvtNone;
    return false;
  }
  out = fRing[fReadIndex];
  fReadIndex = (fReadIndex + 1) % kRingSize;
  --fCount;
  return true;
}

bool tEvtMgr::mRequestQuit(int32_t exitCode, bool ask) {
  if (ask) {
    const int answer = gShowMessageBoxStrings(gTextForTag("tConfirmExitTitle"), gTextForTag("tConfirmExit"), 2);
    if (answer != kAnswerYes) return false;
  }
  fRunning = false;
  fExitCode = exitCode;
  return true;
}

bool tEvtMgr::mSendNotification(intptr_t senderId, tString* message, tEventTarget* target, int32_t valueKind,
                                const void* value) {
  tEvtRecord event;
  event.fType = kEvtNotification;
  event.fWord[1] = reinterpret_cast<intptr_t>(message);
  event.fWord[2] = valueKind;
  if (valueKind == kValueNumber && value != nullptr) event.fWord[3] = *static_cast<const int32_t*>(value);
  if (valueKind == kValueObject) event.fWord[3] = reinterpret_cast<intptr_t>(value);
  event.fWord[4] = reinterpret_cast<intptr_t>(target);
  event.fWord[5] = senderId;
  if (target != nullptr) {
    target->mHandleEvent(event);
    mDisposeEvent(event);
  } else if (!mPostEvent(event)) {
    mDisposeEvent(event);  // a full ring drops the notice, and what it owns with it
  }
  return true;
}
