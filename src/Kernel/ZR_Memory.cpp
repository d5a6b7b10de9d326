#include "Kernel/ZR_Memory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Kernel/ZR_Exeption.h"

namespace {

bool reportingOutOfMemory = false;

}  // namespace

void OnOutOfMemory(std::size_t size) {
  // Building the exception allocates copies of its texts; when that fails as well there is
  // nothing left to report with, and recursing would only overflow the stack.
  if (reportingOutOfMemory) std::abort();
  reportingOutOfMemory = true;
  struct ReportDone {
    ~ReportDone() { reportingOutOfMemory = false; }
  } reportDone;
  throw CZR_FatalExeption("Error memory allocation\n", nullptr, "ZR_Main",
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(size)), true, false,
                          false);
}

void* CheckedMalloc(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) OnOutOfMemory(size);
  return block;
}

void* CheckedRealloc(void* block, std::size_t size) {
  void* resized = std::realloc(block, size ? size : 1);
  if (!resized) OnOutOfMemory(size);
  return resized;
}

// Object creation allocates through the checked calls; every form of delete frees what
// they return. The nothrow forms report failure by null, as they promise.
void* operator new(std::size_t size) { return CheckedMalloc(size); }
void* operator new[](std::size_t size) { return CheckedMalloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
