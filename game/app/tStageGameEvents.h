// The application events the stage's game-event handler (tMyStage::mHandleGameEvent) acts on,
// written (0x1000, kind, a, b, c, d); the tile-game type codes the starts set are the board's. The handler
// tests an event against its groups in a fixed order, each kind matching at most one; follow-up
// events are queued for the next frame (gNextFrameEvent), never handled inside the handler.
#pragma once

#include <cstdint>

#include "game/board/tTileGameTypes.h"

enum eGameEvent : int32_t {
  kGameEventPopup = 0,         // (x, y): the menu bar as a popup at a right click nobody took
  kGameEventSceneChange = 1,   // (step 0-2, scene, restart clock)
  kGameEventPacket = 4,        // (packet type, packet id)
  kGameEventNetStart = 5,      // (game kind)
  kGameEventTwoPlayer = 6,     // a two-player start request
  kGameEventSecondHalf = 8,    // the second player's half of a competition
  kGameEventStartRequest = 9,  // (a, kids, windstorm)
  kGameEventStartGame = 10,    // (0, kids, windstorm): start the pending type
  kGameEventArcadeStart = 11,
  kGameEventTileGameOver = 12,
  kGameEventPlayerLeft = 13,
  kGameEventRVStartRequest = 15,
  kGameEventRVStart = 16,
  kGameEventRVSceneChange = 17,
  kGameEventRVGameOver = 19,
  kGameEventTitle = 23,
  kGameEventStageSize = 24,
  kGameEventLeaveGame = 25,
};

// The application event record (0x1000, kind, a, b, c, d).
struct tEvtRecord;
tEvtRecord gAppEvent(int32_t kind, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0);

// True while the menu part runs.
bool gHasMenuPart();
// The windstorm game's warning, on the game dialog layer.
void gOpenWindstormAlert();
// The result category of a finished single-board game (the wall of fame's and the timers'):
// `suppressed` when that game never enters the wall of fame.
int32_t gResultKind(int32_t gameType, uint8_t modeByte, int32_t currentPlayer, bool& suppressed);
// Queues an application event for the next frame (nothing once the deferred events are gone).
void gQueueGameEvent(int32_t kind, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
// Empties the network object's queues and goes back to playing alone, when there is one.
void gResetNetwork();
