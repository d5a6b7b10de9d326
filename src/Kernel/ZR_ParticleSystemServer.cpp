/*
 * Keeps the running effects in a multimap from instance name to system and is the one that deletes
 * them. Create builds a system, files it and lends its pointer to a scene layer; Destroy goes the
 * other way, out of the layer first, then deleted, then unfiled. A null entry stands for a system
 * already deleted, and the code that walks the map passes over it.
 */
#include "Kernel/ZR_ParticleSystemServer.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_SceneLayer.h"

namespace {

constexpr char kDefaultName[] = "Particle System";

std::string InstanceName(const char* name) { return name && *name ? std::string(name) : std::string(kDefaultName); }

// Lookups get no default name: a system created without a name is found under "Particle System",
// not under an empty string.
std::string Key(const char* name) { return name ? std::string(name) : std::string(); }

}  // namespace

CZR_ParticleSystemServer::CZR_ParticleSystemServer(CZR_GameMainFrame* frame) : m_pFrame(frame) {}

CZR_ParticleSystemServer::~CZR_ParticleSystemServer() { Clear(); }

CZR_ParticleSystem* CZR_ParticleSystemServer::Create(const char* name, ResourceID effectId, ResourceID sceneLayerId) {
  auto* system = new CZR_ParticleSystem(m_pFrame, effectId);
  // A multimap puts an equal key after those already there, which is why lower_bound in Find
  // reaches the oldest.
  m_instances.emplace(InstanceName(name), system);
  system->m_sceneLayerId = sceneLayerId;
  if (CZR_SceneLayer* layer = LayerOf(sceneLayerId)) layer->ParticleSystems().Add(system);
  return system;
}

CZR_ParticleSystem* CZR_ParticleSystemServer::CreateByName(const char* name, ResourceID sceneLayerId) {
  // With no name or no name server the system is still made and filed, but it has no emitters.
  const ResourceID effectId = m_pFrame && m_pFrame->m_pNameServer && name ? m_pFrame->m_pNameServer->IdByName(name)
                                                                          : kNoResource;
  return Create(name, effectId, sceneLayerId);
}

CZR_ParticleSystem* CZR_ParticleSystemServer::Find(const char* name) const {
  const std::string key = Key(name);
  const auto first = m_instances.lower_bound(key);
  // lower_bound gives the first key not less than the one sought, which may be another name:
  // seeking "b" among "a" and "c" lands on "c".
  if (first == m_instances.end() || first->first != key) {
    LogNotFound(name);
    return nullptr;
  }
  return first->second;
}

void CZR_ParticleSystemServer::Destroy(const char* name) {
  const auto [first, last] = m_instances.equal_range(Key(name));
  if (first == last) {
    LogNotFound(name);
    return;
  }
  // Every system of the name goes with its entry: none is left in a layer unowned, and
  // an entry emptied by DeleteInstances has nothing left to delete.
  for (auto entry = first; entry != last; ++entry) {
    CZR_ParticleSystem* system = entry->second;
    if (!system) continue;
    if (CZR_SceneLayer* layer = LayerOf(system->m_sceneLayerId)) layer->ParticleSystems().RemoveSwap(system);
    Delete(system);
  }
  // Erased only after the loop, so the iterators stay valid while it runs.
  m_instances.erase(first, last);
}

void CZR_ParticleSystemServer::DeleteInstances() {
  for (auto& [name, system] : m_instances) {
    Delete(system);
    // Keeps a later Destroy or Clear from deleting the same system twice.
    system = nullptr;
  }
}

void CZR_ParticleSystemServer::Clear() {
  DeleteInstances();
  m_instances.clear();
}

CZR_SceneLayer* CZR_ParticleSystemServer::LayerOf(ResourceID sceneLayerId) const {
  if (sceneLayerId == kNoResource || !m_pFrame) return nullptr;
  const std::size_t index = EntryOf(sceneLayerId);
  return index < m_pFrame->m_SceneLayers.size() ? m_pFrame->m_SceneLayers[index] : nullptr;
}

void CZR_ParticleSystemServer::LogNotFound(const char* name) {
  if (!GlobalLog) return;
  GlobalLog->Write("\nParticle System '");
  GlobalLog->Write(name);
  GlobalLog->Write("' Not found");
}

void CZR_ParticleSystemServer::Delete(CZR_ParticleSystem* system) {
  if (!system) return;
  system->Release();
  delete system;
}
