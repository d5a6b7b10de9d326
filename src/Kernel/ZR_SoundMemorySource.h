// The decoder's data source: Ogg Vorbis bytes in memory, read through the four callbacks
// that libvorbisfile is given. The bytes belong to the caller, who frees them after
// decoding; closing the source leaves them alone.
#pragma once

#include <cstddef>
#include <cstdint>

struct SoundMemorySource {
  const std::uint8_t* data;
  std::uint32_t size;
  std::uint32_t position;
};

// Copies min(size * count, bytes left) bytes from the read position and advances it;
// returns the bytes copied.
std::size_t VorbisRead(void* destination, std::size_t size, std::size_t count, void* source);
// Origin 0 from the start, 1 from the position, 2 from the end; the new position is clamped
// to 0 .. size. Any other origin prints "*** ERROR *** Unknown seek command in VorbisSeek\n"
// on standard output and keeps the position. Always 0.
int VorbisSeek(void* source, std::int64_t offset, int origin);
// Nothing: the bytes are the caller's.
int VorbisClose(void* source);
// The read position.
long VorbisTell(void* source);
