// Contact tests of boxes against planes, spheres and boxes, and the geometry they share with
// the cylinder and mesh tests. Each test writes its records from out on, registers each one
// with both bodies and returns how many it wrote; the normal points from body 1 to body 2.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Vector4.h"

class CPhysBody;
class CPhysWorld;
struct PhysContact;

// Box against plane: up to four corners, as many as the world's maximum allows.
std::int32_t ContactBoxPlane(CPhysWorld& world, CPhysBody* box, CPhysBody* plane,
                             PhysContact* out);
// Box against sphere: 0 or 1 record, body 1 the sphere.
std::int32_t ContactSphereBox(CPhysWorld& world, CPhysBody* box, CPhysBody* sphere,
                              PhysContact* out);
// Two boxes by separating axes: one record for crossing edges, else the clipped face
// contact, at most the world's maximum; body 1 is a.
std::int32_t ContactBoxBox(CPhysWorld& world, CPhysBody* a, CPhysBody* b, PhysContact* out);

// Parameters of the closest points of the lines pa + alpha ua and pb + beta ub (unit
// directions); both 0 for nearly parallel lines.
void ClosestLineParams(CVector4 pa, CVector4 ua, CVector4 pb, CVector4 ub, float& alpha,
                       float& beta);
// The part of the quadrilateral quad (four x, y pairs) inside |x| <= h[0], |y| <= h[1], as at
// most eight points written to out; returns their number.
int ClipQuadToRect(const float h[2], const float quad[8], float out[16]);
// Chooses m (1 to n) of the n (1 to 8) points so that they spread around the polygon, i0
// first; writes m distinct indices below n to out.
void CullContactPoints(int n, const float points[16], int m, int i0, int out[8]);
