// D3DXLoadMeshFromXInMemory: every Mesh of the file, placed by its frames, as one mesh.
#include <cstring>

#include "platform/d3dx8/mesh_internal.h"
#include "platform/d3dx8/xfile_parse.h"
#include "platform/d3dx8/xmesh.h"

namespace d3dx8 {

namespace {

using xfile::Child;
using xfile::Document;
using xfile::Object;

// Walks the object tree of a .X file held in memory depth first, multiplying frame transforms on
// the way down and appending the meshes it meets to one shared Geometry. AddObject carries the
// combined matrix and the count of meshes, and the loader at the end turns the gathered geometry
// into a mesh with its tables. Bad data is reported by exceptions, which the loader turns into
// D3DXERR_INVALIDDATA.
D3DXMATRIX IdentityMatrix() {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return identity;
}

// The frame's own transform: its FrameTransformMatrix child, wherever it stands among the
// children, or the identity.
D3DXMATRIX FrameTransform(const Object& frame) {
  for (const Child& child : frame.children) {
    if (!child.object || child.object->type->id != TID_D3DRMFrameTransformMatrix) continue;
    // The matrix is copied out as raw bytes, so the length has to be checked first; bytes past the
    // matrix are ignored.
    if (child.object->data.size() < sizeof(D3DXMATRIX)) throw MeshDataError("a frame transform shorter than a matrix");
    D3DXMATRIX matrix;
    std::memcpy(&matrix, child.object->data.data(), sizeof matrix);
    return matrix;
  }
  return IdentityMatrix();
}

void AddObject(const Object& object, const D3DXMATRIX& parent, const Document& document, Geometry* geometry,
               int* meshes) {
  if (object.type->id == TID_D3DRMMesh) {
    AppendMesh(ReadXMesh(object, document), parent, geometry);
    ++*meshes;
    return;
  }
  if (object.type->id != TID_D3DRMFrame) return;
  const D3DXMATRIX local = FrameTransform(object);
  D3DXMATRIX combined;
  // Direct3D multiplies row vectors from the left, so the frame's own transform comes first and
  // its parent's second. Swapping them would apply the outer frame before the inner one.
  D3DXMatrixMultiply(&combined, &local, &parent);
  for (const Child& child : object.children) {
    const Object* target = child.object.get();
    if (!target) {
      // A frame may place a mesh defined elsewhere by naming it.
      const auto found = document.named.find(child.reference);
      // References are followed to meshes only, and a mesh ends the recursion. The depth is
      // therefore bounded by the real nesting of the file, even if names refer back to an outer
      // frame.
      if (found == document.named.end() || found->second->type->id != TID_D3DRMMesh) continue;
      target = found->second;
    }
    AddObject(*target, combined, document, geometry, meshes);
  }
}

}  // namespace

}  // namespace d3dx8

HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice8* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials, DWORD* materialCount,
                                  ID3DXMesh** mesh) {
  using namespace d3dx8;
  if (!mesh) return D3DERR_INVALIDCALL;
  *mesh = nullptr;
  if (!device || !data) return D3DERR_INVALIDCALL;
  Geometry geometry;
  try {
    const auto document = xfile::ParseWithStandardTemplates(static_cast<const uint8_t*>(data), size);
    int meshes = 0;
    const D3DXMATRIX identity = IdentityMatrix();
    for (const auto& object : document->objects) AddObject(*object, identity, *document, &geometry, &meshes);
    if (meshes == 0) return D3DXERR_INVALIDDATA;
  } catch (const xfile::ParseError&) {
    return D3DXERR_INVALIDDATA;
  } catch (const MeshDataError&) {
    return D3DXERR_INVALIDDATA;
  }
  Mesh* made = nullptr;
  const HRESULT result = MeshAndTables(device, options, geometry, &made, adjacency, materials, materialCount);
  *mesh = made;
  return result;
}
