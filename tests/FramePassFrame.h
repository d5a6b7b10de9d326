// A frame for running the per-frame pass: the bare context with scene layers that note what
// the pass did with them, a physics world whose one body counts the sub-steps, and the
// level switches it is asked for.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "FrameState.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_SceneLayer.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

// An object that notes each update and each drawing.
struct LayerProbe : CZR_GameObject {
  explicit LayerProbe(CZR_GameMainFrame* frame) : CZR_GameObject(nullptr, nullptr, frame) {
    m_updateCallback = static_cast<UpdateCallback>(&LayerProbe::Tick);
    m_renderCallback = &CZR_GameObject::RenderThroughVirtual;
    m_visible = m_active = m_inUse = true;
  }
  void Render() override {
    ++draws;
    if (onDraw) onDraw();
  }
  void Tick(float) { ++updates; }

  int updates = 0;
  int draws = 0;
  std::function<void()> onDraw;
};

class PassFrame : public CZR_GameMainFrame {
 public:
  static constexpr int kLayers = 24;

  PassFrame() {
    ResetFrameState();
    for (int i = 0; i < kLayers; ++i) {
      auto* layer = new CZR_SceneLayer(this);
      probes.push_back(new LayerProbe(this));
      layer->Opaque().Add(probes.back());
      m_SceneLayers.push_back(layer);
    }
    PhysWorldDesc desc;
    desc.gravity.Set(0.0f, -50.0f, 0.0f, 0.0f);
    desc.gridMin.Set(0.0f, 0.0f, 0.0f, 0.0f);
    desc.gridMax.Set(200.0f, 200.0f, 200.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis) desc.cells[axis] = 4;
    m_pWorld = new CPhysWorld(desc);
    PhysBodyDesc body;
    body.position.Set(100.0f, 150.0f, 100.0f, 1.0f);
    body.flags = PHYS_GRAVITY;
    CPhysSphere* sphere = m_pWorld->CreateSphere(2.0f, &body);
    sphere->m_pForceCallback = [](CPhysBody*) {
      ++subSteps;
      if (onSubStep) onSubStep();
    };
    subSteps = 0;
    onSubStep = nullptr;
  }
  ~PassFrame() override {
    delete m_pWorld;
    for (CZR_SceneLayer* layer : m_SceneLayers) delete layer;
    onSubStep = nullptr;
    ResetFrameState();
  }

  CPhysWorld* SwitchLevel(ResourceID level) override {
    switches.push_back(level);
    GlobalCurrentLevelId = level;
    return m_pWorld;
  }

  // The layers that updated and that drew since the last call, by index.
  std::vector<int> Updated() { return Take(&LayerProbe::updates); }
  std::vector<int> Drawn() { return Take(&LayerProbe::draws); }

  std::vector<LayerProbe*> probes;
  std::vector<ResourceID> switches;
  // Physics sub-steps run (one body, one integration each), and what runs in each.
  static inline int subSteps = 0;
  static inline std::function<void()> onSubStep;

 private:
  std::vector<int> Take(int LayerProbe::*count) {
    std::vector<int> indices;
    for (int i = 0; i < kLayers; ++i) {
      if (probes[i]->*count) indices.push_back(i);
      probes[i]->*count = 0;
    }
    return indices;
  }
};

// Every index from first to last.
inline std::vector<int> Range(int first, int last) {
  std::vector<int> indices;
  for (int i = first; i <= last; ++i) indices.push_back(i);
  return indices;
}
