// Asynchronous transfers through the file system: tPath reads and writes with a completion
// object, over a temporary program folder.
#include "engine/foundation/twAsyncFileIO.h"

#include <gtest/gtest.h>

#include "engine/foundation/tests/tGate.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/tThreadReports.h"
#include "testsupport/tFileSystemFixture.h"
#include "engine/foundation/twPathIOTarget.h"
#include "platform/posix/tPosixFileSystem.h"

namespace {

std::string gNumbered(const char* prefix, int i) {
  std::string text(prefix);
  text.append(std::to_string(i));
  return text;
}

// What the completions were told, in order; checks they run on the main thread.
struct tTold {
  std::vector<std::string> fLines;
  std::thread::id fMain = std::this_thread::get_id();
  bool fOffMain = false;
};

class tRecorder : public tPathCallback {
 public:
  tRecorder(tTold& told, std::string label) : fTold(told), fLabel(std::move(label)) {}
  void mOnComplete(tPath path, uint8_t status, uint32_t count) override {
    tPathCallback::mOnComplete(path, status, count);
    if (std::this_thread::get_id() != fTold.fMain) fTold.fOffMain = true;
    // The tables are the main thread's, so the completion may use its path.
    const std::string name = path.mIsValid() ? path.mGetName().mToUTF8() : "-";
    std::string line = fLabel;
    line.append(" ").append(name).append(" ").append(std::to_string(count));
    fTold.fLines.push_back(line);
  }

 private:
  tTold& fTold;
  std::string fLabel;
};

// The POSIX file system, with reads of "held.bin" kept waiting until the gate opens.
class tHeldReads : public tPosixFileSystem {
 public:
  int64_t mOpen(const std::string& path, eOpenLevel level) override {
    const int64_t handle = tPosixFileSystem::mOpen(path, level);
    if (path.size() >= 8 && path.compare(path.size() - 8, 8, "held.bin") == 0) {
      std::lock_guard<std::mutex> hold(fGuard);
      fHeld.insert(handle);
    }
    return handle;
  }
  int64_t mRead(int64_t handle, uint64_t offset, void* buffer, uint32_t count) override {
    bool held;
    {
      std::lock_guard<std::mutex> hold(fGuard);
      held = fHeld.count(handle) != 0;
    }
    if (held) fGate.mWait();
    return tPosixFileSystem::mRead(handle, offset, buffer, count);
  }
  bool mClose(int64_t handle) override {
    {
      std::lock_guard<std::mutex> hold(fGuard);
      fHeld.erase(handle);
    }
    return tPosixFileSystem::mClose(handle);
  }

  tGate fGate;

 private:
  std::mutex fGuard;
  std::set<int64_t> fHeld;
};

class twAsyncIOFileTest : public tFileSystemTest {
 protected:
  void TearDown() override {
    tFileSystemTest::TearDown();  // stops the workers before the backend goes
    gSetFileSystemBackend(nullptr);
  }

  // Delivers completions (without flushing the worker reports) until `completion` is told.
  static void mDeliverUntil(const tPathCallback& completion) {
    while (!completion.mIsDone()) {
      gDeliverAsyncCompletions();
      std::this_thread::yield();
    }
  }

  // The folder at `relative` reached from the root of `volume`.
  tDir mFolderOn(const tVolume& volume, const std::string& relative) {
    tDir folder = volume.mGetRootDir();
    std::string rest = (fRoot / relative).string();
    size_t at = 0;
    while (at < rest.size()) {
      const size_t next = rest.find('/', at);
      const std::string name = rest.substr(at, next == std::string::npos ? std::string::npos : next - at);
      if (!name.empty()) folder = folder.mGetChildDir(tString::mFromUTF8(name));
      if (next == std::string::npos) break;
      at = next + 1;
    }
    return folder;
  }

  tTold fTold;
  tHeldReads fHeldReads;  // installed by the tests that hold reads
};

TEST_F(twAsyncIOFileTest, QueuedTransfersOnOneVolumeRunInOrderAndAreToldOnTheMainThread) {
  mWrite("home/data.bin", "0123456789abcdef");
  mWrite("prog/J8/more.bin", "ABCDEFGH");
  mStart();
  const tPath data = mFolder("home").mGetChildPath("data.bin");
  const tPath more = mFolder("prog/J8").mGetChildPath("more.bin");
  tRecorder write1(fTold, "w1"), read1(fTold, "r1"), write2(fTold, "w2"), read2(fTold, "r2"), read3(fTold, "r3");
  char first[5] = {}, second[5] = {}, third[5] = {};
  // Each read sees the write before it only when the queue runs in order.
  EXPECT_EQ(data.mWrite("WXYZ", 0, 4, &write1), 4);
  EXPECT_EQ(data.mRead(first, 0, 4, &read1), 4);
  EXPECT_EQ(data.mWrite("QRST", 2, 4, &write2), 4);
  EXPECT_EQ(data.mRead(second, 0, 4, &read2), 4);
  EXPECT_EQ(more.mRead(third, 4, 4, &read3), 4);
  EXPECT_FALSE(write1.mIsDone());  // told only when the main thread delivers
  ASSERT_NE(gGetAsyncIOManager(), nullptr);
  EXPECT_EQ(gGetAsyncIOManager()->mGetWorkerCount(), 1);
  mWaitFor(read3);
  EXPECT_EQ(fTold.fLines, (std::vector<std::string>{"w1 data.bin 4", "r1 data.bin 4", "w2 data.bin 4", "r2 data.bin 4",
                                                    "r3 more.bin 4"}));
  EXPECT_FALSE(fTold.fOffMain);
  EXPECT_STREQ(first, "WXYZ");
  EXPECT_STREQ(second, "WXQR");
  EXPECT_STREQ(third, "EFGH");
  EXPECT_EQ(mReadBack("home/data.bin"), "WXQRST6789abcdef");
}

TEST_F(twAsyncIOFileTest, TwoVolumesGetTwoWorkersThatRunApart) {
  mWrite("home/held.bin", "held");
  mWrite("home/free.bin", "free");
  mStart();
  gSetFileSystemBackend(&fHeldReads);
  tRecorder heldDone(fTold, "held"), freeDone(fTold, "free");
  char heldBytes[5] = {}, freeBytes[5] = {};
  {
    // A second volume over the same tree, made as the file system makes volumes, in a session
    // of its own (folders are told apart by their path within a session).
    tFileSession other;
    twVolume made("Second", "/");
    made.fSession = other.mGetSession();
    const tVolume second = mManager().mIntern(std::move(made));
    const tPath held = mFolder("home").mGetChildPath("held.bin");
    const tPath free = mFolderOn(second, "home").mGetChildPath("free.bin");
    ASSERT_FALSE(held.mGetDir().mGetVolume().mGetName() == free.mGetDir().mGetVolume().mGetName());
    held.mRead(heldBytes, 0, 4, &heldDone);
    free.mRead(freeBytes, 0, 4, &freeDone);
    EXPECT_EQ(gGetAsyncIOManager()->mGetWorkerCount(), 2);
    mWaitFor(freeDone);  // the other volume's worker is still held
    EXPECT_FALSE(heldDone.mIsDone());
    fHeldReads.fGate.mOpen();
    mWaitFor(heldDone);
    EXPECT_EQ(fTold.fLines, (std::vector<std::string>{"free free.bin 4", "held held.bin 4"}));
    EXPECT_STREQ(heldBytes, "held");
    EXPECT_STREQ(freeBytes, "free");
    // A volume keeps its worker.
    heldDone.mReset();
    held.mRead(heldBytes, 0, 4, &heldDone);
    EXPECT_EQ(gGetAsyncIOManager()->mGetWorkerCount(), 2);
  }
  gPartsShutdown();  // delivers the last read
  EXPECT_TRUE(heldDone.mIsDone());
}

TEST_F(twAsyncIOFileTest, StopFinishesEveryQueuedTransferAndTellsItsCompletion) {
  mStart();
  const tPath out = mFolder("home").mGetChildPath("out.bin");
  constexpr int kBlocks = 32;
  std::vector<std::string> blocks;
  std::vector<std::unique_ptr<tRecorder>> done;
  for (int i = 0; i < kBlocks; ++i) blocks.push_back(std::string(4, static_cast<char>('a' + i % 26)));
  for (int i = 0; i < kBlocks; ++i) {
    done.push_back(std::make_unique<tRecorder>(fTold, gNumbered("w", i)));
    out.mWrite(blocks[i].data(), uint32_t(i * 4), 4, done.back().get());
  }
  // The session ends (closing the path's own handle) before the cookie part stops the workers.
  gPartsShutdown();
  EXPECT_EQ(gGetAsyncIOManager(), nullptr);
  ASSERT_EQ(fTold.fLines.size(), size_t(kBlocks));
  std::string expected;
  for (int i = 0; i < kBlocks; ++i) {
    EXPECT_EQ(fTold.fLines[i], gNumbered("w", i).append(" - 4"));
    expected += blocks[i];
  }
  EXPECT_EQ(mReadBack("home/out.bin"), expected);
}

TEST_F(twAsyncIOFileTest, FailedTransfersAnswerTheirCountAreReportedAndSkipTheirCompletion) {
  mWrite("home/short.bin", "abc");
  mStart();
  gTakeThreadReports();
  const tPath shortFile = mFolder("home").mGetChildPath("short.bin");
  tRecorder cut(fTold, "cut"), after(fTold, "after"), lost(fTold, "lost");
  char buffer[8] = {}, rest[4] = {};
  EXPECT_EQ(shortFile.mRead(buffer, 0, 8, &cut), 8);
  // The worker's report is taken before the next transfer is queued, since queueing flushes
  // waiting reports to the debug output.
  std::vector<std::string> reports;
  for (int spins = 0; reports.empty() && spins < 50000000; ++spins) {
    reports = gTakeThreadReports();
    std::this_thread::yield();
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("Error in file amount written on short.bin: ", 0), 0u) << reports[0];
  EXPECT_EQ(shortFile.mRead(rest, 1, 2, &after), 2);  // the worker goes on
  mDeliverUntil(after);
  // A file that cannot be opened fails before it is queued, with the same outcome.
  const tPath missing = mFolder("home").mGetChildDir("none").mGetChildPath("x.bin");
  EXPECT_EQ(missing.mWrite("data", 0, 4, &lost), 4);
  gDeliverAsyncCompletions();
  EXPECT_EQ(fTold.fLines, (std::vector<std::string>{"after short.bin 2"}));
  EXPECT_EQ(std::string(rest, 2), "bc");
  reports = gTakeThreadReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("Error in file write on x.bin: ", 0), 0u) << reports[0];
}

TEST_F(twAsyncIOFileTest, WithoutTheHooksACompletedTransferIsSynchronous) {
  gSetAsyncManagerHooks(nullptr, nullptr);
  mWrite("home/data.bin", "xyz");
  mStart();
  tRecorder done(fTold, "r");
  char buffer[4] = {};
  EXPECT_EQ(mFolder("home").mGetChildPath("data.bin").mRead(buffer, 0, 3, &done), 3);
  EXPECT_TRUE(done.mIsDone());
  EXPECT_EQ(gGetAsyncIOManager(), nullptr);
  gSetAsyncManagerHooks(&gStartAsyncFileIO, &gStopAsyncFileIO);
}

}  // namespace
