/*
 * Holds two separate sets of four corners, and the mode decides which one the methods read and
 * write. Changing the mode copies nothing across, so it must be set before the corners are filled.
 * Screen drawing sends the quad's own vertices, while world drawing takes them from the bound
 * stream, so the caller has to bring corner changes there. Corner positions and m_position are
 * also separate: the latter places the quad in world drawing.
 */
#include "Kernel/ZR_Quad.h"

#include <bit>
#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_ParticleEmitter.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFFu;
// A D3DCOLOR holds alpha in its top byte, then red, green and blue.
constexpr D3DCOLOR kAlphaMask = 0xFF000000u;
constexpr float kTexCoords[CZR_Quad::kCornerCount][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

bool IsCorner(int index) { return index >= 0 && index < CZR_Quad::kCornerCount; }

// Null without a frame or a device, so callers test the result.
IDirect3DDevice8* FrameDevice() { return GlobalFrame ? GlobalFrame->m_pDevice : nullptr; }

}  // namespace

// The constructor relies on this alone and the fields have no initialisers, so a new field must be
// set here too.
void CZR_Quad::Reset() {
  m_mode = 0;
  std::memset(m_screen, 0, sizeof m_screen);
  std::memset(m_world, 0, sizeof m_world);
  m_position[0] = m_position[1] = m_position[2] = 0.0f;
  m_width = 0.0f;
  m_height = 0.0f;
  m_pTexture = nullptr;
  m_userValue = 0;
  m_colour = kOpaqueWhite;
  m_material = {};
  m_material.Power = 100.0f;
  m_pBillboardSource = nullptr;
}

float* CZR_Quad::Corner(int index) {
  if (!IsCorner(index)) return nullptr;
  // Both vertex layouts start with x, y and z in a row, so the callers may use indices 0 to 2 in
  // either mode.
  return IsWorld() ? &m_world[index].x : &m_screen[index].x;
}

const float* CZR_Quad::Corner(int index) const { return const_cast<CZR_Quad*>(this)->Corner(index); }

// Does not check the index; the callers loop over 0 to 3.
D3DCOLOR& CZR_Quad::CornerColour(int index) { return IsWorld() ? m_world[index].diffuse : m_screen[index].diffuse; }

void CZR_Quad::SetRect(D3DCOLOR colour, float x, float y, float z, float width, float height,
                       std::uint32_t userValue) {
  // Position (10, 20) with size 30 by 40 gives (10, 20), (40, 20), (40, 60) and (10, 60).
  const float corners[kCornerCount][2] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  for (int i = 0; i < kCornerCount; ++i) {
    SetCorner(i, corners[i][0], corners[i][1], z, colour, kTexCoords[i][0], kTexCoords[i][1]);
  }
  m_position[0] = x;
  m_position[1] = y;
  m_position[2] = z;
  m_colour = colour;
  m_width = width;
  m_height = height;
  m_userValue = userValue;
}

void CZR_Quad::SetCorner(int index, float x, float y, float z, D3DCOLOR colour, float u, float v) {
  if (!IsCorner(index)) return;
  if (IsWorld()) {
    m_world[index] = {x, y, z, colour, u, v};
  } else {
    // An rhw of 1 marks a vertex already in screen space, without perspective.
    m_screen[index] = {x, y, z, 1.0f, colour, u, v};
  }
}

void CZR_Quad::SetCornerPosition(int index, float x, float y, float z) {
  float* corner = Corner(index);
  if (!corner) return;
  corner[0] = x;
  corner[1] = y;
  corner[2] = z;
}

float* CZR_Quad::MoveCorner(int index, float dx, float dy, float dz) {
  float* corner = Corner(index);
  if (!corner) return nullptr;
  corner[0] += dx;
  corner[1] += dy;
  corner[2] += dz;
  return corner;
}

// Shifts the corners only; m_position keeps its value.
void CZR_Quad::Move(float dx, float dy, float dz) {
  for (int i = 0; i < kCornerCount; ++i) MoveCorner(i, dx, dy, dz);
}

// Rebuilds all corners from the stored size, so a shape made by moving single corners is lost.
void CZR_Quad::SetPosition(float x, float y, float z) {
  const float corners[kCornerCount][2] = {{x, y}, {x + m_width, y}, {x + m_width, y + m_height}, {x, y + m_height}};
  for (int i = 0; i < kCornerCount; ++i) SetCornerPosition(i, corners[i][0], corners[i][1], z);
  m_position[0] = x;
  m_position[1] = y;
  m_position[2] = z;
}

float CZR_Quad::GetCornerX(int index) const { return IsCorner(index) ? Corner(index)[0] : 0.0f; }
float CZR_Quad::GetCornerY(int index) const { return IsCorner(index) ? Corner(index)[1] : 0.0f; }
float CZR_Quad::GetCornerZ(int index) const { return IsCorner(index) ? Corner(index)[2] : 0.0f; }

// The left edge stays: corner 1 is measured from corner 0 and corner 2 from corner 3, so a slanted
// left edge is repeated on the right. The moved corners take corner 0's depth.
void CZR_Quad::SetWidth(float width) {
  const float* c0 = Corner(0);
  SetCornerPosition(1, c0[0] + width, Corner(1)[1], c0[2]);
  SetCornerPosition(2, Corner(3)[0] + width, Corner(2)[1], c0[2]);
  m_width = width;
}

// The top edge stays: corner 2 hangs from corner 1 and corner 3 from corner 0.
void CZR_Quad::SetHeight(float height) {
  const float* c0 = Corner(0);
  SetCornerPosition(2, Corner(2)[0], Corner(1)[1] + height, c0[2]);
  SetCornerPosition(3, Corner(3)[0], c0[1] + height, c0[2]);
  m_height = height;
}

// The order does not matter, since one changes only x and the other only y, and both take z from
// corner 0.
void CZR_Quad::SetSize(float width, float height) {
  SetWidth(width);
  SetHeight(height);
}

void CZR_Quad::SetColor(D3DCOLOR colour) {
  m_colour = colour;
  for (int i = 0; i < kCornerCount; ++i) {
    D3DCOLOR& corner = CornerColour(i);
    // A corner of 0x80FFFFFF given 0xFF102030 becomes 0x80102030, while m_colour keeps the full
    // argument with its alpha.
    corner = (corner & kAlphaMask) | (colour & ~kAlphaMask);
  }
  if (!IsWorld()) return;
  constexpr float kByte = 1.0f / 255.0f;
  m_material.Emissive.r = static_cast<float>((colour >> 16) & 0xFF) * kByte;
  m_material.Emissive.g = static_cast<float>((colour >> 8) & 0xFF) * kByte;
  m_material.Emissive.b = static_cast<float>(colour & 0xFF) * kByte;
}

// Leaves m_colour and the material alone; SetOpacity adds the material.
void CZR_Quad::SetAlpha(std::uint8_t alpha) {
  for (int i = 0; i < kCornerCount; ++i) {
    D3DCOLOR& corner = CornerColour(i);
    corner = (corner & ~kAlphaMask) | (static_cast<D3DCOLOR>(alpha) << 24);
  }
}

// A factor above 1 would wrap the alpha byte to a near-transparent value; below 0 (or not a
// number) it would have no byte at all.
void CZR_Quad::SetOpacity(float factor) {
  if (!(factor > 0.0f)) factor = 0.0f;
  if (factor > 1.0f) factor = 1.0f;
  // Truncates: 0.5 gives 127, while the material below gets exactly 0.5.
  SetAlpha(static_cast<std::uint8_t>(static_cast<int>(factor * 255.0f)));
  m_material.Diffuse.a = factor;
  m_material.Ambient.a = factor;
  m_material.Emissive.a = factor;
}

void CZR_Quad::Draw() {
  IDirect3DDevice8* device = FrameDevice();
  if (!device) return;
  if (!IsWorld()) device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Without a texture of its own the quad leaves stage 0 as it was bound before.
  if (m_pTexture) device->SetTexture(0, m_pTexture);
  if (IsWorld()) {
    DrawWorld(device);
    return;
  }
  device->SetVertexShader(kScreenFormat);
  // The fan over corners 0 to 3 makes the triangles 0-1-2 and 0-2-3.
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, m_screen, sizeof(QuadScreenVertex));
  // Set to on, not to what it was before the call.
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
}

// Without a billboard source the quad keeps the world's axes.
void CZR_Quad::DrawWorld(IDirect3DDevice8* device) {
  CMatrix4 world = m_pBillboardSource ? m_pBillboardSource->m_billboard : CMatrix4::Identity();
  // Row 3 is the translation, so any position in the billboard matrix is replaced by the quad's
  // own.
  world.Row(3) = {m_position[0], m_position[1], m_position[2], 1.0f};
  const D3DMATRIX transform = std::bit_cast<D3DMATRIX>(world);
  device->SetTransform(D3DTS_WORLD, &transform);
  // Written into the member, so Material() shows these zeros until SetOpacity runs again.
  m_material.Ambient.a = 0.0f;
  m_material.Emissive.a = 0.0f;
  device->SetMaterial(&m_material);
  // Reads from vertex 0 of the stream, in the vertex format the caller has set; m_world is not
  // used.
  device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

// A world transform that moves by (5, 0, 0) gives a view that moves by (-5, 0, 0).
void SetViewToInverseWorld() {
  IDirect3DDevice8* device = FrameDevice();
  if (!device) return;
  D3DXMATRIX world;
  device->GetTransform(D3DTS_WORLD, &world);
  D3DXMATRIX inverse;
  // D3DXMatrixInverse returns null for a matrix without inverse.
  if (D3DXMatrixInverse(&inverse, nullptr, &world)) device->SetTransform(D3DTS_VIEW, &inverse);
}
