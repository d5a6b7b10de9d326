// Crash dumps: a handler of the fault signals that runs on an alternate stack of its own,
// writes a dump file and hands the fault to the guarded call it interrupted, as a
// structured-exception frame would. This header is the whole contract of the layer.
#pragma once

#include <cstdint>
#include <string>

namespace dbghelp {

// The codes of structured exceptions that faults arrive as.
constexpr std::uint32_t kAccessViolation = 0xC0000005u;
constexpr std::uint32_t kInPageError = 0xC0000006u;
constexpr std::uint32_t kIllegalInstruction = 0xC000001Du;
constexpr std::uint32_t kArrayBoundsExceeded = 0xC000008Cu;
constexpr std::uint32_t kFloatDivideByZero = 0xC000008Eu;
constexpr std::uint32_t kFloatInexactResult = 0xC000008Fu;
constexpr std::uint32_t kFloatInvalidOperation = 0xC0000090u;
constexpr std::uint32_t kFloatOverflow = 0xC0000091u;
constexpr std::uint32_t kFloatUnderflow = 0xC0000093u;
constexpr std::uint32_t kIntegerDivideByZero = 0xC0000094u;
constexpr std::uint32_t kIntegerOverflow = 0xC0000095u;
constexpr std::uint32_t kPrivilegedInstruction = 0xC0000096u;
constexpr std::uint32_t kStackOverflow = 0xC00000FDu;
constexpr std::uint32_t kDatatypeMisalignment = 0x80000002u;
// SIGABRT (abort, a failed assertion) has no code of its own.
constexpr std::uint32_t kUnknownFault = 0xE0000000u;

// What a fault left for the guarded call's caller.
struct Fault {
  int signal = 0;
  std::uint32_t code = 0;
  std::uintptr_t address = 0;
  // The dump file was written; the crash reporter was started.
  bool dumpWritten = false;
  bool reporterStarted = false;
};

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT, once. On a fault it
// writes "<dumpBase>.dmp" (the signal, the code, the address, the registers, the backtrace
// and the memory maps, as text), starts the crash reporter `reporter` (looked up on PATH
// now; none when it is not there) with the dump base name and the dump path as its two
// arguments, without a shell and without waiting, and then ends the guarded call that runs
// (RunGuarded). A fault on another thread is handed to the guarded call's thread, and the
// thread that faulted stops. A fault while no call is guarded (a second fault during the
// report among them) ends the process at once with `unguardedExitCode`, after the dump.
void InstallCrashHandler(const std::string& dumpBase, const char* reporter, int unguardedExitCode);

// The dump path of the installed handler: the base name and ".dmp"; empty before.
const std::string& DumpPath();

// Runs body(context). True when it returned (or threw: the exception passes on); false when
// a fault ended it, with the fault's facts in *fault. Nothing of the body's stack frames is
// unwound then: their destructors do not run. Calls may nest; the innermost is ended.
bool RunGuarded(void (*body)(void* context), void* context, Fault* fault);

}  // namespace dbghelp
