#include "platform/tDebugDevices.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Standard error sent to a file for the life of the object.
class tStandardErrorToFile {
 public:
  explicit tStandardErrorToFile(const std::string& path) : fPath(path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    fSaved = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~tStandardErrorToFile() { mRestore(); }
  void mRestore() {
    if (fSaved < 0) return;
    ::dup2(fSaved, STDERR_FILENO);
    ::close(fSaved);
    fSaved = -1;
  }
  std::string mText() const {
    std::ifstream in(fPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string fPath;
  int fSaved = -1;
};

TEST(tSystemDebugDevices, TheDebuggerStreamReachesTheTerminalOnlyWhileListenedTo) {
  tDebugDevices& devices = gSystemDebugDevices();
  tStandardErrorToFile captured(testing::TempDir() + "j8-debugger-stream.txt");
  devices.mWriteDebugger("dropped\n");  // nobody listens (the tests do not run under a debugger)
  devices.mListenOnDebugger(true);
  devices.mWriteDebugger("heard\n");
  devices.mWriteDebuggerCopy("heard\n");  // a report's second copy: shown once
  devices.mListenOnDebugger(false);
  devices.mWriteDebugger("dropped again\n");
  devices.mWriteStandardError("always\n");
  captured.mRestore();
  EXPECT_EQ(captured.mText(), "heard\nalways\n");
}

}  // namespace
