// The mesh server without a mesh loader: the built-in quad and one empty slot per mesh
// resource; no mesh resource is loaded, so GetMesh finds none.
#include "Kernel/ZR_MeshServer.h"

#include <cmath>
#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"

namespace {

constexpr std::uint32_t kMeshTypeKey = 19;
constexpr DWORD kQuadFormat = D3DFVF_XYZ | D3DFVF_TEX1;

struct QuadVertex {
  float x, y, z, u, v;
};
constexpr QuadVertex kQuadVertices[] = {
    {-50, 50, 0, 0, 0}, {-50, -50, 0, 0, 1}, {50, -50, 0, 1, 1}, {50, 50, 0, 1, 0}};
constexpr std::uint16_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};

template <typename Buffer>
void Fill(Buffer* buffer, const void* bytes, UINT size) {
  BYTE* data = nullptr;
  if (FAILED(buffer->Lock(0, size, &data, 0))) return;
  std::memcpy(data, bytes, size);
  buffer->Unlock();
}

}  // namespace

CZR_MeshServer::CZR_MeshServer(CZR_IOManager* io) : m_io(io) {
  CreateDefaultQuad();
  const CZR_NameServer* names = io ? io->NameServer() : nullptr;
  if (names) m_slots.assign(static_cast<std::size_t>(names->CountOfType(kMeshTypeKey)), nullptr);
}

CZR_MeshServer::~CZR_MeshServer() { ReleaseAll(); }

void CZR_MeshServer::CreateDefaultQuad() {
  auto* quad = new MeshRecord();
  quad->faceCount = 2;
  quad->vertexCount = 4;
  quad->stride = sizeof(QuadVertex);
  quad->vertexFormat = kQuadFormat;
  quad->radius = std::sqrt(5000.0f);
  m_pDefaultQuad = quad;
  CZR_GameMainFrame* frame = m_io ? m_io->Frame() : nullptr;
  IDirect3DDevice8* device = frame ? frame->m_pDevice : nullptr;
  if (!device) return;
  if (SUCCEEDED(device->CreateVertexBuffer(sizeof kQuadVertices, D3DUSAGE_WRITEONLY, kQuadFormat, D3DPOOL_MANAGED,
                                           &quad->vertexBuffer))) {
    Fill(quad->vertexBuffer, kQuadVertices, sizeof kQuadVertices);
  }
  if (SUCCEEDED(device->CreateIndexBuffer(sizeof kQuadIndices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                          &quad->indexBuffer))) {
    Fill(quad->indexBuffer, kQuadIndices, sizeof kQuadIndices);
  }
}

MeshRecord* CZR_MeshServer::GetMesh(ResourceID, bool) { return nullptr; }

void CZR_MeshServer::ReleaseMesh(uint32_t slot) {
  if (slot >= m_slots.size() || !m_slots[slot]) return;
  ReleaseRecord(m_slots[slot]);
  m_slots[slot] = nullptr;
}

void CZR_MeshServer::ReleaseAll() {
  for (uint32_t slot = 0; slot < m_slots.size(); ++slot) ReleaseMesh(slot);
  if (m_pDefaultQuad) ReleaseRecord(m_pDefaultQuad);
  m_pDefaultQuad = nullptr;
}

void CZR_MeshServer::ReleaseRecord(MeshRecord* record) {
  if (record->vertexBuffer) record->vertexBuffer->Release();
  if (record->indexBuffer) record->indexBuffer->Release();
  delete record;
}
