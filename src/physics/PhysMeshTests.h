// Contact tests of triangle meshes against planes, spheres, meshes, boxes and cylinders, and
// the frame changes they share. Each test writes its records from out on, registers each one
// with both bodies and returns how many it wrote; the normal points from body 1 to body 2.
// The mesh is always the first body given.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

class CPhysBody;
class CPhysWorld;
struct PhysContact;

// Up to two penetrating vertices, the deepest first; body 1 the plane.
std::int32_t ContactMeshPlane(CPhysWorld& world, CPhysBody* mesh, CPhysBody* plane,
                              PhysContact* out);
// The most penetrated triangle's contact; body 1 the sphere.
std::int32_t ContactMeshSphere(CPhysWorld& world, CPhysBody* mesh, CPhysBody* sphere,
                               PhysContact* out);
// Up to two triangle pairings; body 1 the mesh with fewer triangles.
std::int32_t ContactMeshMesh(CPhysWorld& world, CPhysBody* a, CPhysBody* b, PhysContact* out);
// Up to two triangles' contacts; body 1 the box.
std::int32_t ContactMeshBox(CPhysWorld& world, CPhysBody* mesh, CPhysBody* box,
                            PhysContact* out);
// Up to two triangles' contacts; body 1 the cylinder.
std::int32_t ContactMeshCylinder(CPhysWorld& world, CPhysBody* mesh, CPhysBody* cylinder,
                                 PhysContact* out);
