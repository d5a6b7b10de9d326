/*
 * Holds the pass and rate arithmetic that ticking subclasses share, while the base's own controls
 * do nothing.
 */
#include "Kernel/ZR_Timer.h"

#include "platform/win32/win32.h"

CZR_Timer::CZR_Timer(void* callbackObject, std::uint32_t intervalMs)
    : m_callbackObject(callbackObject), m_interval(intervalMs) {
  timeBeginPeriod(1);
}

CZR_Timer::~CZR_Timer() { timeEndPeriod(1); }

bool CZR_Timer::Start() { return false; }

void CZR_Timer::Pause() {}

void CZR_Timer::Resume() {}

void CZR_Timer::Stop() {}

void CZR_Timer::Tick(bool) {}

void CZR_Timer::CountPass(std::uint32_t now) {
  const std::uint32_t window = now - m_windowStart;
  if (window > 1000) {
    // 500 passes over 1001 ms give about 499.5 a second.
    m_rate = m_count * 1000.0 / window;
    m_windowStart = now;
    m_count = 0;
  }
  ++m_count;
}

bool CZR_Timer::Pass(std::uint32_t now) {
  const std::uint32_t elapsed = now - m_lastTick;
  CountPass(now);
  // The interval must be exceeded: at 10 ms, an elapsed 10 does not tick and 11 does.
  if (elapsed <= m_interval) return false;
  if (Callback callback = m_callback) callback(m_callbackObject, true, static_cast<float>(elapsed));
  m_lastTick = now;
  return true;
}
