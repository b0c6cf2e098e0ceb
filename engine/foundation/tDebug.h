// Debug output along the environment path and the fatal-error report (the engine's errors are in
// tJ8EngineErr.h, included here for its many users).
//
// gParseDebugOptions (the first stage-start step) reads the environment variable "MLDEBUG": an
// '&'-separated list of "DBWIN" (the debugger: standard error), "FILE" ("j8.log" in the writable
// folder, appended, with a header line when opened), "COM1" to "COM4" (the serial device, when
// it exists) and "WINDOW" and "MONO" (no device here: ignored with one debug line); any case.
// gDebugPrintf then writes printf-style text to those channels, cut to fit its 1000-byte buffer.
// Reporting sites write only while gDebugQuiet is clear, the same text through gDebugPrintf and
// through gDebugPrintfToSay on gDebugSay (tSay.h): gDebugReport does all three. Outside text (file names, player names,
// chat, packet strings) always goes through "%s", never as the format. Main thread only.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tSay.h"
#include "engine/foundation/tString.h"

class tDebugStream;

extern uint8_t gDebugQuiet;

// Option bits of the environment path.
enum eDebugOption : uint16_t {
  kDebugOptionDebugger = 1,
  kDebugOptionFile = 2,
  kDebugOptionComPort = 4,
  kDebugOptionMono = 8,
  kDebugOptionWindow = 16,
};

void gParseDebugOptions();
void gDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What every reporting site writes: nothing while gDebugQuiet is set; otherwise the text through
// gDebugPrintf and on the channel gDebugSay (when a debug part runs to route it). Never throws
// for want of a debug part.
void gDebugReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
void gDebugReportV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// "COM1" to "COM4", set to 57600 baud 8N1; null when the device is missing or refuses.
std::unique_ptr<tDebugStream> gOpenDebugComPort(const char* device);
void gCloseDebugOutputs();
uint16_t gDebugOptions();
// True while a report's channel copy is written and the environment path's "DBWIN" already gave
// the debugger stream the same line: the debug part then hands it over as a copy, which the
// system's stream drops, so a terminal shows each report once.
bool gDebuggerHasThisReport();

// Shows `text` in a box with an empty title and OK, then asks the event manager to quit with
// exit code 1; the player is asked to confirm only when `code` is not negative.
void gReportErrorAndQuit(const tString& text, int16_t code);
void gReportErrorAndQuit(const char* text, int16_t code);
