/*
 * Serves a block of memory to the decoder as if it were a file. The callbacks share one
 * SoundMemorySource, whose position must stay within 0 .. size, or the bytes left in VorbisRead
 * would wrap around.
 */
#include "Kernel/ZR_SoundMemorySource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::size_t VorbisRead(void* destination, std::size_t size, std::size_t count, void* source) {
  auto* memory = static_cast<SoundMemorySource*>(source);
  const std::size_t left = memory->size - memory->position;
  // size * count may not fit: compare by division instead.
  const std::size_t wanted = count != 0 && size > left / count ? left : std::min(size * count, left);
  if (wanted > 0) std::memcpy(destination, memory->data + memory->position, wanted);
  memory->position += static_cast<std::uint32_t>(wanted);
  return wanted;
}

int VorbisSeek(void* source, std::int64_t offset, int origin) {
  auto* memory = static_cast<SoundMemorySource*>(source);
  std::int64_t base = 0;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = memory->position; break;
    case SEEK_END: base = memory->size; break;
    default:
      std::fputs("*** ERROR *** Unknown seek command in VorbisSeek\n", stdout);
      return 0;
  }
  // Offsets beyond the size are clamped before the sum so that it cannot overflow.
  const std::int64_t size = memory->size;
  // With size 1000 and position 900, moving on by 500 gives 1400, which the next line cuts to
  // 1000.
  const std::int64_t target = base + std::clamp<std::int64_t>(offset, -size, size);
  memory->position = static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, size));
  return 0;
}

int VorbisClose(void*) { return 0; }

long VorbisTell(void* source) { return static_cast<long>(static_cast<SoundMemorySource*>(source)->position); }
