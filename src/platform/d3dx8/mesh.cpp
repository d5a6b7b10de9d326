// The D3DX mesh: a vertex buffer, a 16-bit index buffer and one attribute per face.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/d3dx8/mesh_internal.h"

namespace d3dx8 {

namespace {

// The vertex and index buffers choose their pools separately, each with its own option bit.
D3DPOOL PoolOf(DWORD options, DWORD systemBit) {
  return options & systemBit ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED;
}

template <typename T>
void Put(uint8_t* at, const T& value) {
  // Copied bytewise because a field's place in the packed vertex need not satisfy T's alignment.
  std::memcpy(at, &value, sizeof value);
}
template <typename T>
void Get(const uint8_t* at, T* value) {
  std::memcpy(value, at, sizeof *value);
}

}  // namespace

// The position is at byte 0 and the weights follow from byte 12. A negative offset marks a field
// the format lacks, which keeps its zero default. The weight loop is also capped at
// kMaxBlendMatrices, the size of the array in FullVertex.
FullVertex ReadVertex(const uint8_t* bytes, const d3d8::VertexLayout& layout) {
  FullVertex vertex;
  Get(bytes, &vertex.position);
  for (UINT w = 0; w < layout.weights && w < kMaxBlendMatrices; ++w) Get(bytes + 12 + 4 * w, &vertex.weights[w]);
  if (layout.normalOffset >= 0) Get(bytes + layout.normalOffset, &vertex.normal);
  if (layout.diffuseOffset >= 0) Get(bytes + layout.diffuseOffset, &vertex.diffuse);
  if (layout.texCoordOffset >= 0) Get(bytes + layout.texCoordOffset, &vertex.uv);
  return vertex;
}

void WriteVertex(const FullVertex& vertex, const d3d8::VertexLayout& layout, uint8_t* bytes) {
  // Clears the whole vertex first, so bytes that no FullVertex field covers do not keep old
  // contents.
  std::memset(bytes, 0, layout.size);
  Put(bytes, vertex.position);
  for (UINT w = 0; w < layout.weights && w < kMaxBlendMatrices; ++w) Put(bytes + 12 + 4 * w, vertex.weights[w]);
  if (layout.normalOffset >= 0) Put(bytes + layout.normalOffset, vertex.normal);
  if (layout.diffuseOffset >= 0) Put(bytes + layout.diffuseOffset, vertex.diffuse);
  if (layout.texCoordOffset >= 0) Put(bytes + layout.texCoordOffset, vertex.uv);
}

Mesh::Mesh(IDirect3DDevice8* device, DWORD faceCount, DWORD vertexCount, DWORD options, DWORD fvf,
           const d3d8::VertexLayout& layout)
    : ComObject(device), faceCount_(faceCount), vertexCount_(vertexCount), options_(options), fvf_(fvf),
      layout_(layout), attributes_(faceCount, 0) {}

Mesh::~Mesh() {
  // Either buffer may still be null when Create gives up halfway.
  if (vertices_) vertices_->Release();
  if (indices_) indices_->Release();
}

HRESULT Mesh::Create(IDirect3DDevice8* device, DWORD faceCount, DWORD vertexCount, DWORD options, DWORD fvf,
                     Mesh** mesh) {
  if (!mesh) return D3DERR_INVALIDCALL;
  *mesh = nullptr;
  d3d8::VertexLayout layout;
  // Indices are 16-bit, so a 32-bit mesh is refused. The face limit keeps faceCount * 6, the byte
  // size of three two-byte indices per face, within 31 bits. Formats with already transformed
  // positions are refused too.
  if (!device || (options & D3DXMESH_32BIT) || vertexCount > kMaxMeshVertices || faceCount > 0x7FFFFFFF / 6 ||
      !d3d8::DescribeVertexFormat(fvf, &layout) || layout.position == d3d8::PositionKind::Transformed) {
    return D3DERR_INVALIDCALL;
  }
  Mesh* made = new Mesh(device, faceCount, vertexCount, options, fvf, layout);
  const DWORD vertexUsage = options & D3DXMESH_VB_WRITEONLY ? D3DUSAGE_WRITEONLY : 0;
  const DWORD indexUsage = options & D3DXMESH_IB_WRITEONLY ? D3DUSAGE_WRITEONLY : 0;
  // The minimum sizes, one byte here and one index below, give an empty mesh real buffers too, so
  // the other methods can use both pointers without a null check.
  HRESULT result = device->CreateVertexBuffer(std::max<UINT>(vertexCount * layout.size, 1), vertexUsage, fvf,
                                              PoolOf(options, D3DXMESH_VB_SYSTEMMEM), &made->vertices_);
  if (SUCCEEDED(result)) {
    result = device->CreateIndexBuffer(std::max<UINT>(faceCount * 6, 2), indexUsage, D3DFMT_INDEX16,
                                       PoolOf(options, D3DXMESH_IB_SYSTEMMEM), &made->indices_);
  }
  if (FAILED(result)) {
    made->Release();
    return result;
  }
  *mesh = made;
  return D3D_OK;
}

// Issues one draw call per unbroken run of faces with this attribute. Attributes 0, 1, 1, 0 take
// two calls for attribute 0, at first index 0 and 9; in a mesh from Optimize each attribute is a
// single run. An attribute no face has draws nothing and succeeds.
HRESULT Mesh::DrawSubset(DWORD attributeId) {
  IDirect3DDevice8* device = this->device();
  device->SetStreamSource(0, vertices_, layout_.size);
  device->SetIndices(indices_, 0);
  device->SetVertexShader(fvf_);
  DWORD face = 0;
  while (face < faceCount_) {
    if (attributes_[face] != attributeId) {
      ++face;
      continue;
    }
    const DWORD start = face;
    while (face < faceCount_ && attributes_[face] == attributeId) ++face;
    const HRESULT result =
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount_, start * 3, face - start);
    if (FAILED(result)) return result;
  }
  return D3D_OK;
}

// The caller receives its own reference and must release it; the same holds for the two buffer
// getters below.
HRESULT Mesh::GetDevice(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = this->device();
  (*device)->AddRef();
  return D3D_OK;
}

HRESULT Mesh::GetVertexBuffer(IDirect3DVertexBuffer8** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = vertices_;
  vertices_->AddRef();
  return D3D_OK;
}

HRESULT Mesh::GetIndexBuffer(IDirect3DIndexBuffer8** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = indices_;
  indices_->AddRef();
  return D3D_OK;
}

// If the lock fails, the result still has vertexCount_ entries, all zero, so callers can index it
// by vertex number.
std::vector<FullVertex> Mesh::Vertices() {
  std::vector<FullVertex> vertices(vertexCount_);
  BYTE* bytes = nullptr;
  if (vertexCount_ == 0 || FAILED(vertices_->Lock(0, 0, &bytes, D3DLOCK_READONLY))) return vertices;
  for (DWORD v = 0; v < vertexCount_; ++v) vertices[v] = ReadVertex(bytes + size_t{v} * layout_.size, layout_);
  vertices_->Unlock();
  return vertices;
}

std::vector<uint16_t> Mesh::Indices() {
  std::vector<uint16_t> indices(size_t{faceCount_} * 3);
  BYTE* bytes = nullptr;
  if (faceCount_ == 0 || FAILED(indices_->Lock(0, 0, &bytes, D3DLOCK_READONLY))) return indices;
  std::memcpy(indices.data(), bytes, indices.size() * 2);
  indices_->Unlock();
  return indices;
}

// The loops and copies run on the mesh's own counts, so shorter vectors would be read past their
// end. Each buffer is filled independently, and one that cannot be locked is skipped.
void Mesh::Fill(const std::vector<FullVertex>& vertices, const std::vector<uint16_t>& indices) {
  BYTE* bytes = nullptr;
  if (vertexCount_ > 0 && SUCCEEDED(vertices_->Lock(0, 0, &bytes, 0))) {
    for (DWORD v = 0; v < vertexCount_; ++v) WriteVertex(vertices[v], layout_, bytes + size_t{v} * layout_.size);
    vertices_->Unlock();
  }
  if (faceCount_ > 0 && SUCCEEDED(indices_->Lock(0, 0, &bytes, 0))) {
    std::memcpy(bytes, indices.data(), size_t{faceCount_} * 6);
    indices_->Unlock();
  }
}

HRESULT Mesh::CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device, ID3DXMesh** clone) {
  if (!clone) return D3DERR_INVALIDCALL;
  *clone = nullptr;
  Mesh* made = nullptr;
  // A null device means the clone goes on this mesh's device.
  const HRESULT result = Create(device ? device : this->device(), faceCount_, vertexCount_, options, fvf, &made);
  if (FAILED(result)) return result;
  // Going through FullVertex converts the format: fields the new format lacks are dropped, and
  // fields only it has become zero.
  made->Fill(Vertices(), Indices());
  made->attributes_ = attributes_;
  *clone = made;
  return D3D_OK;
}

// Builds a reordered copy and leaves this mesh unchanged. The flags are not looked at, so the
// ordering is the same for any value.
HRESULT Mesh::Optimize(DWORD, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                       ID3DXBuffer** vertexRemap, ID3DXMesh** optimized) {
  if (!optimized) return D3DERR_INVALIDCALL;
  *optimized = nullptr;
  // Faces grouped by attribute, in their order within a group.
  std::vector<DWORD> order(faceCount_);
  std::iota(order.begin(), order.end(), 0);
  // order maps new faces to old ones. Attributes 1, 0, 1, 0 give order 1, 3, 0, 2, and the
  // inverse, newFaceOf, is 2, 0, 3, 1.
  std::stable_sort(order.begin(), order.end(), [&](DWORD a, DWORD b) { return attributes_[a] < attributes_[b]; });
  std::vector<DWORD> newFaceOf(faceCount_);
  for (DWORD f = 0; f < faceCount_; ++f) newFaceOf[order[f]] = f;

  // Vertices in the order the new faces first use them; unused ones after them.
  const std::vector<uint16_t> indices = Indices();
  const std::vector<FullVertex> vertices = Vertices();
  // kNoFace serves here as the mark of a vertex not placed yet; no real number can equal it, since
  // a mesh has at most 65535 vertices.
  std::vector<DWORD> newVertexOf(vertexCount_, kNoFace), oldVertexOf;
  oldVertexOf.reserve(vertexCount_);
  std::vector<uint16_t> newIndices(indices.size());
  for (DWORD f = 0; f < faceCount_; ++f) {
    for (int corner = 0; corner < 3; ++corner) {
      const uint16_t old = indices[size_t{order[f]} * 3 + corner];
      // Index data can be written by callers through LockIndexBuffer, so it is checked before it
      // indexes the tables. Nothing has been created yet that would need releasing.
      if (old >= vertexCount_) return D3DERR_INVALIDCALL;
      if (newVertexOf[old] == kNoFace) {
        newVertexOf[old] = static_cast<DWORD>(oldVertexOf.size());
        oldVertexOf.push_back(old);
      }
      newIndices[size_t{f} * 3 + corner] = static_cast<uint16_t>(newVertexOf[old]);
    }
  }
  // Makes oldVertexOf a full permutation. With four vertices and a single face 3, 1, 2 it becomes
  // 3, 1, 2, 0, and the face is renumbered 0, 1, 2.
  for (DWORD v = 0; v < vertexCount_; ++v) {
    if (newVertexOf[v] == kNoFace) oldVertexOf.push_back(v);
  }
  std::vector<FullVertex> newVertices(vertexCount_);
  for (DWORD v = 0; v < vertexCount_; ++v) newVertices[v] = vertices[oldVertexOf[v]];

  Mesh* made = nullptr;
  const HRESULT result = Create(device(), faceCount_, vertexCount_, options_, fvf_, &made);
  if (FAILED(result)) return result;
  made->Fill(newVertices, newIndices);
  for (DWORD f = 0; f < faceCount_; ++f) made->attributes_[f] = attributes_[order[f]];
  if (adjacencyOut) {
    for (DWORD f = 0; f < faceCount_; ++f) {
      for (int edge = 0; edge < 3; ++edge) {
        // The input is indexed by old face and holds old face numbers, so both are translated. The
        // edge position carries over because corners keep their order within a face. The two
        // arrays must not overlap, as rows are written while others are still to be read.
        const DWORD neighbour = adjacencyIn ? adjacencyIn[size_t{order[f]} * 3 + edge] : kNoFace;
        // The range test also turns kNoFace, an open edge, back into kNoFace.
        adjacencyOut[size_t{f} * 3 + edge] = neighbour < faceCount_ ? newFaceOf[neighbour] : kNoFace;
      }
    }
  }
  // Both remap tables go from new number to old, not the other way round.
  if (faceRemap) std::copy(order.begin(), order.end(), faceRemap);
  if (vertexRemap) CopyToBuffer(oldVertexOf.data(), oldVertexOf.size() * sizeof(DWORD), vertexRemap);
  *optimized = made;
  return D3D_OK;
}

// The face count is taken from the attributes, so geometry.indices must hold exactly three entries
// for each of them.
HRESULT MeshFromGeometry(IDirect3DDevice8* device, DWORD options, const Geometry& geometry, Mesh** mesh) {
  const HRESULT result = Mesh::Create(device, static_cast<DWORD>(geometry.attributes.size()),
                                      static_cast<DWORD>(geometry.vertices.size()), options, geometry.fvf, mesh);
  if (FAILED(result)) return result;
  (*mesh)->Fill(geometry.vertices, geometry.indices);
  (*mesh)->Attributes() = geometry.attributes;
  return D3D_OK;
}

HRESULT MeshAndTables(IDirect3DDevice8* device, DWORD options, const Geometry& geometry, Mesh** mesh,
                      ID3DXBuffer** adjacency, ID3DXBuffer** materials, DWORD* materialCount) {
  const HRESULT result = MeshFromGeometry(device, options, geometry, mesh);
  if (FAILED(result)) return result;
  // Tested here so that the edge search is not run when nobody wants the table.
  if (adjacency) {
    const std::vector<DWORD> table = Adjacency(geometry.indices, geometry.pointReps);
    CopyToBuffer(table.data(), table.size() * sizeof(DWORD), adjacency);
  }
  MaterialsBuffer(geometry.materials, materials);
  if (materialCount) *materialCount = static_cast<DWORD>(geometry.materials.size());
  return D3D_OK;
}

}  // namespace d3dx8

HRESULT D3DXCreateMeshFVF(DWORD faceCount, DWORD vertexCount, DWORD options, DWORD fvf, IDirect3DDevice8* device,
                          ID3DXMesh** mesh) {
  if (!mesh) return D3DERR_INVALIDCALL;
  // Starts as null and is stored even on failure, so the caller's pointer never keeps an old
  // value.
  d3dx8::Mesh* made = nullptr;
  const HRESULT result = d3dx8::Mesh::Create(device, faceCount, vertexCount, options, fvf, &made);
  *mesh = made;
  return result;
}
