/*
 * Loads an event action from a block stream: the header first, then as many parameter blocks as it
 * announces.
 */
#include "Kernel/ZR_EventAction.h"

#include "Kernel/ZR_SizedBlockReads.h"

CZR_EventAction::CZR_EventAction() {
  m_header.size = sizeof(EventActionHeader);
  m_header.kind = kEventActionBlockKind;
  m_header.handlerNameId = kNoResource;
}

void CZR_EventAction::Load(CZR_ResourceServer* resources, ResourceID) {
  CZR_SizedBlockReads in(resources, "Event action");
  m_header = CZR_EventAction().m_header;
  in.Block(m_header, sizeof m_header, kEventActionBlockKind, "event action header");
  // The count comes from the resource, so it is checked before it sizes the vector.
  in.CheckCount(m_header.paramCount, kParamBlockHeaderSize, "parameters");
  m_params.assign(m_header.paramCount, EventActionParam{});
  for (EventActionParam& param : m_params) in.Block(param, sizeof param);
}
