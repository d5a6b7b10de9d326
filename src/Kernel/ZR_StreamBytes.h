// Whole resources into memory, bounded by the size the directory gives them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// At most size bytes from the stream's position, fewer when the stream ends first. Memory
// grows with what is really read, so a size that overstates the data costs nothing.
std::vector<std::uint8_t> ReadStreamBytes(std::FILE* stream, std::uint32_t size);
