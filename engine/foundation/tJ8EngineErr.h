// The engine's failures, in three kinds kept apart:
//   tJ8EngineErr   a failure the player is told of: a message (often a string tag's text) and a
//                  16-bit code. Start-up and the frame boundary show it.
//   tDataError     damaged input or a failed transfer (a short read, a refused value): the text of
//                  the reader or writer that met it. A caller that can go on catches it; the rest
//                  let it reach the frame boundary.
//   J8_ASSERT      a rule of the calling code broken. Always checked, in every build: a failure is
//                  thrown as tAssertFailure with the rule's text, which nothing but the frame
//                  boundary (and thread and transfer reports) catches, so the program shows it and ends.
// Failures of their own kind derive from these (tFormatError, tStrMgrCore::tLookupError, the parts'
// exceptions, the blitter's), so a handler of the kind it means catches them too. Each what() is
// the text as given, in UTF-8. Any thread.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/foundation/tString.h"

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

class tDataError : public std::runtime_error {
 public:
  explicit tDataError(const char* text) : std::runtime_error(text) {}
};

class tAssertFailure : public std::logic_error {
 public:
  tAssertFailure(const char* text, const char* file, int line) : std::logic_error(text), fFile(file), fLine(line) {}

  // Where the broken rule is written.
  const char* mFile() const { return fFile; }
  int mLine() const { return fLine; }

 private:
  const char* fFile;
  int fLine;
};

// Kept out of line and cold: a check on a hot path costs one predicted branch, and the failure
// is built only when it happens.
[[noreturn, gnu::cold, gnu::noinline]] inline void gAssertFailed(const char* text, const char* file, int line) {
  throw tAssertFailure(text, file, line);
}

// J8_ASSERT(condition, "text"): the condition the code promises; J8_UNREACHABLE("text"): a place it
// never comes to. The text is a literal: nothing is formatted unless the check fails.
#define J8_ASSERT(condition, text)               \
  do {                                           \
    if (!(condition)) [[unlikely]]               \
      gAssertFailed((text), __FILE__, __LINE__); \
  } while (false)
#define J8_UNREACHABLE(text) gAssertFailed((text), __FILE__, __LINE__)
