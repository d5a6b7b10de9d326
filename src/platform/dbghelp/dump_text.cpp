/*
 * Writes a crash report as text straight to a file descriptor, formatting numbers in stack buffers
 * rather than through stdio, since it runs inside a signal handler. WriteDump opens the file and
 * emits the sections in order; the text formatted here ends in Put, while CopyFile passes bytes on
 * as they are. Nothing is held back between writes, so a fault in a later section leaves the
 * earlier ones in the file.
 */
#include "platform/dbghelp/dump_text.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace dbghelp {
namespace {

// write may take only part of the text, so the loop goes on from the first byte not taken; an
// error or a zero count drops the rest.
void Put(int file, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(file, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

void PutHex(int file, std::uint64_t value) {
  char digits[19] = "0x";
  char reversed[16];
  int count = 0;
  // Digits come out lowest first and are turned round afterwards: 0x1F gives "f1", then "0x1f".
  // The body runs once even for 0, which prints "0x0".
  do {
    reversed[count++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value && count < 16);
  for (int i = 0; i < count; ++i) digits[2 + i] = reversed[count - 1 - i];
  digits[2 + count] = '\0';
  Put(file, digits);
}

void PutDecimal(int file, long value) {
  char text[24];
  char* end = text + sizeof text;
  char* at = end;
  *--at = '\0';
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the lowest long, whose positive counterpart does not fit
  // a long, from overflowing.
  unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (negative) *--at = '-';
  Put(file, at);
}

void PutRegister(int file, const char* name, std::uint64_t value) {
  Put(file, name);
  Put(file, " = ");
  PutHex(file, value);
  Put(file, "\n");
}

void PutRegisters(int file, const ucontext_t* context) {
  Put(file, "registers:\n");
#if defined(__x86_64__)
  static constexpr struct {
    const char* name;
    int index;
  } kRegisters[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX},
                    {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},
                    {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13},
                    {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}};
  for (const auto& reg : kRegisters) {
    PutRegister(file, reg.name, static_cast<std::uint64_t>(context->uc_mcontext.gregs[reg.index]));
  }
#elif defined(__aarch64__)
  PutRegister(file, "pc", context->uc_mcontext.pc);
  PutRegister(file, "sp", context->uc_mcontext.sp);
  for (int i = 0; i < 31; ++i) {
    // The number is padded to two digits: 7 gives "x07", 30 gives "x30".
    char name[4] = {'x', static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), '\0'};
    PutRegister(file, name, context->uc_mcontext.regs[i]);
  }
#else
  (void)context;
  Put(file, "(not read on this processor)\n");
#endif
}

void CopyFile(int file, const char* path) {
  const int source = open(path, O_RDONLY | O_CLOEXEC);
  if (source < 0) return;
  char buffer[4096];
  // The length is found by reading to the end, as files under /proc report a size of 0.
  for (;;) {
    const ssize_t count = read(source, buffer, sizeof buffer);
    if (count <= 0) break;
    if (write(file, buffer, static_cast<std::size_t>(count)) != count) break;
  }
  close(source);
}

}  // namespace

std::uintptr_t StackPointerOf(const ucontext_t* context) {
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
  return context->uc_mcontext.sp;
#else
  (void)context;
  return 0;
#endif
}

bool WriteDump(const char* path, int signal, std::uint32_t code, std::uintptr_t address,
               const ucontext_t* context) {
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  Put(file, "signal: ");
  PutDecimal(file, signal);
  Put(file, " (");
  Put(file, sigabbrev_np(signal) ? sigabbrev_np(signal) : "?");
  Put(file, ")\ncode: ");
  PutHex(file, code);
  Put(file, "\naddress: ");
  PutHex(file, address);
  Put(file, "\n");
  PutRegisters(file, context);
  Put(file, "backtrace:\n");
  void* frames[64];
  const int depth = backtrace(frames, 64);
  // This variant writes to the descriptor itself; backtrace_symbols would call malloc, whose heap
  // the crash may have left unusable.
  backtrace_symbols_fd(frames, depth, file);
  Put(file, "maps:\n");
  CopyFile(file, "/proc/self/maps");
  close(file);
  return true;
}

}  // namespace dbghelp
