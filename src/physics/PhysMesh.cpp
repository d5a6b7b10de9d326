/*
 * Turns the caller's vertices and index triples into a mesh body with precomputed triangles, and
 * tests oriented boxes for separation. The constructor measures the half extents, copies the
 * vertices, builds the triangles from the caller's array and only then removes duplicate vertices.
 * Vertex indices are looked up last, because the removal moves vertices to other slots. Triples
 * with bad indices or no usable shape are dropped, so the triangle count can be lower than the one
 * passed in. The mesh owns its arrays and triangles, and its destructor frees them.
 */
#include "physics/PhysMesh.h"

#include <cfloat>
#include <cmath>

#include "physics/PhysBox.h"

namespace {

constexpr float kThird = 0.33333334f;
constexpr std::uint32_t kFewTriangles = 5;

bool SameXYZ(const CVector4& a, const CVector4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Finite(float v) { return std::isfinite(v); }

bool UsableNormal(const CVector4& n) {
  return Finite(n.x) && Finite(n.y) && Finite(n.z) && (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f);
}

// Fills the triangle's geometry from its three vertices. False for a triangle with no
// defined normal or an edge through its centroid: collinear, coincident or non-finite corners.
bool BuildTriangle(PhysTriangle& t, const CVector4& v0, const CVector4& v1, const CVector4& v2) {
  t.vertex[0] = v0;
  t.vertex[1] = v1;
  t.vertex[2] = v2;
  // The winding decides the side: (0,0,0), (1,0,0), (0,1,0) gives (-1,0,0) x (1,-1,0) = (0,0,1),
  // and swapping two corners flips it.
  t.normal = (v0 - v1).Cross(v1 - v2);
  t.normal.Normalize();
  if (!UsableNormal(t.normal)) return false;
  t.centroid = (v0 + v1 + v2) * kThird;
  for (int k = 0; k < 3; ++k) {
    t.vertexDistance[k] = (t.centroid - t.vertex[k]).Length();
    t.edgeDir[k] = t.vertex[(k + 1) % 3] - t.vertex[k];
    t.edgeDir[k].Normalize();
  }
  for (int k = 0; k < 3; ++k) {
    const CVector4 d = t.centroid - t.vertex[k];
    const CVector4 p = d - t.edgeDir[k] * d.Dot(t.edgeDir[k]);
    t.edgeDistance[k] = p.Length();
    // Negated so that NaN fails as well; the check must come before the division by this distance.
    if (!(t.edgeDistance[k] > 0.0f) || !Finite(t.edgeDistance[k])) return false;
    t.edgeInward[k] = p * (1.0f / t.edgeDistance[k]);
  }
  return true;
}

}  // namespace

CPhysMesh::CPhysMesh(std::uint32_t vertexCount, const CVector4* vertices,
                     std::uint32_t triangleCount, const std::uint16_t* indices,
                     PhysBodyDesc* desc)
    : CPhysBody(desc) {
  m_type = kShapeMesh;
  if (!vertices) vertexCount = 0;
  if (!indices) triangleCount = 0;

  CVector4 low{FLT_MAX, FLT_MAX, FLT_MAX, 0.0f};
  CVector4 high{-FLT_MAX, -FLT_MAX, -FLT_MAX, 0.0f};
  for (std::uint32_t i = 0; i < vertexCount; ++i) {
    for (int k = 0; k < 3; ++k) {
      // fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not
      // spread into the extents.
      low.Component(k) = std::fmin(low.Component(k), vertices[i].Component(k));
      high.Component(k) = std::fmax(high.Component(k), vertices[i].Component(k));
    }
  }
  // Without vertices the range is still inverted, and high - low would overflow to minus infinity.
  m_halfExtents = vertexCount != 0 ? (high - low) * 0.5f : CVector4{0.0f, 0.0f, 0.0f, 0.0f};
  m_halfExtents.w = 0.0f;

  m_pVertices = new CVector4[vertexCount];
  m_pWorkVertices = new CVector4[vertexCount];
  for (std::uint32_t i = 0; i < vertexCount; ++i) m_pVertices[i] = vertices[i];
  m_vertexCount = vertexCount;

  m_ppTriangles = new PhysTriangle*[triangleCount];
  for (std::uint32_t i = 0; i < triangleCount; ++i) {
    const std::uint16_t* triple = indices + 3 * i;
    if (triple[0] >= vertexCount || triple[1] >= vertexCount || triple[2] >= vertexCount) {
      continue;
    }
    auto* t = new PhysTriangle;
    if (!BuildTriangle(*t, vertices[triple[0]], vertices[triple[1]], vertices[triple[2]])) {
      delete t;
      continue;
    }
    m_ppTriangles[m_triangleCount++] = t;
  }

  RemoveDuplicateVertices();
  for (std::uint32_t i = 0; i < m_triangleCount; ++i) {
    PhysTriangle& t = *m_ppTriangles[i];
    for (int k = 0; k < 3; ++k) t.vertexIndex[k] = IndexOf(t.vertex[k]);
  }
  m_manyTriangles = m_triangleCount > kFewTriangles ? 1 : 0;
}

CPhysMesh::~CPhysMesh() {
  delete[] m_pVertices;
  delete[] m_pWorkVertices;
  m_pVertices = m_pWorkVertices = nullptr;
  // Slots past m_triangleCount were never set when triples were dropped, so the loop must stop at
  // that count.
  for (std::uint32_t i = 0; i < m_triangleCount; ++i) {
    delete m_ppTriangles[i];
    m_ppTriangles[i] = nullptr;
  }
  delete[] m_ppTriangles;
}

void CPhysMesh::UpdateBounds() { SetOrientedBoxBounds(*this, m_halfExtents); }

// A duplicate moves the last vertex into its slot, which is compared again before the scan
// goes on. Earlier pairs never need a second look: every vertex before i was already compared
// with the one that moved, so this gives the result of restarting the scan from the start.
void CPhysMesh::RemoveDuplicateVertices() {
  // Written as i + 1 because m_vertexCount - 1 would wrap for an empty mesh. The list A B A C
  // becomes A B C: C moves into slot 2.
  for (std::uint32_t i = 0; i + 1 < m_vertexCount; ++i) {
    std::uint32_t j = i + 1;
    while (j < m_vertexCount) {
      if (SameXYZ(m_pVertices[i], m_pVertices[j])) {
        --m_vertexCount;
        m_pVertices[j] = m_pVertices[m_vertexCount];
      } else {
        ++j;
      }
    }
  }
}

// The last position holding v; 0 when none does (a vertex that is not a number).
std::uint32_t CPhysMesh::IndexOf(const CVector4& v) const {
  std::uint32_t found = 0;
  for (std::uint32_t j = 0; j < m_vertexCount; ++j) {
    if (SameXYZ(m_pVertices[j], v)) found = j;
  }
  return found;
}

bool OrientedBoxesApart(const CMatrix4& frameA, const CVector4& centreA, const CVector4& halfA,
                        const CMatrix4& frameB, const CVector4& centreB, const CVector4& halfB) {
  const CVector4 t = centreB - centreA;
  auto apartOn = [&](const CVector4& l) {
    float ra = 0.0f, rb = 0.0f;
    for (int k = 0; k < 3; ++k) {
      ra += halfA.Component(k) * std::fabs(frameA.Row(k).Dot(l));
      rb += halfB.Component(k) * std::fabs(frameB.Row(k).Dot(l));
    }
    // l need not be a unit vector, since both sides scale with its length and the sign stays.
    // Aligned boxes of half size 1 give 0 at distance 2, not apart, and 0.5 at distance 2.5,
    // apart.
    return std::fabs(t.Dot(l)) - (ra + rb) > 0.0f;
  };
  for (int i = 0; i < 3; ++i) {
    if (apartOn(frameA.Row(i))) return true;
  }
  for (int j = 0; j < 3; ++j) {
    if (apartOn(frameB.Row(j))) return true;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Parallel axes have a zero cross product; both sides are then 0, and the test reports no
      // separation.
      if (apartOn(frameA.Row(i).Cross(frameB.Row(j)))) return true;
    }
  }
  return false;
}
