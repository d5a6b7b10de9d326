// Mesh against plane and mesh against sphere.
#include "physics/PhysMeshTests.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "physics/PhysMesh.h"
#include "physics/PhysMeshFrame.h"
#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

struct PenetratingVertex {
  std::int32_t index = -1;
  float depth = 0.0f;
};

// A sphere's best separating axis against one triangle: its penetration (the smallest over
// the triangle's axes) and the axis, pointing from the sphere towards the triangle's side.
struct SphereAxis {
  float penetration;
  CVector4 axis;
};

// The sphere (centre c in the mesh's frame, radius r) against one triangle by its face, edge
// and vertex axes. False when an axis separates them or the sphere lies wholly behind.
bool SphereAgainstTriangle(const PhysTriangle& t, const CVector4& c, float r, SphereAxis& best) {
  const CVector4 rel = c - t.centroid;
  const float dn = rel.Dot(t.normal);
  if (dn > 0.0f) {
    best = {r - dn, -t.normal};
  } else {
    if (dn + r < 0.0f) return false;
    // A centre behind the face: the deeper value puts the point a radius behind the plane.
    best = {r + dn + r, t.normal};
  }

  float largest = -FLT_MAX;
  int kept = -1;
  CVector4 keptAxis{0.0f, 0.0f, 0.0f, 0.0f};
  for (int k = 0; k < 3; ++k) {
    if (rel.Dot(t.edgeInward[k]) > 0.0f) continue;
    const CVector4 w = c - t.vertex[k];
    CVector4 u = w - t.edgeDir[k] * w.Dot(t.edgeDir[k]);
    const float length = u.Length();
    if (!(length > 0.0f)) continue;  // the centre on the edge's line gives no direction
    u *= 1.0f / length;
    const float a = u.Dot(t.normal);
    const float sep =
        std::fabs(u.Dot(rel)) - (std::sqrt(std::fmax(0.0f, 1.0f - a * a)) * t.edgeDistance[k] + r);
    if (sep > 0.0f) return false;
    if (sep > largest) {
      largest = sep;
      kept = k;
      keptAxis = u;
    }
  }
  if (kept < 0) return true;
  if (-largest < best.penetration) best = {-largest, -keptAxis};

  // The nearer end of the kept edge, when the centre lies beyond it along the edge.
  const int next = (kept + 1) % 3;
  const bool first = (c - t.vertex[kept]).Length() < (c - t.vertex[next]).Length();
  const CVector4& vertex = t.vertex[first ? kept : next];
  CVector4 uv = c - vertex;
  const float length = uv.Length();
  if (!(length > 0.0f)) return true;
  uv *= 1.0f / length;
  const float along = uv.Dot(t.edgeDir[kept]);
  if (first ? !(along < 0.0f) : !(along > 0.0f)) return true;
  const float sepv = std::fabs(uv.Dot(rel)) - (std::fabs(uv.Dot(vertex - t.centroid)) + r);
  if (sepv > 0.0f) return false;
  if (-sepv < best.penetration) best = {-sepv, -uv};
  return true;
}

}  // namespace

std::int32_t ContactMeshPlane(CPhysWorld& world, CPhysBody* body, CPhysBody* plane,
                              PhysContact* out) {
  const auto& mesh = *static_cast<CPhysMesh*>(body);
  const CVector4& n = static_cast<CPhysPlane*>(plane)->m_plane;
  const CMatrix4& frame = *body->m_pMatrix;
  const CVector4 local = frame.InverseTransformNormal(n);
  const float base = n.w - n.Dot(*body->m_pPosition);

  // The deepest vertex, and a second: the deepest it displaces, or else the shallowest other.
  PenetratingVertex deepest, second;
  for (std::uint32_t i = 0; i < mesh.m_vertexCount; ++i) {
    const float depth = base - mesh.m_pVertices[i].Dot(local);
    if (!(depth > 0.0f)) continue;
    const PenetratingVertex v{static_cast<std::int32_t>(i), depth};
    if (deepest.index < 0 || depth > deepest.depth) {
      if (deepest.index >= 0) second = deepest;
      deepest = v;
    } else if (second.index < 0 || depth < second.depth) {
      second = v;
    }
  }
  if (deepest.index < 0) return 0;

  std::int32_t written = 0;
  for (const PenetratingVertex& v : {deepest, second}) {
    if (v.index < 0 || (written == 1 && world.m_maxContactsPerTest == 1)) break;
    world.WriteContact(out[written++],
                       frame.TransformNormal(mesh.m_pVertices[v.index]) + *body->m_pPosition, n,
                       v.depth, plane, body);
  }
  return written;
}

std::int32_t ContactMeshSphere(CPhysWorld& world, CPhysBody* body, CPhysBody* sphere,
                               PhysContact* out) {
  const auto& mesh = *static_cast<CPhysMesh*>(body);
  const float r = static_cast<CPhysSphere*>(sphere)->m_radius;
  const CVector4 c = IntoFrame(*body, *sphere->m_pPosition);

  float best = 0.0f;
  CVector4 point{0.0f, 0.0f, 0.0f, 0.0f}, normal{0.0f, 0.0f, 0.0f, 0.0f};
  for (std::uint32_t i = 0; i < mesh.m_triangleCount; ++i) {
    SphereAxis axis;
    if (!SphereAgainstTriangle(*mesh.m_ppTriangles[i], c, r, axis)) continue;
    if (axis.penetration > best && axis.penetration < FLT_MAX) {
      best = axis.penetration;
      normal = -axis.axis;
      point = c + axis.axis * (r - best);
    }
  }
  if (best == 0.0f) return 0;
  if (normal.Dot(c) > 0.0f) normal = -normal;

  const CMatrix4& frame = *body->m_pMatrix;
  world.WriteContact(*out, frame.TransformNormal(point) + *body->m_pPosition,
                     frame.TransformNormal(normal), best, sphere, body);
  return 1;
}
