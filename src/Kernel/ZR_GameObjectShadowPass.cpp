// The shadow plane's drawing: every second call the 128 x 128 shadow target is redrawn
// with a soft blob under every brick and creature body and every extra shadow object, seen
// from above (world x and z mapped onto the target); every call the plane is drawn with
// the target as its texture.
#include <cmath>

#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_DrawStates.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"

std::uint16_t GlobalShadowPassCounter = 0;

namespace {

constexpr float kTargetSize = 128.0f;
// The play field's x and z onto the target: 0.8 target units a world unit, centred.
constexpr float kFieldToTarget = 0.8f;
constexpr float kTargetHalf = 64.0f;
// Blob scale per unit of half size: the blob quad is 100 units wide.
constexpr float kBlobScale = 0.032f;
constexpr std::uint32_t kRoundShadowFlags = 0x30;
constexpr std::int32_t kCreatureCastsNoShadow = 1;
constexpr char kBrickAutomat[] = "Brick_Automat";
constexpr char kCreatureAutomat[] = "Simple_3D_Automat";
constexpr DWORD kLitTexturedVertex = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

CFiniteAutomat* AutomatNamed(const CZR_GameMainFrame& frame, const char* name) {
  return frame.m_pNameServer ? frame.GetAutomat(frame.m_pNameServer->IdByName(name)) : nullptr;
}

// The sum of the absolute components of row × h.
float Extent(const CVector4& row, const CVector4& halfSize) {
  CVector4 product = row.MulComponents(halfSize);
  product.AbsXYZ();
  return product.x + product.y + product.z;
}

// The blob's matrix under its owner: placed on the target below the owner and scaled to
// its footprint, round or as the turned box covers the ground.
CMatrix4 BlobMatrix(const CZR_GameObject& owner, const BlobShadowData& data) {
  const float* box = owner.m_pTemplate->m_header.boxSize;
  const CVector4 half{box[0] * 0.5f, box[1] * 0.5f, box[2] * 0.5f, 0.0f};
  float scaleX;
  float scaleY;
  const bool round = data.shadowWord != 0 || owner.m_pPath || data.circularShadow;
  if ((owner.Block()->flags & kRoundShadowFlags) && round) {
    scaleX = scaleY = std::sqrt(half.z * half.z + half.x * half.x) * kBlobScale;
  } else {
    const CMatrix4 inverse = owner.m_world.InverseRotation();
    scaleX = Extent(inverse.Row(0), half) * kBlobScale;
    scaleY = Extent(inverse.Row(2), half) * kBlobScale;
  }
  const CVector4& position = owner.m_world.Row(3);
  return CMatrix4::FromRows({scaleX, 0, 0, 0}, {0, scaleY, 0, 0}, {0, 0, 1, 0},
                            {position.x * kFieldToTarget - kTargetHalf, position.z * kFieldToTarget - kTargetHalf, 0, 1});
}

// The blob data of a body's owner when its material and its automat say it casts one:
// bricks by "Brick_Automat", creatures by "Simple_3D_Automat" unless they ask for none.
// The material alone is not enough: other objects' bodies carry the same materials and
// keep other data.
const BlobShadowData* ShadowCaster(const CZR_GameMainFrame& frame, const CZR_GameObject& owner,
                                   std::int32_t material, const CFiniteAutomat* bricks,
                                   const CFiniteAutomat* creatures) {
  const bool brick = material == frame.m_Materials[kMaterialStone] || material == frame.m_Materials[kMaterialOrder] ||
                     material == frame.m_Materials[kMaterialUnDestroy];
  const bool creature = material == frame.m_Materials[kMaterialEnemy];
  const CFiniteAutomat* expected = brick ? bricks : creature ? creatures : nullptr;
  if (!expected || owner.m_pAutomat != expected || !owner.m_pTemplate) return nullptr;
  const auto* data = dynamic_cast<const BlobShadowData*>(owner.m_pAutomatData);
  if (!data || !data->blob) return nullptr;
  if (creature && data->shadowWord == kCreatureCastsNoShadow) return nullptr;
  return data;
}

}  // namespace

void CZR_GameObject::DrawShadowBlobs(const MeshRecord& blobQuad) {
  IDirect3DDevice8* device = Device();
  device->SetStreamSource(0, blobQuad.vertexBuffer, blobQuad.stride);
  device->SetIndices(blobQuad.indexBuffer, 0);
  device->SetVertexShader(blobQuad.vertexFormat);
  const CFiniteAutomat* bricks = AutomatNamed(*m_pFrame, kBrickAutomat);
  const CFiniteAutomat* creatures = AutomatNamed(*m_pFrame, kCreatureAutomat);
  m_pFrame->ForEachBodyOwner([&](CZR_GameObject* owner, std::int32_t material) {
    const BlobShadowData* data = owner ? ShadowCaster(*m_pFrame, *owner, material, bricks, creatures) : nullptr;
    if (!data) return;
    data->blob->m_world = BlobMatrix(*owner, *data);
    SetWorld(device, data->blob->m_world);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
  });
  CPtrArray<CZR_GameObject>* extra = m_pFrame->ListLastObShadow;
  for (std::uint16_t i = 0; extra && i < extra->m_nCount;) {
    CZR_GameObject* object = extra->m_ppItems[i];
    if (!object || !object->m_active) {
      extra->RemoveAt(i);
      continue;
    }
    if (object->m_pMaterial) device->SetMaterial(&object->m_pMaterial->material);
    SetWorld(device, object->m_world);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
    ++i;
  }
}

void CZR_GameObject::RenderShadowPass() {
  IDirect3DDevice8* device = Device();
  auto* data = dynamic_cast<ShadowPlaneData*>(m_pAutomatData);
  if (!device || !data || !m_pFrame->V_Check_Shadow) return;
  if (!data->target || !data->target->renderToSurface) {
    m_pFrame->V_Check_Shadow = 0;
    if (GlobalLog) GlobalLog->Write("CheckShadow=false;\n");
    return;
  }
  DynamicTexture& target = *data->target;

  if (++GlobalShadowPassCounter >= 2) {
    GlobalShadowPassCounter = 0;
    data->startWord = 0.0f;
    device->EndScene();
    // Without the target (a lost device) the scene goes on in the back buffer untouched.
    if (SUCCEEDED(target.renderToSurface->BeginScene(target.surface, nullptr))) {
      device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
      {
        ScreenProjection above(device, kTargetSize, kTargetSize);
        SetAlphaBlend(device, true);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
        CZR_GameObject* blob = data->blob;
        if (blob && blob->m_pMaterial) device->SetMaterial(&blob->m_pMaterial->material);
        SetDepth(device, false);
        SetTextureFilters(device, D3DTEXF_LINEAR);
        SetModulateAlpha(device);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        const CZR_ObjectTemplate* blobTemplate = blob ? blob->m_pTemplate : nullptr;
        device->SetTexture(0, FrameTexture(blobTemplate ? blobTemplate->m_pTextures[0] : nullptr, 0));
        if (const MeshRecord* blobQuad = StateMesh(0)) DrawShadowBlobs(*blobQuad);
        device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      }
      target.renderToSurface->EndScene();
    }
    device->BeginScene();
  }

  SetModulateStage(device);
  SetTextureFilters(device, D3DTEXF_LINEAR);
  device->SetTexture(0, target.texture);
  SetAlphaBlend(device, true);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  SetDepth(device, false);
  device->SetVertexShader(kLitTexturedVertex);
  if (m_pMaterial) device->SetMaterial(&m_pMaterial->material);
  SetWorld(device, m_world);
  if (data->quad) DrawFan(device, *data->quad);
}
