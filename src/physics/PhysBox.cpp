/*
 * Sets up a cuboid from its full edge lengths and computes its axis-aligned bounds for any
 * rotation.
 */
#include "physics/PhysBox.h"

#include <cmath>

#include "physics/PhysWorld.h"

CPhysBox::CPhysBox(float sizeX, float sizeY, float sizeZ, PhysBodyDesc* desc)
    : CPhysBody(desc),
      m_sizes{sizeX, sizeY, sizeZ, 0.0f},
      m_halfExtents{0.5f * sizeX, 0.5f * sizeY, 0.5f * sizeZ, 0.0f},
      m_pSizes(&m_sizes),
      m_pHalfExtents(&m_halfExtents) {
  // Half the box's diagonal, the distance from centre to corner.
  m_boundingRadius = m_halfExtents.Length();
  m_type = kShapeBox;
}

void CPhysBox::UpdateBounds() { SetOrientedBoxBounds(*this, m_halfExtents); }

void SetOrientedBoxBounds(CPhysBody& body, const CVector4& h) {
  const CVector4 p = *body.m_pPosition - body.m_pWorld->m_gridMin;
  const CMatrix4 columns = body.m_pMatrix->InverseRotation();
  for (int k = 0; k < 3; ++k) {
    // Row k holds the box axes' components along world axis k: half extents 2, 1, 1 turned 45
    // degrees about z reach 1.41 + 0.71 = 2.12 along x.
    CVector4 reach = columns.Row(k).MulComponents(h);
    reach.AbsXYZ();
    const float r = reach.x + reach.y + reach.z;
    body.m_bounds[2 * k] = p.Component(k) - r;
    body.m_bounds[2 * k + 1] = p.Component(k) + r;
  }
}
