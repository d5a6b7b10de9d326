// The triangle mesh: a rigid body whose shape is a set of triangles in its local frame, built
// from a brick's render mesh. Everything that depends only on a triangle's shape is computed
// once, at construction; the tests bring the other body into the mesh's frame.
#pragma once

#include <cstdint>

#include "physics/PhysBody.h"

// One triangle with what the contact tests need of it. The geometric fields never change
// after construction; the last four are scratch of the mesh-mesh test, meaningful only
// during one call of it.
struct PhysTriangle {
  CVector4 vertex[3] = {};          // the caller's vertices V0, V1, V2, all four floats
  CVector4 normal = {};             // unit (V0 - V1) x (V1 - V2)
  std::uint32_t vertexIndex[3] = {};  // positions in the mesh's duplicate-free vertex array
  CVector4 centroid = {};
  float edgeDistance[3] = {};       // centroid to the line of edge k (edge k starts at Vk)
  float vertexDistance[3] = {};     // centroid to Vk
  CVector4 edgeDir[3] = {};         // unit V1 - V0, V2 - V1, V0 - V2
  CVector4 edgeInward[3] = {};      // in the plane, from edge k's line towards the centroid
  CVector4 contactPoint = {};
  CVector4 contactNormal = {};
  float bestDepth = 0.0f;
  PhysTriangle* pPartner = nullptr;
};

class CPhysMesh : public CPhysBody {
 public:
  // Copies vertexCount vertices and the triangles given by triangleCount index triples. A
  // triple with an index outside the vertices, or whose corners are collinear or coincide,
  // describes no triangle and is left out. Null arrays count as empty.
  CPhysMesh(std::uint32_t vertexCount, const CVector4* vertices, std::uint32_t triangleCount,
            const std::uint16_t* indices, PhysBodyDesc* desc);
  ~CPhysMesh() override;

  // The box of half extents m_halfExtents centred on the position, turned with the body.
  void UpdateBounds() override;

  CVector4 m_halfExtents;           // half the vertices' range per local axis, w 0
  CVector4* m_pVertices = nullptr;  // duplicate-free, local coordinates
  CVector4* m_pWorkVertices = nullptr;  // the mesh-mesh test's transformed copy
  std::uint32_t m_vertexCount = 0;
  PhysTriangle** m_ppTriangles = nullptr;
  std::uint32_t m_triangleCount = 0;
  std::uint8_t m_manyTriangles = 0;  // more than 5 triangles: the bounding-box pre-test pays

 private:
  void RemoveDuplicateVertices();
  std::uint32_t IndexOf(const CVector4& v) const;
};

// Whether two oriented boxes (rotation rows, centre, half sizes) are apart along one of the
// fifteen separating axes. Boxes that only touch are not apart.
bool OrientedBoxesApart(const CMatrix4& frameA, const CVector4& centreA, const CVector4& halfA,
                        const CMatrix4& frameB, const CVector4& centreB, const CVector4& halfB);
