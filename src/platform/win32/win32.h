// The Win32 services the game calls, on POSIX. This header is the whole contract of
// the layer; each call says what the game relies on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win32/types.h"
#include "platform/win32/user.h"

// Multimedia timer. Milliseconds of a monotonic clock, wrapping at 2^32 like winmm's.
DWORD timeGetTime();
constexpr UINT TIMERR_NOERROR = 0;
// The timer period requests every timer object holds; counted, nothing else changes.
UINT timeBeginPeriod(UINT periodMs);
UINT timeEndPeriod(UINT periodMs);

// The calling thread's last error, set by the calls below that say so.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
DWORD GetLastError();
void SetLastError(DWORD error);

// A named mutex of the program's folder, kept as an flock lock on the file
// "<name>-<hash>.lock" (slashes in the name become underscores; the hash is of the
// program folder's canonical path) in the user's runtime folder (XDG_RUNTIME_DIR), else in
// the user's own folder "vaskdrift-<uid>" of the temporary folder (TMPDIR, else /tmp), so
// that a read-only game folder is guarded too. Only telling whether another process holds
// the name is supported: when one does, the handle is still returned and the last error is
// ERROR_ALREADY_EXISTS, else ERROR_SUCCESS. Null, with ERROR_ACCESS_DENIED, when no lock
// file can be opened. Never owned, never waited on; the lock goes with the handle.
namespace win32 {
struct KernelObject;
}
using HANDLE = win32::KernelObject*;
HANDLE CreateMutexA(void* attributes, BOOL initialOwner, const char* name);
// FALSE, with ERROR_INVALID_HANDLE, for null.
BOOL CloseHandle(HANDLE handle);

// The process command line as one text: the program's path and its arguments as they were
// given, joined by single blanks, in code page 1251. The text lives for the process.
const char* GetCommandLineA();

using LANGID = WORD;

// Opens a file or a web address as the desktop would, without a shell and without waiting:
// a program file (a regular file the user may run; the path composed the game's way) is
// started with no arguments, anything else is handed to xdg-open. The verb, the parameters,
// the folder and the show command are ignored. Above 32 when it started; 2 when the file
// does not exist, 31 when nothing could be started.
using HINSTANCE_RESULT = intptr_t;
HINSTANCE_RESULT ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                               const char* folder, int show);

namespace win32 {

// Replaces the clock behind timeGetTime, for tests; an empty function restores the real one.
void SetClockForTesting(std::function<DWORD()> clock);
// Period requests begun and not yet ended.
int OutstandingTimerPeriods();

// Asks the program to end as SIGTERM does: every window gets WM_CLOSE at the next message
// pump, so the game saves and ends normally; a request made before the first window opens
// is served once it has. Safe to call from a signal handler or from any thread.
void RequestClose() noexcept;
// Makes SIGHUP (a closed terminal, a logout) call RequestClose.
void CloseOnHangUp();

// The folder of the running executable (no trailing separator) and its file name
// without extension, read from /proc/self/exe.
std::string ProgramDirectory();
std::string ProgramBaseName();
// The last component of a path less its extension, when it has one: "dir/Game.exe" gives
// "Game", "dir.v2/VaskDrift" and ".hidden" stay whole.
std::string BaseNameWithoutExtension(std::string_view path);

// Turns a path composed the game's way (backslashes, any letter case) into a path of
// this file system: backslashes become slashes, and each component is matched against
// the folder's entries ignoring ASCII case. Components that match nothing are kept as
// given, so a path to a file still to be created resolves too.
std::string ResolvePath(std::string_view gamePath);

// Texts between the game's code page 1251 and UTF-8. Characters 1251 lacks are dropped;
// its one undefined byte, 0x98, and malformed UTF-8 become U+FFFD and nothing.
std::string Cp1251ToUtf8(std::string_view text);
std::string Utf8ToCp1251(std::string_view text);

// The language of the user's locale (LC_ALL, else LC_MESSAGES, else LANG) as a Windows
// language id: 0x0419 for Russian, 0x0409 for English and the C locale, 0 for any other.
LANGID SystemLanguageId();

// The current local date in the locale's short form, and the local time with or
// without seconds.
std::string LocalDateText();
std::string LocalTimeText(bool withSeconds);

// The running program's file version: major, minor, build, revision.
struct FileVersion {
  int major, minor, build, revision;
};
FileVersion ProgramFileVersion();

// What the DirectInput layer reads of the input SDL delivered: kept as events are read,
// whichever window they name, and read by polling rather than as messages.

// Reads every event SDL has waiting into the message queue and the state below, as
// PeekMessage does.
void PumpEvents();

// Running totals of the mouse's relative motion in pixels and of the wheel (120 a click,
// positive away from the user), and the buttons held now in DirectInput's order: 0 left,
// 1 right, 2 middle, 3 and 4 the side buttons.
struct PointerTotals {
  int64_t x = 0;
  int64_t y = 0;
  int64_t wheel = 0;
  std::array<bool, 8> buttons = {};
};
const PointerTotals& RawPointer();

// 0x80 for every key held now, by DirectInput key code (the PC scan code, with 0x80 added
// for an extended key; Pause is 0xC5 and Num Lock 0x45).
const std::array<BYTE, 256>& RawKeys();

}  // namespace win32
