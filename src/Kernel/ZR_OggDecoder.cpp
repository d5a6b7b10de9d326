/*
 * Turns a compressed sound in memory into one PCM buffer and a matching format description.
 * libvorbisfile pulls its input through callbacks on the memory source, and the decode loop
 * gathers the output until the stream or the byte limit ends.
 */
#include "Kernel/ZR_OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

const ov_callbacks kMemoryCallbacks = {
    VorbisRead,
    [](void* source, ogg_int64_t offset, int origin) { return VorbisSeek(source, offset, origin); },
    VorbisClose,
    VorbisTell,
};

struct FileCloser {
  void operator()(OggVorbis_File* file) const {
    ov_clear(file);
    delete file;
  }
};

WAVEFORMATEX PcmFormat(const vorbis_info& info) {
  const auto channels = static_cast<WORD>(info.channels);
  const auto rate = static_cast<DWORD>(info.rate);
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(2 * channels);
  // Two bytes per sample: stereo at 44100 Hz gives a block of 4 bytes and 176400 bytes per second.
  format.nAvgBytesPerSec = 2u * channels * rate;
  return format;
}

}  // namespace

std::optional<DecodedSound> DecodeOggVorbis(SoundMemorySource& source, std::uint32_t maxBytes) {
  auto file = std::make_unique<OggVorbis_File>();
  if (ov_open_callbacks(&source, file.get(), nullptr, 0, kMemoryCallbacks) != 0) return std::nullopt;
  // FileCloser takes over only after a successful open, since ov_clear is meant for opened files;
  // a refused one is just deleted.
  std::unique_ptr<OggVorbis_File, FileCloser> open(file.release());
  const vorbis_info* info = ov_info(open.get(), -1);
  if (!info) return std::nullopt;
  DecodedSound sound{PcmFormat(*info), std::vector<std::uint8_t>(maxBytes)};
  std::uint32_t filled = 0;
  int bitstream = 0;
  while (filled < maxBytes) {
    // ov_read takes its length as an int and may return less than asked, hence the clamp and the
    // loop.
    const auto room = static_cast<int>(std::min<std::uint32_t>(maxBytes - filled, INT_MAX));
    const long got =
        ov_read(open.get(), reinterpret_cast<char*>(sound.pcm.data()) + filled, room, 0, 2, 1, &bitstream);
    // Zero is the end of the stream and a negative value an error; both keep what was decoded so
    // far.
    if (got <= 0) break;
    filled += static_cast<std::uint32_t>(got);
  }
  sound.pcm.resize(filled);
  return sound;
}
