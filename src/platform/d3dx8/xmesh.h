// A Mesh data object of .X data read into its parts, and turned into triangles.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/d3dx8/mesh_internal.h"
#include "platform/d3dx8/xfile_tree.h"

namespace d3dx8 {

// A Mesh object whose data or children cannot make a mesh.
class MeshDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SkinBone {
  std::string name;
  std::vector<uint32_t> vertices;  // .X vertex indices
  std::vector<float> weights;
  D3DXMATRIX offset{};
};

struct XMesh {
  std::vector<D3DXVECTOR3> positions;
  std::vector<std::vector<uint32_t>> faces;
  std::vector<D3DXVECTOR3> normals;             // empty without MeshNormals
  std::vector<std::vector<uint32_t>> normalFaces;  // one per face, each corner a normal index
  std::vector<std::array<float, 2>> uvs;        // empty, or one per vertex
  std::vector<DWORD> colours;                   // empty, or one per vertex (white where unset)
  std::vector<DWORD> faceMaterials;             // one per face
  std::vector<MeshMaterial> materials;
  std::vector<SkinBone> bones;
};

// Every count and index is checked against the data; throws MeshDataError.
XMesh ReadXMesh(const xfile::Object& mesh, const xfile::Document& document);

// Adds the mesh, its points moved by transform, to the geometry: polygons as triangle fans,
// a vertex split where its faces give it different normals. Throws MeshDataError past
// 65535 vertices.
void AppendMesh(const XMesh& mesh, const D3DXMATRIX& transform, Geometry* geometry);

}  // namespace d3dx8
