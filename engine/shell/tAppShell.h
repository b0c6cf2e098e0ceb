// The window shell: program entry, the main window, the message loop and shut-down.
//
// gWinMain starts the parts, the file system and the engine strings, creates the 960 by 720
// window through the platform's window backend, runs the six guarded stage start-up steps and
// then the message loop, which runs one stage frame whenever no message waits. The window
// procedure turns mouse, key, menu, close and timer messages into event records. Every failure
// (a start-up step, or a fault thrown in a frame) is shown in a message box and ends the program
// through gAppShutdown with a non-zero status; a tFatalShutdown, already shown, ends it the same
// way without a box. gAppShutdown runs once and leaves by throwing tAppExit, which gWinMain turns
// into its result. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "platform/tWindowBackend.h"

// Thrown by gAppShutdown: the process is to end with this code.
struct tAppExit {
  int32_t fCode;
};

// Thrown by game code that has already told the player why the program cannot go on (a data file
// it needs is missing): the start-up steps and the frame boundary shut the program down in order
// with this code, without a second message, once the work in hand has unwound.
struct tFatalShutdown {
  int32_t fCode;
};

constexpr int32_t kStageWidth = 960;
constexpr int32_t kStageHeight = 720;
constexpr int32_t kPCMTimerId = 1;
constexpr int32_t kMenuTimerId = 2;
constexpr uint32_t kMenuTimerMilliseconds = 55;

// The whole program; the result is the process's exit code.
int32_t gWinMain();
bool gStartStage(int32_t x, int32_t y, int32_t width, int32_t height);
// Shuts down once (the stage, the blitter, the cast, the registries, debug output, the file
// session, the parts) and throws tAppExit{exitCode}; a second call returns at once.
void gAppShutdown(int32_t exitCode = 0);
bool gHasShutDown();

intptr_t gMessageLoop();
intptr_t gMainWndProc(const tWindowMessage& message);
void gHandleMouseMessage(const tWindowMessage& message);
void gPaintMainWindow();
void gRunIdle();
// Inside work that holds the frame for a while (a palette blend): hands the window's waiting
// messages to the window procedure as the message loop would, so that input is queued, sound
// refills and paints go on; a quit message is put back for the message loop.
void gPumpWindowMessages();
// One stage frame; a fault thrown from it is shown and shuts the program down (status 1).
void gIdleCallback();
void gSetIdleCallback(void (*callback)());
bool gResizeStage(int32_t x, int32_t y, int32_t width, int32_t height);

int32_t gGetFrameTop();
int32_t gGetFrameBottom();
int32_t gGetFrameLeft();
int32_t gGetFrameRight();
int32_t gGetWindowWidth();
int32_t gGetWindowHeight();
int32_t gGetWindowLeft();
int32_t gGetWindowTop();
bool gIsPopupMode();
// True while a menu of the window is open (its own loop runs the frames).
bool gIsMenuOpen();
// In popup mode, whether the stage row y lies under the menu bar, which then shows over the
// stage's top rows.
bool gIsInMenuStrip(int32_t y);
int32_t gGetStageWidth();
int32_t gGetStageHeight();
bool gQuitWithoutAsking();

// The translation tables: a mouse message to its event type (0: not a mouse message), the
// window's modifier bits to the event's. (Keys come with their engine code: tKeys.h.)
int32_t gMouseEventType(eWindowMessage message);
intptr_t gEventModifiers(uint32_t windowModifiers);

// The game's title: each call reads the title table "utitle.txt" into the program's tag table
// and answers the text of "tGameTitle" (empty when the table cannot be read). The start-up calls
// the first for the window's class name and the second for its title; gGetWindowTitle is the
// title the window got.
tString gGetGameTitle();
tString gGetGameTitle2();
const tString& gGetWindowTitle();
// The cast index the start-up loads.
const char* gGetMainDataIndexName();

// Opens the sound output through the PCM mixer.
void gSetSoundFormat(int32_t format, int32_t rate);

// Back to the state before gWinMain; for tests.
void gResetAppShellForTests();
