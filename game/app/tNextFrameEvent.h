// tNextFrameEvent: the stage's child that holds events back until the next frame.
//
// Game code queues a record (mPostAppEvent, or a whole record with mPush); the object's think,
// which the stage runs before the frame's event drain, posts the queued records in order to the
// engine's event queue, so that an event queued while one frame's events are handled is handled
// in the next frame's drain. A record the full event ring refuses stays at the front of the queue
// for the next think, so none is lost. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/gfx/tObjBase.h"

class tNextFrameEvent : public tObjBase {
 public:
  tNextFrameEvent();
  ~tNextFrameEvent() override;

  // The ordinary idle pass over its children, then the queue to the event queue.
  void mIdle() override;

  // An application event (0x1000, a1, a2, a3, a4, a5); the last two words carry nothing.
  void mPostAppEvent(intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5);
  void mPush(const tEvtRecord& record);
  size_t mCount() const { return fQueue.size(); }

 private:
  std::deque<tEvtRecord> fQueue;
};
