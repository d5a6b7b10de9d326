// Finding game objects of the scene layers: by the object id a level's triggers name, and by
// template (the level switch's paddle).
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_SceneLayer.h"

namespace {

template <typename Match>
CZR_GameObject* FindIn(const std::vector<CZR_SceneLayer*>& layers, Match matches) {
  for (CZR_SceneLayer* layer : layers) {
    if (!layer) continue;
    for (CPtrArray<CZR_GameObject>* list : {&layer->Opaque(), &layer->Transparent()}) {
      for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
        CZR_GameObject* object = list->m_ppItems[i];
        if (object && matches(*object->Block())) return object;
      }
    }
  }
  return nullptr;
}

}  // namespace

CZR_GameObject* CZR_GameMainFrame::FindObjectById(std::int32_t objectId) const {
  return FindIn(m_SceneLayers, [objectId](const GameObjectBlock& block) { return block.objectId == objectId; });
}

CZR_GameObject* CZR_GameMainFrame::FindObjectByTemplate(ResourceID templateId) const {
  return FindIn(m_SceneLayers, [templateId](const GameObjectBlock& block) { return block.templateId == templateId; });
}
