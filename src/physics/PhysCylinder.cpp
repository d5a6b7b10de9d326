/*
 * Sizes and bounds a cylinder, and finds its reach along a direction from its frame.
 */
#include "physics/PhysCylinder.h"

#include <cmath>

#include "physics/PhysBox.h"

CPhysCylinder::CPhysCylinder(float radius, float height, PhysBodyDesc* desc)
    : CPhysBody(desc), m_radius(radius), m_height(height), m_halfHeight(height * 0.5f) {
  // Half the lengthwise section's diagonal: height 8 and radius 3 give 5.
  m_boundingRadius = std::sqrt(height * height * 0.25f + radius * radius);
  m_type = kShapeCylinder;
}

void CPhysCylinder::UpdateBounds() {
  SetOrientedBoxBounds(*this, {m_radius, m_halfHeight, m_radius, 0.0f});
}

float CylinderExtent(const CMatrix4& frame, float r, float h, const CVector4& v) {
  const float x = v.Dot(frame.Row(0));
  const float z = v.Dot(frame.Row(2));
  // The disc reaches r times the length of v's part across the axis.
  return std::fabs(v.Dot(frame.Row(1))) * h + std::sqrt(x * x + z * z) * r;
}
