// Flexible vertex formats: where each field lies in a vertex, and the two position kinds
// the CPU prepares before GL sees them (blended and pre-transformed vertices).
#pragma once

#include <vector>

#include "platform/d3d8/d3d8.h"

namespace d3d8 {

enum class PositionKind { Untransformed, Blended, Transformed };

struct VertexLayout {
  PositionKind position = PositionKind::Untransformed;
  UINT weights = 0;  // blend weights stored after x, y, z
  UINT size = 0;     // bytes the FVF fields take
  int normalOffset = -1;
  int diffuseOffset = -1;
  int texCoordOffset = -1;
};

// False, logged once, for a format the layer cannot draw. Fields it can skip (specular,
// point size, texture sets after the first) are logged once and left out.
bool DescribeVertexFormat(DWORD fvf, VertexLayout* layout);

// Positions and normals of vertices 0 .. count - 1 in world space: the sum of each
// vertex's weighted transforms by blend matrices 0 .. weights, the last weight making the
// sum one. Normals are filled only when the layout has them.
void BlendVertices(const VertexLayout& layout, const uint8_t* vertices, UINT stride, UINT count,
                   UINT weights, const D3DMATRIX* matrices, std::vector<float>* positions,
                   std::vector<float>* normals);

// Pre-transformed vertices 0 .. count - 1 as GL clip coordinates (x, y, z, w) for a target of
// width x height whose row 0 is GL's row 0: pixel centres on whole coordinates, depth 0..1
// made -1..1, and w = 1 / rhw so texturing stays perspective-correct.
void ScreenToClip(const uint8_t* vertices, UINT stride, UINT count, UINT width, UINT height,
                  std::vector<float>* clip);

// Row-vector product a x b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);
D3DMATRIX IdentityMatrix();

}  // namespace d3d8
