/*
 * Posts requests to twAsyncIOManager with fake files as targets and checks what its worker threads
 * did. The manager runs one worker for each volume name, and a worker takes its requests in order,
 * calling a target's completion right after a full transfer. Fakes write each step into a shared
 * tJournal, while gates hold a worker back or signal that it has finished. Tests call mStopAll
 * before reading the journal, because it returns only after the queues are done.
 */
#include "engine/foundation/twAsyncIOManager.h"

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

namespace {

// What the workers did, in order, from every thread.
class tJournal {
 public:
  void mNote(const std::string& line) {
    std::lock_guard<std::mutex> hold(fGuard);
    fLines.push_back(line);
    // A set keeps one entry per thread, so its size is the number of distinct threads that did
    // work.
    fThreads.insert(std::this_thread::get_id());
  }
  std::vector<std::string> mLines() {
    std::lock_guard<std::mutex> hold(fGuard);
    // Returns a copy made under the lock, so the caller can go through it while workers still add
    // lines.
    return fLines;
  }
  std::set<std::thread::id> mThreads() {
    std::lock_guard<std::mutex> hold(fGuard);
    return fThreads;
  }

 private:
  std::mutex fGuard;
  std::vector<std::string> fLines;
  std::set<std::thread::id> fThreads;
};

// A file that fills reads with its own letter and records transfers and completions.
class tFakeFile : public twIOTarget {
 public:
  enum eOutcome { kWhole, kShort, kFail };
  tFakeFile(tJournal& journal, std::string name, eOutcome outcome = kWhole)
      : fJournal(journal), fName(std::move(name)), fOutcome(outcome) {}

  int64_t mTransfer(uint32_t kind, void* buffer, uint32_t offset, uint32_t count, tString& error) override {
    // The wait comes before the note, so a held transfer leaves no trace in the journal until its
    // gate opens.
    if (fHold != nullptr) fHold->mWait();
    std::string line(kind == 0 ? "read " : "write ");
    line += fName;
    line += '@';
    line += std::to_string(offset);
    fJournal.mNote(line);
    if (fOutcome == kFail) {
      error = "no such device";
      return -1;
    }
    if (kind == 0) std::memset(buffer, fName[0], count);
    // A short transfer reports half its count without an error text: 3 of 6 bytes in the test
    // below.
    return fOutcome == kShort ? count / 2 : count;
  }
  void mComplete(uint8_t status, uint32_t count) override {
    std::string line("done ");
    line += fName;
    line += ' ';
    line += std::to_string(status);
    line += ' ';
    line += std::to_string(count);
    fJournal.mNote(line);
    // The gate opens after the line is noted, so a thread released by it already finds the
    // completion in the journal.
    if (fDone != nullptr) fDone->mOpen();
  }
  tString mGetFileName() const override { return tString(fName.c_str()); }

  // Held by reference, so the journal must outlive every worker. The tests declare it before the
  // manager, which is therefore destroyed first.
  tJournal& fJournal;
  std::string fName;
  eOutcome fOutcome;
  // Both gates belong to the test and may stay null. They must be set before the request is
  // posted, since a worker can start on it at once.
  tGate* fHold = nullptr;
  tGate* fDone = nullptr;
};

twIORequest gRead(const std::shared_ptr<tFakeFile>& file, char* buffer, uint32_t offset, uint32_t count) {
  twIORequest request;
  request.fKind = twIORequest::kRead;
  // The request shares ownership of the file, which lets tests post a temporary. The buffer is a
  // bare pointer and has to stay alive until the transfer is done.
  request.fTarget = file;
  request.fBuffer = buffer;
  request.fOffset = offset;
  request.fCount = count;
  return request;
}

TEST(twAsyncIOTest, QueuedReadsOnOneVolumeRunInOrderAndCallTheirCompletions) {
  tJournal journal;
  tGate firstMayRun;
  twAsyncIOManager manager;
  char buffers[4][8] = {};
  const char* names[4] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) {
    auto file = std::make_shared<tFakeFile>(journal, names[i]);
    if (i == 0) file->fHold = &firstMayRun;  // the rest queue up behind the first
    manager.mPost("Data:/", gRead(file, buffers[i], uint32_t(i * 10), 8));
  }
  EXPECT_EQ(manager.mGetWorkerCount(), 1);
  firstMayRun.mOpen();
  manager.mStopAll();  // returns once the worker has done its queue and ended
  // Each "done" directly follows its own read, so a completion runs before the next transfer
  // starts. File c, at index 2, is read at offset 20.
  EXPECT_EQ(journal.mLines(), (std::vector<std::string>{"read a@0", "done a 0 8", "read b@10", "done b 0 8",
                                                        "read c@20", "done c 0 8", "read d@30", "done d 0 8"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(buffers[i], 8), std::string(8, names[i][0]));
  EXPECT_EQ(journal.mThreads().size(), 1u);
  // No transfer or completion ran on the thread that posted it.
  EXPECT_EQ(journal.mThreads().count(std::this_thread::get_id()), 0u);
  EXPECT_EQ(manager.mGetWorkerCount(), 0);
}

TEST(twAsyncIOTest, TwoVolumesGetTwoWorkers) {
  tJournal journal;
  twAsyncIOManager manager;
  char one[4], two[4], three[4];
  manager.mPost("A:/", gRead(std::make_shared<tFakeFile>(journal, "x"), one, 0, 4));
  manager.mPost("B:/", gRead(std::make_shared<tFakeFile>(journal, "y"), two, 0, 4));
  // The name "A:/" already has a worker, so this third post starts no new one.
  manager.mPost("A:/", gRead(std::make_shared<tFakeFile>(journal, "z"), three, 0, 4));
  EXPECT_EQ(manager.mGetWorkerCount(), 2);
  manager.mStopAll();
  EXPECT_EQ(journal.mThreads().size(), 2u);
  // Three reads and three completions. Their order is left unchecked because the two workers may
  // interleave.
  EXPECT_EQ(journal.mLines().size(), 6u);
}

TEST(twAsyncIOTest, StopLetsTheWorkerFinishWhatIsQueued) {
  tJournal journal;
  twAsyncIOManager manager;
  std::vector<char> buffer(16 * 4);
  for (int i = 0; i < 16; ++i)
    manager.mPost("Q:/", gRead(std::make_shared<tFakeFile>(journal, std::to_string(i)), &buffer[i * 4], 0, 4));
  manager.mStopAll();  // asked at once, most requests still queued
  int completions = 0;
  // The prefix test yields 0 or 1, so the sum counts completion lines and ignores the reads.
  for (const std::string& line : journal.mLines()) completions += line.rfind("done ", 0) == 0;
  EXPECT_EQ(completions, 16);
}

TEST(twAsyncIOTest, FailedAndShortTransfersSkipTheirCompletionAndTheWorkerGoesOn) {
  tJournal journal;
  twAsyncIOManager manager;
  tGate allQueued;
  char buffer[3][6];
  // Empties the report list, so that reports left by earlier tests cannot enter the comparison at
  // the end.
  gTakeThreadReports();
  // Held until the last post: each post flushes the reports made so far.
  auto bad = std::make_shared<tFakeFile>(journal, "bad", tFakeFile::kFail);
  bad->fHold = &allQueued;
  manager.mPost("F:/", gRead(bad, buffer[0], 0, 6));
  manager.mPost("F:/", gRead(std::make_shared<tFakeFile>(journal, "cut", tFakeFile::kShort), buffer[1], 0, 6));
  manager.mPost("F:/", gRead(std::make_shared<tFakeFile>(journal, "ok"), buffer[2], 0, 6));
  allQueued.mOpen();
  manager.mStopAll();
  // Both unsuccessful requests show their read but no completion, and the request queued behind
  // them still runs in full.
  EXPECT_EQ(journal.mLines(), (std::vector<std::string>{"read bad@0", "read cut@0", "read ok@0", "done ok 0 6"}));
  EXPECT_EQ(gTakeThreadReports(), (std::vector<std::string>{"Error in file write on bad: no such device",
                                                            "Error in file amount written on cut: "}));
}

TEST(twAsyncIOTest, IdleWorkerStopsAtOnce) {
  tJournal journal;
  tGate done;
  twAsyncIOManager manager;
  // Also shows that stopping does not use up the manager, which accepts a post afterwards.
  manager.mStopAll();  // nothing to stop
  char buffer[2];
  auto file = std::make_shared<tFakeFile>(journal, "w");
  file->fDone = &done;
  twIORequest write = gRead(file, buffer, 5, 2);
  // gRead fills in the rest of the request and only the kind changes; the fake does not look at
  // the buffer for a write.
  write.fKind = twIORequest::kWrite;
  manager.mPost("W:/", write);
  done.mWait();  // the worker is idle again
  // The worker has an empty queue here, so the stop request itself must wake it or this call would
  // never return.
  manager.mStopAll();
  EXPECT_EQ(journal.mLines(), (std::vector<std::string>{"write w@5", "done w 0 2"}));
}

}  // namespace
