#include "engine/foundation/tDebugTargets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/tUserFolders.h"

void gWriteWithCrLf(tDebugStream& stream, const char* text) {
  const char* piece = text;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at != '\n') continue;
    // Text is sent in runs between newlines: "a\nb" becomes "a", CR LF, "b". A leading newline
    // sends a run of length zero first.
    stream.mWrite(piece, size_t(at - piece));
    stream.mWrite("\r\n", 2);
    piece = at + 1;
  }
  if (*piece != '\0') stream.mWrite(piece, std::strlen(piece));
}

std::string gLogFilePath(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  const std::string folder = gWritableFolder();
  // An empty result tells mOpen that there is nowhere to put the file.
  if (folder.empty()) return std::string();
  return folder + "/" + name;
}

std::string gLogFileHeader() {
  const tLocalTime now = gDebugDevices().mLocalTime();
  char header[128];
  std::snprintf(header, sizeof(header), "== Log file opened at %02d:%02d:%02d on %d/%d/%d ==\n", int(now.fHour),
                int(now.fMinute), int(now.fSecond), int(now.fMonth), int(now.fDay), int(now.fYear));
  return header;
}

void tWinDbg::mWrite(const char*) {
  if (fTried) return;
  fTried = true;
  // Goes straight to the device and not through mOutput, so the notice cannot come back to this
  // target.
  gDebugDevices().mWriteDebugger("Debug window output has no device here and is dropped.\n");
}

void tWin32Mono::mWrite(const char*) {
  if (fTried) return;
  fTried = true;
  gDebugDevices().mWriteDebugger("Mono screen output has no device here and is dropped.\n");
}

void tWinComPort::mWrite(const char* text) {
  if (!fTried) {
    // Set before the attempt, so a failed open is not repeated on every write.
    fTried = true;
    if (fPort >= 1 && fPort <= 4) fStream = gDebugDevices().mOpenSerialPort(fPort, fBaud, true);
  }
  if (fStream != nullptr) gWriteWithCrLf(*fStream, text);
}

void tConsolePrintf::mWrite(const char* text) { gDebugDevices().mWriteStandardOutput(text); }

bool tWinDbgFile::mOpen(const char* name, bool append, bool create) {
  // Closing first means that a failed open leaves the target closed, even if it held a file
  // before.
  mClose();
  if (name == nullptr || *name == '\0') return false;
  const std::string path = gLogFilePath(name);
  if (path.empty()) return false;
  eDebugFileMode mode = eDebugFileMode::kOpenExisting;
  if (append && create)
    mode = eDebugFileMode::kOpenAlwaysAtEnd;
  else if (append)
    mode = eDebugFileMode::kOpenExistingAtEnd;
  else if (create)
    mode = eDebugFileMode::kCreateAlways;
  fFile = gDebugDevices().mOpenFile(path, mode);
  if (fFile == nullptr) return false;
  // Keeps the caller's name, not the full path, because mOpenLogFile compares against it.
  fName.assign(name, std::min(std::strlen(name), kMaxName));
  mWrite(gLogFileHeader().c_str());
  return true;
}

void tWinDbgFile::mClose() {
  fFile.reset();
  fName.clear();
}

void tWinDbgFile::mWrite(const char* text) {
  if (fFile != nullptr) gWriteWithCrLf(*fFile, text);
}
