/*
 * Moves the base name into the member first, because the log line and the fault handler both read
 * it there.
 */
#include "ZR_MemoryDump.h"

#include "Kernel/ZR_Log.h"
#include "platform/dbghelp/dbghelp.h"

MemoryDump::MemoryDump(std::string baseName, int unguardedExitCode) : m_baseName(std::move(baseName)) {
  if (GlobalLog) GlobalLog->Write("MemoryDump::MemoryDump").Write(m_baseName).Write("\n");
  dbghelp::InstallCrashHandler(m_baseName, kCrashReporterName, unguardedExitCode);
}
