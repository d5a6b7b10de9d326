#include "automats/Automat_Shadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_MeshRecord.h"
#include "automats/ShadowObject.h"

namespace {

constexpr std::int32_t kTargetSize = 128;
constexpr float kStartWord = 3000.0f;
constexpr float kSpareX = -300.0f;
constexpr float kFieldCentre = 80.0f;
constexpr float kPlanePitch = 1.57f;

struct PlaneVertex {
  float x, y, z, u, v;
};
static_assert(sizeof(PlaneVertex) == 20);

// v starts one texel down: the target's top row is left out.
constexpr PlaneVertex kPlaneVertices[4] = {
    {-50.0f, 50.0f, 0.0f, 0.0f, 0.0078125f},
    {-50.0f, -50.0f, 0.0f, 0.0f, 1.0f},
    {50.0f, -50.0f, 0.0f, 1.0f, 1.0f},
    {50.0f, 50.0f, 0.0f, 1.0f, 0.0078125f},
};
constexpr std::uint16_t kPlaneIndices[6] = {0, 1, 2, 0, 2, 3};

// Copies the bytes into the buffer; false, with nothing copied, when it cannot be locked.
template <typename Buffer>
bool Fill(Buffer* buffer, const void* bytes, std::size_t size) {
  BYTE* data = nullptr;
  if (FAILED(buffer->Lock(0, 0, &data, 0))) return false;
  std::memcpy(data, bytes, size);
  buffer->Unlock();
  return true;
}

// The plane's quad with buffers of its own; without a device, or when a buffer cannot be
// made or filled, the quad has none of that buffer.
MeshRecord* PlaneQuad(IDirect3DDevice8* device) {
  auto* quad = new MeshRecord{};
  quad->faceCount = 2;
  quad->vertexCount = 4;
  quad->stride = sizeof(PlaneVertex);
  quad->vertexFormat = D3DFVF_XYZ | D3DFVF_TEX1;
  quad->radius = std::sqrt(5000.0f);
  if (!device) return quad;
  if (SUCCEEDED(device->CreateVertexBuffer(sizeof kPlaneVertices, D3DUSAGE_WRITEONLY, quad->vertexFormat,
                                           D3DPOOL_MANAGED, &quad->vertexBuffer)) &&
      !Fill(quad->vertexBuffer, kPlaneVertices, sizeof kPlaneVertices)) {
    quad->vertexBuffer->Release();
    quad->vertexBuffer = nullptr;
  }
  if (SUCCEEDED(device->CreateIndexBuffer(sizeof kPlaneIndices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                          &quad->indexBuffer)) &&
      !Fill(quad->indexBuffer, kPlaneIndices, sizeof kPlaneIndices)) {
    quad->indexBuffer->Release();
    quad->indexBuffer = nullptr;
  }
  return quad;
}

// A new 128 x 128 record in the frame's dynamic textures, which gives it its Direct3D
// objects; none without the list or when the list is full.
DynamicTexture* AddTarget(CZR_GameMainFrame& frame) {
  CPtrArray<DynamicTexture>* list = frame.m_pDynamicTextures;
  if (!list || list->m_nCount >= kPtrArrayMaxCount) return nullptr;
  auto* record = new DynamicTexture{};
  record->width = kTargetSize;
  record->height = kTargetSize;
  list->Add(record);
  return record;
}

// A reused plane keeps the target it had while the frame's list still holds it: a new one
// each time would stay in the list until the level switch.
DynamicTexture* TargetFor(CZR_GameMainFrame& frame, DynamicTexture* had) {
  const CPtrArray<DynamicTexture>* list = frame.m_pDynamicTextures;
  if (!had || !list) return AddTarget(frame);
  DynamicTexture** const end = list->m_ppItems + list->m_nCount;
  return std::find(list->m_ppItems, end, had) != end ? had : AddTarget(frame);
}

CZR_GameObject* SpareShadow(CZR_GameMainFrame& frame) {
  CZR_GameObject* spare = CreateShadowObject(frame);
  if (spare) spare->Block()->position[0] = kSpareX;
  return spare;
}

}  // namespace

Automat_Shadow::Automat_Shadow(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Automat_Shadow::OnIdle;
}

void Automat_Shadow::OnIdle(CZR_GameObject*, float) {}

void Automat_Shadow::InitObject(CZR_GameObject* object) {
  CZR_GameMainFrame& frame = *object->m_pFrame;
  ShadowPlaneData* data = PrepareData<ShadowPlaneData>(object);
  ReleaseOwnedQuad(data->quad);
  data->quad = nullptr;
  data->startWord = kStartWord;
  data->target = TargetFor(frame, data->target);
  Bind(object, data);
  data->plane = object;
  // A reused plane's spare shadow is still in its layer, in use: it is kept likewise.
  if (!data->blob) data->blob = SpareShadow(frame);

  GameObjectBlock& block = *object->Block();
  block.position[0] = kFieldCentre;
  block.position[2] = kFieldCentre;
  block.angles[0] = kPlanePitch;
  object->UpdateWorldMatrix(object->m_world, false);
  object->m_renderCallback = &CZR_GameObject::RenderShadowPass;
  data->quad = PlaneQuad(frame.m_pDevice);
}
