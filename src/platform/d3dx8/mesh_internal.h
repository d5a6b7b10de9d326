// What the D3DX mesh calls share: vertices with every field a format may have, the mesh
// object, and geometry on its way into a mesh.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d8/vertex_format.h"
#include "platform/d3dx8/com_object.h"
#include "platform/d3dx8/d3dx8.h"

namespace d3dx8 {

// The blend matrices the device offers (its MaxVertexBlendMatrices).
constexpr DWORD kMaxBlendMatrices = 4;
constexpr DWORD kMaxMeshVertices = 0xFFFF;
constexpr DWORD kNoFace = 0xFFFFFFFF;

// One vertex with every field a vertex format may carry; fields a format lacks stay zero.
struct FullVertex {
  float position[3] = {};
  float weights[kMaxBlendMatrices] = {};
  float normal[3] = {};
  DWORD diffuse = 0;
  float uv[2] = {};
};

FullVertex ReadVertex(const uint8_t* bytes, const d3d8::VertexLayout& layout);
void WriteVertex(const FullVertex& vertex, const d3d8::VertexLayout& layout, uint8_t* bytes);

class Mesh final : public ComObject<ID3DXMesh> {
 public:
  // A zeroed mesh; D3DERR_INVALIDCALL for more than 65535 vertices, a 32-bit mesh or a vertex
  // format the device cannot draw.
  static HRESULT Create(IDirect3DDevice8* device, DWORD faceCount, DWORD vertexCount, DWORD options, DWORD fvf,
                        Mesh** mesh);

  HRESULT DrawSubset(DWORD attributeId) override;
  DWORD GetNumFaces() override { return faceCount_; }
  DWORD GetNumVertices() override { return vertexCount_; }
  DWORD GetFVF() override { return fvf_; }
  DWORD GetOptions() override { return options_; }
  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT GetVertexBuffer(IDirect3DVertexBuffer8** buffer) override;
  HRESULT GetIndexBuffer(IDirect3DIndexBuffer8** buffer) override;
  HRESULT LockVertexBuffer(DWORD flags, BYTE** data) override { return vertices_->Lock(0, 0, data, flags); }
  HRESULT UnlockVertexBuffer() override { return vertices_->Unlock(); }
  HRESULT LockIndexBuffer(DWORD flags, BYTE** data) override { return indices_->Lock(0, 0, data, flags); }
  HRESULT UnlockIndexBuffer() override { return indices_->Unlock(); }
  HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device, ID3DXMesh** clone) override;
  HRESULT Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                   ID3DXBuffer** vertexRemap, ID3DXMesh** optimized) override;

  std::vector<DWORD>& Attributes() { return attributes_; }
  const d3d8::VertexLayout& Layout() const { return layout_; }
  // The mesh's vertices and its indices (three per face), read whole.
  std::vector<FullVertex> Vertices();
  std::vector<uint16_t> Indices();
  // Writes every vertex and index; the counts must be the mesh's.
  void Fill(const std::vector<FullVertex>& vertices, const std::vector<uint16_t>& indices);

 private:
  Mesh(IDirect3DDevice8* device, DWORD faceCount, DWORD vertexCount, DWORD options, DWORD fvf,
       const d3d8::VertexLayout& layout);
  ~Mesh() override;

  DWORD faceCount_, vertexCount_, options_, fvf_;
  d3d8::VertexLayout layout_;
  IDirect3DVertexBuffer8* vertices_ = nullptr;
  IDirect3DIndexBuffer8* indices_ = nullptr;
  std::vector<DWORD> attributes_;
};

// A material and its texture name as a .X mesh gives them.
struct MeshMaterial {
  D3DMATERIAL8 material{};
  std::string texture;  // empty: none
};

// Triangles on their way into a mesh. pointReps gives, per vertex, the vertex it was made
// from in the .X data (split vertices share one), so edges can be matched across splits.
struct Geometry {
  DWORD fvf = D3DFVF_XYZ;
  std::vector<FullVertex> vertices;
  std::vector<uint32_t> pointReps;
  std::vector<uint16_t> indices;
  std::vector<DWORD> attributes;
  std::vector<MeshMaterial> materials;
  uint32_t points = 0;  // .X vertices added so far
};

HRESULT MeshFromGeometry(IDirect3DDevice8* device, DWORD options, const Geometry& geometry, Mesh** mesh);
// The mesh of the geometry and, for each out pointer that is not null, its adjacency, its
// materials and their count, as the .X loaders hand them out.
HRESULT MeshAndTables(IDirect3DDevice8* device, DWORD options, const Geometry& geometry, Mesh** mesh,
                      ID3DXBuffer** adjacency, ID3DXBuffer** materials, DWORD* materialCount);

// Three neighbouring faces per face (kNoFace for an open edge): the faces across each edge,
// vertices being the same when their point representatives are.
std::vector<DWORD> Adjacency(const std::vector<uint16_t>& indices, const std::vector<uint32_t>& pointReps);

// Buffers handed out by the mesh calls; each null-safe on the out pointer.
HRESULT CopyToBuffer(const void* data, size_t size, ID3DXBuffer** buffer);
HRESULT MaterialsBuffer(const std::vector<MeshMaterial>& materials, ID3DXBuffer** buffer);

}  // namespace d3dx8
