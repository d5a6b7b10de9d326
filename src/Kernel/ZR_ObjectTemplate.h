// An object template (".god", type key 7) loaded for the run: which automat drives its
// objects, which scene layer holds them, how each automat state is drawn, its material,
// size, weapon mounts, attached children and the two lists of what its objects emit.
// It owns its records; textures, material and meshes belong to their servers.
#pragma once

#include <memory>
#include <vector>

#include "Kernel/ZR_TemplateRecords.h"

class CZR_ResourceServer;
struct MaterialRecord;
struct MeshRecord;
struct TextureRecord;

class CZR_ObjectTemplate {
 public:
  // A header with no automat, layer, material or meshes, render kind 1 and no records.
  CZR_ObjectTemplate();
  virtual ~CZR_ObjectTemplate();
  CZR_ObjectTemplate(const CZR_ObjectTemplate&) = delete;
  CZR_ObjectTemplate& operator=(const CZR_ObjectTemplate&) = delete;

  // Reads the template from the resource server's block stream, opened at the resource,
  // and fetches its meshes, material and, when asked, its state textures. A state number
  // of 12 or more is fatal; a state described twice keeps its later record.
  void Load(CZR_ResourceServer* resources, bool loadTextures);

  // The record of a state, or null when the template does not describe it.
  const StateRecord* State(int state) const;
  // The template's mesh of a state, or null.
  MeshRecord* Mesh(int state) const;

  TemplateHeader m_header;
  TextureRecord* m_pTextures[kAutomatStateCount] = {};
  MaterialRecord* m_pMaterial = nullptr;
  // With render kind 1 or 3 only state 0's, the mesh server's built-in quad.
  MeshRecord* m_pMeshes[kAutomatStateCount] = {};
  MeshRecord* m_pExtraMesh = nullptr;
  std::unique_ptr<StateRecord> m_pStates[kAutomatStateCount];
  std::vector<SpawnRecord> m_spawnA;
  std::vector<WeaponMount> m_weapons;
  std::vector<ChildRecord> m_children;
  std::vector<SpawnRecord> m_spawnB;

 private:
  void ReadStates(CZR_ResourceServer* resources);
  void FetchMeshes(CZR_ResourceServer* resources);
  void FetchTextures(CZR_ResourceServer* resources);
};
