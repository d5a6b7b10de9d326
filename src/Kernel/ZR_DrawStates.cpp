/*
 * Sets texture-stage, blend, depth and transform state straight on the Direct3D 8 device and
 * issues the draw calls for mesh records. Nothing is cached: a setting stays on the device until
 * another call changes it, so callers set what they need before drawing. ScreenProjection is the
 * exception, since it saves the view and projection and restores them on destruction.
 */
#include "Kernel/ZR_DrawStates.h"

#include <bit>

#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MeshRecord.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

constexpr float kNear = -1000.0f;
constexpr float kFar = 1000.0f;

}  // namespace

void SetModulateStage(IDirect3DDevice8* device) {
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // In stage 0 there is no earlier stage, so the current colour is the diffuse colour.
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  SetModulateAlpha(device);
}

void SetModulateAlpha(IDirect3DDevice8* device) {
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void SetTextureFilters(IDirect3DDevice8* device, D3DTEXTUREFILTERTYPE filter) {
  device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
}

void SetAlphaBlend(IDirect3DDevice8* device, bool on) {
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? TRUE : FALSE);
  // Switching off leaves the blend factors as they were; they have no effect until blending is
  // enabled again, and that path sets both anew.
  if (!on) return;
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void SetDepth(IDirect3DDevice8* device, bool on) {
  device->SetRenderState(D3DRS_ZENABLE, on ? D3DZB_TRUE : D3DZB_FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, on ? TRUE : FALSE);
}

void SetWorld(IDirect3DDevice8* device, const CMatrix4& world) {
  // The bit cast compiles only while CMatrix4 has the size of D3DMATRIX and is trivially copyable;
  // the elements are passed on in their stored order.
  const auto matrix = std::bit_cast<D3DMATRIX>(world);
  device->SetTransform(D3DTS_WORLD, &matrix);
}

IDirect3DTexture8* FrameTexture(const TextureRecord* record, std::int32_t frame) {
  if (!record || frame < 0 || static_cast<std::size_t>(frame) >= record->frames.size()) return nullptr;
  return record->frames[static_cast<std::size_t>(frame)];
}

void DrawIndexedList(IDirect3DDevice8* device, const MeshRecord& mesh) {
  if (!mesh.vertexBuffer || !mesh.indexBuffer) return;
  device->SetStreamSource(0, mesh.vertexBuffer, mesh.stride);
  device->SetIndices(mesh.indexBuffer, 0);
  // Reads 3 x faceCount indices; vertexCount tells the device the range of vertices they may refer
  // to.
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, mesh.vertexCount, 0, mesh.faceCount);
}

void DrawFan(IDirect3DDevice8* device, const MeshRecord& mesh) {
  if (!mesh.vertexBuffer) return;
  device->SetStreamSource(0, mesh.vertexBuffer, mesh.stride);
  device->SetVertexShader(mesh.vertexFormat);
  // A fan of n triangles reads n + 2 vertices, so a four-cornered quad has a faceCount of 2.
  device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, mesh.faceCount);
}

ScreenProjection::ScreenProjection(IDirect3DDevice8* device, float width, float height) : m_device(device) {
  // Both transforms must be read before the SetTransform calls below replace them.
  device->GetTransform(D3DTS_VIEW, &m_view);
  device->GetTransform(D3DTS_PROJECTION, &m_projection);
  D3DXMATRIX projection;
  // Depth comes out as 0.5 - z / 2000: z = 1000 gives 0, z = 0 gives 0.5 and z = -1000 gives 1, so
  // a larger z is nearer.
  D3DXMatrixOrthoRH(&projection, width, height, kNear, kFar);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetTransform(D3DTS_VIEW, &identity);
}

ScreenProjection::~ScreenProjection() {
  // The device pointer is used again here, so the device must outlive this object.
  m_device->SetTransform(D3DTS_VIEW, &m_view);
  m_device->SetTransform(D3DTS_PROJECTION, &m_projection);
}
