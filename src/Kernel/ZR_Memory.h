// Allocation failures. Every failed object creation (the global operator new and new[],
// replaced in ZR_Memory.cpp) and every failed block allocation through the checked calls
// below ends in OnOutOfMemory.
#pragma once

#include <cstddef>

// Throws CZR_FatalExeption "Error memory allocation\n" from the module "ZR_Main" with the
// application-error flag and the size of the failed request (as a 32-bit value) in the line
// field. Never returns.
[[noreturn]] void OnOutOfMemory(std::size_t size);

// malloc and realloc that never return null: a failure calls OnOutOfMemory with the size.
// A size of 0 gives a block of its own. Blocks are freed with std::free.
void* CheckedMalloc(std::size_t size);
void* CheckedRealloc(void* block, std::size_t size);
