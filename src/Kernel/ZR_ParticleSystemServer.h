// Owns every running particle effect, filed under an instance name: gameplay asks for a
// named instance of a ".pts" effect in a scene layer, and the server builds it and hands it
// to the layer, which updates and draws it. Several instances may share a name; the older
// comes first. A level switch deletes every instance and keeps their names with no system;
// the server is emptied at shutdown.
#pragma once

#include <map>
#include <string>

#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_ParticleSystem;
class CZR_SceneLayer;

class CZR_ParticleSystemServer {
 public:
  explicit CZR_ParticleSystemServer(CZR_GameMainFrame* frame);
  // Deletes every instance (see Clear).
  virtual ~CZR_ParticleSystemServer();
  CZR_ParticleSystemServer(const CZR_ParticleSystemServer&) = delete;
  CZR_ParticleSystemServer& operator=(const CZR_ParticleSystemServer&) = delete;

  // A new system of the effect, filed under the name (an empty or null name under "Particle
  // System") after any of the same name, and added to the particle-system list of the layer
  // the scene-layer name's ID gives, when the frame has that layer; -1 puts it in no layer.
  CZR_ParticleSystem* Create(const char* name, ResourceID effectId, ResourceID sceneLayerId);
  // Create with the effect of that name, filed under the same name.
  CZR_ParticleSystem* CreateByName(const char* name, ResourceID sceneLayerId);
  // The system of the first (oldest) instance of the name; null when it was deleted by
  // DeleteInstances, and null with a line in the run log when the name is unknown.
  CZR_ParticleSystem* Find(const char* name) const;
  // Deletes every system of the name, taking each out of its layer's list, and forgets the
  // name; an unknown name is logged as Find logs it.
  void Destroy(const char* name);
  // Deletes every system; the names stay, with no system.
  void DeleteInstances();
  // Deletes every system and forgets every name.
  void Clear();

  // The instances by name, in byte order; a null system was deleted by DeleteInstances.
  const std::multimap<std::string, CZR_ParticleSystem*>& Instances() const { return m_instances; }

 private:
  CZR_SceneLayer* LayerOf(ResourceID sceneLayerId) const;
  static void LogNotFound(const char* name);
  static void Delete(CZR_ParticleSystem* system);

  std::multimap<std::string, CZR_ParticleSystem*> m_instances;
  CZR_GameMainFrame* m_pFrame;
};
