// Debug output and the engine's error exception.
//
// gDebugPrintf writes printf-style text to the channels the environment variable "MLDEBUG"
// selects. Outside text (file names, player names, chat, packet strings) always goes through
// "%s", never as the format. While gDebugQuiet is set, reporting sites hold their messages back.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "engine/foundation/tString.h"

extern uint8_t gDebugQuiet;

void gDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The engine's error exception: a message and a 16-bit code.
class tJ8EngineErr : public std::exception {
 public:
  tJ8EngineErr() : tJ8EngineErr("Generic J8 Engine Error.", 2) {}
  tJ8EngineErr(const char* message, uint16_t code) : fMessage(message), fCode(code), fUtf8(fMessage.mToUTF8()) {}
  tJ8EngineErr(const tString& message, uint16_t code) : fMessage(message), fCode(code), fUtf8(fMessage.mToUTF8()) {}

  const tString& mGetMessage() const { return fMessage; }
  uint16_t mGetCode() const { return fCode; }
  const char* what() const noexcept override { return fUtf8.c_str(); }

 private:
  tString fMessage;
  uint16_t fCode;
  std::string fUtf8;
};
