// The records of level triggers as stored and as held: the trigger's and the event action's
// 16-byte headers, the event action's 20-byte parameter blocks, and each element's
// parameters with their value cells.
#pragma once

#include <cstdint>
#include <memory>

#include "Kernel/ZR_ParamBlock.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_EventAction;
class CZR_Trigger;
class CZR_TriggerServer;

inline constexpr std::uint32_t kTriggerTypeKey = 27;
inline constexpr std::uint32_t kTriggerActionNameTypeKey = 28;
inline constexpr std::uint32_t kFormTypeKey = 8;

inline constexpr std::uint32_t kTriggerBlockKind = 90;
inline constexpr std::uint32_t kEventActionBlockKind = 91;

// Lists are walked with 16-bit counters: no list may hold more.
inline constexpr std::uint32_t kMaxTriggerListCount = 0xFFFF;

struct TriggerHeader : ParamBlock {
  std::uint32_t conditionCount;
  std::uint32_t actionCount;
};

struct EventActionHeader : ParamBlock {
  std::uint32_t paramCount;
  ResourceID handlerNameId;  // type key 28, -1 none
};

// What an event-action parameter stands for once bound.
enum TriggerValueKind : std::uint32_t {
  kValueKindNoPublish4 = 4,  // never published, even when exported
  kValueKindNoPublish5 = 5,
  kValueKindObject = 7,  // a game object given by its object id
  kValueKindForm = 8,    // a form given by its resource ID
};

struct EventActionParam : ParamBlock {
  std::uint32_t valueKind;
  std::uint8_t exported;  // published through the named variable
  std::uint8_t reserved[3];
  ResourceID variableId;  // type key 13; -1: the parameter takes no binding
};

static_assert(sizeof(TriggerHeader) == 16 && sizeof(EventActionHeader) == 16 && sizeof(EventActionParam) == 20);

// The stored value word of a parameter, read as the handler declares it.
union TriggerCell {
  std::uint32_t bits;
  std::int32_t integer;
  float number;
};

// One stored parameter of an element: its code word (an operator code for some handlers)
// and its value, which points to the parameter's own cell, or once bound to the game object
// or form the cell named (which the trigger does not own), or to nothing.
struct TriggerParam {
  std::uint32_t code = 0;
  void* value = nullptr;
  std::unique_ptr<TriggerCell> cell;  // held while the value is the cell
  bool published = false;             // the cell is a named variable's binding
  bool object = false;                // bound to a game object (or to none, when no object has the id)
};

// A trigger action: called each frame, while its element is not done, as a member of the
// trigger server would be, with the frame time in milliseconds, the trigger, the element's
// event action and its parameters (as many as the event action's parameter count). It
// reports completion by setting the event action's done flag.
using TriggerHandler = void (*)(CZR_TriggerServer& server, float ms, CZR_Trigger& trigger, CZR_EventAction& action,
                                TriggerParam* params);
