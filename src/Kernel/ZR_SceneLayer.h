// One drawing level of the scene: the game objects of the templates that name it, opaque
// ones in the order they were made and transparent ones sorted back to front each frame,
// and the particle systems that belong to it. The layer owns its objects and deletes them
// when it is cleared (a level switch) or destroyed; it does not own the particle systems.
// An object stays in the list it was added to for its whole life; retiring it does not
// remove it, so the layer can hand it out again.
#pragma once

#include <cstdint>
#include <memory>

#include "Kernel/ZR_PtrArray.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_GameObject;
class CZR_ParticleSystem;

class CZR_SceneLayer {
 public:
  explicit CZR_SceneLayer(CZR_GameMainFrame* frame);
  virtual ~CZR_SceneLayer();
  CZR_SceneLayer(const CZR_SceneLayer&) = delete;
  CZR_SceneLayer& operator=(const CZR_SceneLayer&) = delete;

  // Deletes every object of both lists and empties the particle-system list.
  void Clear();
  // The first retired object of the template (neither active nor in use), searching the
  // opaque list, then the transparent list; null when there is none.
  CZR_GameObject* FindReusable(ResourceID templateId) const;
  // Runs the update callback of every active object with the frame time, then updates the
  // particle systems. Objects added meanwhile wait for the next frame. A level switch asked
  // for meanwhile waits until the frame pass may run it (ZR_LevelSwitchDeferral.h).
  void Update(float ms);
  // Runs the render callback of every shown object: the opaque list in order, then the
  // transparent list after sorting it; then draws the particle systems while the frame's
  // effects option is on.
  void Render();
  // Orders the transparent list by view depth, farthest first (ascending view-space z);
  // objects at equal depth keep their order. An object whose state has no mesh keeps the
  // view position it had.
  void SortTransparent();

  CPtrArray<CZR_GameObject>& Opaque() { return m_opaque; }
  CPtrArray<CZR_GameObject>& Transparent() { return m_transparent; }
  CPtrArray<CZR_ParticleSystem>& ParticleSystems() { return *m_pParticleSystems; }
  // Objects whose update callback ran in the last update.
  std::int32_t ActiveCount() const { return m_activeCount; }

 private:
  static std::unique_ptr<CPtrArray<CZR_ParticleSystem>> NewParticleList();
  static void DeleteObjects(CPtrArray<CZR_GameObject>& list);
  void UpdateList(CPtrArray<CZR_GameObject>& list, float ms);
  static void RenderList(CPtrArray<CZR_GameObject>& list);

  // Step 256, room for 2047 objects at first.
  CPtrArray<CZR_GameObject> m_opaque{16, 128};
  CPtrArray<CZR_GameObject> m_transparent{16, 128};
  std::unique_ptr<CPtrArray<CZR_ParticleSystem>> m_pParticleSystems;
  std::int32_t m_activeCount = 0;
  CZR_GameMainFrame* m_pFrame;
};
