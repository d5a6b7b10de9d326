/*
 * Supplies timeGetTime from the system's monotonic clock, or from a replacement function while one
 * is set, and keeps an atomic count of timer period requests.
 */
#include <atomic>
#include <ctime>

#include "platform/win32/win32.h"

namespace {

std::function<DWORD()>& TestClock() {
  static std::function<DWORD()> clock;
  return clock;
}

std::atomic<int> outstandingPeriods{0};

DWORD MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Summed in 64 bits before the cast: 5 s and 250000000 ns give 5250.
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);  // wraps every 49.7 days, as the game expects
}

}  // namespace

DWORD timeGetTime() {
  const auto& clock = TestClock();
  return clock ? clock() : MonotonicMilliseconds();
}

UINT timeBeginPeriod(UINT) {
  ++outstandingPeriods;
  return TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT) {
  --outstandingPeriods;
  return TIMERR_NOERROR;
}

namespace win32 {

void SetClockForTesting(std::function<DWORD()> clock) { TestClock() = std::move(clock); }

int OutstandingTimerPeriods() { return outstandingPeriods; }

}  // namespace win32
