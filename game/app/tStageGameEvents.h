// The stage's game-event handler (tMyStage::mHandleGameEvent) and its helpers: the application
// events it acts on, written (0x1000, kind, a, b, c, d) (kinds and views in game/net/tGameEvents.h);
// the tile-game type codes the starts set are the board's. The handler
// tests an event against its groups in a fixed order, each kind matching at most one; follow-up
// events are queued for the next frame (gNextFrameEvent), never handled inside the handler.
#pragma once

#include <cstdint>

#include "game/board/tTileGameTypes.h"
#include "game/net/tGameEvents.h"  // the kinds

// The application event record (0x1000, kind, a, b, c, d).
tEvtRecord gAppEvent(int32_t kind, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0);

// True while the menu part runs.
bool gHasMenuPart();
// The windstorm game's warning, on the game dialog layer.
void gOpenWindstormAlert();
// The one-button message of a string tag on the game's dialog layer.
void gShowStageMessage(const char* tag);
// The result category of a finished single-board game (the wall of fame's and the timers'):
// `suppressed` when that game never enters the wall of fame.
int32_t gResultKind(int32_t gameType, uint8_t modeByte, int32_t currentPlayer, bool& suppressed);
// Queues an application event for the next frame (nothing once the deferred events are gone).
void gQueueGameEvent(int32_t kind, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
// Empties the network object's queues and goes back to playing alone, when there is one.
void gResetNetwork();
