// The default drawing of a game object, by its render mode: 2 draws the state's mesh with
// depth and lighting as the scene has it, every other mode the state-0 quad as a fan
// without depth; 3 does so in the 800 x 600 screen space.
#include <optional>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_DrawStates.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MeshFrame.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_ObjectTemplate.h"

namespace {

constexpr DWORD kAlphaTestReference = 0x77;

bool IsState(std::int32_t state) { return state >= 0 && state < kAutomatStateCount; }

}  // namespace

IDirect3DDevice8* CZR_GameObject::Device() const { return m_pFrame ? m_pFrame->m_pDevice : nullptr; }

TextureRecord* CZR_GameObject::StateTexture() const {
  return m_pTemplate && IsState(m_state) ? m_pTemplate->m_pTextures[m_state] : nullptr;
}

MeshRecord* CZR_GameObject::StateMesh(std::int32_t state) const {
  return IsState(state) ? m_pMeshes[state].get() : nullptr;
}

void CZR_GameObject::DrawSkinnedMesh(const MeshRecord& mesh) {
  if (m_pAutomatData && m_pFrame) {
    AdvanceMeshAnimation(mesh.elementList, m_pFrame->m_fFrameTime, m_pAutomatData->animationSpeed,
                         &m_pAutomatData->animationTime);
  }
  MeshFrame* root = mesh.drawElement->rootFrame;
  if (FAILED(UpdateFrames(root, m_world))) return;
  std::uint32_t faces = 0;
  DrawFrames(root, &faces);
}

void CZR_GameObject::Render() {
  const GameObjectBlock& block = *Block();
  const bool screen = block.renderMode == kRenderScreen;
  const bool ownerKeepsMatrix = (block.flags & (kObjectOwnMatrix | kObjectMatrixFinal)) != 0;
  IDirect3DDevice8* device = Device();
  if (!device) {
    if (screen || !ownerKeepsMatrix) UpdateWorldMatrix(m_world, false);
    return;
  }
  D3DMATRIX savedWorld;
  device->GetTransform(D3DTS_WORLD, &savedWorld);
  std::optional<ScreenProjection> overlay;
  if (screen) overlay.emplace(device, kScreenWidth, kScreenHeight);
  if (screen || !ownerKeepsMatrix) UpdateWorldMatrix(m_world, false);
  SetWorld(device, m_world);

  if (m_pMaterial) {
    device->SetMaterial(&m_pMaterial->material);
    SetAlphaBlend(device, m_pMaterial->material.Diffuse.a < 1.0f);
  }
  const StateRecord* record = CurrentStateRecord();
  const std::uint32_t stateFlags = record ? record->flags : 0;
  if (stateFlags & kStateLinearFilter) {
    SetTextureFilters(device, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  } else {
    SetTextureFilters(device, D3DTEXF_POINT);
  }
  const std::uint32_t templateFlags = m_pTemplate ? m_pTemplate->m_header.flags : 0;
  if (templateFlags & kTemplateAlphaTest) {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, kAlphaTestReference);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  }

  const TextureRecord* texture = TextureOverride() ? TextureOverride() : StateTexture();
  if (!texture) {
    device->SetTexture(0, nullptr);
  } else if (texture->IsLoaded()) {
    // A frame the texture does not have draws untextured rather than reading past it.
    device->SetTexture(0, FrameTexture(texture, m_frameIndex));
    if (texture->flags & kTextureTwoMipLevels) device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    if (texture->flags & kTextureHasAlpha) SetAlphaBlend(device, true);
  }
  SetModulateStage(device);

  if (block.renderMode == kRenderMesh) {
    if (const MeshRecord* mesh = StateMesh(m_state)) {
      device->SetRenderState(D3DRS_CULLMODE, (templateFlags & kTemplateCullClockwise) ? D3DCULL_CW : D3DCULL_NONE);
      device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
      SetDepth(device, true);
      if ((stateFlags & kStateSkinnedMesh) && mesh->drawElement) {
        DrawSkinnedMesh(*mesh);
      } else {
        device->SetVertexShader(mesh->vertexFormat);
        DrawIndexedList(device, *mesh);
      }
    }
  } else if (const MeshRecord* quad = StateMesh(0)) {
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    SetDepth(device, false);
    DrawFan(device, *quad);
  }
  device->SetTransform(D3DTS_WORLD, &savedWorld);
}
