// The game-object side of the main frame over an archive a test has just written: one scene
// layer per scene-layer name, the automat registry (empty until a test registers automats)
// and the game-object server. The resource server is made on the given device, on which
// the mesh server builds its quad.
#pragma once

#include <memory>
#include <string>

#include "ArchiveSession.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "Kernel/ZR_SceneLayer.h"

struct GameObjectSession : ArchiveSession {
  GameObjectSession(const formats::ArchiveWriter& writer, IDirect3DDevice8* device) : ArchiveSession(writer) {
    frame.m_pDevice = device;
    resources = std::make_unique<CZR_ResourceServer>(&frame, nullptr, 1049);
    frame.m_pResourceServer = resources.get();
    for (int i = 0; i < names.CountOfType(kSceneLayerTypeKey); ++i) {
      frame.m_SceneLayers.push_back(new CZR_SceneLayer(&frame));
    }
    frame.m_Automats.assign(static_cast<std::size_t>(names.CountOfType(kAutomatNameTypeKey)), nullptr);
    frame.m_pGameObjectServer = new CZR_GameObjectServer(&frame, &names);
  }
  ~GameObjectSession() {
    for (CZR_SceneLayer* layer : frame.m_SceneLayers) delete layer;
    for (CFiniteAutomat* automat : frame.m_Automats) delete automat;
    delete frame.m_pGameObjectServer;
  }

  // Registers the automat under its automat name; the registry owns it.
  void Register(const char* name, CFiniteAutomat* automat) {
    frame.m_Automats.at(static_cast<std::size_t>(names.IdToIndex(names.IdByName(name)))) = automat;
  }

  CZR_GameObjectServer& server() { return *frame.m_pGameObjectServer; }
  CZR_GameObject* Create(const char* templateName, CZR_GameObject* parent = nullptr) {
    return server().CreateObject(names.IdByName(templateName), nullptr, parent);
  }
  CZR_SceneLayer& Layer(std::size_t index) { return *frame.m_SceneLayers.at(index); }
  // Active objects of the template in every layer.
  int Alive(const char* templateName) const {
    const ResourceID id = names.IdByName(templateName);
    int count = 0;
    for (CZR_SceneLayer* layer : frame.m_SceneLayers) {
      for (CPtrArray<CZR_GameObject>* list : {&layer->Opaque(), &layer->Transparent()}) {
        for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
          count += list->m_ppItems[i]->m_active && list->m_ppItems[i]->Block()->templateId == id;
        }
      }
    }
    return count;
  }
};
