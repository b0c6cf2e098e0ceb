// Where the engine's debug output leaves the program: the debugger stream, standard output and
// standard error, serial ports and log files, with the local time for log headers.
//
// The debugger stream is standard error while someone listens to it: a debugger traces the
// program, or the debug options asked for it ("DBWIN"). Otherwise its text is dropped, as the
// system's debugger output is when no debugger runs, so an ordinary start writes nothing to the
// terminal.
//
// The debug output (tDebug, tSay, twDebugPart) and the memory manager's reports reach the outside
// only through this interface. Tests install their own devices to capture what would otherwise
// reach the terminal; until then the system's devices are used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct tLocalTime {
  int32_t fYear = 1970, fMonth = 1, fDay = 1, fHour = 0, fMinute = 0, fSecond = 0;
};

// An open serial device or log file. Closing (destruction) puts a serial device's settings back.
class tDebugStream {
 public:
  virtual ~tDebugStream() = default;
  virtual bool mWrite(const char* bytes, size_t count) = 0;
};

enum class eDebugFileMode {
  kOpenAlwaysAtEnd,    // create when missing, write at the end
  kOpenExistingAtEnd,  // only an existing file, write at the end
  kCreateAlways,       // create or truncate
  kOpenExisting,       // only an existing file, write from the start
};

class tDebugDevices {
 public:
  virtual ~tDebugDevices() = default;
  virtual void mWriteDebugger(const char* text) = 0;
  // A report's second copy, from the debug channel, after "DBWIN" gave the debugger the first:
  // the system's stream, which a terminal shows, drops it so that each line appears once.
  virtual void mWriteDebuggerCopy(const char* text) { mWriteDebugger(text); }
  // The debug options asked for the debugger stream (true) or not (false).
  virtual void mListenOnDebugger(bool listen) = 0;
  virtual void mWriteStandardOutput(const char* text) = 0;
  // Always written: what the person who started the program must read.
  virtual void mWriteStandardError(const char* text) = 0;
  // Serial port 1 to 4, opened for writing only and only when the device exists, set to `baud`,
  // 8 data bits, no parity, 1 stop bit; with `softwareFlow`, XON/XOFF both ways. Null when the
  // device is missing or refuses the settings.
  virtual std::unique_ptr<tDebugStream> mOpenSerialPort(int32_t port, int32_t baud, bool softwareFlow) = 0;
  // A file opened for reading and writing (UTF-8 path); null when it cannot be opened.
  virtual std::unique_ptr<tDebugStream> mOpenFile(const std::string& path, eDebugFileMode mode) = 0;
  // The whole of a small text file, at most `limit` bytes; false when it cannot be read.
  virtual bool mReadFile(const std::string& path, size_t limit, std::string& text) = 0;
  virtual tLocalTime mLocalTime() = 0;
};

tDebugDevices& gDebugDevices();
// The system's own devices, whatever is installed.
tDebugDevices& gSystemDebugDevices();
// Installs devices (tests); null puts the system's own back.
void gSetDebugDevices(tDebugDevices* devices);
