// Ogg Vorbis streams from 16-bit PCM, with libvorbisenc: the sounds the kernel decodes.
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

// The stream of interleaved samples (channels per frame) at rate frames per second, in
// variable bit rate at the quality (-0.1 .. 1.0). The same samples always give the same
// bytes. No samples give a stream without audio. Throws std::invalid_argument for a shape
// the encoder refuses.
std::vector<uint8_t> OggVorbisBytes(const std::vector<int16_t>& samples, int channels, int rate,
                                    float quality = 0.4f);

}  // namespace formats
