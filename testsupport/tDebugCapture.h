// Test devices for debug output: keep what would reach the terminal (the debugger stream as if a
// debugger listened), give a fixed local time and record serial output; files go to the system's
// devices.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/foundation/tDebug.h"
#include "platform/tDebugDevices.h"

class tCaptureDebugDevices : public tDebugDevices {
 public:
  class tRecorder : public tDebugStream {
   public:
    explicit tRecorder(std::string& into) : fInto(into) {}
    bool mWrite(const char* bytes, size_t count) override {
      fInto.append(bytes, count);
      return true;
    }

   private:
    std::string& fInto;
  };

  tCaptureDebugDevices() { gSetDebugDevices(this); }
  ~tCaptureDebugDevices() override { gSetDebugDevices(nullptr); }

  void mWriteDebugger(const char* text) override { fDebugger += text; }
  void mListenOnDebugger(bool listen) override { fListening = listen; }
  void mWriteStandardOutput(const char* text) override { fStandardOutput += text; }
  void mWriteStandardError(const char* text) override { fStandardError += text; }
  std::unique_ptr<tDebugStream> mOpenSerialPort(int32_t port, int32_t baud, bool softwareFlow) override {
    ++fSerialOpens;
    fSerialPort = port;
    fSerialBaud = baud;
    fSerialFlow = softwareFlow;
    if (!fSerialExists) return nullptr;
    return std::make_unique<tRecorder>(fSerial);
  }
  std::unique_ptr<tDebugStream> mOpenFile(const std::string& path, eDebugFileMode mode) override {
    return gSystemDebugDevices().mOpenFile(path, mode);
  }
  bool mReadFile(const std::string& path, size_t limit, std::string& text) override {
    return gSystemDebugDevices().mReadFile(path, limit, text);
  }
  tLocalTime mLocalTime() override { return fTime; }

  std::string fDebugger;
  bool fListening = false;
  std::string fStandardOutput;
  std::string fStandardError;
  std::string fSerial;
  bool fSerialExists = true;
  int32_t fSerialOpens = 0;
  int32_t fSerialPort = 0;
  int32_t fSerialBaud = 0;
  bool fSerialFlow = false;
  tLocalTime fTime{2024, 3, 4, 9, 5, 7};
};

// Debug output on the debugger channel, kept for the test's life, with the quiet flag clear;
// the channels are off again afterwards. Turning them on and off writes no greeting, so no debug
// part needs to run.
class tCapturedDebugOutput {
 public:
  tCapturedDebugOutput() : fQuiet(gDebugQuiet) {
    gDebugQuiet = 1;
    setenv("MLDEBUG", "DBWIN", 1);
    gParseDebugOptions();
    gDebugQuiet = 0;
  }
  ~tCapturedDebugOutput() {
    unsetenv("MLDEBUG");
    gDebugQuiet = 1;
    gParseDebugOptions();
    gDebugQuiet = fQuiet;
  }
  const std::string& mText() const { return fDevices.fDebugger; }
  // What was printed since the last take.
  std::string mTake() {
    std::string text;
    text.swap(fDevices.fDebugger);
    return text;
  }

 private:
  tCaptureDebugDevices fDevices;
  uint8_t fQuiet;
};
