// A program that fails on purpose inside the game's own crash frame, as its argument says;
// the end-to-end tests of the crash path run it as they run the game.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "Kernel/ZR_Exeption.h"
#include "ZR_CrashReport.h"
#include "ZR_Program.h"

namespace {

const char* failure = "";

__attribute__((no_sanitize("address", "undefined"), noinline)) void WriteToAddress16() {
  *reinterpret_cast<volatile int*>(16) = 1;
}

__attribute__((no_sanitize("undefined"), noinline)) int DivideBy(int divisor) {
  volatile int kept = divisor;
  return 7 / kept;
}

void Fail() {
  const std::string kind = failure;
  if (kind == "access-violation") WriteToAddress16();
  if (kind == "divide-by-zero") std::exit(DivideBy(0));
  if (kind == "abort") std::abort();
  if (kind == "thread-access-violation") std::thread(WriteToAddress16).join();
  if (kind == "stale-then-access-violation") {
    // A fatal error recorded and handled long before the fault.
    try {
      ZR_THROW_FATAL("handled earlier", "Earlier user message", false, true, false);
    } catch (const CZR_Exeption&) {
    }
    WriteToAddress16();
  }
  if (kind == "application-error") ZR_THROW_FATAL("application failed", nullptr, true, false, false);
  if (kind == "driver-error") ZR_THROW_FATAL("driver failed", "Unable to initialize DirectX drivers.", false, true, false);
  if (kind == "user-message") ZR_THROW_FATAL("archive failed", "The archive is damaged.", false, false, false);
  if (kind == "plain-exception") ZR_THROW("plain failure");
  if (kind == "out-of-memory") std::get_new_handler()();
}

bool Run() { return RunInCrashFrame(Fail); }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) failure = argv[1];
  return ProgramMain(Run);
}
