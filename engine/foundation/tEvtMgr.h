// The event queue and the event manager.
//
// All input and every asynchronous notice reaches the game as an event record in one ring of
// 256 slots, of which at most 255 hold records; a full ring refuses new records. The stage drains
// the ring once a frame and offers each record to the object tree. tEvtMgr also holds the
// program's run flag and exit code: once quitting has been requested no further event is
// delivered. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "platform/tKeys.h"  // the engine's key codes (eKeyCode)

enum eEventType : int32_t {
  kEvtNone = 0,
  kEvtLeftDown = 1,
  kEvtMiddleDown = 2,
  kEvtRightDown = 3,
  kEvtLeftUp = 4,
  kEvtMiddleUp = 5,
  kEvtRightUp = 6,
  kEvtMouseMove = 7,
  kEvtKey = 8,
  kEvtControl = 9,
  kEvtSequenceDone = 10,
  kEvtStreamDone = 11,
  kEvtStreamLooped = 12,
  kEvtMenu = 14,
  kEvtTimer = 15,
  kEvtTextDialogClosed = 16,
  kEvtButtonNotice = 19,
  kEvtButtonNotice2 = 20,
  kEvtNotification = 21,
  kEvtApplication = 0x1000,
};

// Modifier bits of mouse and key events.
enum eEventModifier : int32_t {
  kModLeftButton = 1,
  kModMiddleButton = 2,
  kModRightButton = 4,
  kModShift = 0x20000,
  kModControl = 0x100000,
};

constexpr intptr_t kCmdCloseProgram = 0xABCD;  // the menu command a window close posts

// A type and seven argument words. The words are pointer-sized, since some carry objects;
// fWord[1] to fWord[7] are the argument words as numbered in the event table, fWord[0] is unused.
// Code reads and writes them only through the typed views of engine/foundation/tEvtViews.h.
struct tEvtRecord {
  int32_t fType = kEvtNone;
  intptr_t fWord[8] = {};
};

// Something a notification can be delivered to at once (the objects of the visual tree).
class tEventTarget {
 public:
  virtual ~tEventTarget() = default;
  virtual bool mHandleEvent(tEvtRecord& event) = 0;
};

class tEvtMgr {
 public:
  static constexpr int32_t kRingSize = 256;
  enum eValueKind : int32_t { kValueNumber = 1, kValueObject = 7 };

  tEvtMgr() { mInit(); }
  virtual bool mInit();
  virtual bool mReinit() { return mInit(); }
  virtual ~tEvtMgr();
  // Frees what a record owns: a notification's message text, and its text value for kind 7.
  virtual void mDisposeEvent(tEvtRecord& event);

  bool mPostEvent(const tEvtRecord& event);
  bool mPopEvent(tEvtRecord& out);
  // Clears the run flag and stores the code; with `ask`, only when the player answers yes.
  bool mRequestQuit(int32_t exitCode, bool ask);
  // A type-21 record: to the target at once (then disposed), or queued when there is none.
  // The manager takes ownership of `message` and, for kind 7, of the tString `value` points to.
  bool mSendNotification(intptr_t senderId, tString* message, tEventTarget* target, int32_t valueKind,
                         const void* value);

  bool mIsRunning() const { return fRunning; }
  int32_t mGetExitCode() const { return fExitCode; }
  int32_t mGetCount() const { return fCount; }

 private:
  bool fRunning = true;
  int32_t fExitCode = 0;
  int32_t fCount = 0;
  int32_t fWriteIndex = 0;
  int32_t fReadIndex = 0;
  tEvtRecord fRing[kRingSize];
};

// The program-wide event manager.
tEvtMgr& gGetEvtMgr();
bool gPostEvent(const tEvtRecord& event);
