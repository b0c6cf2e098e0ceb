/*
 * Runs a piece of work periodically on a second thread while a message box blocks its caller.
 */
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/tMessageBoxBackend.h"

namespace {

tModalTimerWork gWork = nullptr;
uint32_t gPeriod = 0;

}  // namespace

void gSetModalTimerWork(tModalTimerWork work, uint32_t periodMs) {
  gWork = work;
  gPeriod = periodMs;
}

int gRunModalBox(const std::function<int()>& box) {
  if (gWork == nullptr || gPeriod == 0) return box();
  const tModalTimerWork work = gWork;
  const std::chrono::milliseconds period(gPeriod);
  std::mutex guard;
  std::condition_variable closing;
  bool closed = false;
  std::exception_ptr failure;
  std::thread ticker;
  try {
    ticker = std::thread([&] {
      std::unique_lock<std::mutex> hold(guard);
      while (!closing.wait_for(hold, period, [&] { return closed; })) {
        hold.unlock();
        try {
          // The lock is off during the work, so a box that closes meanwhile can set the flag; join
          // then waits for this run to end.
          work();
        } catch (...) {
          hold.lock();
          // A failure ends the ticking but not the box.
          failure = std::current_exception();
          return;
        }
        hold.lock();
      }
    });
  } catch (const std::system_error&) {
    return box();  // no thread to be had: the box as it is
  }
  const auto stop = [&] {
    {
      std::lock_guard<std::mutex> hold(guard);
      closed = true;
    }
    closing.notify_all();
    ticker.join();
  };
  int answer = 0;
  try {
    answer = box();
  } catch (...) {
    stop();
    throw;
  }
  stop();
  // Read after join, so no lock is needed. If the box itself threw, its exception goes out and
  // this one is dropped.
  if (failure) std::rethrow_exception(failure);
  return answer;
}
