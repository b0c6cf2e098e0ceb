// The application events (type 0x1000) the toolkit's controls post to their dialogs, and their views.
//
// A dialog reads them in its event handler; the controls never change a bound value themselves
// when they post one (the dialog does, and the value's notice updates the control). The game's own
// kinds share the same kind word and are named in game/net/tGameEvents.h; the stage's handler,
// which hears both, checks that the two never meet. Header only.
#pragma once

#include <cstdint>

#include "engine/foundation/tEvtViews.h"

enum eToolkitEvent : int32_t {
  kToolkitEventToggleNotice = 3,   // a push-mode toggle button with its notify flag was clicked
  kToolkitEventListChosen = 20,    // (entry index, list id): a drop list's or a list spinner's choice
  kToolkitEventSpinnerValue = 21,  // (value, value id): a numeric spinner stored a new value
  kToolkitEventDragBarSet = 22,    // a drag bar's value was set by a drag or a click
};

// Kind 20: words 2 the chosen entry's index, 3 the list's id.
struct tListChosenEvent {
  static constexpr int32_t kKind = kToolkitEventListChosen;
  int32_t fIndex = 0;
  uint32_t fListId = 0;

  static bool mIs(const tEvtRecord& record) { return tAppEvent::mIs(record, kKind); }
  static tListChosenEvent mFrom(const tEvtRecord& record) {
    const tAppEvent event = tAppEvent::mFrom(record, kKind);
    return {int32_t(event.fA), uint32_t(event.fB)};
  }
  tEvtRecord mRecord() const { return tAppEvent{kKind, fIndex, intptr_t(fListId)}.mRecord(); }
};

// Kind 21: words 2 the value now stored, 3 the value's id.
struct tSpinnerValueEvent {
  static constexpr int32_t kKind = kToolkitEventSpinnerValue;
  int32_t fValue = 0;
  int32_t fValueId = 0;

  static bool mIs(const tEvtRecord& record) { return tAppEvent::mIs(record, kKind); }
  static tSpinnerValueEvent mFrom(const tEvtRecord& record) {
    const tAppEvent event = tAppEvent::mFrom(record, kKind);
    return {int32_t(event.fA), int32_t(event.fB)};
  }
  tEvtRecord mRecord() const { return tAppEvent{kKind, fValue, fValueId}.mRecord(); }
};

using tToggleNoticeEvent = tAppSignal<kToolkitEventToggleNotice>;
using tDragBarSetEvent = tAppSignal<kToolkitEventDragBarSet>;
