// An event action: the handler an element of a trigger calls, named by a trigger-action
// name, and the formal parameters it takes. Every element owns one of its own, so each has
// its own done flag.
#pragma once

#include <vector>

#include "Kernel/ZR_TriggerRecords.h"

class CZR_ResourceServer;

class CZR_EventAction {
 public:
  // A header of kind 91 without parameters or handler name; not done, no handler.
  CZR_EventAction();
  virtual ~CZR_EventAction() = default;
  CZR_EventAction(const CZR_EventAction&) = delete;
  CZR_EventAction& operator=(const CZR_EventAction&) = delete;

  // Reads the header and the parameter blocks from the resource server's block stream,
  // opened by the caller at the event action. A resource too short for its parameters, or
  // with more than 65535 of them, is fatal.
  virtual void Load(CZR_ResourceServer* resources, ResourceID id);

  std::uint32_t ParamCount() const { return static_cast<std::uint32_t>(m_params.size()); }

  EventActionHeader m_header{};
  std::vector<EventActionParam> m_params;
  bool m_done = false;
  TriggerHandler m_handler = nullptr;
};
