// A small world for calling the shape-pair tests directly: bodies placed and turned by hand,
// the contact array's next free record, and the world's maximum contacts per test.
#pragma once

#include <memory>

#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysPlane.h"
#include "physics/PhysRotation.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace physics_test {

inline CVector4 V(float x, float y, float z) { return {x, y, z, 0.0f}; }

// A rotation given by its three axes, the rows of the matrix.
inline CMatrix4 Axes(const CVector4& x, const CVector4& y, const CVector4& z) {
  return CMatrix4::FromRows(x, y, z, V(0, 0, 0));
}

inline CMatrix4 RotationAbout(float ax, float ay, float az, float angle) {
  CMatrix4 m;
  AxisAngleToMatrix(m, ax, ay, az, angle);
  return m;
}

class ShapeTestWorld {
 public:
  explicit ShapeTestWorld(std::uint16_t maxContactsPerTest = 2) {
    PhysWorldDesc desc;
    desc.gravity.Set(0.0f, -40.0f, 0.0f, 0.0f);
    desc.maxContactsPerTest = maxContactsPerTest;
    desc.gridMin.Set(-50.0f, -50.0f, -50.0f, 0.0f);
    desc.gridMax.Set(50.0f, 50.0f, 50.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis) desc.cells[axis] = 2;
    m_world = std::make_unique<CPhysWorld>(desc);
  }

  CPhysWorld& World() { return *m_world; }
  void SetMaxContacts(std::uint16_t n) { m_world->m_maxContactsPerTest = n; }
  PhysContact* NextContact() { return m_world->m_pContacts + m_world->m_contactCount; }

  // Adds a body the test has built; the world deletes it.
  template <typename Body>
  Body* Add(Body* body, const CVector4& position, const CMatrix4* rotation = nullptr) {
    m_world->AddBody(body);
    Place(*body, position, rotation);
    return body;
  }

  static void Place(CPhysBody& body, const CVector4& position, const CMatrix4* rotation) {
    CMatrix4& m = *body.m_pMatrix;
    for (int i = 0; i < 3; ++i) {
      m.Row(i) = rotation ? rotation->Row(i) : CMatrix4::Identity().Row(i);
    }
    m.Row(3).Set(position.x, position.y, position.z, 1.0f);
  }

  CPhysSphere* AddSphere(float radius, const CVector4& position) {
    return Add(new CPhysSphere(radius, nullptr), position);
  }
  CPhysPlane* AddPlane(float nx, float ny, float nz, float d) {
    return m_world->CreatePlane(nx, ny, nz, d, nullptr);
  }

 private:
  std::unique_ptr<CPhysWorld> m_world;
};

}  // namespace physics_test
