#include "Kernel/ZR_SceneLayer.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_LevelSwitchDeferral.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

D3DXMATRIX ViewMatrix(const CZR_GameMainFrame* frame) {
  D3DXMATRIX view;
  D3DXMatrixIdentity(&view);
  if (frame && frame->m_pDevice) frame->m_pDevice->GetTransform(D3DTS_VIEW, &view);
  return view;
}

// The centre of the mesh of the object's state in view space, stored in its block; nothing
// for a state without mesh.
void StoreViewPosition(CZR_GameObject& object, const D3DXMATRIX& view) {
  const MeshRecord* mesh = object.m_pTemplate ? object.m_pTemplate->Mesh(object.m_state) : nullptr;
  if (!mesh) return;
  const D3DXMATRIX world = std::bit_cast<D3DXMATRIX>(object.m_world);
  const D3DXVECTOR3 centre(mesh->centre[0], mesh->centre[1], mesh->centre[2]);
  D3DXVECTOR3 inWorld;
  D3DXVECTOR3 inView;
  D3DXVec3TransformCoord(&inWorld, &centre, &world);
  D3DXVec3TransformCoord(&inView, &inWorld, &view);
  float* stored = object.Block()->viewPosition;
  stored[0] = inView.x;
  stored[1] = inView.y;
  stored[2] = inView.z;
}

float ViewDepth(const CZR_GameObject* object) { return object->Block()->viewPosition[2]; }

}  // namespace

CZR_SceneLayer::CZR_SceneLayer(CZR_GameMainFrame* frame) : m_pParticleSystems(NewParticleList()), m_pFrame(frame) {}

CZR_SceneLayer::~CZR_SceneLayer() {
  DeleteObjects(m_opaque);
  DeleteObjects(m_transparent);
}

std::unique_ptr<CPtrArray<CZR_ParticleSystem>> CZR_SceneLayer::NewParticleList() {
  // Step 160, room for 159 systems at first.
  return std::make_unique<CPtrArray<CZR_ParticleSystem>>(10, 10);
}

void CZR_SceneLayer::DeleteObjects(CPtrArray<CZR_GameObject>& list) {
  for (std::uint16_t i = 0; i < list.m_nCount; ++i) delete list.m_ppItems[i];
  list.m_nCount = 0;
}

void CZR_SceneLayer::Clear() {
  DeleteObjects(m_opaque);
  DeleteObjects(m_transparent);
  m_pParticleSystems = NewParticleList();
}

CZR_GameObject* CZR_SceneLayer::FindReusable(ResourceID templateId) const {
  for (const CPtrArray<CZR_GameObject>* list : {&m_opaque, &m_transparent}) {
    for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
      CZR_GameObject* object = list->m_ppItems[i];
      if (object->Block()->templateId == templateId && !object->m_active && !object->m_inUse) return object;
    }
  }
  return nullptr;
}

void CZR_SceneLayer::Update(float ms) {
  const LevelLoopScope walking;
  m_activeCount = 0;
  UpdateList(m_opaque, ms);
  UpdateList(m_transparent, ms);
  // The count is read again at every step.
  for (std::uint16_t i = 0; i < m_pParticleSystems->m_nCount; ++i) m_pParticleSystems->m_ppItems[i]->Update(ms);
}

// The count is taken once, so that objects a callback adds wait for the next frame; the
// items are read again for every object, since an addition may move them.
void CZR_SceneLayer::UpdateList(CPtrArray<CZR_GameObject>& list, float ms) {
  const std::uint16_t count = list.m_nCount;
  for (std::uint16_t i = 0; i < count && i < list.m_nCount; ++i) {
    CZR_GameObject* object = list.m_ppItems[i];
    if (!object->m_active) continue;
    object->CallUpdate(ms);
    ++m_activeCount;
  }
}

void CZR_SceneLayer::Render() {
  RenderList(m_opaque);
  SortTransparent();
  RenderList(m_transparent);
  if (!m_pFrame || !m_pFrame->V_Check_Effect) return;
  for (std::uint16_t i = 0; i < m_pParticleSystems->m_nCount; ++i) m_pParticleSystems->m_ppItems[i]->Render();
}

void CZR_SceneLayer::RenderList(CPtrArray<CZR_GameObject>& list) {
  const std::uint16_t count = list.m_nCount;
  for (std::uint16_t i = 0; i < count && i < list.m_nCount; ++i) {
    CZR_GameObject* object = list.m_ppItems[i];
    const CZR_GameObject* parent = object->ParentObject();
    if (!object->m_visible || (parent && !parent->IsShownInHierarchy())) continue;
    object->CallRender();
  }
}

// Each object goes before the first one already placed that lies deeper in view than it,
// so equal depths keep their order. The list is reordered in place: every object stays in
// it, however many there are.
void CZR_SceneLayer::SortTransparent() {
  const D3DXMATRIX view = ViewMatrix(m_pFrame);
  if (m_transparent.m_nCount == 0) return;
  std::vector<CZR_GameObject*> sorted;
  sorted.reserve(m_transparent.m_nCount);
  for (std::uint16_t i = 0; i < m_transparent.m_nCount; ++i) {
    CZR_GameObject* object = m_transparent.m_ppItems[i];
    StoreViewPosition(*object, view);
    auto place = sorted.begin();
    while (place != sorted.end() && !(ViewDepth(*place) > ViewDepth(object))) ++place;
    sorted.insert(place, object);
  }
  std::copy(sorted.begin(), sorted.end(), m_transparent.m_ppItems);
}
