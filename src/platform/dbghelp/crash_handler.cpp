// The fault handler. Everything it does between the fault and the jump is async-signal-safe
// but for the backtrace (whose unwinder is loaded at installation) and posix_spawn.
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dbghelp/dbghelp.h"
#include "platform/dbghelp/dump_text.h"

extern char** environ;

namespace dbghelp {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the handler, the backtrace's unwinder and the sanitizers' instrumentation.
constexpr std::size_t kAlternateStackSize = 256 * 1024;

// One active RunGuarded call, living in that call's stack frame. outer links to the guard it
// replaced, so nested calls form a chain.
struct Guard {
  sigjmp_buf jump;
  pthread_t thread;
  Fault fault;
  Guard* outer;
};

std::string dumpBase;
std::string dumpPath;
std::string reporterPath;
int unguardedExit = 1;
// One chain for the whole process, not one per thread: a fault on another thread is also reported
// through the innermost guard.
std::atomic<Guard*> currentGuard{nullptr};
// Set by the thread that faulted first: the fault and its dump belong to it; a fault
// handed over from another thread carries its facts here.
std::atomic<bool> faultTaken{false};
std::atomic<bool> faultHandedOver{false};
Fault handedOver;

std::uint32_t CodeOf(int signal, const siginfo_t* info, const ucontext_t* context) {
  switch (signal) {
    case SIGSEGV: {
      const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
      // With the stack pointer at 0x100000, addresses from 0xC0001 to 0x100FFF count as overflow.
      // A positive si_code means the kernel raised the signal; one sent by a process has no
      // meaningful address.
      const std::uintptr_t stack = StackPointerOf(context);
      // An access just below the stack pointer is the stack running out.
      if (info->si_code > 0 && stack && address < stack + 4096 && address + 256 * 1024 > stack)
        return kStackOverflow;
      return kAccessViolation;
    }
    case SIGBUS:
      return info->si_code == BUS_ADRALN ? kDatatypeMisalignment : kInPageError;
    case SIGILL:
      return info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG ? kPrivilegedInstruction
                                                                         : kIllegalInstruction;
    case SIGFPE:
      switch (info->si_code) {
        case FPE_INTDIV: return kIntegerDivideByZero;
        case FPE_INTOVF: return kIntegerOverflow;
        case FPE_FLTDIV: return kFloatDivideByZero;
        case FPE_FLTOVF: return kFloatOverflow;
        case FPE_FLTUND: return kFloatUnderflow;
        case FPE_FLTRES: return kFloatInexactResult;
        case FPE_FLTSUB: return kArrayBoundsExceeded;
        default: return kFloatInvalidOperation;
      }
    default:
      return kUnknownFault;
  }
}

// Passes the dump base and dump path as arguments and does not wait for the child. False if no
// reporter was found or the spawn failed.
bool StartReporter() {
  if (reporterPath.empty()) return false;
  char* argv[] = {const_cast<char*>(reporterPath.c_str()), const_cast<char*>(dumpBase.c_str()),
                  const_cast<char*>(dumpPath.c_str()), nullptr};
  pid_t child = 0;
  return posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ) == 0;
}

[[noreturn]] void StopThisThread() {
  for (;;) pause();
}

// The first fault is dumped and then ends in one of three ways: exit without a guard, a jump on
// the guard's own thread, or a handover from another thread.
void OnFault(int signal, siginfo_t* info, void* rawContext) {
  const int savedErrno = errno;
  Guard* guard = currentGuard.load();
  const bool onGuardThread = guard && pthread_equal(guard->thread, pthread_self());
  // The signal sent by pthread_kill below arrives here. It must be tested before faultTaken, which
  // the faulting thread has already set; the exchange consumes the handover so that it is taken
  // once.
  if (onGuardThread && faultHandedOver.exchange(false)) {
    guard->fault = handedOver;
    // Popped before the jump, because the guard's frame ends soon after and a later fault must
    // find the outer one.
    currentGuard.store(guard->outer);
    siglongjmp(guard->jump, 1);
  }
  // The exchange lets exactly one thread through, and the flag is not cleared afterwards, so one
  // dump is written per process.
  if (faultTaken.exchange(true)) {
    // A second fault: the report of the first is under way, or ended here.
    if (!onGuardThread) StopThisThread();
    _exit(unguardedExit);
  }
  const auto* context = static_cast<const ucontext_t*>(rawContext);
  Fault fault;
  fault.signal = signal;
  fault.code = CodeOf(signal, info, context);
  fault.address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  fault.dumpWritten = WriteDump(dumpPath.c_str(), fault.signal, fault.code, fault.address, context);
  fault.reporterStarted = StartReporter();
  // _exit skips exit handlers and stream flushing, which might touch state the fault left broken.
  if (!guard) _exit(unguardedExit);
  if (!onGuardThread) {
    // siglongjmp may only return to a frame on its own thread's stack, so the guard's thread has
    // to jump itself. The facts are stored before the flag, and the flag before the signal, so
    // they are complete when that thread reads them.
    handedOver = fault;
    faultHandedOver.store(true);
    pthread_kill(guard->thread, SIGSEGV);
    StopThisThread();
  }
  guard->fault = fault;
  currentGuard.store(guard->outer);
  errno = savedErrno;
  siglongjmp(guard->jump, 1);
}

// Returns the first executable match, or an empty string, which StartReporter takes as no
// reporter.
std::string FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (!name || !path) return {};
  std::string folders(path);
  std::size_t start = 0;
  // The <= keeps a trailing empty entry, and an empty entry means the current folder: "/a::/b"
  // tries /a, then ., then /b.
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

// A repeated call changes the paths and exit code but does not install again. The strings are
// built here so that the handler need not allocate them.
void InstallCrashHandler(const std::string& base, const char* reporter, int unguardedExitCode) {
  static bool installed = false;
  dumpBase = base;
  dumpPath = base + ".dmp";
  reporterPath = FindOnPath(reporter);
  unguardedExit = unguardedExitCode;
  if (installed) return;
  installed = true;
  // The first backtrace loads the unwinder, which must not happen inside the handler.
  void* frames[4];
  backtrace(frames, 4);
  void* stack = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // If the mapping fails the handlers are still installed and run on the ordinary stack.
  if (stack != MAP_FAILED) {
    stack_t alternate = {};
    alternate.ss_sp = stack;
    alternate.ss_size = kAlternateStackSize;
    // An alternate stack belongs to the calling thread alone.
    sigaltstack(&alternate, nullptr);
  }
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  // SA_NODEFER leaves the signal unblocked during the handler, so a fault inside it enters OnFault
  // again and meets the faultTaken test.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : kFaultSignals) sigaction(signal, &action, nullptr);
}

const std::string& DumpPath() { return dumpPath; }

// True if body returned, false if a fault cut it short. Destructors of the frames the jump leaves
// must not be counted on.
bool RunGuarded(void (*body)(void* context), void* context, Fault* fault) {
  Guard guard;
  guard.thread = pthread_self();
  guard.outer = currentGuard.load();
  // The nonzero second argument saves the signal mask, which the jump then restores.
  if (sigsetjmp(guard.jump, 1) != 0) {
    if (fault) *fault = guard.fault;
    return false;
  }
  currentGuard.store(&guard);
  // As a destructor it also pops the guard when body throws.
  struct Restore {
    Guard* guard;
    ~Restore() {
      if (currentGuard.load() == guard) currentGuard.store(guard->outer);
    }
  } restore{&guard};
  body(context);
  return true;
}

}  // namespace dbghelp
