// The timer that turns the message loop's idle passes into frames: each tick calls back
// with the milliseconds since the previous tick, at most 33, so that a stall slows the game
// down instead of making it jump. It measures the frames per second over windows of more
// than 1000 ms. It ticks only when the loop ticks it; it has no thread.
#pragma once

#include "Kernel/ZR_Timer.h"

class CZR_FrameTimer : public CZR_Timer {
 public:
  static constexpr std::uint32_t kMaxFrameMs = 33;

  // Not running, not paused, no callback; the callback object is the frame.
  explicit CZR_FrameTimer(void* frame, std::uint32_t intervalMs = 0);

  // Running, the time since the last tick counted from now; true.
  bool Start() override;
  void Pause() override;
  // Not paused, the time since the last tick counted from now.
  void Resume() override;
  void Stop() override;
  // One frame, unless stopped or paused: the rate window, then the callback with the
  // active flag and the clamped frame time.
  void Tick(bool active) override;
};
