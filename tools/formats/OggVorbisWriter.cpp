/*
 * Encodes interleaved 16-bit samples into an Ogg Vorbis stream in memory. OggVorbisBytes makes an
 * Encoder for a single run: Encode writes the header packets, feeds the samples in blocks, and
 * after each block Drain moves finished packets into Ogg pages, which Append adds to the output.
 * The libvorbis states build on one another, so their set-up order matters.
 */
#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace formats {
namespace {

// Every stream gets the same serial number, so that a build gives the same bytes each time.
constexpr int kSerialNumber = 0x5A52;
constexpr long kFramesPerWrite = 1024;

// The encoder's state for one stream, torn down in the reverse order of its set-up.
class Encoder {
 public:
  Encoder(int channels, int rate, float quality) : m_channels(channels) {
    vorbis_info_init(&m_info);
    // The destructor does not run when a constructor throws, so the info is cleared here by hand.
    if (channels < 1 || vorbis_encode_init_vbr(&m_info, channels, rate, quality) != 0) {
      vorbis_info_clear(&m_info);
      throw std::invalid_argument("the Vorbis encoder refuses " + std::to_string(channels) + " channels at " +
                                  std::to_string(rate) + " Hz");
    }
    vorbis_comment_init(&m_comment);
    vorbis_analysis_init(&m_dsp, &m_info);
    vorbis_block_init(&m_dsp, &m_block);
    ogg_stream_init(&m_stream, kSerialNumber);
  }
  ~Encoder() {
    ogg_stream_clear(&m_stream);
    vorbis_block_clear(&m_block);
    vorbis_dsp_clear(&m_dsp);
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
  }
  // The libvorbis states point at one another inside this object; a copy would point into the
  // original and free its memory twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  std::vector<uint8_t> Encode(const std::vector<int16_t>& samples) {
    WriteHeaders();
    // The division drops an incomplete last frame, so the loop below reads no sample past the end.
    const long frames = static_cast<long>(samples.size() / static_cast<size_t>(m_channels));
    for (long start = 0; start < frames; start += kFramesPerWrite) {
      const long count = std::min(kFramesPerWrite, frames - start);
      float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i) {
        for (int c = 0; c < m_channels; ++c) {
          // Splits the interleaved frames into a plane for each channel, scaled so that -32768
          // becomes -1.0.
          buffer[c][i] = samples[static_cast<size_t>((start + i) * m_channels + c)] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&m_dsp, static_cast<int>(count));
      Drain();
    }
    // A count of zero tells the encoder that the input has ended, so that it gives up the blocks
    // it was holding back.
    vorbis_analysis_wrote(&m_dsp, 0);
    Drain();
    Flush();
    return std::move(m_bytes);
  }

 private:
  void WriteHeaders() {
    ogg_packet identification, comment, codebooks;
    vorbis_analysis_headerout(&m_dsp, &m_comment, &identification, &comment, &codebooks);
    ogg_stream_packetin(&m_stream, &identification);
    ogg_stream_packetin(&m_stream, &comment);
    ogg_stream_packetin(&m_stream, &codebooks);
    // Ends the page here, because Vorbis in Ogg needs the audio to begin on a fresh page.
    Flush();
  }
  void Drain() {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
      // No packet is asked for here: the bitrate management takes the block and hands out the
      // packets in the loop below.
      vorbis_analysis(&m_block, nullptr);
      vorbis_bitrate_addblock(&m_block);
      while (vorbis_bitrate_flushpacket(&m_dsp, &packet)) {
        ogg_stream_packetin(&m_stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&m_stream, &page)) Append(page);
      }
    }
  }
  void Flush() {
    ogg_page page;
    while (ogg_stream_flush(&m_stream, &page)) Append(page);
  }
  void Append(const ogg_page& page) {
    m_bytes.insert(m_bytes.end(), page.header, page.header + page.header_len);
    m_bytes.insert(m_bytes.end(), page.body, page.body + page.body_len);
  }

  int m_channels;
  vorbis_info m_info;
  vorbis_comment m_comment;
  vorbis_dsp_state m_dsp;
  vorbis_block m_block;
  ogg_stream_state m_stream;
  std::vector<uint8_t> m_bytes;
};

}  // namespace

std::vector<uint8_t> OggVorbisBytes(const std::vector<int16_t>& samples, int channels, int rate, float quality) {
  Encoder encoder(channels, rate, quality);
  return encoder.Encode(samples);
}

}  // namespace formats
