// The debug part's targets: where the text of one channel bit goes. Each target opens on its
// first write and, when that fails, stays silent for the rest of the run (log files are opened
// explicitly instead). Serial ports and log files write every '\n' as CR LF.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/tDebugPart.h"
#include "platform/tDebugDevices.h"

// The debug window: there is none on this platform; the first write says so on the debugger.
class tWinDbg : public twDebugPart::tDbgTarget {
 public:
  void mWrite(const char* text) override;

 private:
  bool fTried = false;
};

// The mono screen: there is none on this platform; the first write says so on the debugger.
class tWin32Mono : public twDebugPart::tDbgTarget {
 public:
  void mWrite(const char* text) override;

 private:
  bool fTried = false;
};

// The serial port "COM<n>" at the configured rate, 8N1, XON/XOFF both ways.
class tWinComPort : public twDebugPart::tDbgTarget {
 public:
  void mConfigure(int32_t port, int32_t baud) {
    fPort = port;
    fBaud = baud;
  }
  void mWrite(const char* text) override;
  bool mIsOpen() const { return fStream != nullptr; }

 private:
  int32_t fPort = 0;
  int32_t fBaud = 19200;
  bool fTried = false;
  std::unique_ptr<tDebugStream> fStream;
};

class tConsolePrintf : public twDebugPart::tDbgTarget {
 public:
  void mWrite(const char* text) override;
};

// One log file. Opening writes the header line with the local time.
class tWinDbgFile : public twDebugPart::tDbgTarget {
 public:
  static constexpr size_t kMaxName = 259;

  bool mOpen(const char* name, bool append, bool create);
  void mClose();
  bool mIsOpen() const { return fFile != nullptr; }
  const std::string& mGetName() const { return fName; }
  void mWrite(const char* text) override;

 private:
  std::unique_ptr<tDebugStream> fFile;
  std::string fName;
};

// Writes `text` to `stream` with every '\n' as CR LF.
void gWriteWithCrLf(tDebugStream& stream, const char* text);
// The path of a log file name: relative names go to the writable folder.
std::string gLogFilePath(const std::string& name);
// "== Log file opened at hh:mm:ss on m/d/yyyy ==\n" for the current local time.
std::string gLogFileHeader();
