// The frame timer on an injected clock: the frame time it hands on, its rate window, and
// pausing and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "Kernel/ZR_FrameTimer.h"
#include "platform/win32/win32.h"

namespace {

struct Frame {
  bool active;
  float dt;
};

// The timer hands its callback the pointer it was constructed with, here the list of frames, so
// the callback needs no capture.
class FrameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::SetClockForTesting([this] { return now_; });
    timer_.SetCallback([](void* object, bool active, float dt) {
      static_cast<std::vector<Frame>*>(object)->push_back({active, dt});
    });
  }
  // The injected clock reads this fixture's now_, so it must be removed before the fixture goes.
  void TearDown() override { win32::SetClockForTesting({}); }

  // Advances the clock and ticks; the frame time handed on, -1 when there was no call.
  float TickAfter(DWORD ms, bool active = true) {
    now_ += ms;
    const std::size_t before = frames_.size();
    timer_.Tick(active);
    return frames_.size() > before ? frames_.back().dt : -1.0f;
  }

  DWORD now_ = 500000;
  std::vector<Frame> frames_;
  CZR_FrameTimer timer_{&frames_};
};

TEST_F(FrameTimerTest, TheFrameTimeIsTheTimeSinceTheLastTickAtMost33) {
  ASSERT_TRUE(timer_.Start());
  const DWORD gaps[] = {10, 33, 34, 200, 0, 1};
  // 34 and 200 are both cut to 33, while a gap of 0 still makes a call.
  const float expected[] = {10, 33, 33, 33, 0, 1};
  for (std::size_t i = 0; i < std::size(gaps); ++i) EXPECT_EQ(TickAfter(gaps[i]), expected[i]) << gaps[i];
  EXPECT_TRUE(frames_.back().active);
  TickAfter(5, false);
  EXPECT_FALSE(frames_.back().active) << "the active flag is handed on";
}

TEST_F(FrameTimerTest, NothingTicksBeforeTheStartAfterTheStopOrWhilePaused) {
  EXPECT_EQ(TickAfter(10), -1.0f);
  timer_.Start();
  timer_.Pause();
  EXPECT_EQ(TickAfter(10), -1.0f);
  // Neither these 5000 ms nor the 10 before them may appear in the next frame time.
  now_ += 5000;
  timer_.Resume();
  EXPECT_EQ(TickAfter(7), 7.0f) << "the time counts from the resumption";
  timer_.Stop();
  EXPECT_EQ(TickAfter(10), -1.0f);
}

TEST_F(FrameTimerTest, TheRateChangesOnlyOnceMoreThan1000MsHavePassed) {
  timer_.Start();
  TickAfter(0);  // opens the first window
  EXPECT_EQ(timer_.Rate(), 0.0);
  // 50 ticks of 20 ms make exactly 1000 ms, so the rate stays 0. The next tick closes the window
  // at 1020 ms with 51 frames, a rate of 50; the tick that opened it isn't counted.
  for (int i = 0; i < 50; ++i) TickAfter(20);
  EXPECT_EQ(timer_.Rate(), 0.0) << "exactly 1000 ms is not more than 1000 ms";
  TickAfter(20);
  EXPECT_DOUBLE_EQ(timer_.Rate(), 51 * 1000.0 / 1020.0);
  // The second window works alike: 1000 ms after 40 ticks changes nothing, and the 41st gives 41
  // frames in 1025 ms, a rate of 40.
  for (int i = 0; i < 40; ++i) TickAfter(25);
  EXPECT_DOUBLE_EQ(timer_.Rate(), 51 * 1000.0 / 1020.0);
  TickAfter(25);
  EXPECT_DOUBLE_EQ(timer_.Rate(), 41 * 1000.0 / 1025.0);
}

TEST_F(FrameTimerTest, ItHoldsTheOneMillisecondPeriodForItsLife) {
  // Compared with a count taken first, because the fixture's own timer already holds a period. The
  // period is taken on construction, without a call to Start.
  const int before = win32::OutstandingTimerPeriods();
  {
    CZR_FrameTimer timer(nullptr);
    EXPECT_EQ(win32::OutstandingTimerPeriods(), before + 1);
  }
  EXPECT_EQ(win32::OutstandingTimerPeriods(), before);
}

}  // namespace
