/*
 * Turns calls of Tick into frame callbacks with a clamped time step.
 */
#include "Kernel/ZR_FrameTimer.h"

#include "platform/win32/win32.h"

CZR_FrameTimer::CZR_FrameTimer(void* frame, std::uint32_t intervalMs) : CZR_Timer(frame, intervalMs) {}

bool CZR_FrameTimer::Start() {
  m_running = true;
  m_lastTick = timeGetTime();
  return true;
}

void CZR_FrameTimer::Pause() { m_paused = true; }

void CZR_FrameTimer::Resume() {
  m_paused = false;
  m_lastTick = timeGetTime();
}

void CZR_FrameTimer::Stop() { m_running = false; }

void CZR_FrameTimer::Tick(bool active) {
  if (!m_running || m_paused) return;
  const std::uint32_t now = timeGetTime();
  CountPass(now);
  // The unsigned difference stays right when the millisecond counter wraps to 0.
  std::uint32_t elapsed = now - m_lastTick;
  if (elapsed > kMaxFrameMs) elapsed = kMaxFrameMs;
  // After a 500 ms stall the callback gets 33 and the other 467 ms are dropped, not made up later.
  m_lastTick = now;
  if (Callback callback = m_callback) callback(m_callbackObject, active, static_cast<float>(elapsed));
}
