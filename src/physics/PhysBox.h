// The oriented cuboid: bricks, walkers, meteors. Its frame is the body's matrix, whose rows 0
// to 2 are the box's axes and row 3 its centre.
#pragma once

#include "physics/PhysBody.h"

class CPhysBox : public CPhysBody {
 public:
  // Full edge lengths along the local x, y and z axes, taken as given.
  CPhysBox(float sizeX, float sizeY, float sizeZ, PhysBodyDesc* desc);

  void UpdateBounds() override;

  CVector4 m_sizes;        // full edge lengths, w 0
  CVector4 m_halfExtents;  // half of each size, w 0
  CVector4* m_pSizes;
  CVector4* m_pHalfExtents;
};

// The bounds of an oriented box of half extents h centred on the body's position, relative to
// the grid minimum: on each world axis the sum of the axes' reaches. Boxes, cylinders and
// meshes share it.
void SetOrientedBoxBounds(CPhysBody& body, const CVector4& h);
