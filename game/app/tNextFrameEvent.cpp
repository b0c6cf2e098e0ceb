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
  tEvtRecord record;
  record.fType = kEvtApplication;
  record.fWord[1] = a1;
  record.fWord[2] = a2;
  record.fWord[3] = a3;
  record.fWord[4] = a4;
  record.fWord[5] = a5;
  fQueue.push_back(record);
}

void tNextFrameEvent::mPush(const tEvtRecord& record) { fQueue.push_back(record); }
