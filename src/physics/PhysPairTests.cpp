#include "physics/PhysPairTests.h"

#include "physics/PhysBoxTests.h"
#include "physics/PhysCylinderTests.h"
#include "physics/PhysMeshTests.h"
#include "physics/PhysWorld.h"

namespace {

// The sphere tests are members of the world; the table holds free functions.
template <std::int32_t (CPhysWorld::*Test)(CPhysBody*, CPhysBody*, PhysContact*)>
std::int32_t WorldTest(CPhysWorld& world, CPhysBody* a, CPhysBody* b, PhysContact* out) {
  return (world.*Test)(a, b, out);
}

// Row: the higher type; column: the lower. Plane against plane is never tested.
const PhysPairTest kPairTests[kShapeTypes][kShapeTypes] = {
    /* plane    */ {nullptr},
    /* sphere   */ {&WorldTest<&CPhysWorld::ContactSpherePlane>,
                    &WorldTest<&CPhysWorld::ContactSphereSphere>},
    /* box      */ {&ContactBoxPlane, &ContactSphereBox, &ContactBoxBox},
    /* cylinder */ {&ContactCylinderPlane, &ContactSphereCylinder, &ContactBoxCylinder,
                    &ContactCylinderCylinder},
    /* mesh     */ {&ContactMeshPlane, &ContactMeshSphere, &ContactMeshBox, &ContactMeshCylinder,
                    &ContactMeshMesh},
};

}  // namespace

PhysPairTest PairTestFor(std::uint8_t high, std::uint8_t low) {
  if (high >= kShapeTypes || low > high) return nullptr;
  return kPairTests[high][low];
}
