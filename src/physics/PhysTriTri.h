// Intersection of two triangles in space by orientation predicates (Guigue and Devillers,
// 2003), building the segment along which they cut each other. Single precision, no
// epsilon: every sign test compares against exactly zero.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Vector4.h"

// Which edges carry the segment's ends, after the vertices are relabelled so that p1 lies
// alone on its side of the second plane and p2 alone on its side of the first.
enum PhysTriTriCode : std::uint32_t {
  kTriTriNone = 0,         // apart, coplanar or degenerate: nothing is written
  kTriTriEdgeEdge12 = 1,   // source on edge p1-r1, target on edge p2-r2
  kTriTriSecondInside = 2, // source on edge p2-q2, target on edge p2-r2
  kTriTriFirstInside = 3,  // source on edge p1-r1, target on edge p1-q1
  kTriTriEdgeEdge21 = 4,   // source on edge p2-q2, target on edge p1-q1
};

// Returns the code; source and target get the segment's ends (x, y, z only). For the two
// edge-edge codes edgeCross gets (source's edge) x (target's edge), each edge taken from its
// other vertex to its lone vertex, unnormalised; otherwise it is left as it was.
std::uint32_t TriangleTriangleTest(const CVector4& p1, const CVector4& q1, const CVector4& r1,
                                   const CVector4& p2, const CVector4& q2, const CVector4& r2,
                                   CVector4& source, CVector4& target, CVector4& edgeCross);
