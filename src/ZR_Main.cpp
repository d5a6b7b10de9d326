// The program's entry: the paths, the run log, the single-instance guard and the
// application run.
#include <cstdio>
#include <cstdlib>

#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_RunLog.h"
#include "ZR_Application.h"
#include "platform/crt/crt.h"
#include "platform/win32/win32.h"

namespace {

void LogDisplayError(const char* text) {
  if (GlobalLog) GlobalLog->Write(text);
}

// The display went away under the game: it ends as a closed window's run does, saved and
// with its log closed, but here and at once. The Xlib call that met the lost connection
// must not return into the game (Xlib would end the process unsaved), and no teardown may
// run, since the window's and the device's reach the dead display. Nothing after the save
// runs: no static destructor, no handler registered with atexit.
[[noreturn]] void EndOnLostDisplay(const char* text) {
  LogDisplayError(text);
  SaveGameOfLostDisplay();
  CloseRunLog();
  std::fflush(nullptr);
  std::_Exit(1);  // WinMain's normal end, as main passes it on
}

// 0 when another copy runs, -1 when an exception ended the application, 1 otherwise.
int WinMain() {
  KeepProgramDirectory();
  GlobalExeName = win32::ProgramBaseName();
  // The guard comes before the log: opening a log past its size limit empties it, and the
  // running copy is writing to it.
  HANDLE instance =
      CreateMutexA(nullptr, FALSE, FormatString("%s AllVersion", GlobalExeName.c_str()).c_str());
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(instance);
    return 0;
  }
  OpenRunLog();
  win32::SetDisplayReports({LogDisplayError, EndOnLostDisplay});
  crt::srand(timeGetTime());

  int result = 1;
  try {
    if (!RunApplication()) result = -1;
  } catch (...) {
    // The crash handler itself failed; the run still ended in a crash.
    GlobalCrashed = 1;
    result = -1;
  }
  if (instance) CloseHandle(instance);
  CloseRunLog();
  // After a crash the application object stays as the crash left it.
  if (result == 1) {
    delete GlobalApplication;
    GlobalApplication = nullptr;
  }
  return result;
}

}  // namespace

int main() { return WinMain(); }
