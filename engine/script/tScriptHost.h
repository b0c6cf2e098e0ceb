// tScriptHost: what scripts reach that belongs to the UI toolkit.
//
// The toolkit installs one host (gSetScriptHost) for the life of its stage; scripts run without
// one too, and then every toolkit operation does nothing. The engine's own services (the main
// stage, the cast, the event manager) are reached directly. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/tString.h"

class tObjBase;

// A value or action that a dialog published under a name in the name-connection registry. Made
// for one access; its destructor disconnects whatever the registry connected for it.
class tScriptBinding {
 public:
  enum eKind : int32_t {
    kOther = 0,     // some other notifier
    kInteger = 1,   // an integer value
    kString = 7,    // a text value
    kAction = 8,    // an action
  };

  virtual ~tScriptBinding() = default;
  virtual eKind mKind() const = 0;
  virtual int32_t mGetInt() { return 0; }
  virtual void mSetInt(int32_t) {}
  virtual tString mGetText() { return tString(); }
  virtual void mSetText(const tString&) {}
  // Actions: blocked (the low 16 bits of the blocked word are not 0), and firing it once.
  virtual bool mIsBlocked() { return false; }
  virtual void mInvoke() {}
};

enum eScriptMediaOp : int32_t { kMediaStop = 0, kMediaPause = 1, kMediaResume = 2 };

class tScriptHost {
 public:
  virtual ~tScriptHost() = default;

  // The object's mRunScript; the callback of fades and movie cues resumes interpreters through it.
  virtual void mRunScript(tObjBase*, int32_t /*handler*/, uint32_t /*argument*/) {}
  // Every run with the notify flag, first: a push button bound to a UI action invokes it.
  virtual void mOnNotifiedRun(tObjBase* /*owner*/, int32_t /*handler*/) {}
  // A tVisStateObject: the only objects scripts enable and disable.
  virtual bool mIsStateObject(tObjBase*) { return false; }
  // Scroll boxes; false when the object is not one.
  virtual bool mScrollTo(tObjBase*, int32_t /*x*/, int32_t /*y*/) { return false; }
  virtual bool mScrollBy(tObjBase*, int32_t /*dx*/, int32_t /*dy*/) { return false; }
  virtual bool mAppendToScrollBox(tObjBase* /*box*/, int32_t /*childId*/) { return false; }
  // What the name-connection registry holds under the name; null (after the registry's own
  // message) when nothing answers to it.
  virtual std::unique_ptr<tScriptBinding> mConnect(const tString& /*name*/) { return nullptr; }
  // A help page, in the frame when it is a browser, else in a browser of the host's choosing.
  virtual void mOpenPage(tObjBase* /*owner*/, const tString& /*name*/, tObjBase* /*frame*/) {}
  // Sequence scenes (tSeqScene): finish, pause or resume one.
  virtual bool mIsSeqScene(tObjBase*) { return false; }
  virtual void mSeqSceneOp(tObjBase* /*scene*/, eScriptMediaOp) {}
};

void gSetScriptHost(tScriptHost* host);  // null removes it
tScriptHost* gGetScriptHost();            // never null: a host that does nothing when none is set
