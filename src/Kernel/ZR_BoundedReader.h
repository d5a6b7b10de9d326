// Little-endian values read from a stream positioned in a resource of known size. No read
// goes past the resource's end, which on the shared archive stream would read the next
// entry's data: a read that would, or that the stream cannot serve, fails and reads nothing
// more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CZR_BoundedReader {
 public:
  CZR_BoundedReader(std::FILE* stream, std::uint32_t size) : m_stream(stream), m_remaining(size) {}

  bool Bytes(void* destination, std::size_t size);
  bool U8(std::uint8_t& value) { return Bytes(&value, 1); }
  bool U16(std::uint16_t& value);
  bool U32(std::uint32_t& value);
  bool I32(std::int32_t& value);
  bool F32(float& value);

  std::uint32_t Remaining() const { return m_remaining; }

 private:
  std::FILE* m_stream;
  std::uint32_t m_remaining;
};
