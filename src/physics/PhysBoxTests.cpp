// Box against plane and box against sphere.
#include "physics/PhysBoxTests.h"

#include <cmath>

#include "physics/PhysBox.h"
#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

// The corner points of the box-plane test and their running depths.
struct CornerList {
  CVector4 point[4];
  float depth[4];
  int count = 0;

  void Add(const CVector4& p, float d) {
    point[count] = p;
    depth[count] = d;
    ++count;
  }
};

// The box edge to walk next: the one whose half extent projects least on the normal. Ties
// take 2 before 1, and 1 or 2 before 3 (0-based: 1 before 0, 0 or 1 before 2).
int FirstEdge(const float b[3]) {
  if (b[0] < b[1]) return b[2] < b[0] ? 2 : 0;
  return b[2] < b[1] ? 2 : 1;
}

int SecondEdge(int first, const float b[3]) {
  if (first == 0) return b[1] < b[2] ? 1 : 2;
  if (first == 2) return b[0] < b[1] ? 0 : 1;
  return b[0] < b[2] ? 0 : 2;
}

}  // namespace

std::int32_t ContactBoxPlane(CPhysWorld& world, CPhysBody* box, CPhysBody* plane,
                             PhysContact* out) {
  const auto& shape = *static_cast<CPhysBox*>(box);
  const CVector4& n = static_cast<CPhysPlane*>(plane)->m_plane;
  const CMatrix4& frame = *box->m_pMatrix;
  const CVector4& c = *box->m_pPosition;
  const float h[3] = {shape.m_halfExtents.x, shape.m_halfExtents.y, shape.m_halfExtents.z};
  const float s[3] = {shape.m_sizes.x, shape.m_sizes.y, shape.m_sizes.z};
  const std::uint16_t maximum = world.m_maxContactsPerTest;

  float a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = h[i] * frame.Row(i).Dot(n);
    b[i] = std::fabs(a[i]);
  }
  const float depth = n.w + b[0] + b[1] + b[2] - n.Dot(c);
  if (depth < 0.0f) return 0;

  // Each step along an edge moves a full edge length but lowers the running depth only by
  // the projected half extent: the depths are the running values, not the corners' own.
  auto along = [&](int i) { return frame.Row(i) * ((a[i] > 0.0f ? 1.0f : -1.0f) * s[i]); };
  CornerList corners;
  CVector4 deepest = c;
  for (int i = 0; i < 3; ++i) deepest -= frame.Row(i) * ((a[i] > 0.0f ? 1.0f : -1.0f) * h[i]);
  corners.Add(deepest, depth);
  if (maximum != 1) {
    const int first = FirstEdge(b);
    const float depth1 = depth - b[first];
    if (depth1 >= 0.0f) {
      const CVector4 q1 = deepest + along(first);
      corners.Add(q1, depth1);
      const int second = SecondEdge(first, b);
      const float depth2 = depth1 - b[second];
      if (depth2 >= 0.0f) {
        if (maximum != 4) {
          corners.Add(q1 + along(second), depth2);
        } else {
          corners.Add(deepest + along(second), depth2);
          const float depth3 = depth2 - b[second];
          if (depth3 >= 0.0f) corners.Add(q1 + along(second), depth3);
        }
      }
    }
  }

  // With room for two of three corners, the deepest and the diagonal one are kept.
  const bool skipSecond = maximum == 2 && corners.count == 3;
  std::int32_t written = 0;
  for (int i = 0; i < corners.count && written < maximum; ++i) {
    if (skipSecond && i == 1) continue;
    world.WriteContact(out[written++], corners.point[i], n, corners.depth[i], plane, box);
  }
  return written;
}

std::int32_t ContactSphereBox(CPhysWorld& world, CPhysBody* box, CPhysBody* sphere,
                              PhysContact* out) {
  const auto& shape = *static_cast<CPhysBox*>(box);
  const float r = static_cast<CPhysSphere*>(sphere)->m_radius;
  const CMatrix4& frame = *box->m_pMatrix;
  const CVector4& centre = *sphere->m_pPosition;
  const float h[3] = {shape.m_halfExtents.x, shape.m_halfExtents.y, shape.m_halfExtents.z};

  // The sphere's centre to the box's centre, in box coordinates, clamped into the box.
  const CVector4 delta = *box->m_pPosition - centre;
  CVector4 t{0.0f, 0.0f, 0.0f, 0.0f};
  bool outside = false;
  for (int i = 0; i < 3; ++i) {
    float ti = delta.Dot(frame.Row(i));
    if (ti < -h[i]) {
      ti = -h[i];
      outside = true;
    } else if (ti > h[i]) {
      ti = h[i];
      outside = true;
    }
    t.Component(i) = ti;
  }

  if (outside) {
    CVector4 w = delta - frame.TransformNormal(t);
    const float depth = r - w.Length();
    if (depth < 0.0f) return 0;
    const CVector4 point = centre + w;
    world.WriteContact(*out, point, w.Normalize(), depth, sphere, box);
  } else {
    int m = 0;
    for (int i = 1; i < 3; ++i) {
      if (h[i] - std::fabs(t.Component(i)) < h[m] - std::fabs(t.Component(m))) m = i;
    }
    world.WriteContact(*out, centre, t.Component(m) > 0.0f ? frame.Row(m) : -frame.Row(m),
                       (h[m] - std::fabs(t.Component(m))) + r, sphere, box);
  }
  return 1;
}
