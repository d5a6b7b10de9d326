// Whole Ogg Vorbis sounds from memory to 16-bit signed little-endian PCM, with libvorbisfile.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Kernel/ZR_SoundMemorySource.h"
#include "platform/dsound/dsound.h"

// The most PCM bytes one sound keeps; the rest of a longer sound is dropped (a stereo
// 44100 Hz sound is cut after about 2.8 seconds).
inline constexpr std::uint32_t kMaxDecodedBytes = 500000;

struct DecodedSound {
  WAVEFORMATEX format;  // PCM, the stream's channels and rate, 16 bits
  std::vector<std::uint8_t> pcm;
};

// Decodes from the source's position until the end of the stream, a decoder error or
// maxBytes. None when libvorbisfile refuses the stream.
std::optional<DecodedSound> DecodeOggVorbis(SoundMemorySource& source, std::uint32_t maxBytes = kMaxDecodedBytes);
