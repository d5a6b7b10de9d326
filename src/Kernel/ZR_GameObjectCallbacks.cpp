// The draw callbacks that behaviours install for objects drawn their own way: the overlay
// face, captions, prize icons, falling prizes and the big lightning. Each sets the states it
// needs and draws with the object's world matrix as its behaviour left it.
#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_DrawStates.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MeshRecord.h"

namespace {

constexpr DWORD kLitTexturedVertex = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kTexturedVertex = D3DFVF_XYZ | D3DFVF_TEX1;
// Three position floats (12 bytes) and two texture coordinates (8 bytes) make the 20 bytes that
// kTexturedVertex describes.
constexpr UINT kLetterStride = 20;
constexpr float kIconWidth = 400.0f;
constexpr float kIconHeight = 300.0f;
constexpr float kLightningWidthScale = 1.5f;
constexpr float kLightningLengthScale = 8.0f;

// Stage 0 modulated with linear filtering: every callback starts so.
void SetLinearModulate(IDirect3DDevice8* device) {
  SetModulateStage(device);
  SetTextureFilters(device, D3DTEXF_LINEAR);
}

// Both states stay on the device after a draw, so each callback sets them rather than relying on
// what the previous object left.
void SetCullSpecular(IDirect3DDevice8* device, D3DCULL cull, bool specular) {
  device->SetRenderState(D3DRS_CULLMODE, cull);
  device->SetRenderState(D3DRS_SPECULARENABLE, specular ? TRUE : FALSE);
}

}  // namespace

// Shared by RenderIcon and RenderPrize, which have already checked the device. The texture frame
// is the state number, not m_frameIndex: an object in state 2 asks for frame 2.
void CZR_GameObject::DrawPrize(D3DCULL cull) {
  IDirect3DDevice8* device = Device();
  SetWorld(device, m_world);
  SetLinearModulate(device);
  device->SetTexture(0, FrameTexture(StateTexture(), m_state));
  SetAlphaBlend(device, false);
  SetCullSpecular(device, cull, true);
  SetDepth(device, true);
  device->SetVertexShader(kLitTexturedVertex);
  // Without a material of its own the object is drawn with whichever one the device last received.
  if (m_pMaterial) device->SetMaterial(&m_pMaterial->material);
  const MeshRecord* mesh = StateMesh(m_state);
  if (!mesh) return;
  const StateRecord* record = CurrentStateRecord();
  // The skinned path needs both the state's flag and a loaded draw element; otherwise the mesh is
  // drawn as an ordinary indexed list. Skinned drawing also advances the animation, so a second
  // draw in one frame moves it on twice.
  if (record && (record->flags & kStateSkinnedMesh) && mesh->drawElement) {
    DrawSkinnedMesh(*mesh);
  } else {
    DrawIndexedList(device, *mesh);
  }
}

void CZR_GameObject::RenderOverlay() {
  IDirect3DDevice8* device = Device();
  if (!device) return;
  // Must stay a named local: the view and projection are put back when it goes out of scope, after
  // the draw.
  ScreenProjection overlay(device, kScreenWidth, kScreenHeight);
  SetWorld(device, m_world);
  SetLinearModulate(device);
  device->SetTexture(0, FrameTexture(StateTexture(), m_state));
  SetAlphaBlend(device, true);
  SetCullSpecular(device, D3DCULL_NONE, false);
  SetDepth(device, false);
  if (m_pMaterial) device->SetMaterial(&m_pMaterial->material);
  // The quad is that of state 0 in every state; only the texture frame follows m_state.
  if (const MeshRecord* quad = StateMesh(0)) DrawFan(device, *quad);
}

void CZR_GameObject::RenderCaption() {
  IDirect3DDevice8* device = Device();
  // The cast gives null for missing data as well as for another automat's data, and then nothing
  // is drawn.
  const auto* data = dynamic_cast<const CaptionData*>(m_pAutomatData);
  if (!device || !data || !data->letters) return;
  ScreenProjection overlay(device, kScreenWidth, kScreenHeight);
  SetLinearModulate(device);
  // One texture serves the whole caption and is set once; material, world matrix and quad change
  // per letter.
  device->SetTexture(0, FrameTexture(data->font ? data->font->Texture() : nullptr, m_frameIndex));
  SetAlphaBlend(device, true);
  SetCullSpecular(device, D3DCULL_NONE, false);
  SetDepth(device, false);
  device->SetVertexShader(kTexturedVertex);
  const CPtrArray<CZR_GameObject>& letters = *data->letters;
  for (std::uint16_t i = 0; i < letters.m_nCount; ++i) {
    const CZR_GameObject* letter = letters.m_ppItems[i];
    if (!letter || !letter->m_pQuad || !letter->m_pQuad->vertexBuffer) continue;
    if (letter->m_pMaterial) device->SetMaterial(&letter->m_pMaterial->material);
    SetWorld(device, letter->m_world);
    device->SetStreamSource(0, letter->m_pQuad->vertexBuffer, kLetterStride);
    // Two fan triangles use four vertices, 0-1-2 and 0-2-3, so a letter's buffer must hold at
    // least 80 bytes.
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
  }
}

void CZR_GameObject::RenderIcon() {
  IDirect3DDevice8* device = Device();
  if (!device) return;
  ScreenProjection overlay(device, kIconWidth, kIconHeight);
  DrawPrize(D3DCULL_CW);
}

void CZR_GameObject::RenderPrize() {
  // Tests the object's own flag only, so a hidden parent does not hide the prize here.
  if (Device() && m_visible) DrawPrize(D3DCULL_NONE);
}

void CZR_GameObject::RenderLightning() {
  IDirect3DDevice8* device = Device();
  if (!device) return;
  // Stretched on a copy: the object's matrix stays as its behaviour keeps it.
  CMatrix4 stretched = m_world;
  // Rows 0 and 1 are the object's own x and y axes in world space, so scaling them stretches the
  // bolt along its own direction and leaves its position in row 3 alone. A y axis of (0, 2, 0)
  // becomes (0, 16, 0).
  stretched.Row(0) *= kLightningWidthScale;
  stretched.Row(1) *= kLightningLengthScale;
  SetWorld(device, stretched);
  SetLinearModulate(device);
  // The frame comes from m_frameIndex, so the bolt can animate within one state.
  device->SetTexture(0, FrameTexture(StateTexture(), m_frameIndex));
  SetAlphaBlend(device, true);
  SetCullSpecular(device, D3DCULL_NONE, true);
  SetDepth(device, true);
  device->SetVertexShader(kLitTexturedVertex);
  if (m_pMaterial) device->SetMaterial(&m_pMaterial->material);
  if (const MeshRecord* mesh = StateMesh(m_state)) DrawIndexedList(device, *mesh);
}
