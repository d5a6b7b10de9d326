/*
 * Turns mesh resources into drawable records on first request and keeps them by slot, so that
 * later requests get the same record. GetMesh maps the ID to a dense index, returns a filled slot
 * as it stands and else hands over to the plain or the skinned loader. The plain loader also
 * measures the bounds from the vertices. Data that is empty or cannot be parsed raises the fatal
 * exception while the slot is still empty. The default quad lies outside the slots, but is freed
 * through the same ReleaseRecord.
 */
#include "Kernel/ZR_MeshServer.h"

#include <cmath>
#include <cstring>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MeshFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceRead.h"
#include "Kernel/ZR_TypedIndex.h"

namespace {

// The vertex fields the server knows and draws by: position, normal, one texture pair.
constexpr DWORD kKnownFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kPlainLoadOptions = D3DXMESH_MANAGED | D3DXMESH_RTPATCHES;

// Five floats per vertex, x, y, z, u and v: 5 × 4 = 20 bytes.
constexpr UINT kQuadStride = 20;
constexpr float kQuadVertices[4][5] = {{-50, 50, 0, 0, 0}, {-50, -50, 0, 0, 1}, {50, -50, 0, 1, 1}, {50, 50, 0, 1, 0}};
// Two triangles sharing the diagonal from vertex 0 (top left) to vertex 2 (bottom right).
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

[[noreturn]] void Fail(const std::string& message) { ZR_THROW_FATAL(message.c_str(), nullptr, true, false, false); }

template <typename T>
void ReleaseHeld(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Copies size bytes into a whole-buffer lock of the mesh's vertices or indices.
template <typename Lock, typename Unlock>
void CopyIntoLock(Lock lock, Unlock unlock, const void* bytes, size_t size) {
  BYTE* data = nullptr;
  if (FAILED(lock(&data))) return;
  std::memcpy(data, bytes, size);
  unlock();
}

// The stride of the known fields of a vertex format.
uint32_t KnownStride(DWORD fvf) {
  // Position, normal and texture pair give 12 + 12 + 8 = 32; position and texture pair give 20,
  // the quad's stride.
  uint32_t stride = 0;
  if (fvf & D3DFVF_XYZ) stride += 12;
  if (fvf & D3DFVF_NORMAL) stride += 12;
  if (fvf & D3DFVF_TEX1) stride += 8;
  return stride;
}

float FloatAt(const BYTE* bytes) {
  float value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

CZR_MeshServer::CZR_MeshServer(CZR_IOManager* io) : m_io(io) {
  CreateDefaultQuad();
  const CZR_NameServer* names = io ? io->NameServer() : nullptr;
  // Without a name server the vector stays empty, and GetMesh then returns null before it touches
  // m_io.
  if (names) m_slots.assign(static_cast<size_t>(names->CountOfType(kTypeKey)), nullptr);
}

CZR_MeshServer::~CZR_MeshServer() {
  for (uint32_t slot = 0; slot < m_slots.size(); ++slot) ReleaseMesh(slot);
  // After ReleaseAll the slots and the quad are already null, so releasing again does nothing.
  ReleaseRecord(m_pDefaultQuad);
  m_pDefaultQuad = nullptr;
}

IDirect3DDevice8* CZR_MeshServer::Device() const {
  const CZR_GameMainFrame* frame = m_io ? m_io->Frame() : nullptr;
  return frame ? frame->m_pDevice : nullptr;
}

void CZR_MeshServer::CreateDefaultQuad() {
  auto* quad = new MeshRecord{};
  quad->faceCount = 2;
  quad->vertexCount = 4;
  quad->stride = kQuadStride;
  quad->vertexFormat = D3DFVF_XYZ | D3DFVF_TEX1;
  // The distance of a corner from the origin: sqrt(50² + 50²) = sqrt(5000), about 70.7.
  quad->radius = std::sqrt(5000.0f);
  // Stored before any device call: without a device the quad still has its counts, layout and
  // radius, but no buffers and no mesh.
  m_pDefaultQuad = quad;
  IDirect3DDevice8* device = Device();
  if (!device) return;
  BYTE* data = nullptr;
  if (SUCCEEDED(device->CreateVertexBuffer(sizeof kQuadVertices, D3DUSAGE_WRITEONLY, quad->vertexFormat,
                                           D3DPOOL_MANAGED, &quad->vertexBuffer)) &&
      SUCCEEDED(quad->vertexBuffer->Lock(0, 0, &data, 0))) {
    std::memcpy(data, kQuadVertices, sizeof kQuadVertices);
    quad->vertexBuffer->Unlock();
  }
  if (SUCCEEDED(device->CreateIndexBuffer(sizeof kQuadIndices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &quad->indexBuffer)) &&
      SUCCEEDED(quad->indexBuffer->Lock(0, 0, &data, 0))) {
    std::memcpy(data, kQuadIndices, sizeof kQuadIndices);
    quad->indexBuffer->Unlock();
  }
  // The D3DX mesh has buffers of its own, so the same vertices and indices are copied a second
  // time.
  if (FAILED(D3DXCreateMeshFVF(2, 4, D3DXMESH_MANAGED, quad->vertexFormat, device, &quad->mesh))) return;
  ID3DXMesh* mesh = quad->mesh;
  CopyIntoLock([&](BYTE** bytes) { return mesh->LockVertexBuffer(0, bytes); }, [&] { mesh->UnlockVertexBuffer(); },
               kQuadVertices, sizeof kQuadVertices);
  if (quad->indexBuffer) {
    CopyIntoLock([&](BYTE** bytes) { return mesh->LockIndexBuffer(0, bytes); }, [&] { mesh->UnlockIndexBuffer(); },
                 kQuadIndices, sizeof kQuadIndices);
  }
}

MeshRecord* CZR_MeshServer::GetMesh(ResourceID id, bool skinned) {
  // The empty check also keeps size() - 1 below from wrapping round to the largest unsigned value.
  if (m_slots.empty() || id == kNoResource) return nullptr;
  // A negative index becomes a huge unsigned one, so the single comparison below refuses it too.
  const auto index = static_cast<uint32_t>(IndexOfType(*m_io->NameServer(), id, kTypeKey));
  if (index > m_slots.size() - 1) {
    // The ID is of no mesh entry (another type's, or none): there is no slot to load into.
    if (GlobalLog) GlobalLog->Write("MSE: Offset>PicCount\n");
    return nullptr;
  }
  // A filled slot wins over the skinned argument: a mesh first loaded plain stays plain until its
  // slot is released.
  if (m_slots[index]) return m_slots[index];
  if (skinned) {
    if (!LoadSkinnedMesh(id, index)) Fail(FormatString("File Size is Zero skin Mesh IDTexture=%d\n", id));
    return m_slots[index];
  }
  return LoadPlainMesh(id, index);
}

MeshRecord* CZR_MeshServer::LoadPlainMesh(ResourceID id, uint32_t slot) {
  ID3DXMesh* mesh = nullptr;
  {
    // The inner block ends the read and frees the file bytes as soon as D3DX has built the mesh
    // from them.
    CZR_ResourceRead resource = ZR_RESOURCE_READ(m_io, id);
    if (resource.Size() == 0) Fail(FormatString("File Size is Zero IDTexture=%d\n", id));
    std::vector<std::uint8_t> data;
    try {
      data.resize(resource.Size());
    } catch (const std::bad_alloc&) {
      Fail(FormatString("Malloc Memory failed IDMesh=%d\n", id));
    }
    resource.Read(data.data(), data.size());
    const HRESULT loaded = D3DXLoadMeshFromXInMemory(data.data(), static_cast<DWORD>(data.size()), kPlainLoadOptions,
                                                     Device(), nullptr, nullptr, nullptr, &mesh);
    if (FAILED(loaded)) Fail(FormatString("D3DXLoadMeshFromXInMemory failed IDMesh=%d\n", id));
  }
  // Fields past the known ones (vertex colours) would make the stride too small for what the
  // buffer holds: the mesh is narrowed to the known fields.
  if (mesh->GetFVF() & ~kKnownFormat) {
    ID3DXMesh* narrowed = nullptr;
    if (SUCCEEDED(mesh->CloneMeshFVF(mesh->GetOptions(), mesh->GetFVF() & kKnownFormat, nullptr, &narrowed))) {
      mesh->Release();
      mesh = narrowed;
    }
  }
  auto* record = new MeshRecord{};
  m_slots[slot] = record;
  record->vertexFormat = mesh->GetFVF() & kKnownFormat;
  record->stride = KnownStride(record->vertexFormat);
  // Both calls add a reference to the buffer; ReleaseRecord gives these back separately from the
  // mesh.
  mesh->GetVertexBuffer(&record->vertexBuffer);
  mesh->GetIndexBuffer(&record->indexBuffer);
  record->vertexCount = mesh->GetNumVertices();
  record->faceCount = mesh->GetNumFaces();
  record->mesh = mesh;

  BYTE* vertices = nullptr;
  if (!record->vertexBuffer ||
      FAILED(record->vertexBuffer->Lock(0, record->stride * record->vertexCount, &vertices, D3DLOCK_READONLY))) {
    return nullptr;
  }
  float low[3] = {}, high[3] = {};
  for (uint32_t v = 0; v < record->vertexCount; ++v) {
    const BYTE* vertex = vertices + size_t{v} * record->stride;
    const float p[3] = {FloatAt(vertex), FloatAt(vertex + 4), FloatAt(vertex + 8)};
    for (int axis = 0; axis < 3; ++axis) {
      // The first vertex sets both limits, so the origin does not slip into the box: x values 10
      // and 30 give 10 + 20 × 0.5 = 20, where limits starting at 0 would give 15.
      if (v == 0 || p[axis] < low[axis]) low[axis] = p[axis];
      if (v == 0 || p[axis] > high[axis]) high[axis] = p[axis];
    }
    // Measured from the origin and not from the centre: a vertex at (3, 4, 0) counts 5 wherever
    // the box lies.
    const float distance = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (distance > record->radius) record->radius = distance;
  }
  for (int axis = 0; axis < 3; ++axis) record->centre[axis] = low[axis] + (high[axis] - low[axis]) * 0.5f;
  record->vertexBuffer->Unlock();
  return record;
}

void CZR_MeshServer::ReleaseRecord(MeshRecord* record) {
  if (!record) return;
  // The element list holds the drawing element itself: one delete takes the hierarchy.
  delete record->drawElement;
  record->drawElement = nullptr;
  record->elementList = nullptr;
  ReleaseHeld(record->vertexBuffer);
  ReleaseHeld(record->indexBuffer);
  ReleaseHeld(record->mesh);
  delete record;
}

void CZR_MeshServer::ReleaseMesh(uint32_t slot) {
  if (slot >= m_slots.size() || !m_slots[slot]) return;
  // Copies of this record keep the old pointers, so none of them may be drawn after this.
  ReleaseRecord(m_slots[slot]);
  m_slots[slot] = nullptr;
}

void CZR_MeshServer::ReleaseAll() {
  // The slots are emptied but not removed, so GetMesh can load into them again; the quad is built
  // in the constructor only.
  for (uint32_t slot = 0; slot < m_slots.size(); ++slot) ReleaseMesh(slot);
  ReleaseRecord(m_pDefaultQuad);
  m_pDefaultQuad = nullptr;
}
