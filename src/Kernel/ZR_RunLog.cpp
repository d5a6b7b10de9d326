/*
 * Creates the run log in the program directory and deletes it at the end through GlobalLog.
 */
#include "Kernel/ZR_RunLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "platform/win32/win32.h"

void OpenRunLog() {
  CZR_Log* log = new CZR_Log(GlobalProgramDir + "\\Exception.log");
  log->Open();
  if (log->IsOpen()) return;
  // Saved at once, since the calls that build the message may change errno.
  const int reason = errno;
  std::fprintf(stderr, "%s: the run log %s cannot be written: %s\n", win32::ProgramBaseName().c_str(),
               win32::ResolvePath(log->Path()).c_str(), std::strerror(reason));
}

void CloseRunLog() {
  delete GlobalLog;
  GlobalLog = nullptr;
}
