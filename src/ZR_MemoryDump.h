// The crash dump object: the program's path without its extension, from which the dump
// "<program>.dmp" beside the program is named. Made once by the entry point; it installs
// the fault handler (platform/dbghelp), which starts the crash reporter "memorydump" when
// one is on the PATH.
#pragma once

#include <string>

inline constexpr char kCrashReporterName[] = "memorydump";

class MemoryDump {
 public:
  // Keeps the base name, logs "MemoryDump::MemoryDump" and it, and installs the handler;
  // a fault outside the crash frame ends the process with `unguardedExitCode`.
  MemoryDump(std::string baseName, int unguardedExitCode);
  const std::string& BaseName() const { return m_baseName; }

 private:
  std::string m_baseName;
};
