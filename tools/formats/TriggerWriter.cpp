/*
 * Serialises triggers and event actions as sized blocks. TriggerBytes writes a header with both
 * counts, then conditions and actions through the shared Elements; EventActionBytes writes a
 * header and one block per parameter. Stored counts replace the written number but leave the
 * records as they are.
 */
#include "TriggerWriter.h"

#include <bit>
#include <stdexcept>

#include "ByteWriter.h"

namespace formats {
namespace {

constexpr uint32_t kTriggerKind = 90;
constexpr uint32_t kEventActionKind = 91;

uint32_t CountOf(size_t size, const char* what) {
  if (size > 0xFFFF) throw std::invalid_argument(std::string("more than 65535 ") + what);
  return static_cast<uint32_t>(size);
}

void Elements(ByteWriter& out, const std::vector<TriggerElementFields>& elements) {
  for (const TriggerElementFields& element : elements) {
    // value_or evaluates its argument first, so the 65535 limit holds even when a stored count is
    // given.
    out.I32(element.eventActionId).U32(element.storedCount.value_or(CountOf(element.params.size(), "parameters")));
    for (const TriggerParamFields& param : element.params) out.U32(param.code).U32(param.value).U32(param.third);
  }
}

}  // namespace

std::vector<uint8_t> TriggerBytes(const TriggerFields& fields) {
  ByteWriter trigger;
  // The 16 bytes cover size, kind and the two counts; the elements follow outside the block.
  trigger.U32(16).U32(kTriggerKind);
  trigger.U32(fields.storedConditionCount.value_or(CountOf(fields.conditions.size(), "conditions")));
  trigger.U32(fields.storedActionCount.value_or(CountOf(fields.actions.size(), "actions")));
  Elements(trigger, fields.conditions);
  Elements(trigger, fields.actions);
  return trigger.bytes();
}

std::vector<uint8_t> EventActionBytes(int32_t handlerNameId, const std::vector<EventActionParamFields>& params,
                                      std::optional<uint32_t> storedCount) {
  ByteWriter action;
  action.U32(16).U32(kEventActionKind).U32(storedCount.value_or(CountOf(params.size(), "parameters")));
  action.I32(handlerNameId);
  for (const EventActionParamFields& param : params) {
    // The flag byte and three zeros fill one 4-byte slot, making 20 bytes with the variable ID.
    action.U32(20).U32(param.blockKind).U32(param.valueKind).U8(param.exported ? 1 : 0).U8(0).U8(0).U8(0);
    action.I32(param.variableId);
  }
  return action.bytes();
}

// Copies the bit pattern without converting the number, so 1.0f gives 0x3F800000; a parameter's
// value field can carry a float this way.
uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

}  // namespace formats
