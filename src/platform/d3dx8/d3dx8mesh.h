// D3DX meshes and skin meshes, built over our Direct3D 8 layer from .X data. This header
// is the whole contract of the mesh part of D3DX; each call says what the game relies on.
//
// Indices are 16-bit, so a mesh holds at most 65535 vertices. A mesh's vertex and index
// buffers are device buffers of its own; GetVertexBuffer and GetIndexBuffer hand out one
// more reference to them. Every mesh, skin mesh and buffer starts with one reference, and
// meshes and skin meshes hold one on their device.
#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/dxfile.h"

// Mesh options: the pools and usages of the mesh's buffers.
constexpr DWORD D3DXMESH_32BIT = 0x001;  // refused: indices are 16-bit
constexpr DWORD D3DXMESH_RTPATCHES = 0x008;
constexpr DWORD D3DXMESH_VB_SYSTEMMEM = 0x010;
constexpr DWORD D3DXMESH_VB_MANAGED = 0x020;
constexpr DWORD D3DXMESH_VB_WRITEONLY = 0x040;
constexpr DWORD D3DXMESH_IB_SYSTEMMEM = 0x100;
constexpr DWORD D3DXMESH_IB_MANAGED = 0x200;
constexpr DWORD D3DXMESH_IB_WRITEONLY = 0x400;
constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
constexpr DWORD D3DXMESH_MANAGED = 0x220;
constexpr DWORD D3DXMESH_WRITEONLY = 0x440;

// Optimize flags. Each of them groups the faces by attribute (keeping their order within a
// group) and renumbers the vertices in the order the faces first use them.
constexpr DWORD D3DXMESHOPT_COMPACT = 0x01000000;
constexpr DWORD D3DXMESHOPT_ATTRSORT = 0x02000000;
constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000;

// A material of a .X mesh; the texture name points into the same buffer, or is null.
struct D3DXMATERIAL {
  D3DMATERIAL8 MatD3D;
  char* pTextureFilename;
};

// One group of faces of a blended mesh drawn with one set of blend matrices: world matrix
// j is bone BoneId[j] (0xFFFFFFFF: the slot is unused) for j below the matrices per vertex.
// The mesh's DrawSubset of the combination's index draws its faces.
struct D3DXBONECOMBINATION {
  DWORD AttribId;
  DWORD FaceStart;
  DWORD FaceCount;
  DWORD VertexStart;
  DWORD VertexCount;
  DWORD* BoneId;
};

// A block of bytes handed out by D3DX; it owns them.
class ID3DXBuffer : public IUnknown {
 public:
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
};

// size bytes, zero-filled.
HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer);

class ID3DXMesh : public IUnknown {
 public:
  // Draws the faces of that attribute (material, or bone combination of a blended mesh):
  // stream 0, indices and vertex shader become the mesh's, then one indexed triangle-list
  // draw per run of such faces. Nothing for an attribute no face has.
  virtual HRESULT DrawSubset(DWORD attributeId) = 0;
  virtual DWORD GetNumFaces() = 0;
  virtual DWORD GetNumVertices() = 0;
  virtual DWORD GetFVF() = 0;
  virtual DWORD GetOptions() = 0;
  // Adds a reference to the mesh's device.
  virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
  virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer8** buffer) = 0;
  virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer8** buffer) = 0;
  // The whole buffers; one lock at a time each.
  virtual HRESULT LockVertexBuffer(DWORD flags, BYTE** data) = 0;
  virtual HRESULT UnlockVertexBuffer() = 0;
  virtual HRESULT LockIndexBuffer(DWORD flags, BYTE** data) = 0;
  virtual HRESULT UnlockIndexBuffer() = 0;
  // A copy in another vertex format: the fields both formats have are copied (position,
  // blend weights as far as both have them, normal, diffuse colour, first texture pair), new
  // fields are zero. Faces, attributes and indices stay as they are.
  virtual HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device, ID3DXMesh** clone) = 0;
  // A reordered copy (see D3DXMESHOPT_). adjacencyIn (three entries per face, or null) is
  // remapped into adjacencyOut (or not, when null); faceRemap receives, per new face, the
  // old face's index; vertexRemap, per new vertex, the old vertex's index. Both may be null.
  virtual HRESULT Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                           ID3DXBuffer** vertexRemap, ID3DXMesh** optimized) = 0;
};

// An empty mesh of that many faces and vertices (all zero) in that vertex format.
HRESULT D3DXCreateMeshFVF(DWORD faceCount, DWORD vertexCount, DWORD options, DWORD fvf,
                          IDirect3DDevice8* device, ID3DXMesh** mesh);

// Every Mesh of the .X data in memory, each placed by the transforms of the frames that
// hold it, as one mesh. Its vertex format has a position, and a normal, a diffuse colour
// and a texture pair when any mesh has normals, vertex colours or texture coordinates.
// Polygons become triangle fans; a vertex with different normals in different faces is
// split. Each face's attribute is its material's index. adjacency (three face indices per
// face, 0xFFFFFFFF for an open edge), materials (D3DXMATERIAL) and materialCount may be null.
// D3DXERR_INVALIDDATA for data that is not .X, holds no mesh or holds a bad one.
HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice8* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials, DWORD* materialCount,
                                  ID3DXMesh** mesh);

// A mesh with bones: the unskinned mesh and, per bone, the vertices it moves and their
// weights.
class ID3DXSkinMesh : public IUnknown {
 public:
  virtual DWORD GetNumBones() = 0;
  // Adds a reference to the unskinned mesh.
  virtual HRESULT GetOriginalMesh(ID3DXMesh** mesh) = 0;
  // The mesh for the device's vertex blending. Each vertex is moved by at most 4 bones (the
  // blend matrices the device offers): a vertex or face with more keeps its heaviest ones and
  // its weights are scaled back to a sum of 1. Faces are grouped into bone combinations of at
  // most that many bones; the mesh's position carries one weight less than the combinations'
  // matrices (D3DFVF_XYZ for one, up to D3DFVF_XYZB3 for four), the last weight being the
  // remainder. Vertices are copied per combination. adjacencyIn may be null; adjacencyOut
  // (three per face of the new mesh), faceRemap and vertexRemap may be null.
  virtual HRESULT ConvertToBlendedMesh(DWORD options, const DWORD* adjacencyIn, DWORD* adjacencyOut,
                                       DWORD* combinationCount, ID3DXBuffer** combinations,
                                       DWORD* faceRemap, ID3DXBuffer** vertexRemap, ID3DXMesh** mesh) = 0;
};

// The skin mesh of a Mesh data object of the DirectX file interface, with its SkinWeights
// children as bones in file order. boneNames receives one text pointer per bone (the
// texts in the same buffer), boneOffsets one matrix per bone. adjacency, materials and
// materialCount as for D3DXLoadMeshFromXInMemory. A mesh without SkinWeights has no bones.
HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* meshData, DWORD options, IDirect3DDevice8* device,
                                ID3DXBuffer** adjacency, ID3DXBuffer** materials, DWORD* materialCount,
                                ID3DXBuffer** boneNames, ID3DXBuffer** boneOffsets, ID3DXSkinMesh** skinMesh);
