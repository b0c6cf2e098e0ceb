// Debug channels: a tSay has a name, a level threshold, an indent and channel bits, and hands
// each text that passes its tests, after a prefix, to the debug part (twDebugPart), which routes
// it by those bits.
//
// The prefix is "(%8s)" with the channel name when names are shown and "<%5d> " with the level
// when levels are shown, then the indent. Two channels live as long as the program: gDebugSay
// (nameless, the debugger bit 2), on which every reporting site writes, and gGlobalSay
// ("Global Say", the default bit 1), which carries nothing. Saying something needs a started
// debug part: without one the part getter throws tPart::tPartBindingException, except for
// gDebugPrintfToSayRaw, which falls back to standard output. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class tSay {
 public:
  static constexpr size_t kNameBytes = 80;
  static constexpr size_t kPrefixBytes = 512;

  tSay(const char* name, uint32_t mask);
  tSay(const tSay&) = delete;
  tSay& operator=(const tSay&) = delete;
  virtual ~tSay();

  void mSay(int32_t level, const char* text);

  // Class-wide. The master switch can be set once; a later call is refused with a debug line.
  static void mSetMasterOnOff(bool on);
  static void mSetShowNames(bool on) { sShowNames = on; }
  static void mSetShowLevels(bool on) { sShowLevels = on; }

  void mSetOnOff(bool on) { fOn = on ? 1 : 0; }
  void mSetLevel(int32_t level) { fLevel = level; }
  void mSetIndentChar(uint8_t c) { fIndentChar = c; }
  void mSetIndent(int32_t count) { fIndentCount = count; }
  int32_t mAddIndent(int32_t delta);
  // A text then passes every (n+1)-th time.
  void mSetSkipCount(int32_t n) { fSkipCount = fSkipCounter = n; }
  // Only the bits 0x7F: log bits change only by opening and closing log files.
  void mAddChannels(uint32_t bits) { fChannels |= bits & 0x7F; }
  void mRemoveChannels(uint32_t bits) { fChannels &= ~(bits & 0x7F); }
  // Closes this channel's log file, opens `name` and adds its bit; false when it cannot open.
  bool mOpenLogFile(const char* name, bool append, bool create);
  // False when the channel has no log file. The bit stays in the channel bits.
  bool mCloseLogFile();

  const char* mGetName() const { return fName; }
  uint32_t mGetChannels() const { return fChannels; }
  uint32_t mGetLogBit() const { return fLogBit; }
  static int32_t mGetInstanceCount() { return sInstanceCount; }
  // Back to the program-start class state (master switch unset and on, names and levels shown).
  static void mResetClassStateForTests();

 private:
  char fName[kNameBytes];
  int32_t fLevel = 0;
  uint8_t fIndentChar = ' ';
  int32_t fIndentCount = 0;
  int32_t fSkipCount = 0;
  int32_t fSkipCounter = 0;
  uint32_t fChannels;
  uint32_t fLogBit = 0;
  uint8_t fOn = 1;

  static inline int32_t sInstanceCount = 0;
  static inline bool sMasterNotYetSet = true;
  static inline bool sMaster = true;
  static inline bool sShowNames = true;
  static inline bool sShowLevels = true;
};

extern tSay gDebugSay;
extern tSay gGlobalSay;

// Format with printf rules (bounded: a longer text is cut) and say at level 0, or at `level`.
void gDebugPrintfToSay(tSay& say, const char* format, ...) __attribute__((format(printf, 2, 3)));
void gDebugPrintfToSayAtLevel(tSay& say, int32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Straight to the debug part with the channel's bits, no prefix and no tests; standard output
// when there is no debug part.
void gDebugPrintfToSayRaw(tSay& say, const char* format, ...) __attribute__((format(printf, 2, 3)));
