// The kernel's timer base: calls a callback with the milliseconds since its last tick,
// measures its own rate, and holds the 1 ms multimedia timer period for its whole life.
// Subclasses give Start, Pause, Resume, Stop and Tick their meaning; here they do nothing.
// Times are timeGetTime milliseconds compared as unsigned 32-bit differences, so they
// survive the clock's wrap-around.
#pragma once

#include <atomic>
#include <cstdint>

class CZR_Timer {
 public:
  // Called on every tick with the callback object, true, and the elapsed milliseconds.
  using Callback = void (*)(void* object, bool tick, float elapsedMs);

  CZR_Timer(void* callbackObject, std::uint32_t intervalMs);
  virtual ~CZR_Timer();
  CZR_Timer(const CZR_Timer&) = delete;
  CZR_Timer& operator=(const CZR_Timer&) = delete;

  // False when the timer could not start; the base starts nothing and gives false.
  virtual bool Start();
  virtual void Pause();
  virtual void Resume();
  virtual void Stop();
  virtual void Tick(bool tick);

  void SetCallback(Callback callback) { m_callback = callback; }
  // Passes counted per second over the last window of a little more than 1000 ms.
  double Rate() const { return m_rate; }
  bool IsPaused() const { return m_paused; }
  bool IsRunning() const { return m_running; }
  std::uint32_t Interval() const { return m_interval; }

 protected:
  // One pass of a ticking loop at the time `now`: closes the rate window once it spans
  // more than 1000 ms, counts the pass, and calls the callback when more than the
  // interval has elapsed since the last tick. True when it ticked.
  bool Pass(std::uint32_t now);
  // Counts a pass at the time `now` into the rate, closing the window once it spans more
  // than 1000 ms.
  void CountPass(std::uint32_t now);

  // Written by a timer thread and read by the owner, hence atomic.
  std::atomic<double> m_rate{0.0};
  std::atomic<Callback> m_callback{nullptr};
  void* m_callbackObject;
  std::atomic<bool> m_paused{false};
  std::atomic<bool> m_running{false};
  std::uint32_t m_interval;
  std::atomic<std::uint32_t> m_lastTick{0};
  std::uint32_t m_windowStart = 0;
  std::uint32_t m_count = 0;
};
