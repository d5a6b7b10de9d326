// Vertex and index arrays for mesh bodies, laid out as the game hands over a render mesh:
// every triangle with its own three vertex copies, indices 0, 1, 2, 3, 4, 5, ...
#pragma once

#include <cstdint>
#include <vector>

#include "Kernel/ZR_Vector4.h"

namespace physics_test {

struct MeshArrays {
  std::vector<CVector4> vertices;
  std::vector<std::uint16_t> indices;

  void AddTriangle(const CVector4& a, const CVector4& b, const CVector4& c) {
    for (const CVector4* v : {&a, &b, &c}) {
      indices.push_back(static_cast<std::uint16_t>(vertices.size()));
      vertices.push_back(*v);
    }
  }
  std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(vertices.size()); }
  std::uint32_t TriangleCount() const { return static_cast<std::uint32_t>(indices.size() / 3); }
};

// A cube of the given half size centred on the origin: 12 triangles, 36 vertices, normals
// ((V0 - V1) x (V1 - V2)) pointing out.
inline MeshArrays CubeMesh(float half) {
  MeshArrays mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      CVector4 n{0.0f, 0.0f, 0.0f, 0.0f}, u{0.0f, 0.0f, 0.0f, 0.0f};
      n.Component(axis) = sign * half;
      u.Component((axis + 1) % 3) = half;
      CVector4 v = n.Cross(u) * (1.0f / half);
      const CVector4 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
      mesh.AddTriangle(corners[0], corners[1], corners[2]);
      mesh.AddTriangle(corners[0], corners[2], corners[3]);
    }
  }
  return mesh;
}

// One large triangle at height y facing up (+y), reaching well around the y axis.
inline void AddFloorTriangle(MeshArrays& mesh, float y) {
  mesh.AddTriangle({-10.0f, y, 10.0f, 0.0f}, {10.0f, y, 10.0f, 0.0f}, {0.0f, y, -10.0f, 0.0f});
}

}  // namespace physics_test
