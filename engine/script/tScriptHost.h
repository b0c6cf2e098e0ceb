// tScriptHost: what scripts reach that belongs to the UI toolkit: push buttons' actions, state
// objects, scroll boxes, the help browser and sequence scenes.
//
// The toolkit installs one host (gSetScriptHost) for the life of its stage; scripts run without
// one too, and then every toolkit operation does nothing. The engine's own services (the main
// stage, visual objects, the cast, the event manager, the name-connection registry) are reached
// directly. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

class tObjBase;

enum eScriptMediaOp : int32_t { kMediaStop = 0, kMediaPause = 1, kMediaResume = 2 };

class tScriptHost {
 public:
  virtual ~tScriptHost() = default;

  // Every run with the notify flag, first: a push button bound to a UI action invokes it.
  virtual void mOnNotifiedRun(tObjBase* /*owner*/, int32_t /*handler*/) {}
  // A tVisStateObject: the only objects scripts enable and disable.
  virtual bool mIsStateObject(tObjBase*) { return false; }
  // Scroll boxes; false when the object is not one.
  virtual bool mScrollTo(tObjBase*, int32_t /*x*/, int32_t /*y*/) { return false; }
  virtual bool mScrollBy(tObjBase*, int32_t /*dx*/, int32_t /*dy*/) { return false; }
  virtual bool mAppendToScrollBox(tObjBase* /*box*/, int32_t /*childId*/) { return false; }
  // A help page, in the frame when it is a browser, else in a browser of the host's choosing.
  virtual void mOpenPage(tObjBase* /*owner*/, const tString& /*name*/, tObjBase* /*frame*/) {}
  // Sequence scenes (tSeqScene): finish, pause or resume one.
  virtual bool mIsSeqScene(tObjBase*) { return false; }
  virtual void mSeqSceneOp(tObjBase* /*scene*/, eScriptMediaOp) {}
};

void gSetScriptHost(tScriptHost* host);  // null removes it
tScriptHost* gGetScriptHost();           // never null: a host that does nothing when none is set
