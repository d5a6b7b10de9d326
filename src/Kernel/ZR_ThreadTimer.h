// A timer that ticks on a thread of its own, spinning without sleeping between passes, so
// it keeps one processor busy while it runs. The callback runs on that thread. Nothing in
// the game creates one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Kernel/ZR_Timer.h"

class CZR_ThreadTimer : public CZR_Timer {
 public:
  CZR_ThreadTimer(void* callbackObject, std::uint32_t intervalMs);
  // Stops the thread first.
  ~CZR_ThreadTimer() override;

  // Running, not paused, and the thread started; false when the thread cannot be created
  // or one is already running.
  bool Start() override;
  // The thread suspends itself right after its next tick.
  void Pause() override;
  // Restarts the elapsed time from now and lets a suspended thread go on.
  void Resume() override;
  // Ends the thread and returns once it has ended, resuming it first when paused.
  void Stop() override;

 private:
  void Run();
  // Waits while paused, until resumed or asked to stop.
  void SuspendWhilePaused();

  std::atomic<bool> m_stopRequest{false};
  std::thread m_thread;
  std::mutex m_suspendMutex;
  std::condition_variable m_resumed;
};
