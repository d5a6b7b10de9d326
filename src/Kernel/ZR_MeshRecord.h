// What a game object draws a mesh from: counts, vertex layout, the Direct3D buffers, the
// D3DX mesh and its bounds. Templates and objects copy it whole, one copy per automat state;
// the buffers, the mesh and the elements stay the mesh server's.
#pragma once

#include <cstdint>

#include "platform/d3d8/d3d8.h"

class ID3DXMesh;
struct MeshDrawElement;

struct MeshRecord {
  uint32_t faceCount = 0;
  uint32_t vertexCount = 0;
  // Bytes per vertex of the recognised layout: position 12, normal 12, one texture pair 8.
  uint32_t stride = 0;
  // The recognised vertex-format bits (D3DFVF_XYZ, D3DFVF_NORMAL, D3DFVF_TEX1).
  uint32_t vertexFormat = 0;
  IDirect3DIndexBuffer8* indexBuffer = nullptr;
  IDirect3DVertexBuffer8* vertexBuffer = nullptr;
  // The plain mesh; null for skinned meshes.
  ID3DXMesh* mesh = nullptr;
  // Largest distance of a vertex from the mesh's own origin.
  float radius = 0.0f;
  // Middle of the vertices' axis-aligned box.
  float centre[3] = {0.0f, 0.0f, 0.0f};
  // Skinned meshes only: the drawing element and the list that holds it.
  MeshDrawElement* drawElement = nullptr;
  MeshDrawElement* elementList = nullptr;
};
