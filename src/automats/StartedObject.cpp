/*
 * Makes an object from a template, places it and starts its behaviour. The behaviour is looked up
 * before anything is created, so a refusal leaves no object behind.
 */
#include "automats/StartedObject.h"

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_ObjectTemplate.h"

bool HasBehaviour(CZR_GameMainFrame* frame, ResourceID templateId) {
  if (!frame || !frame->m_pGameObjectServer || templateId == kNoResource) return false;
  const CZR_ObjectTemplate* objectTemplate = frame->m_pGameObjectServer->GetTemplate(templateId, true);
  return objectTemplate && frame->GetAutomat(objectTemplate->m_header.automatId);
}

CZR_GameObject* CreateStarted(CZR_GameMainFrame* frame, ResourceID templateId, const float position[3]) {
  if (!HasBehaviour(frame, templateId)) return nullptr;
  CZR_GameObject* object = frame->m_pGameObjectServer->CreateObject(templateId, nullptr, nullptr);
  if (!object) return nullptr;
  // The position goes in before StartObject, so that a behaviour which reads it on starting finds
  // the right place.
  for (int axis = 0; axis < 3; ++axis) object->Block()->position[axis] = position[axis];
  if (object->m_pAutomat) object->m_pAutomat->StartObject(object);
  return object;
}
