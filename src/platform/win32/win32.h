// The Win32 services the game calls, on POSIX. This header is the whole contract of
// the layer; each call says what the game relies on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

// Multimedia timer. Milliseconds of a monotonic clock, wrapping at 2^32 like winmm's.
DWORD timeGetTime();
constexpr UINT TIMERR_NOERROR = 0;
// The timer period requests every timer object holds; counted, nothing else changes.
UINT timeBeginPeriod(UINT periodMs);
UINT timeEndPeriod(UINT periodMs);

namespace win32 {

// Replaces the clock behind timeGetTime, for tests; an empty function restores the real one.
void SetClockForTesting(std::function<DWORD()> clock);
// Period requests begun and not yet ended.
int OutstandingTimerPeriods();

// The folder of the running executable (no trailing separator) and its file name
// without extension, read from /proc/self/exe.
std::string ProgramDirectory();
std::string ProgramBaseName();

// Turns a path composed the game's way (backslashes, any letter case) into a path of
// this file system: backslashes become slashes, and each component is matched against
// the folder's entries ignoring ASCII case. Components that match nothing are kept as
// given, so a path to a file still to be created resolves too.
std::string ResolvePath(std::string_view gamePath);

// The current local date in the locale's short form, and the local time with or
// without seconds.
std::string LocalDateText();
std::string LocalTimeText(bool withSeconds);

// The running program's file version: major, minor, build, revision.
struct FileVersion {
  int major, minor, build, revision;
};
FileVersion ProgramFileVersion();

}  // namespace win32
