// The stage's game objects: one global pointer for each object the stage keeps, null while that
// object does not exist, and the few program-wide values of the frame and the quit road.
//
// The stage makes the permanent objects (the deferred-event object, the network object, the
// sound queue, the intro, the dialog layers, the player cursors) in its contents step; the game
// starts make the play and table managers and hand them to a mode (tStageMode.h). The globals of
// a mode's objects (gPlayManager, gSeatPlayManagers, gLocalBoardSeat; gRVManager; gMJManager,
// gGame) are set only when that mode enters and cleared when it leaves. Each object is a child of
// the stage. Deleting one means removing it from its parent with hiding, deleting it and setting
// its pointer to null, in that order. The classes of the subsystems built later are only named
// here; the stage reaches them through tStageLinks.h. Main thread only.
#pragma once

#include <cstdint>

class tChatManager;
class tGame;
class tMJManager;
class tNextFrameEvent;
class tObjBase;
class tPairlockCursor;
class tPairlockDialogObj;
class tPairlockNetworkObj;
class tPlayManager;
class tRVManager;

constexpr int32_t kStageSeats = 5;
constexpr int32_t kDialogLayers = 6;
constexpr int32_t kGameDialogLayer = 4;  // the layer every game dialog opens on

// Microseconds of the clock part, set once at the start of every frame.
extern double gFrameTime;

extern tPlayManager* gPlayManager;  // the current tile play manager (a multi-board game: the local board)
extern tPlayManager* gSeatPlayManagers[kStageSeats];  // one per seat, in multi-board games only
extern int32_t gLocalBoardSeat;  // the local seat of a multi-board game; -1 when one board is played
extern tRVManager* gRVManager;
extern tMJManager* gMJManager;
extern tGame* gGame;
extern tChatManager* gChatManager;

extern tNextFrameEvent* gNextFrameEvent;
extern tPairlockNetworkObj* gPairlockNet;
extern tObjBase* gSoundQueue;
extern tObjBase* gIntro;
extern tPairlockDialogObj* gDialogLayers[kDialogLayers];
extern tPairlockCursor* gPlayerCursors;

// The quit road: a Quit item or the window's close was chosen (cleared once it is handled).
extern int32_t gQuitRequested;
// A tournament run is in progress.
extern uint8_t gTournamentRunning;
// The tile-game type of the next tile-game start (the game-event handler's).
extern int32_t gPendingGameType;

// The objects and flags of the game's road: the reward screen after a tile game (null while none
// shows), the multi-player command's request, the title's quick return, a pending bonus round, the
// mah-jongg game kept for resumption, and when the dialog lock is released (milliseconds, 0 while
// not counting).
extern tObjBase* gRewardObj;
extern uint8_t gMultiPlayRequested;
extern uint8_t gBackToTitle;
extern uint8_t gBonusRoundPending;
extern uint8_t gMJGameSuspended;
extern uint32_t gPointerPauseUntil;
// The player pointer sprites stand for the system pointer (a game's furniture or the title shows
// them); until then the system pointer stays.
extern uint8_t gSpritePointers;
