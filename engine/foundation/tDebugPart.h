// The debug part: the engine service that routes the text of debug channels (tSay) to targets by
// channel bits.
//
// Bits: 1 the default channel (named by the "Default" setting, when enabled), 2 the debugger
// (standard error), 4 the serial port, 8 the debug window, 16 a second monitor, 32 the mono
// screen, 64 standard output, 128 << n log file n (n = 0..15). The debug window, second monitor
// and mono screen have no device on this platform and write nothing.
// Settings are read once, on the first output, from "MLDEBUG.INI" (section "DEBUG") in the
// writable folder, else in the program's folder; without it only the debugger and the log files
// are enabled.
// Log files with a relative name live in the writable folder. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/foundation/tPart.h"

class tDebugPart : public tPart {
 public:
  virtual void mOutput(const char* text, uint32_t mask) = 0;
  // The channel bit of the opened (or already open) log file, or 0.
  virtual uint32_t mOpenLogFile(const char* name, bool append, bool create) = 0;
  virtual void mCloseLogFile(uint32_t bit) = 0;
  virtual void mCloseLogFileByName(const char* name) = 0;
};

class tWinDbg;
class tWinComPort;
class tWin32Mono;
class tConsolePrintf;
class tWinDbgFile;

class twDebugPart : public tDebugPart {
 public:
  static constexpr uint32_t kDefaultBit = 1;
  static constexpr uint32_t kDebuggerBit = 2;
  static constexpr uint32_t kComPortBit = 4;
  static constexpr uint32_t kWindowBit = 8;
  static constexpr uint32_t k2ndMonitorBit = 16;
  static constexpr uint32_t kMonoBit = 32;
  static constexpr uint32_t kPrintfBit = 64;
  static constexpr uint32_t kFirstLogBit = 128;
  static constexpr int32_t kLogFiles = 16;

  class tDbgTarget {
   public:
    virtual ~tDbgTarget() = default;
    virtual void mWrite(const char* text) = 0;
  };

  twDebugPart();
  ~twDebugPart() override;

  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override {}
  void mStop() override {}

  void mOutput(const char* text, uint32_t mask) override;
  uint32_t mOpenLogFile(const char* name, bool append, bool create) override;
  void mCloseLogFile(uint32_t bit) override;
  void mCloseLogFileByName(const char* name) override;

  // Settings as read (for tests and reports); reading happens on the first output.
  void mReadConfig();
  uint32_t mGetEnableMask() const { return fEnableMask; }
  uint32_t mGetDefaultChannel() const { return fDefaultChannel; }
  int32_t mGetComPortNumber() const { return fComPortNumber; }
  int32_t mGetComBaud() const { return fComBaud; }

  static twDebugPart* mInstance() { return sInstance; }
  // The channel bit of a channel name ("Debugger", "ComPort", "Window", "2ndMonitor", "mono",
  // "printf", any case), or 0.
  static uint32_t mChannelForName(const char* name);
  // The smallest standard rate at least `baud`; above 128000, 256000.
  static int32_t mRoundBaudRate(int32_t baud);

 private:
  void mWriteTo(uint32_t bit, const char* text);

  static twDebugPart* sInstance;
  static tWinDbg* sWindow;

  std::unique_ptr<tWin32Mono> fMono;
  std::unique_ptr<tWinComPort> fComPort;
  std::unique_ptr<tConsolePrintf> fConsole;
  std::array<std::unique_ptr<tWinDbgFile>, kLogFiles> fLogFiles;
  uint32_t fEnableMask = 0;
  uint32_t fDefaultChannel = 0;
  uint8_t fSettingsRead = 0;
  int32_t fComPortNumber = 0;
  int32_t fComBaud = 19200;
};

// The started debug part; throws tPart::tPartBindingException when there is none.
tDebugPart* gGetDebugPart();
bool gIsDebugPartAvailable();
