// Level triggers and their event actions, field by field as the kernel reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace formats {

struct TriggerParamFields {
  uint32_t code = 0;   // an operator code for the handlers that read one
  uint32_t value = 0;  // a float's or an integer's bits
  uint32_t third = 0;  // stored and never read
};

struct TriggerElementFields {
  int32_t eventActionId = -1;
  std::vector<TriggerParamFields> params;
  std::optional<uint32_t> storedCount{};  // in place of the parameter count, for damaged files
};

struct TriggerFields {
  std::vector<TriggerElementFields> conditions;
  std::vector<TriggerElementFields> actions;
  std::optional<uint32_t> storedConditionCount{};
  std::optional<uint32_t> storedActionCount{};
};

// The 16-byte header of kind 90, then each condition's and action's event-action ID,
// parameter count and parameter triples.
std::vector<uint8_t> TriggerBytes(const TriggerFields& fields);

struct EventActionParamFields {
  uint32_t valueKind = 0;  // 7 a game object, 8 a form, other kinds a plain value
  bool exported = false;   // published through the named variable
  int32_t variableId = -1;
  uint32_t blockKind = 0;
};

// The 16-byte header of kind 91 with the handler name, then a 20-byte block a parameter.
std::vector<uint8_t> EventActionBytes(int32_t handlerNameId, const std::vector<EventActionParamFields>& params,
                                      std::optional<uint32_t> storedCount = {});

// The bits of a float parameter value.
uint32_t FloatBits(float value);

}  // namespace formats
