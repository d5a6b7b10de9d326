// The compressed .X forms: chunks of raw deflate data, each decoded with the output before
// it as its dictionary (see xfile_format.h).
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/d3dx8/xfile_format.h"
#include "platform/d3dx8/xfile_lexer.h"

namespace d3dx8::xfile {

namespace {

[[noreturn]] void Fail(const char* message) { throw ParseError(DXFILEERR_BADFILE, message); }

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Inflates one chunk into the end of out, which must grow by exactly `expected` bytes.
void InflateChunk(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>* out) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) Fail("cannot start inflating");
  const size_t dictionary = std::min(out->size() - kHeaderSize, size_t{kChunkLimit});
  int result = Z_OK;
  if (dictionary > 0) {
    result = inflateSetDictionary(&stream, out->data() + out->size() - dictionary, static_cast<uInt>(dictionary));
  }
  const size_t start = out->size();
  out->resize(start + expected);
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out->data() + start;
  stream.avail_out = static_cast<uInt>(expected);
  if (result == Z_OK) result = inflate(&stream, Z_FINISH);
  const bool complete = result == Z_STREAM_END && stream.avail_out == 0;
  inflateEnd(&stream);
  if (!complete) Fail("compressed chunk does not decode to its size");
}

}  // namespace

std::vector<uint8_t> Decompress(const uint8_t* data, size_t size) {
  if (size < kHeaderSize + 4) Fail("compressed .X data without its size");
  const uint32_t total = uint32_t{data[16]} | uint32_t{data[17]} << 8 | uint32_t{data[18]} << 16 |
                         uint32_t{data[19]} << 24;
  if (total < kHeaderSize) Fail("compressed .X data smaller than its header");
  std::vector<uint8_t> out(data, data + kHeaderSize);
  const bool text = std::memcmp(data + 8, kFormTextZip, 4) == 0;
  std::memcpy(out.data() + 8, text ? kFormText : kFormBinary, 4);
  // Reserve no more than the chunks present could hold, whatever the size field says.
  out.reserve(std::min<size_t>(total, kHeaderSize + (size / 6 + 1) * kChunkLimit));
  size_t at = kHeaderSize + 4;
  while (out.size() < total) {
    if (size - at < 6) Fail("compressed .X data ends inside a chunk header");
    const size_t expected = U16At(data + at);
    const size_t packed = U16At(data + at + 2);
    at += 4;
    if (expected == 0 || expected > kChunkLimit || expected > total - out.size()) Fail("bad chunk size");
    if (packed < 2 || packed > size - at || std::memcmp(data + at, kChunkSignature, 2) != 0) {
      Fail("bad compressed chunk");
    }
    InflateChunk(data + at + 2, packed - 2, expected, &out);
    at += packed;
  }
  return out;
}

}  // namespace d3dx8::xfile
