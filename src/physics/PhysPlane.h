// The infinite plane n.p = d: static, asleep and entered only into the cells it cuts. The
// normal is used as given; callers pass unit normals. The half-space it points into is free.
#pragma once

#include "physics/PhysBody.h"

class CPhysPlane : public CPhysBody {
 public:
  CPhysPlane(float nx, float ny, float nz, float d, PhysBodyDesc* desc);

  // Stores a new plane; the registration chosen by the first InsertIntoGrid stays.
  void SetPlane(float nx, float ny, float nz, float d);
  void SetPosition(float nx, float ny, float nz, float d) override { SetPlane(nx, ny, nz, d); }
  // Enters the plane into the static lists of the cells it cuts, once in its life.
  void InsertIntoGrid() override;

  // Normal in x, y, z; distance in w.
  CVector4 m_plane;
};
