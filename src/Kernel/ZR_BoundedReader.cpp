/*
 * Bytes does all the stream access and keeps the count of bytes left. The typed reads fetch their
 * bytes through it and put them together low byte first, whatever the host's byte order. A failure
 * sets the count to 0, so later reads of one byte or more fail too.
 */
#include "Kernel/ZR_BoundedReader.h"

#include <bit>

bool CZR_BoundedReader::Bytes(void* destination, std::size_t size) {
  if (!m_stream || size > m_remaining) {
    m_remaining = 0;
    return false;
  }
  if (size > 0 && std::fread(destination, 1, size, m_stream) != size) {
    m_remaining = 0;
    return false;
  }
  m_remaining -= static_cast<std::uint32_t>(size);
  return true;
}

bool CZR_BoundedReader::U16(std::uint16_t& value) {
  unsigned char bytes[2];
  if (!Bytes(bytes, sizeof bytes)) return false;
  // The bytes 0x34, 0x12 give 0x34 | 0x1200 = 0x1234.
  value = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  return true;
}

bool CZR_BoundedReader::U32(std::uint32_t& value) {
  unsigned char bytes[4];
  if (!Bytes(bytes, sizeof bytes)) return false;
  value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

bool CZR_BoundedReader::I32(std::int32_t& value) {
  std::uint32_t bits = 0;
  if (!U32(bits)) return false;
  value = static_cast<std::int32_t>(bits);
  return true;
}

bool CZR_BoundedReader::F32(float& value) {
  std::uint32_t bits = 0;
  if (!U32(bits)) return false;
  value = std::bit_cast<float>(bits);
  return true;
}
