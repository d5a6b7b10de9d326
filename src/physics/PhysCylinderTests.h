// Contact tests of cylinders against planes, spheres, cylinders and boxes. Each test writes
// its records from out on, registers each one with both bodies and returns how many it wrote;
// the normal points from body 1 to body 2.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Vector4.h"

class CPhysBody;
class CPhysWorld;
struct PhysContact;

// Cylinder against plane: rim or side points, up to four, body 1 the plane.
std::int32_t ContactCylinderPlane(CPhysWorld& world, CPhysBody* cylinder, CPhysBody* plane,
                                  PhysContact* out);
// Cylinder against sphere: 0 or 1 record, body 1 the sphere.
std::int32_t ContactSphereCylinder(CPhysWorld& world, CPhysBody* cylinder, CPhysBody* sphere,
                                   PhysContact* out);
// Two cylinders: 0, 1 or 2 records, body 1 is b.
std::int32_t ContactCylinderCylinder(CPhysWorld& world, CPhysBody* a, CPhysBody* b,
                                     PhysContact* out);
// Cylinder against box: 0 or 1 record, body 1 the box.
std::int32_t ContactBoxCylinder(CPhysWorld& world, CPhysBody* cylinder, CPhysBody* box,
                                PhysContact* out);

// Where the rims of two facing caps (unit axes a and b, cap centres, radii) come closest on
// the line where the caps' planes meet: returns 1 and writes the point, or 0 and writes
// nothing when the planes are parallel and have no such line.
int SegmentOverlapPoint(CVector4 a, CVector4 pa, float ra, CVector4 b, CVector4 pb, float rb,
                        CVector4& out);
