// What the mesh tests share: the other body brought into the mesh's frame, the two records
// kept over the triangles, and their output in world coordinates.
#pragma once

#include <cfloat>
#include <cstdint>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

class CPhysBody;
class CPhysWorld;
struct PhysContact;

// A point given in world coordinates, in the frame of body (position and rotation rows).
CVector4 IntoFrame(const CPhysBody& body, const CVector4& worldPoint);
// The rows of other's rotation in the frame of body: other's rotation x body's transpose.
CMatrix4 AxesInFrame(const CPhysBody& body, const CPhysBody& other);

// One candidate contact in the mesh's frame.
struct PhysMeshRecord {
  float depth;
  CVector4 point;
  CVector4 normal;
};

// The deepest record and a shallower second one: a record becomes the deepest when it is
// deeper than the deepest so far (which starts at 0); then it becomes the second when it is
// shallower than both the second (which starts at the largest float) and the deepest as it
// now stands, so a record that has just become the deepest is never the second as well.
struct PhysDeepestTwo {
  PhysMeshRecord deepest{0.0f, {}, {}};
  PhysMeshRecord second{FLT_MAX, {}, {}};

  void Offer(const PhysMeshRecord& r) {
    if (r.depth > deepest.depth) deepest = r;
    if (r.depth < second.depth && r.depth < deepest.depth) second = r;
  }
};

// A triangle's extreme projection on an axis and the vertex (0, 1, 2) that gives it. Ties go
// to the later vertex, p0 winning only when strictly beyond both others.
struct PhysProjection {
  float value;
  int vertex;
};
inline PhysProjection LowestOf(float p0, float p1, float p2) {
  if (p0 < (p1 < p2 ? p1 : p2)) return {p0, 0};
  return p1 < p2 ? PhysProjection{p1, 1} : PhysProjection{p2, 2};
}
inline PhysProjection HighestOf(float p0, float p1, float p2) {
  if (p0 > (p1 > p2 ? p1 : p2)) return {p0, 0};
  return p1 > p2 ? PhysProjection{p1, 1} : PhysProjection{p2, 2};
}

// Writes the kept records, points and normals turned from mesh's frame into the world: the
// deepest when it is not 0, then (unless the world allows one contact per test) the second
// when it exists and is not 0. Returns the number written.
std::int32_t WriteDeepestTwo(CPhysWorld& world, const PhysDeepestTwo& kept, CPhysBody* frame,
                             CPhysBody* body1, CPhysBody* body2, PhysContact* out);
