/*
 * Sets up the sphere's radii and type, and computes its box relative to the grid's minimum corner.
 */
#include "physics/PhysSphere.h"

#include "physics/PhysWorld.h"

// m_radius is declared before m_radiusSquared, so the corrected value is what gets squared.
CPhysSphere::CPhysSphere(float radius, PhysBodyDesc* desc)
    : CPhysBody(desc),
      m_radius(radius < 0.0f ? 1.0f : radius),
      m_radiusSquared(m_radius * m_radius) {
  m_boundingRadius = m_radius;
  m_type = kShapeSphere;
}

void CPhysSphere::UpdateBounds() {
  const CVector4 p = *m_pPosition - m_pWorld->m_gridMin;
  m_bounds[kMinX] = p.x - m_radius;
  m_bounds[kMaxX] = p.x + m_radius;
  m_bounds[kMinY] = p.y - m_radius;
  m_bounds[kMaxY] = p.y + m_radius;
  m_bounds[kMinZ] = p.z - m_radius;
  m_bounds[kMaxZ] = p.z + m_radius;
}
