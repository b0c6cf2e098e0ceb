#include "game/app/tNextFrameEvent.h"

tNextFrameEvent::tNextFrameEvent() { mSetWantsIdle(true); }

tNextFrameEvent::~tNextFrameEvent() {
  // What a record owns belongs to the event manager's disposal, which the records queued here
  // (application events) do not need.
  fQueue.clear();
}

void tNextFrameEvent::mIdle() {
  tObjBase::mIdle();
  while (!fQueue.empty()) {
    if (!gPostEvent(fQueue.front())) break;  // the ring is full: the rest waits a frame
    fQueue.pop_front();
  }
}

void tNextFrameEvent::mPostAppEvent(intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5) {
  fQueue.push_back(tAppEvent{int32_t(a1), a2, a3, a4, a5}.mRecord());
}

void tNextFrameEvent::mPush(const tEvtRecord& record) { fQueue.push_back(record); }
