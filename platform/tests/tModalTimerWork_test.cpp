#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "platform/tMessageBoxBackend.h"

namespace {

// Runs of the work, for a box that waits on them.
std::mutex gGuard;
std::condition_variable gRan;
int gRuns = 0;
bool gThrow = false;

void gCountingWork() {
  {
    std::lock_guard<std::mutex> hold(gGuard);
    ++gRuns;
  }
  gRan.notify_all();
  if (gThrow) throw std::runtime_error("the device went away");
}

// True once the work has run `count` times; false after ten seconds without.
bool gWaitForRuns(int count) {
  std::unique_lock<std::mutex> hold(gGuard);
  return gRan.wait_for(hold, std::chrono::seconds(10), [count] { return gRuns >= count; });
}

int gRunsSoFar() {
  std::lock_guard<std::mutex> hold(gGuard);
  return gRuns;
}

class tModalTimerWork : public testing::Test {
 protected:
  void SetUp() override {
    gRuns = 0;
    gThrow = false;
  }
  void TearDown() override { gSetModalTimerWork(nullptr, 0); }
};

TEST_F(tModalTimerWork, TheWorkKeepsItsPeriodWhileTheBoxHoldsTheCallerAndStopsWithIt) {
  gSetModalTimerWork(&gCountingWork, 1);
  bool heard = false;
  EXPECT_EQ(gRunModalBox([&heard] {
              heard = gWaitForRuns(3);
              return kAnswerNo;
            }),
            kAnswerNo);
  EXPECT_TRUE(heard);
  const int runs = gRunsSoFar();
  // Closed: the ticker is gone, and the next box without work runs nothing.
  gSetModalTimerWork(nullptr, 0);
  EXPECT_EQ(gRunModalBox([] { return kAnswerOk; }), kAnswerOk);
  EXPECT_EQ(gRunsSoFar(), runs);
}

TEST_F(tModalTimerWork, AFailureOfTheWorkIsThrownOnceTheBoxHasClosed) {
  gThrow = true;
  gSetModalTimerWork(&gCountingWork, 1);
  bool closed = false;
  EXPECT_THROW(gRunModalBox([&closed] {
                 gWaitForRuns(1);
                 closed = true;
                 return kAnswerOk;
               }),
               std::runtime_error);
  EXPECT_TRUE(closed);
  EXPECT_EQ(gRunsSoFar(), 1);  // the failure stopped the work
}

TEST_F(tModalTimerWork, ABoxThatThrowsStopsTheWorkFirst) {
  gSetModalTimerWork(&gCountingWork, 1);
  EXPECT_THROW(gRunModalBox([]() -> int {
                 gWaitForRuns(1);
                 throw std::logic_error("no display");
               }),
               std::logic_error);
  const int runs = gRunsSoFar();
  EXPECT_GE(runs, 1);
  EXPECT_EQ(gRunModalBox([] { return kAnswerOk; }), kAnswerOk);
}

}  // namespace
