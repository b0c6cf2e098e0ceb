/*
 * Checks worker threads, semaphores and shared users, along with the part that owns them. A worker
 * calls its callback's mStep in a loop until a step answers false, a stop is requested or a step
 * throws; failures are held until the main thread collects or shows them. Gates fix the order of
 * events between threads, so the tests do not depend on sleeps. A callback is used by its worker
 * through a plain pointer and must live until that worker has ended. Handles only refer to what
 * the part owns, and they go dead when it is removed or the part stops.
 */
#include "engine/foundation/tPreemptThreadPart.h"

#include <gtest/gtest.h>

#include "engine/foundation/tests/tGate.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/tMainThreadWork.h"
#include "engine/foundation/tThreadReports.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tThreadSystem.h"

namespace {

// Counts its calls; steps until told to stop, or `fStepLimit` steps, or forever when stuck.
class tCountingWork : public tPreemptThreadCallback {
 public:
  void mBegin() override { ++fBegun; }
  void mEnd() override { ++fEnded; }
  bool mStep() override {
    const int step = ++fSteps;
    // Opens before the wait below, so a test that sees this gate open knows a stuck worker is
    // inside its third step.
    if (step == 3) fThirdStep.mOpen();
    if (fStuck && step >= 3) fRelease.mWait();
    if (fThrowText) throw tString("disk on fire");
    // With a limit of 2, step 1 answers true and step 2 answers false; a limit of 0 never ends the
    // loop from here.
    return fStepLimit == 0 || step < fStepLimit;
  }
  void mStopRequested() override { ++fStopRequests; }
  bool mFailed() override {
    ++fFailures;
    fFailedGate.mOpen();
    return false;
  }

  // Atomic because the worker counts while the test's thread reads.
  std::atomic<int> fBegun{0}, fEnded{0}, fSteps{0}, fStopRequests{0}, fFailures{0};
  int fStepLimit = 0;
  bool fStuck = false;
  bool fThrowText = false;
  tGate fThirdStep;
  tGate fRelease;
  tGate fFailedGate;
};

class tPreemptThreadTest : public testing::Test {
 protected:
  void SetUp() override { fPart.mStart(); }
  void TearDown() override {
    fPart.mStop();
    // A worker that outlasts the stop limit is detached rather than waited for, so a count above 0
    // here means a test left one running.
    EXPECT_EQ(fPart.mGetDetachedCount(), 0);
  }
  // A limit no test reaches unless something is broken: stops return as soon as workers end.
  twPreemptThreadPart fPart{60000};
};

TEST_F(tPreemptThreadTest, WorkerStepsUntilAskedToStop) {
  tCountingWork work;
  tPreemptThread thread = fPart.mNewThread("counter", &work);
  ASSERT_TRUE(thread.mIsValid());
  EXPECT_EQ(fPart.mGetThreadCount(), 1);
  work.fThirdStep.mWait();
  EXPECT_TRUE(thread.mKill(60000));  // returns once the worker has left its loop
  EXPECT_GE(work.fSteps.load(), 3);
  // One request in all: stopping the threads afterwards does not ask this worker again.
  EXPECT_EQ(work.fStopRequests.load(), 1);
  fPart.mStopAllThreads();
  EXPECT_EQ(fPart.mGetThreadCount(), 0);
  EXPECT_FALSE(thread.mIsValid());
  EXPECT_EQ(work.fBegun.load(), 1);
  EXPECT_EQ(work.fEnded.load(), 1);
  EXPECT_EQ(work.fFailures.load(), 0);
}

TEST_F(tPreemptThreadTest, StepAnsweringFalseEndsTheThread) {
  tCountingWork work;
  work.fStepLimit = 2;
  fPart.mNewThread("two steps", &work);
  fPart.mStopAllThreads();  // may come before or after the worker's own end
  EXPECT_EQ(fPart.mGetThreadCount(), 0);
  EXPECT_EQ(work.fEnded.load(), 1);
  // The stop may arrive before the second step, so fewer steps are fine, but mEnd has run once
  // either way.
  EXPECT_LE(work.fSteps.load(), 2);
}

TEST_F(tPreemptThreadTest, StopAllWithoutThreadsReturnsAtOnce) {
  fPart.mStopAllThreads();  // the limit is a minute: a wait here would time the test out
  EXPECT_EQ(fPart.mGetThreadCount(), 0);
}

TEST_F(tPreemptThreadTest, FailureInWorkerReachesCallbackAndEndsThread) {
  // Empties what earlier tests may have left, since the list is compared as a whole below.
  gTakeThreadFailures();
  tCountingWork work;
  work.fThrowText = true;
  fPart.mNewThread("failing", &work);
  // Stopping before the failure could end the worker without a single step, and nothing would be
  // reported.
  work.fFailedGate.mWait();
  fPart.mStopAllThreads();
  // Held for the main thread: a worker never writes the debug output or shows a box itself.
  EXPECT_EQ(gTakeThreadFailures(), (std::vector<tThreadFailure>{{"Internal Thread Failure", "disk on fire"}}));
  EXPECT_EQ(work.fFailures.load(), 1);
  // A worker that fails gets mFailed in place of mEnd.
  EXPECT_EQ(work.fEnded.load(), 0);
  EXPECT_EQ(fPart.mGetThreadCount(), 0);
  // The failed worker left the critical section: a hard lock does not wait for it.
  fPart.mEnterCriticalSection();
  fPart.mLeaveCriticalSection();
}

// A worker whose step throws something without a text.
class tObscureFailure : public tPreemptThreadCallback {
 public:
  // An int carries no message, so the report falls back to the fixed text for unknown failures.
  bool mStep() override { throw 42; }
  bool mFailed() override {
    fFailedGate.mOpen();
    return false;
  }
  tGate fFailedGate;
};

class tRecordedBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int kind) override {
    fBoxes.push_back(title + "|" + text + "|" + std::to_string(kind));
    return kAnswerOk;
  }
  std::vector<std::string> fBoxes;
};

TEST_F(tPreemptThreadTest, TheMainThreadShowsAWorkersFailureInABox) {
  gTakeThreadFailures();
  tRecordedBoxes boxes;
  gSetMessageBoxBackend(&boxes);
  tCountingWork work;
  work.fThrowText = true;
  fPart.mNewThread("failing", &work);
  // The second worker starts only after the first has failed, which gives the order of boxes
  // expected below.
  work.fFailedGate.mWait();
  tObscureFailure obscure;
  fPart.mNewThread("obscure", &obscure);
  obscure.fFailedGate.mWait();
  fPart.mStopAllThreads();
  gPumpMainThreadWork();  // the frame's share of the workers' reports
  // The backend is a global pointer to a local object, so it has to be cleared before boxes goes
  // out of scope.
  gSetMessageBoxBackend(nullptr);
  EXPECT_EQ(boxes.fBoxes,
            (std::vector<std::string>{
                "Internal Thread Failure|disk on fire|0",
                "Unknown Internal Thread Failure|An unrecognized internal failure occured.  Exiting.|0"}));
  EXPECT_TRUE(gTakeThreadFailures().empty());
}

TEST_F(tPreemptThreadTest, PriorityIsStoredAndUnknownThreadAnswersSeven) {
  tCountingWork work;
  tPreemptThread thread = fPart.mNewThread("prio", &work);
  EXPECT_EQ(thread.mGetPriority(), 3);
  EXPECT_TRUE(thread.mSetPriority(9));  // outside 0 to 6: stored, no system call
  EXPECT_EQ(thread.mGetPriority(), 9);
  EXPECT_TRUE(thread.mSetSleep(1));
  EXPECT_EQ(thread.mGetCallback(), &work);
  fPart.mStopAllThreads();
  // Once the thread is gone its handle answers 7, which lies outside the range 0 to 6, and a
  // handle that never had a thread does the same.
  EXPECT_EQ(thread.mGetPriority(), 7);
  EXPECT_EQ(thread.mGetCallback(), nullptr);
  EXPECT_FALSE(thread.mKill(0));
  EXPECT_EQ(tPreemptThread().mGetPriority(), 7);
}

TEST_F(tPreemptThreadTest, ThreadNames) {
  class tNameWork : public tPreemptThreadCallback {
   public:
    explicit tNameWork(twPreemptThreadPart& part) : fPart(part) {}
    bool mStep() override {
      // The lookup runs on the worker itself, whose system thread id leads to the name given at
      // creation.
      fName = fPart.mGetThreadName(gThreadSystem().mCurrentThreadId()).mToUTF8();
      fNamed.mOpen();
      return false;
    }
    twPreemptThreadPart& fPart;
    std::string fName;
    tGate fNamed;
  } work(fPart);
  fPart.mNewThread("named worker", &work);
  work.fNamed.mWait();  // the lookup gives up when the registry is busy, so keep it idle
  fPart.mStopAllThreads();
  EXPECT_EQ(work.fName, "named worker");
  EXPECT_EQ(fPart.mGetThreadName(gThreadSystem().mCurrentThreadId()), tString("MainThread"));
  EXPECT_EQ(fPart.mGetThreadName(0xFFFFFFF0u), tString("Unknown Thread?"));
}

TEST_F(tPreemptThreadTest, CriticalSectionWaitsForTheStepInProgress) {
  struct tWatchedWork : tPreemptThreadCallback {
    bool mStep() override {
      // Steps run inside the critical section. If one sees this flag set, it ran while the main
      // thread held the section.
      if (fMainInside) ++fViolations;
      ++fSteps;
      return true;
    }
    std::atomic<bool> fMainInside{false};
    std::atomic<int> fViolations{0}, fSteps{0};
  } work;
  fPart.mNewThread("watched", &work);
  for (int round = 0; round < 20; ++round) {
    while (work.fSteps.load() <= round) std::this_thread::yield();
    fPart.mEnterCriticalSection();
    work.fMainInside = true;
    // Yielding many times gives the worker a chance to step, so a lock that fails to hold it back
    // would show up as a violation.
    for (int i = 0; i < 200; ++i) std::this_thread::yield();
    work.fMainInside = false;
    fPart.mLeaveCriticalSection();
  }
  fPart.mStopAllThreads();
  EXPECT_EQ(work.fViolations.load(), 0);
}

TEST(tPreemptThreadStop, StuckWorkerIsDetachedAfterTheLimitAndNeverFreedUnderIt) {
  // This test needs a short limit of its own, because the fixture's would keep the stop waiting
  // for a minute.
  twPreemptThreadPart part(20);
  part.mStart();
  tCountingWork work;
  work.fStuck = true;
  tPreemptThread thread = part.mNewThread("stuck", &work);
  work.fThirdStep.mWait();
  // fThirdStep opens inside the third step, which then waits at fRelease: the worker is stuck.
  part.mStop();
  EXPECT_FALSE(thread.mIsValid());
  EXPECT_EQ(part.mGetThreadCount(), 0);
  EXPECT_EQ(part.mGetDetachedCount(), 1);
  // The worker is still inside its step, so stopping has given up on it without running mEnd.
  EXPECT_EQ(work.fEnded.load(), 0);
  EXPECT_EQ(work.fStopRequests.load(), 1);

  // work is destroyed at the end of this test, before part, so the test has to wait until the
  // detached worker has let go of it.
  work.fRelease.mOpen();  // the late worker ends on its own and frees itself
  while (part.mGetDetachedCount() != 0) std::this_thread::yield();
  EXPECT_EQ(work.fEnded.load(), 1);
}

TEST_F(tPreemptThreadTest, SemaphoreIsReentrantForItsOwnerOnly) {
  tPreemptSemaphore semaphore = fPart.mNewSemaphore("reentrant");
  ASSERT_TRUE(semaphore.mLock());
  ASSERT_TRUE(semaphore.mTryLock(0));  // the owner again
  const auto otherThreadGets = [&] {
    bool got = false;
    std::thread other([&] {
      got = semaphore.mTryLock(0);
      // The probe gives back what it took, so it can be repeated without changing the result.
      if (got) semaphore.mUnlock();
    });
    other.join();
    return got;
  };
  EXPECT_FALSE(otherThreadGets());
  // Two locks need two unlocks: after this one the owner still holds the semaphore once.
  semaphore.mUnlock();
  EXPECT_FALSE(otherThreadGets());
  semaphore.mUnlock();
  EXPECT_TRUE(otherThreadGets());
  EXPECT_TRUE(semaphore.mIsFree());
  fPart.mDeleteSemaphore(semaphore);
  EXPECT_FALSE(semaphore.mLock());
}

TEST_F(tPreemptThreadTest, UserEnterIsReentrantAndNeedsAsManyLeaves) {
  tPreemptUser user = fPart.mNewUser("shared");
  const auto otherThreadHardLocks = [&] {
    bool got = false;
    std::thread other([&] {
      // A hard lock is refused while any thread is inside, so with no waiting time this shows
      // whether the user is free.
      got = user.mTryLock(0);
      if (got) user.mUnlock();
    });
    other.join();
    return got;
  };
  EXPECT_TRUE(otherThreadHardLocks());
  ASSERT_TRUE(user.mEnter());
  ASSERT_TRUE(user.mEnter());
  EXPECT_FALSE(otherThreadHardLocks());
  user.mLeave();
  EXPECT_FALSE(otherThreadHardLocks());
  user.mLeave();
  EXPECT_TRUE(otherThreadHardLocks());
  // Leaving without having entered changes nothing and releases what it took.
  std::thread stranger([&] { user.mLeave(); });
  stranger.join();
  EXPECT_TRUE(otherThreadHardLocks());
  fPart.mDeleteUser(user);
}

TEST_F(tPreemptThreadTest, HardLockWaitsForTheSharedHolders) {
  tPreemptUser user = fPart.mNewUser("guarded");
  std::mutex logGuard;
  std::vector<std::string> log;
  const auto note = [&](const char* what) {
    std::lock_guard<std::mutex> hold(logGuard);
    log.emplace_back(what);
  };
  tGate entered, go;
  std::thread holder([&] {
    user.mEnter();
    entered.mOpen();
    go.mWait();
    // Noted before leaving. Afterwards the locker could get in and write its line first.
    note("holder leaves");
    user.mLeave();
  });
  // The locker may start only once the holder is inside; otherwise it could take the lock with
  // nobody to wait for.
  entered.mWait();
  std::thread locker([&] {
    user.mLock();
    note("locker has it");
    user.mUnlock();
  });
  // The master mutex is taken once the locker is inside its hard lock, waiting for the holder.
  std::shared_ptr<tPreemptMutex> master = gOpenNamedMutex("guardedMASTER");
  // Getting the mutex means the locker is not there yet, so it is given back at once, or the probe
  // itself would keep the locker out. The loop ends when the try fails.
  while (master->mTryLock(0)) {
    master->mUnlock();
    std::this_thread::yield();
  }
  go.mOpen();
  holder.join();
  locker.join();
  EXPECT_EQ(log, (std::vector<std::string>{"holder leaves", "locker has it"}));
  fPart.mDeleteUser(user);
}

TEST_F(tPreemptThreadTest, HandlesDoNothingOnceThePartIsStopped) {
  tPreemptSemaphore semaphore = fPart.mNewSemaphore("late");
  tPreemptUser user = fPart.mNewUser("late user");
  fPart.mStop();
  EXPECT_FALSE(semaphore.mIsValid());
  EXPECT_FALSE(semaphore.mLock());
  EXPECT_FALSE(semaphore.mTryLock(0));
  // Even the raw handle is withheld after the stop, so nothing can reach the system object through
  // it.
  EXPECT_EQ(semaphore.mGetHandle(), nullptr);
  EXPECT_FALSE(user.mEnter());
  EXPECT_FALSE(user.mLock());
  tCountingWork work;
  EXPECT_FALSE(fPart.mNewThread("never", &work).mIsValid());
  fPart.mStart();  // TearDown stops it again
  // Handles that were never bound to a part refuse in the same way, even while a part is running.
  EXPECT_FALSE(tPreemptSemaphore().mLock());
  EXPECT_FALSE(tPreemptUser().mEnter());
}

}  // namespace
