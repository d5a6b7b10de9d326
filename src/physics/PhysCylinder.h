// The solid right circular cylinder whose axis is the body's local y axis (matrix row 1); row 3
// is its centre. A complete shape of the engine, though no game object is built from it.
#pragma once

#include "physics/PhysBody.h"

class CPhysCylinder : public CPhysBody {
 public:
  // Radius and full height along the axis, taken as given.
  CPhysCylinder(float radius, float height, PhysBodyDesc* desc);

  // Bounded like a box of half extents (radius, half height, radius).
  void UpdateBounds() override;

  float m_radius;
  float m_height;
  float m_halfHeight;
};

// The reach of a cylinder of radius r and half height h along the unit direction v, for the
// cylinder's frame rows x, y (its axis) and z.
float CylinderExtent(const CMatrix4& frame, float r, float h, const CVector4& v);
