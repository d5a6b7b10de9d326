/*
 * Drives the base class's Pass in a loop on its own thread, with atomic flags carrying requests
 * from the owner and m_suspendMutex with m_resumed parking the thread while paused. Stop must come
 * from a thread other than the callback's, since it waits for the loop to end.
 */
#include "Kernel/ZR_ThreadTimer.h"

#include <system_error>

#include "platform/win32/win32.h"

CZR_ThreadTimer::CZR_ThreadTimer(void* callbackObject, std::uint32_t intervalMs)
    : CZR_Timer(callbackObject, intervalMs) {}

CZR_ThreadTimer::~CZR_ThreadTimer() { Stop(); }

bool CZR_ThreadTimer::Start() {
  if (m_thread.joinable()) return false;
  m_stopRequest = false;
  m_paused = false;
  // Set before the thread exists, so that the false Run writes at its end cannot be overwritten.
  m_running = true;
  try {
    m_thread = std::thread(&CZR_ThreadTimer::Run, this);
  } catch (const std::system_error&) {
    m_running = false;
    return false;
  }
  return true;
}

void CZR_ThreadTimer::Pause() {
  if (m_thread.joinable()) m_paused = true;
}

void CZR_ThreadTimer::Resume() {
  if (!m_thread.joinable()) return;
  m_lastTick = timeGetTime();
  {
    // Changing the flag under the mutex keeps the wake-up from falling between the waiter's check
    // and its wait.
    std::lock_guard<std::mutex> lock(m_suspendMutex);
    m_paused = false;
  }
  m_resumed.notify_all();
}

void CZR_ThreadTimer::Stop() {
  if (!m_thread.joinable()) return;
  if (m_running) {
    if (m_paused) Resume();
    {
      std::lock_guard<std::mutex> lock(m_suspendMutex);
      m_stopRequest = true;
    }
    m_resumed.notify_all();
    while (m_running) std::this_thread::yield();
  }
  m_thread.join();
}

void CZR_ThreadTimer::Run() {
  m_lastTick = timeGetTime();
  while (!m_stopRequest) {
    if (Pass(timeGetTime()) && m_paused) SuspendWhilePaused();
  }
  m_running = false;
}

void CZR_ThreadTimer::SuspendWhilePaused() {
  std::unique_lock<std::mutex> lock(m_suspendMutex);
  m_resumed.wait(lock, [this] { return !m_paused || m_stopRequest; });
}
