/*
 * Routes each debug text to the targets whose bits are set in both the caller's mask and the
 * enable mask, and hands out bits for log files. The first output loads the settings, which fix
 * the enable mask, the default channel and the serial port before anything is written. Low bits go
 * through a switch to fixed targets, while higher ones index the log file slots. Output and log
 * file calls return early unless the static instance is set, which the constructor does and the
 * destructor undoes.
 */
#include "engine/foundation/tDebugPart.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tDebugTargets.h"
#include "engine/foundation/tIniFile.h"
#include "platform/tDebugDevices.h"
#include "platform/tUserFolders.h"

twDebugPart* twDebugPart::sInstance = nullptr;
tWinDbg* twDebugPart::sWindow = nullptr;

namespace {

// Folds ASCII letters only. With unequal lengths the shorter string's terminator fails the
// comparison, so neither is read past its end. Neither pointer may be null.
bool gSameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(*a) != lower(*b)) return false;
    if (*a == '\0') return true;
  }
}

}  // namespace

twDebugPart::twDebugPart()
    : fMono(std::make_unique<tWin32Mono>()),
      fComPort(std::make_unique<tWinComPort>()),
      fConsole(std::make_unique<tConsolePrintf>()) {
  for (auto& file : fLogFiles) file = std::make_unique<tWinDbgFile>();
  // The window is static, so one left by an earlier part is freed before it is replaced.
  delete sWindow;
  sWindow = new tWinDbg();
  sInstance = this;
}

// Defined here because the header only forward-declares the targets, and unique_ptr needs complete
// types to delete them.
twDebugPart::~twDebugPart() {
  sInstance = nullptr;
  delete sWindow;
  sWindow = nullptr;
  fMono.reset();
  fComPort.reset();
  fConsole.reset();
  for (auto& file : fLogFiles) file.reset();
}

uint32_t twDebugPart::mChannelForName(const char* name) {
  static const struct {
    const char* fName;
    uint32_t fBit;
  } kNames[] = {{"Debugger", kDebuggerBit},     {"ComPort", kComPortBit}, {"Window", kWindowBit},
                {"2ndMonitor", k2ndMonitorBit}, {"mono", kMonoBit},       {"printf", kPrintfBit}};
  if (name == nullptr) return 0;
  for (const auto& entry : kNames)
    if (gSameNoCase(entry.fName, name)) return entry.fBit;
  return 0;
}

int32_t twDebugPart::mRoundBaudRate(int32_t baud) {
  static const int32_t kRates[] = {110,   300,   600,   1200,  2400,  4800,   9600,
                                   14400, 19200, 38400, 56000, 57600, 115200, 128000};
  // The table ascends, so the first match is the smallest: 10000 gives 14400, and zero or a
  // negative rate gives 110.
  for (int32_t rate : kRates)
    if (rate >= baud) return rate;
  return 256000;
}

void twDebugPart::mReadConfig() {
  fSettingsRead = 1;
  // Clears bits 4 to 64 and keeps 1, 2 and everything from 128 up, so the optional targets must be
  // switched on below.
  fEnableMask = 0xFFFFFF83u;
  fDefaultChannel = 0;
  // There is no registry here: the settings file alone configures the part, the writable
  // folder's before the program folder's.
  tIniFile settings;
  bool found = false;
  // The first file that loads is used alone, without merging. An empty folder is skipped because
  // the path would otherwise point at the root directory.
  for (const std::string& folder : {gWritableFolder(), gProgramFolder()})
    if (!folder.empty() && settings.mLoad(folder + "/MLDEBUG.INI")) {
      found = true;
      break;
    }
  if (!found) return;
  const auto has = [&](const char* key) {
    // The fallback of -1 marks a missing key, so absent, -1 and 0 all mean off.
    const int32_t value = settings.mGetInt("DEBUG", key, -1);
    return value != -1 && value != 0;
  };
  if (has("ComPortEnabled")) {
    const int32_t port = settings.mGetInt("DEBUG", "ComPortNumber", -1);
    if (port >= 1 && port <= 4) {
      fComPortNumber = port;
      const int32_t baud = settings.mGetInt("DEBUG", "ComPortBaud", -1);
      if (baud != -1 && baud != 0) fComBaud = mRoundBaudRate(baud);
      fEnableMask |= kComPortBit;
    }
  }
  if (has("WindowEnabled")) fEnableMask |= kWindowBit;
  if (has("MonoEnabled")) fEnableMask |= kMonoBit;
  if (has("2ndMonitorEnabled")) fEnableMask |= k2ndMonitorBit;
  if (has("PrintfEnabled")) fEnableMask |= kPrintfBit;
  const std::string defaultName = settings.mGetString("DEBUG", "Default", "").substr(0, 260);
  if (!defaultName.empty()) fDefaultChannel = mChannelForName(defaultName.c_str());
  // The port target opens on its first write and ignores later changes, so this must come before
  // any text reaches it.
  fComPort->mConfigure(fComPortNumber, fComBaud);
}

void twDebugPart::mWriteTo(uint32_t bit, const char* text) {
  switch (bit) {
    case kDebuggerBit:
      if (gDebuggerHasThisReport())
        gDebugDevices().mWriteDebuggerCopy(text);
      else
        gDebugDevices().mWriteDebugger(text);
      break;
    case kComPortBit: fComPort->mWrite(text); break;
    case kWindowBit:
      if (sWindow != nullptr) sWindow->mWrite(text);
      break;
    case kMonoBit: fMono->mWrite(text); break;
    case kPrintfBit: fConsole->mWrite(text); break;
    default: break;  // the second monitor has no target
  }
}

void twDebugPart::mOutput(const char* text, uint32_t mask) {
  if (sInstance == nullptr || text == nullptr) return;
  if (fSettingsRead == 0) mReadConfig();
  const uint32_t m = fEnableMask & mask;
  if ((m & 0x7F) != 0) {
    for (uint32_t bit = 1; bit <= 64 && bit <= m; bit <<= 1) {
      if ((m & bit) == 0) continue;
      // A default channel that is not enabled masks to 0, which matches no target, so the text is
      // dropped.
      mWriteTo(bit == kDefaultBit ? (fDefaultChannel & fEnableMask) : bit, text);
    }
  }
  if (m >= kFirstLogBit) {
    // A mask of 0x280 (128 + 512) writes to files 0 and 2, and the loop ends once the shifted bit
    // exceeds the mask.
    for (int32_t n = 0; n < kLogFiles && (kFirstLogBit << n) <= m; ++n)
      if ((m & (kFirstLogBit << n)) != 0) fLogFiles[size_t(n)]->mWrite(text);
  }
}

uint32_t twDebugPart::mOpenLogFile(const char* name, bool append, bool create) {
  if (sInstance == nullptr || name == nullptr) return 0;
  // Cut to the length at which an open file stores its name, so that long names still compare
  // equal.
  const std::string wanted(name, std::min(std::strlen(name), tWinDbgFile::kMaxName));
  for (int32_t n = 0; n < kLogFiles; ++n) {
    const tWinDbgFile& file = *fLogFiles[size_t(n)];
    if (file.mIsOpen() && gSameNoCase(file.mGetName().c_str(), wanted.c_str())) return kFirstLogBit << n;
  }
  for (int32_t n = 0; n < kLogFiles; ++n) {
    tWinDbgFile& file = *fLogFiles[size_t(n)];
    // A failed open moves on to the next free slot, and 0 is returned once none succeeds.
    if (!file.mIsOpen() && file.mOpen(name, append, create)) return kFirstLogBit << n;
  }
  return 0;
}

void twDebugPart::mCloseLogFile(uint32_t bit) {
  if (sInstance == nullptr) return;
  // The match is exact, so a mask combining several log bits closes nothing.
  for (int32_t n = 0; n < kLogFiles; ++n)
    if ((kFirstLogBit << n) == bit) fLogFiles[size_t(n)]->mClose();
}

void twDebugPart::mCloseLogFileByName(const char* name) {
  if (sInstance == nullptr || name == nullptr) return;
  for (auto& file : fLogFiles)
    if (file->mIsOpen() && gSameNoCase(file->mGetName().c_str(), name)) file->mClose();
}

tDebugPart* gGetDebugPart() { return tPart::mGetPart<tDebugPart>(); }

bool gIsDebugPartAvailable() { return tPart::mFindPart<tDebugPart>() != nullptr; }
