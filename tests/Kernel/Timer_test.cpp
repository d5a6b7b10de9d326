#include "Kernel/ZR_Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Kernel/ZR_ThreadTimer.h"
#include "platform/win32/win32.h"

namespace {

// What the timer thread reported, shared with the test's thread.
struct Ticks {
  std::mutex mutex;
  std::vector<float> elapsed;
  std::vector<void*> objects;

  static void Record(void* object, bool, float elapsedMs) {
    Ticks* ticks = static_cast<Ticks*>(object);
    std::lock_guard<std::mutex> lock(ticks->mutex);
    ticks->elapsed.push_back(elapsedMs);
    ticks->objects.push_back(object);
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return elapsed.size();
  }
  // Waits, at most a few seconds, until at least `count` ticks have come.
  bool WaitFor(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Count() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }
};

// A clock that advances one millisecond at every read, starting at `start`.
class SteppingClock {
 public:
  explicit SteppingClock(DWORD start) : now_(start) {
    win32::SetClockForTesting([this] { return now_.fetch_add(1); });
  }
  ~SteppingClock() { win32::SetClockForTesting({}); }

 private:
  std::atomic<DWORD> now_;
};

TEST(Timer, EveryTimerHoldsOnePeriodForItsLife) {
  const int before = win32::OutstandingTimerPeriods();
  auto first = std::make_unique<CZR_Timer>(nullptr, 10);
  auto second = std::make_unique<CZR_ThreadTimer>(nullptr, 10);
  EXPECT_EQ(win32::OutstandingTimerPeriods(), before + 2);
  first.reset();
  EXPECT_EQ(win32::OutstandingTimerPeriods(), before + 1);
  second.reset();
  EXPECT_EQ(win32::OutstandingTimerPeriods(), before);
}

// Each pass reads the clock once, so with a clock stepping 1 ms per read every tick comes
// exactly one step past the interval, also across the 32-bit wrap, and a window of 1001
// passes spans 1001 ms.
TEST(ThreadTimer, TicksOnlyPastTheIntervalAcrossTheClockWrap) {
  SteppingClock clock(0xFFFFFF00u);
  Ticks ticks;
  CZR_ThreadTimer timer(&ticks, 10);
  timer.SetCallback(&Ticks::Record);
  ASSERT_TRUE(timer.Start());
  EXPECT_TRUE(timer.IsRunning());
  ASSERT_TRUE(ticks.WaitFor(250));
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  for (size_t i = 0; i < ticks.elapsed.size(); ++i) {
    ASSERT_EQ(ticks.elapsed[i], 11.0f) << "tick " << i;
    ASSERT_EQ(ticks.objects[i], &ticks);
  }
  EXPECT_EQ(timer.Rate(), 1000.0);
}

// The callback sees the pause flag as the thread will test it right after the tick: once a
// tick has seen it, the thread suspends, so no second tick may see it before Resume.
TEST(ThreadTimer, PauseSuspendsAfterTheNextTickAndStopEndsAPausedThread) {
  SteppingClock clock(0);
  struct PauseWatch {
    CZR_ThreadTimer* timer = nullptr;
    std::atomic<int> ticks{0};
    std::atomic<int> pausedTicks{0};
    static void Record(void* object, bool, float) {
      PauseWatch* watch = static_cast<PauseWatch*>(object);
      if (watch->timer->IsPaused()) ++watch->pausedTicks;
      ++watch->ticks;
    }
    bool WaitFor(int count) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (ticks < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
      }
      return true;
    }
  } watch;
  CZR_ThreadTimer timer(&watch, 10);
  watch.timer = &timer;
  timer.SetCallback(&PauseWatch::Record);
  ASSERT_TRUE(timer.Start());
  ASSERT_TRUE(watch.WaitFor(3));

  timer.Pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LE(watch.pausedTicks, 1);

  timer.Resume();
  EXPECT_FALSE(timer.IsPaused());
  watch.pausedTicks = 0;
  ASSERT_TRUE(watch.WaitFor(watch.ticks + 3));
  EXPECT_EQ(watch.pausedTicks, 0);

  timer.Pause();
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  const int stopped = watch.ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(watch.ticks, stopped);
}

TEST(ThreadTimer, StopsOnlyAStartedThreadAndStartsOneAtATime) {
  CZR_ThreadTimer timer(nullptr, 10);
  timer.Stop();
  timer.Pause();
  EXPECT_FALSE(timer.IsPaused());
  ASSERT_TRUE(timer.Start());
  EXPECT_FALSE(timer.Start());
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  ASSERT_TRUE(timer.Start());
}

}  // namespace
