#include "ZR_Program.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_RunLog.h"
#include "Kernel/ZR_SaveGame.h"
#include "ZR_Application.h"
#include "ZR_CrashReport.h"
#include "ZR_ExitCodes.h"
#include "ZR_MemoryDump.h"
#include "ZR_WebRequests.h"
#include "platform/dbghelp/dbghelp.h"
#include "platform/crt/crt.h"
#include "platform/win32/win32.h"

namespace {

// No folder could hold the single-instance guard, so the run did not start.
bool guardUnavailable = false;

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
  std::_Exit(GlobalSaveFailed ? kExitSaveFailed : kExitNormal);
}

// 0 when another copy runs (or no guard can be taken), -1 when an exception or a fault ended the
// application, 1 otherwise.
int WinMain(bool (*run)()) {
  KeepProgramDirectory();
  GlobalExeName = win32::ProgramBaseName();
  win32::CloseOnHangUp();
  // The guard comes before the log: opening a log past its size limit empties it, and the
  // running copy is writing to it.
  HANDLE instance =
      CreateMutexA(nullptr, FALSE, FormatString("%s AllVersion", GlobalExeName.c_str()).c_str());
  if (!instance) {
    guardUnavailable = true;
    return 0;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(instance);
    return 0;
  }
  OpenRunLog();
  static const MemoryDump dump(win32::ProgramDirectory() + "/" + GlobalExeName, kExitCrashed);
  LoadRequestFormats();
  std::set_new_handler(OnOutOfMemory);
  win32::SetDisplayReports({LogDisplayError, EndOnLostDisplay});
  crt::srand(timeGetTime());

  int result = 1;
  try {
    if (!run()) result = -1;
  } catch (...) {
    // The crash handler itself failed; the run still ended in a crash.
    GlobalCrashed = 1;
    result = -1;
  }
  CloseHandle(instance);
  CloseRunLog();
  // After a crash the application object stays as the crash left it.
  if (result == 1) {
    delete GlobalApplication;
    GlobalApplication = nullptr;
  }
  return result;
}

int Ending(ProgramExitCode code, const char* reason) {
  std::fprintf(stderr, "%s: %s\n", GlobalExeName.c_str(), reason);
  return code;
}

int ExitCodeOf(int result) {
  if (guardUnavailable) {
    return Ending(kExitNoLock,
                  "the single-copy lock cannot be taken: neither XDG_RUNTIME_DIR nor the "
                  "temporary folder can hold it; not started");
  }
  if (result == 0) return Ending(kExitAnotherCopyRuns, "another copy runs from this folder; not started");
  if (result == -1 && GlobalFaultSignal) {
    const std::string reason = "crashed (signal " + std::to_string(GlobalFaultSignal) +
                               "); its dump is " + dbghelp::DumpPath() + " (see Exception.log)";
    return Ending(kExitCrashed, reason.c_str());
  }
  if (result == -1) return Ending(kExitFatalError, "ended by a fatal error (see Exception.log)");
  if (GlobalSaveFailed) return Ending(kExitSaveFailed, "the game could not be saved; Save.cdf keeps the last save");
  return kExitNormal;
}

}  // namespace

int ProgramMain(bool (*run)()) { return ExitCodeOf(WinMain(run)); }
