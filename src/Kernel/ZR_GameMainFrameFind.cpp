// Finding the game object a level's triggers name by its object id.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_SceneLayer.h"

namespace {

CZR_GameObject* FindIn(CPtrArray<CZR_GameObject>& list, std::int32_t objectId) {
  for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
    CZR_GameObject* object = list.m_ppItems[i];
    if (object && object->Block()->objectId == objectId) return object;
  }
  return nullptr;
}

}  // namespace

CZR_GameObject* CZR_GameMainFrame::FindObjectById(std::int32_t objectId) const {
  for (CZR_SceneLayer* layer : m_SceneLayers) {
    if (!layer) continue;
    if (CZR_GameObject* object = FindIn(layer->Opaque(), objectId)) return object;
    if (CZR_GameObject* object = FindIn(layer->Transparent(), objectId)) return object;
  }
  return nullptr;
}
