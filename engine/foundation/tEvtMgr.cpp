/*
 * Keeps pending events in a fixed ring, together with the flag and code that end the program.
 * Posting copies a record in and popping copies it out in the same order, while notifications with
 * a target bypass the ring. Notification records own heap texts, so each path that discards one
 * must go through mDisposeEvent.
 */
#include "engine/foundation/tEvtMgr.h"

#include "engine/foundation/tEvtViews.h"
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
  // Starting over also withdraws an earlier quit request.
  fRunning = true;
  fExitCode = 0;
  fCount = 0;
  fWriteIndex = 0;
  fReadIndex = 0;
  return true;
}

void tEvtMgr::mDisposeEvent(tEvtRecord& event) {
  if (!tNotificationEvent::mIs(event)) return;
  tNotificationEvent notice = tNotificationEvent::mFrom(event);
  delete notice.fMessage;
  notice.fMessage = nullptr;
  if (tString* text = notice.mValueText()) {
    delete text;
    notice.fValue = 0;
  }
  // Writes the nulled pointers back into the record, so disposing of it twice frees nothing twice.
  event = notice.mRecord();
}

bool tEvtMgr::mPostEvent(const tEvtRecord& event) {
  // On refusal the caller still owns whatever the record points to.
  if (fCount >= kRingSize - 1) return false;
  fRing[fWriteIndex] = event;
  fWriteIndex = (fWriteIndex + 1) % kRingSize;
  ++fCount;
  return true;
}

bool tEvtMgr::mPopEvent(tEvtRecord& out) {
  // After a quit request, queued records stay in the ring until mInit frees them.
  if (!fRunning || fCount == 0) {
    out.fType = kEvtNone;
    return false;
  }
  // Ownership of a notification's texts passes to the caller, since the slot no longer counts as
  // queued.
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
  tNotificationEvent notice{message, valueKind, 0, target, senderId};
  // The number is copied now, so the caller's variable need not outlive the call. A null pointer
  // gives 0.
  if (valueKind == kValueNumber && value != nullptr) notice.fValue = *static_cast<const int32_t*>(value);
  if (valueKind == kValueObject) notice.fValue = reinterpret_cast<intptr_t>(value);
  tEvtRecord event = notice.mRecord();
  if (target != nullptr) {
    target->mHandleEvent(event);
    // The texts die here, so a handler must copy what it wants to keep.
    mDisposeEvent(event);
  } else if (!mPostEvent(event)) {
    mDisposeEvent(event);  // a full ring drops the notice, and what it owns with it
  }
  return true;
}
