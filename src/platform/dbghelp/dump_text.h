// The dump file the fault handler writes: plain text, written with async-signal-safe calls.
#pragma once

#include <ucontext.h>

#include <cstdint>

namespace dbghelp {

// The stack pointer of the interrupted context; 0 on a processor whose registers are not read.
std::uintptr_t StackPointerOf(const ucontext_t* context);

// Writes the dump anew: "signal:", "code:", "address:", the "registers:" of the context,
// the "backtrace:" of the handler's thread and the "maps:" of the process. False when the
// file cannot be created.
bool WriteDump(const char* path, int signal, std::uint32_t code, std::uintptr_t address,
               const ucontext_t* context);

}  // namespace dbghelp
