// Typed views of the event record, one plain struct per event type of the engine.
//
// A view reads a record with mFrom and writes one with mRecord; each keeps its words exactly where
// the event table puts them, so a record read and written again is the same record. Reading a view
// from a record of another type is a programmer error (J8_ASSERT): callers test the type first
// (mIs), which is the usual road. Application events (0x1000) are read through tAppEvent, whose
// kinds and their own views belong to the layers that post them. Only these views touch the
// record's words. Header only, free to copy; any thread.
#pragma once

#include <cstdint>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tJ8EngineErr.h"

// Buttons pressed and released (types 1 to 6) and the pointer moved (7): words 1 and 2 the point
// in stage coordinates, 3 the modifier bits (eEventModifier).
struct tMouseEvent {
  int32_t fType = kEvtNone;
  int32_t fX = 0;
  int32_t fY = 0;
  int32_t fModifiers = 0;

  static constexpr bool mIs(int32_t type) { return type >= kEvtLeftDown && type <= kEvtMouseMove; }
  static bool mIs(const tEvtRecord& record) { return mIs(record.fType); }
  static tMouseEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a mouse event read from another event");
    return {record.fType, int32_t(record.fWord[1]), int32_t(record.fWord[2]), int32_t(record.fWord[3])};
  }
  // The view of a mouse event; of any other event an empty view (type kEvtNone, at 0, 0).
  static tMouseEvent mOrNone(const tEvtRecord& record) { return mIs(record) ? mFrom(record) : tMouseEvent{}; }
  tEvtRecord mRecord() const {
    J8_ASSERT(mIs(fType), "a mouse event written with another type");
    tEvtRecord record;
    record.fType = fType;
    record.fWord[1] = fX;
    record.fWord[2] = fY;
    record.fWord[3] = fModifiers;
    return record;
  }
  bool mHas(eEventModifier bit) const { return (fModifiers & bit) != 0; }
};

// A key (type 8): word 1 the engine's key code or the character in the low 16 bits, with the
// modifier bits Shift and Control added.
struct tKeyEvent {
  int32_t fKey = 0;

  static bool mIs(const tEvtRecord& record) { return record.fType == kEvtKey; }
  static tKeyEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a key event read from another event");
    return {int32_t(record.fWord[1])};
  }
  tEvtRecord mRecord() const {
    tEvtRecord record;
    record.fType = kEvtKey;
    record.fWord[1] = fKey;
    return record;
  }
  int32_t mCode() const { return fKey & 0xFFFF; }
  bool mHas(eEventModifier bit) const { return (fKey & bit) != 0; }
};

// A control clicked (type 9): words 1 and 2 the point, 3 the control's object id, 4 the control,
// 5 the modifier bits of the click.
struct tControlEvent {
  int32_t fX = 0;
  int32_t fY = 0;
  int32_t fControlId = 0;
  void* fControl = nullptr;
  intptr_t fModifiers = 0;

  static bool mIs(const tEvtRecord& record) { return record.fType == kEvtControl; }
  static tControlEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a control event read from another event");
    return {int32_t(record.fWord[1]), int32_t(record.fWord[2]), int32_t(record.fWord[3]),
            reinterpret_cast<void*>(record.fWord[4]), record.fWord[5]};
  }
  tEvtRecord mRecord() const {
    tEvtRecord record;
    record.fType = kEvtControl;
    record.fWord[1] = fX;
    record.fWord[2] = fY;
    record.fWord[3] = fControlId;
    record.fWord[4] = reinterpret_cast<intptr_t>(fControl);
    record.fWord[5] = fModifiers;
    return record;
  }
  // The click of this control (a record of type 9 whose control word is `control`).
  static bool mIsFrom(const tEvtRecord& record, const void* control) {
    return mIs(record) && reinterpret_cast<const void*>(record.fWord[4]) == control;
  }
};

// An object's notice about itself: a sequence finished (type 10), a sound stream finished or
// looped (11, 12), the pointer entered or left a sequence button (19, 20). Word 3 the sender's id
// (object id, stream id or sprite id), word 4 the sender.
struct tSenderEvent {
  int32_t fType = kEvtSequenceDone;
  intptr_t fSenderId = 0;
  void* fSender = nullptr;

  static constexpr bool mIs(int32_t type) {
    return type == kEvtSequenceDone || type == kEvtStreamDone || type == kEvtStreamLooped || type == kEvtButtonNotice ||
           type == kEvtButtonNotice2;
  }
  static bool mIs(const tEvtRecord& record) { return mIs(record.fType); }
  static tSenderEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a sender's notice read from another event");
    return {record.fType, record.fWord[3], reinterpret_cast<void*>(record.fWord[4])};
  }
  tEvtRecord mRecord() const {
    J8_ASSERT(mIs(fType), "a sender's notice written with another type");
    tEvtRecord record;
    record.fType = fType;
    record.fWord[3] = fSenderId;
    record.fWord[4] = reinterpret_cast<intptr_t>(fSender);
    return record;
  }
  // The notice of `type` that `sender` posted.
  static bool mIsFrom(const tEvtRecord& record, int32_t type, const void* sender) {
    return record.fType == type && reinterpret_cast<const void*>(record.fWord[4]) == sender;
  }
};

// A menu command (type 14): word 1 the command number (kCmdCloseProgram asks to close).
struct tMenuEvent {
  int32_t fCommand = 0;

  static bool mIs(const tEvtRecord& record) { return record.fType == kEvtMenu; }
  static tMenuEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a menu command read from another event");
    return {int32_t(record.fWord[1])};
  }
  tEvtRecord mRecord() const {
    tEvtRecord record;
    record.fType = kEvtMenu;
    record.fWord[1] = fCommand;
    return record;
  }
};

// An engine timer fired (type 15): word 1 its code, word 2 the timer's id.
struct tTimerEvent {
  intptr_t fCode = 0;
  intptr_t fTimerId = 0;

  static bool mIs(const tEvtRecord& record) { return record.fType == kEvtTimer; }
  static tTimerEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a timer event read from another event");
    return {record.fWord[1], record.fWord[2]};
  }
  tEvtRecord mRecord() const {
    tEvtRecord record;
    record.fType = kEvtTimer;
    record.fWord[1] = fCode;
    record.fWord[2] = fTimerId;
    return record;
  }
};

// A modal text dialog closed (type 16): no words.
struct tDialogClosedEvent {
  static bool mIs(const tEvtRecord& record) { return record.fType == kEvtTextDialogClosed; }
  tEvtRecord mRecord() const {
    tEvtRecord record;
    record.fType = kEvtTextDialogClosed;
    return record;
  }
};

// A script notification (type 21): word 1 the message text, 2 the value kind (tEvtMgr::eValueKind),
// 3 the value (a number, or for kind 7 the tString it points to), 4 the target or null, 5 the
// sender's id. The record owns the message and a kind-7 value (tEvtMgr::mDisposeEvent frees them).
struct tNotificationEvent {
  tString* fMessage = nullptr;
  int32_t fValueKind = 0;
  intptr_t fValue = 0;
  tEventTarget* fTarget = nullptr;
  intptr_t fSenderId = 0;

  static bool mIs(const tEvtRecord& record) { return record.fType == kEvtNotification; }
  static tNotificationEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a notification read from another event");
    return {reinterpret_cast<tString*>(record.fWord[1]), int32_t(record.fWord[2]), record.fWord[3],
            reinterpret_cast<tEventTarget*>(record.fWord[4]), record.fWord[5]};
  }
  tEvtRecord mRecord() const {
    tEvtRecord record;
    record.fType = kEvtNotification;
    record.fWord[1] = reinterpret_cast<intptr_t>(fMessage);
    record.fWord[2] = fValueKind;
    record.fWord[3] = fValue;
    record.fWord[4] = reinterpret_cast<intptr_t>(fTarget);
    record.fWord[5] = fSenderId;
    return record;
  }
  // The kind-7 value's text.
  tString* mValueText() const {
    return fValueKind == tEvtMgr::kValueObject ? reinterpret_cast<tString*>(fValue) : nullptr;
  }
};

// An application event (type 0x1000): word 1 its kind, words 2 to 5 its values A to D, defined by
// the layer that posts the kind (the toolkit's controls, network play, the play screens, the
// stage). The views of the kinds read and write their records through this one.
struct tAppEvent {
  int32_t fKind = 0;
  intptr_t fA = 0;
  intptr_t fB = 0;
  intptr_t fC = 0;
  intptr_t fD = 0;

  static bool mIs(const tEvtRecord& record) { return record.fType == kEvtApplication; }
  static bool mIs(const tEvtRecord& record, int32_t kind) {
    return record.fType == kEvtApplication && record.fWord[1] == kind;
  }
  static tAppEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "an application event read from another event");
    return {int32_t(record.fWord[1]), record.fWord[2], record.fWord[3], record.fWord[4], record.fWord[5]};
  }
  // The record of the view of `kind`.
  static tAppEvent mFrom(const tEvtRecord& record, int32_t kind) {
    J8_ASSERT(mIs(record, kind), "an application event read as another kind");
    return mFrom(record);
  }
  tEvtRecord mRecord() const {
    tEvtRecord record;
    record.fType = kEvtApplication;
    record.fWord[1] = fKind;
    record.fWord[2] = fA;
    record.fWord[3] = fB;
    record.fWord[4] = fC;
    record.fWord[5] = fD;
    return record;
  }
};

// The view of an application event kind that carries nothing but its kind.
template <int32_t kKindValue>
struct tAppSignal {
  static constexpr int32_t kKind = kKindValue;

  static bool mIs(const tEvtRecord& record) { return tAppEvent::mIs(record, kKind); }
  static tAppSignal mFrom(const tEvtRecord& record) {
    tAppEvent::mFrom(record, kKind);
    return {};
  }
  tEvtRecord mRecord() const { return tAppEvent{kKind}.mRecord(); }
};
