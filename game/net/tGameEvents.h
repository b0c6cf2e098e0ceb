// The game's application events (type 0x1000, kind in word 1) and their views.
//
// Posted by network play (packets, starts, players lost), the play screens (click results, scene
// and game starts from their dialogs) and the stage itself (follow-up steps, queued for the next
// frame); the play managers, the dialogs and the stage's game-event handler read them. Named here,
// the lowest layer all of them include. The toolkit's controls post kinds of their own into the
// same word (engine/ui/tToolkitEvents.h: 3, 20, 21, 22); the stage, which hears both, checks that
// the two sets never meet. Header only.
#pragma once

#include <cstdint>

#include "engine/foundation/tEvtViews.h"

enum eGameEvent : int32_t {
  kGameEventPopup = 0,            // (x, y): the menu bar as a popup at a right click nobody took
  kGameEventSceneChange = 1,      // (step 0-2, scene, restart clock): the tile games' scene change
  kGameEventClickResult = 2,      // (result): a tile press's or a click acknowledgement's result code
  kGameEventPacket = 4,           // (packet type, packet id, sender seat, from this machine)
  kGameEventNetStart = 5,         // (game kind): every machine caught up, start the game
  kGameEventTwoPlayer = 6,        // a two-player start request
  kGameEventSecondHalf = 8,       // the second player's half of a competition
  kGameEventStartRequest = 9,     // (a, kids, windstorm): a tile-game start request
  kGameEventStartGame = 10,       // (0, kids, windstorm): start the pending type
  kGameEventArcadeStart = 11,     // an arcade start
  kGameEventTileGameOver = 12,    // a tile game ended
  kGameEventPlayerLeft = 13,      // (seat): a player left the network game, the seat passes on
  kGameEventPlayerDropped = 14,   // (seat): the session lost the seat's player (the network object's)
  kGameEventRVStartRequest = 15,  // a Ravelstone start request
  kGameEventRVStart = 16,         // start a local Ravelstone game
  kGameEventRVSceneChange = 17,   // (step 0-2, scene, restart clock): Ravelstone's scene change
  kGameEventRVGameOver = 19,      // a Ravelstone game ended
  kGameEventTitle = 23,           // back to the title screen
  kGameEventStageSize = 24,       // switch the stage between its two sizes
  kGameEventLeaveGame = 25,       // leave the game (back to the lobby, else the title)
  kGameEventTitleEnable = 26,     // (on): the title dialog's game buttons act (1) or not (0)
};

// Kind 4, a packet arrived: words 2 the packet type, 3 the packet's id in the network object's
// received list, 4 the sending seat, 5 1 when this machine sent it.
struct tPacketEvent {
  static constexpr int32_t kKind = kGameEventPacket;
  int32_t fPacketType = 0;
  uint32_t fPacketId = 0;
  int32_t fSender = 0;
  bool fFromSelf = false;

  static bool mIs(const tEvtRecord& record) { return tAppEvent::mIs(record, kKind); }
  static tPacketEvent mFrom(const tEvtRecord& record) {
    const tAppEvent event = tAppEvent::mFrom(record, kKind);
    return {int32_t(event.fA), uint32_t(event.fB), int32_t(event.fC), event.fD != 0};
  }
  tEvtRecord mRecord() const {
    return tAppEvent{kKind, fPacketType, intptr_t(fPacketId), fSender, fFromSelf ? 1 : 0}.mRecord();
  }
};

// Kind 0: words 2 and 3 the point of the right click.
struct tPopupEvent {
  static constexpr int32_t kKind = kGameEventPopup;
  int32_t fX = 0;
  int32_t fY = 0;

  static bool mIs(const tEvtRecord& record) { return tAppEvent::mIs(record, kKind); }
  static tPopupEvent mFrom(const tEvtRecord& record) {
    const tAppEvent event = tAppEvent::mFrom(record, kKind);
    return {int32_t(event.fA), int32_t(event.fB)};
  }
  tEvtRecord mRecord() const { return tAppEvent{kKind, fX, fY}.mRecord(); }
};

// Kinds 1 and 17, the three-step scene changes: words 2 the step (0 fade out, 1 set the scene and
// rebuild, 2 fade in), 3 the scene, 4 1 when the board's clock starts again.
struct tSceneChangeEvent {
  int32_t fKind = kGameEventSceneChange;
  intptr_t fStep = 0;
  intptr_t fScene = 0;
  intptr_t fRestartClock = 0;

  static bool mIs(const tEvtRecord& record) {
    return tAppEvent::mIs(record, kGameEventSceneChange) || tAppEvent::mIs(record, kGameEventRVSceneChange);
  }
  static tSceneChangeEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a scene change read from another event");
    const tAppEvent event = tAppEvent::mFrom(record);
    return {event.fKind, event.fA, event.fB, event.fC};
  }
  tEvtRecord mRecord() const { return tAppEvent{fKind, fStep, fScene, fRestartClock}.mRecord(); }
};

// Kind 2: word 2 the result code of a tile press or of an acknowledged click.
struct tClickResultEvent {
  static constexpr int32_t kKind = kGameEventClickResult;
  int32_t fResult = 0;

  static bool mIs(const tEvtRecord& record) { return tAppEvent::mIs(record, kKind); }
  static tClickResultEvent mFrom(const tEvtRecord& record) { return {int32_t(tAppEvent::mFrom(record, kKind).fA)}; }
  tEvtRecord mRecord() const { return tAppEvent{kKind, fResult}.mRecord(); }
};

// Kind 5: word 2 the network object's game kind.
struct tNetStartEvent {
  static constexpr int32_t kKind = kGameEventNetStart;
  int32_t fGameKind = 0;

  static bool mIs(const tEvtRecord& record) { return tAppEvent::mIs(record, kKind); }
  static tNetStartEvent mFrom(const tEvtRecord& record) { return {int32_t(tAppEvent::mFrom(record, kKind).fA)}; }
  tEvtRecord mRecord() const { return tAppEvent{kKind, fGameKind}.mRecord(); }
};

// Kinds 6, 9 and 10, the tile-game starts: words 2 the first value (kind 10 acts only on 0), 3 the
// kids' flag, 4 the windstorm flag.
struct tTileStartEvent {
  int32_t fKind = kGameEventStartRequest;
  intptr_t fA = 0;
  intptr_t fKids = 0;
  intptr_t fWindstorm = 0;

  static bool mIs(const tEvtRecord& record) {
    return tAppEvent::mIs(record, kGameEventTwoPlayer) || tAppEvent::mIs(record, kGameEventStartRequest) ||
           tAppEvent::mIs(record, kGameEventStartGame);
  }
  static tTileStartEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a tile-game start read from another event");
    const tAppEvent event = tAppEvent::mFrom(record);
    return {event.fKind, event.fA, event.fB, event.fC};
  }
  tEvtRecord mRecord() const { return tAppEvent{fKind, fA, fKids, fWindstorm}.mRecord(); }
};

// Kinds 13 and 14, a seat's player lost: word 2 the seat.
struct tSeatLostEvent {
  int32_t fKind = kGameEventPlayerLeft;
  int32_t fSeat = 0;

  static bool mIs(const tEvtRecord& record) {
    return tAppEvent::mIs(record, kGameEventPlayerLeft) || tAppEvent::mIs(record, kGameEventPlayerDropped);
  }
  static tSeatLostEvent mFrom(const tEvtRecord& record) {
    J8_ASSERT(mIs(record), "a lost seat read from another event");
    const tAppEvent event = tAppEvent::mFrom(record);
    return {event.fKind, int32_t(event.fA)};
  }
  tEvtRecord mRecord() const { return tAppEvent{fKind, fSeat}.mRecord(); }
};
