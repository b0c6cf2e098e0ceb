/*
 * Turns the channel names of the environment into option bits and open streams, then sends each
 * text to the channels whose bits are set. gParseDebugOptions has to run first, since gDebugPrintf
 * writes nothing while gOptions is 0. gDebugReportV formats a report once and passes the finished
 * text both to those channels and to the debug part.
 */
#include "engine/foundation/tDebug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tDebugTargets.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"
#include "platform/tDebugDevices.h"
#include "platform/tEnvironment.h"

uint8_t gDebugQuiet = 0;

namespace {

// One buffer byte stays free for the '\r' the serial port adds before a final '\n'.
constexpr size_t kPrintfBytes = 1000;

uint16_t gOptions = 0;
std::unique_ptr<tDebugStream> gComPort;
std::unique_ptr<tDebugStream> gLogFile;

// Folds a to z in the token only, so the word must be given in capitals.
bool gTokenIs(std::string_view token, std::string_view word) {
  if (token.size() != word.size()) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    char c = token[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

// The length is tested first, which makes token[3] valid and rejects COM10; COM5 fails the digit
// range.
bool gIsComToken(std::string_view token) {
  return token.size() == 4 && gTokenIs(token.substr(0, 3), "COM") && token[3] >= '1' && token[3] <= '4';
}

void gOpenEnvironmentLog() {
  if (gLogFile != nullptr) return;  // already open: no second header
  const std::string path = gLogFilePath("j8.log");
  if (path.empty()) return;
  gLogFile = gDebugDevices().mOpenFile(path, eDebugFileMode::kOpenAlwaysAtEnd);
  // A log that cannot be opened is no error: the option bit stays set, and gDebugPrintf tests the
  // stream itself.
  if (gLogFile == nullptr) return;
  const std::string header = gLogFileHeader();
  gLogFile->mWrite(header.data(), header.size());
}

}  // namespace

uint16_t gDebugOptions() { return gOptions; }

std::unique_ptr<tDebugStream> gOpenDebugComPort(const char* device) {
  if (device == nullptr || !gIsComToken(device)) return nullptr;
  // Subtracting '0' turns the digit into the port number, so COM3 gives 3.
  return gDebugDevices().mOpenSerialPort(device[3] - '0', 57600, false);
}

void gParseDebugOptions() {
  gOptions = 0;
  // Remembered until the loop is done, so the notice also reaches channels named later in the
  // list.
  const char* unavailable[2] = {nullptr, nullptr};
  for (const std::string& channel : gDebugChannelsFromEnvironment()) {
    const std::string_view token = channel;
    if (gTokenIs(token, "DBWIN")) {
      gOptions |= kDebugOptionDebugger;
    } else if (gTokenIs(token, "WINDOW")) {
      unavailable[0] = "WINDOW";
    } else if (gIsComToken(token)) {
      gOptions |= kDebugOptionComPort;
      gComPort = gOpenDebugComPort(channel.c_str());
    } else if (gTokenIs(token, "FILE")) {
      gOptions |= kDebugOptionFile;
      gOpenEnvironmentLog();
    } else if (gTokenIs(token, "MONO")) {
      unavailable[1] = "MONO";
    }
  }
  gDebugDevices().mListenOnDebugger((gOptions & kDebugOptionDebugger) != 0);
  // Quiet mode suppresses just the messages; the channels are already set up.
  if (gDebugQuiet != 0) return;
  for (const char* token : unavailable)
    if (token != nullptr) gDebugPrintf("MLDEBUG: %s has no device here and is ignored\n", token);
  gDebugReport("Debug Output On\n");
}

void gDebugPrintf(const char* format, ...) {
  if (gOptions == 0) return;
  char text[kPrintfBytes];
  va_list args;
  va_start(args, format);
  // With a size of 999 the text has at most 998 characters and its terminator. Adding '\r' then
  // makes 999 characters and puts the new terminator in the last byte, text[999].
  std::vsnprintf(text, kPrintfBytes - 1, format, args);
  va_end(args);
  if ((gOptions & kDebugOptionDebugger) != 0) gDebugDevices().mWriteDebugger(text);
  if ((gOptions & kDebugOptionFile) != 0 && gLogFile != nullptr) gLogFile->mWrite(text, std::strlen(text));
  // The serial port comes last because its line ending is changed in the shared buffer, and the
  // other channels must get the plain '\n'.
  if ((gOptions & kDebugOptionComPort) != 0) {
    const size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\n') {
      text[length - 1] = '\r';
      text[length] = '\n';
      text[length + 1] = '\0';
    }
    if (gComPort != nullptr) gComPort->mWrite(text, std::strlen(text));
  }
}

void gDebugReportV(const char* format, va_list args) {
  if (gDebugQuiet != 0) return;
  char text[kPrintfBytes];
  // The arguments are used up here, once. Both outputs then take the result through "%s", so a
  // percent sign in it is not read as a format.
  std::vsnprintf(text, kPrintfBytes - 1, format, args);
  gDebugPrintf("%s", text);
  if (gIsDebugPartAvailable()) gDebugPrintfToSay(gDebugSay, "%s", text);
}

void gDebugReport(const char* format, ...) {
  va_list args;
  va_start(args, format);
  gDebugReportV(format, args);
  va_end(args);
}

// The option bits stay set; later output skips the closed streams because their pointers are null.
void gCloseDebugOutputs() {
  gComPort.reset();
  gLogFile.reset();
}

void gReportErrorAndQuit(const tString& text, int16_t code) {
  // The box comes before the quit request, so the text is shown first.
  gShowMessageBoxStrings(tString(""), text, 0);
  gGetEvtMgr().mRequestQuit(1, code >= 0);
}

void gReportErrorAndQuit(const char* text, int16_t code) { gReportErrorAndQuit(tString(text), code); }
