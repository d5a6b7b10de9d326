#include "MissionWriter.h"

#include "ByteWriter.h"

namespace formats {

std::vector<uint8_t> MissionBytes(const std::vector<int32_t>& levels) {
  ByteWriter out;
  out.U32(0);
  for (int32_t level : levels) out.I32(level);
  return out.bytes();
}

}  // namespace formats
