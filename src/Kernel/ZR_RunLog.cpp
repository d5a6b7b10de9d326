#include "Kernel/ZR_RunLog.h"

#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ProgramDirectory.h"

void OpenRunLog() {
  CZR_Log* log = new CZR_Log(GlobalProgramDir + "\\Exception.log");
  log->Open();
}

void CloseRunLog() {
  delete GlobalLog;
  GlobalLog = nullptr;
}
