/*
 * Carries debug text to the debugger, the standard streams, serial ports and files, and reads
 * files up to a limit and the local time. Debugger text goes to standard error, and only when a
 * tracer was found or listening was switched on. Ports and files are opened into stream objects
 * that own their descriptor and close it when destroyed; their writes, like those to standard
 * error, go through gWriteAll. gDebugDevices gives the installed devices or else the built-in
 * ones, while gSystemDebugDevices passes over an installed one.
 */
#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "platform/tDebugDevices.h"

namespace {

bool gWriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    // write may take only part of the bytes, so the loop goes on from where it stopped; after an
    // error, part of the text may already be out.
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    count -= size_t(written);
  }
  return true;
}

class tPosixFile : public tDebugStream {
 public:
  explicit tPosixFile(int fd) : fFd(fd) {}
  ~tPosixFile() override { ::close(fFd); }
  bool mWrite(const char* bytes, size_t count) override { return gWriteAll(fFd, bytes, count); }

 private:
  int fFd;
};

class tPosixSerialPort : public tDebugStream {
 public:
  tPosixSerialPort(int fd, const termios& saved) : fFd(fd), fSaved(saved) {}
  // TCSADRAIN waits until the text already written has left the port before the old settings
  // return, so the tail is not sent at the wrong speed.
  ~tPosixSerialPort() override {
    ::tcsetattr(fFd, TCSADRAIN, &fSaved);
    ::close(fFd);
  }
  bool mWrite(const char* bytes, size_t count) override { return gWriteAll(fFd, bytes, count); }

 private:
  int fFd;
  termios fSaved;
};

// Speeds outside the table, such as 14400, are refused: speed is left as it was and the port is
// not opened.
bool gSpeedFor(int32_t baud, speed_t& speed) {
  static const struct {
    int32_t fBaud;
    speed_t fSpeed;
  } kSpeeds[] = {{110, B110},     {300, B300},     {600, B600},       {1200, B1200},
                 {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
                 {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};
  for (const auto& entry : kSpeeds) {
    if (entry.fBaud == baud) {
      speed = entry.fSpeed;
      return true;
    }
  }
  return false;
}

// Whether a debugger traces this process ("TracerPid" in its status is not 0).
bool gIsTraced() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char status[4096];
  ssize_t got;
  do {
    // One byte is kept back for the closing zero that strstr needs.
    got = ::read(fd, status, sizeof(status) - 1);
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  if (got <= 0) return false;
  status[got] = '\0';
  const char* tracer = std::strstr(status, "TracerPid:");
  if (tracer == nullptr) return false;
  tracer += std::strlen("TracerPid:");
  while (*tracer == ' ' || *tracer == '\t') ++tracer;
  // Without a tracer the number is 0, and a real process id does not start with 0, so the first
  // digit decides.
  return *tracer != '\0' && *tracer != '0';
}

class tPosixDebugDevices : public tDebugDevices {
 public:
  void mWriteDebugger(const char* text) override {
    // Asked once: a debugger attached later is not heard, as with most debug monitors.
    if (fTraced < 0) fTraced = gIsTraced() ? 1 : 0;
    if (fListening || fTraced == 1) mWriteStandardError(text);
  }
  void mWriteDebuggerCopy(const char*) override {}  // standard error has it already
  void mListenOnDebugger(bool listen) override { fListening = listen; }
  void mWriteStandardError(const char* text) override { gWriteAll(STDERR_FILENO, text, std::strlen(text)); }
  void mWriteStandardOutput(const char* text) override {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }

  std::unique_ptr<tDebugStream> mOpenSerialPort(int32_t port, int32_t baud, bool softwareFlow) override {
    if (port < 1 || port > 4) return nullptr;
    speed_t speed;
    if (!gSpeedFor(baud, speed)) return nullptr;
    char device[32];
    // Ports count from 1 and devices from 0: port 1 is /dev/ttyS0 and port 4 is /dev/ttyS3.
    std::snprintf(device, sizeof(device), "/dev/ttyS%d", int(port - 1));
    const int fd = ::open(device, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0) {
      ::close(fd);
      return nullptr;
    }
    // Starts from the port's own settings, so what is not changed below stays as found; the
    // untouched copy goes to the stream, which restores it.
    termios settings = saved;
    // Eight data bits, no parity, one stop bit. CSIZE is a mask, cleared before the new size goes
    // in; CLOCAL ignores the modem lines.
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8 | CLOCAL;
    if (softwareFlow) settings.c_iflag |= IXON | IXOFF;
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
        ::tcsetattr(fd, TCSANOW, &settings) != 0) {
      ::tcsetattr(fd, TCSANOW, &saved);
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<tPosixSerialPort>(fd, saved);
  }

  std::unique_ptr<tDebugStream> mOpenFile(const std::string& path, eDebugFileMode mode) override {
    int flags = O_RDWR | O_CLOEXEC;
    bool atEnd = false;
    switch (mode) {
      case eDebugFileMode::kOpenAlwaysAtEnd:
        flags |= O_CREAT;
        atEnd = true;
        break;
      case eDebugFileMode::kOpenExistingAtEnd: atEnd = true; break;
      case eDebugFileMode::kCreateAlways: flags |= O_CREAT | O_TRUNC; break;
      // Writing begins at the start and goes over the old bytes without cutting the file.
      case eDebugFileMode::kOpenExisting: break;
    }
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return nullptr;
    // The end is sought once, at opening; later writes follow this descriptor's own position.
    if (atEnd && ::lseek(fd, 0, SEEK_END) < 0) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<tPosixFile>(fd);
  }

  bool mReadFile(const std::string& path, size_t limit, std::string& text) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string read;
    char chunk[4096];
    bool ok = true;
    while (read.size() < limit) {
      const ssize_t got = ::read(fd, chunk, sizeof(chunk));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ok = false;
      if (got <= 0) break;
      // The last chunk is cut to the limit: with a limit of 5000, a full chunk of 4096 bytes and
      // then 904 are kept, and the call still succeeds.
      read.append(chunk, std::min(size_t(got), limit - read.size()));
    }
    ::close(fd);
    // After a read error the caller's text stays as it was, even if some chunks had arrived.
    if (ok) text = std::move(read);
    return ok;
  }

  tLocalTime mLocalTime() override {
    const time_t now = ::time(nullptr);
    tm parts{};
    tLocalTime result;
    if (::localtime_r(&now, &parts) == nullptr) return result;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    result.fYear = parts.tm_year + 1900;
    result.fMonth = parts.tm_mon + 1;
    result.fDay = parts.tm_mday;
    result.fHour = parts.tm_hour;
    result.fMinute = parts.tm_min;
    result.fSecond = parts.tm_sec;
    return result;
  }

 private:
  bool fListening = false;
  int fTraced = -1;  // not asked yet
};

// Never destroyed: leak reports and warnings are written from static destructors at exit.
tPosixDebugDevices& gPosixDebugDevices() {
  static tPosixDebugDevices* sDevices = new tPosixDebugDevices;
  return *sDevices;
}

tDebugDevices* gInstalledDebugDevices = nullptr;

}  // namespace

tDebugDevices& gDebugDevices() {
  return gInstalledDebugDevices != nullptr ? *gInstalledDebugDevices : gPosixDebugDevices();
}

tDebugDevices& gSystemDebugDevices() { return gPosixDebugDevices(); }

void gSetDebugDevices(tDebugDevices* devices) { gInstalledDebugDevices = devices; }
