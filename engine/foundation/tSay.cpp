/*
 * Filters, prefixes and routes debug text. The printf-style helpers format into one shared buffer;
 * two of them pass it to mSay, which applies the switches, the level and the skip count before it
 * looks up the debug part, while the raw one bypasses all of that. Log files add a bit to the same
 * channel mask that goes out with each text.
 */
#include "engine/foundation/tSay.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/foundation/tDebugPart.h"
#include "platform/tDebugDevices.h"

tSay gDebugSay(nullptr, 2);
tSay gGlobalSay("Global Say", 1);

tSay::tSay(const char* name, uint32_t mask) : fChannels(mask) {
  fName[0] = '\0';
  if (name != nullptr) {
    std::strncpy(fName, name, kNameBytes - 1);
    // strncpy leaves no terminator when the name fills the space, so a longer name is cut to 79
    // characters here.
    fName[kNameBytes - 1] = '\0';
  }
  ++sInstanceCount;
}

tSay::~tSay() { --sInstanceCount; }

void tSay::mSetMasterOnOff(bool on) {
  if (sMasterNotYetSet) {
    sMaster = on;
    sMasterNotYetSet = false;
    return;
  }
  // Looked up without throwing: with no debug part the refused call is just silent.
  if (tDebugPart* part = tPart::mFindPart<tDebugPart>())
    part->mOutput("tSay::mSetMasterOnOff(): Can only be called once\n", 0x16);
}

void tSay::mResetClassStateForTests() {
  sMasterNotYetSet = true;
  sMaster = true;
  sShowNames = true;
  sShowLevels = true;
}

int32_t tSay::mAddIndent(int32_t delta) {
  fIndentCount += delta;
  if (fIndentCount < 0) fIndentCount = 0;
  return fIndentCount;
}

void tSay::mSay(int32_t level, const char* text) {
  if (!sMaster || fOn == 0 || fLevel > level) return;
  // With a skip count of 2 the counter runs 2, 1, 0: two texts are dropped, the third finds it at
  // 0 and passes, and the counter returns to 2. Texts stopped by the tests above do not count.
  if (fSkipCount != 0) {
    if (--fSkipCounter >= 0) return;
    fSkipCounter = fSkipCount;
  }
  char prefix[kPrefixBytes];
  size_t length = 0;
  prefix[0] = '\0';
  // snprintf answers the length it wanted, not what fitted, so the sum is capped to keep the
  // remaining size from wrapping below zero.
  const auto append = [&](int written) {
    if (written > 0) length = std::min(length + size_t(written), kPrefixBytes - 1);
  };
  if (sShowNames) append(std::snprintf(prefix + length, kPrefixBytes - length, "(%8s)", fName));
  if (sShowLevels) append(std::snprintf(prefix + length, kPrefixBytes - length, "<%5d> ", int(level)));
  if (fIndentCount > 0) {
    const size_t count = std::min(size_t(fIndentCount), kPrefixBytes - 1 - length);
    std::memset(prefix + length, fIndentChar, count);
    length += count;
    prefix[length] = '\0';
  }
  tDebugPart* part = gGetDebugPart();
  if (length > 0) part->mOutput(prefix, fChannels);
  part->mOutput(text != nullptr ? text : "", fChannels);
}

bool tSay::mOpenLogFile(const char* name, bool append, bool create) {
  // The old log is closed first, so a failed open leaves the channel with no log file.
  mCloseLogFile();
  const uint32_t bit = gGetDebugPart()->mOpenLogFile(name, append, create);
  if (bit == 0) return false;
  fChannels |= bit;
  fLogBit = bit;
  return true;
}

bool tSay::mCloseLogFile() {
  if (fLogBit == 0) return false;
  gGetDebugPart()->mCloseLogFile(fLogBit);
  fLogBit = 0;
  return true;
}

namespace {

// Overwritten by each formatted call; texts are cut to 1023 characters.
char gSayBuffer[1024];

}  // namespace

void gDebugPrintfToSay(tSay& say, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gSayBuffer, sizeof(gSayBuffer), format, args);
  va_end(args);
  say.mSay(0, gSayBuffer);
}

void gDebugPrintfToSayAtLevel(tSay& say, int32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gSayBuffer, sizeof(gSayBuffer), format, args);
  va_end(args);
  say.mSay(level, gSayBuffer);
}

void gDebugPrintfToSayRaw(tSay& say, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gSayBuffer, sizeof(gSayBuffer), format, args);
  va_end(args);
  if (tDebugPart* part = tPart::mFindPart<tDebugPart>())
    part->mOutput(gSayBuffer, say.mGetChannels());
  else
    gDebugDevices().mWriteStandardOutput(gSayBuffer);
}
