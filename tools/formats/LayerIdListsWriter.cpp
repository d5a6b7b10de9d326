/*
 * Turns nested ID lists into counted 32-bit runs; an empty group still writes its zero count, so
 * later groups keep their positions.
 */
#include "LayerIdListsWriter.h"

#include "ByteWriter.h"

namespace formats {

std::vector<uint8_t> LayerIdListsBytes(const std::vector<std::vector<int32_t>>& groups) {
  ByteWriter out;
  out.U32(static_cast<uint32_t>(groups.size()));
  for (const std::vector<int32_t>& ids : groups) {
    out.U32(static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids) out.I32(id);
  }
  return out.bytes();
}

}  // namespace formats
