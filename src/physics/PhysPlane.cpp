/*
 * Sets up an unbounded plane as a static, sleeping body and files it in the grid cells it cuts.
 * The constructor only stores the plane and marks it unregistered. InsertIntoGrid, also reached
 * through SetPlane, clears that mark and does the filing, so it takes effect once. The plane's
 * normal picks which static list of a cell receives it.
 */
#include "physics/PhysPlane.h"

#include <cfloat>
#include <cmath>

#include "physics/PhysGridCell.h"
#include "physics/PhysWorld.h"

namespace {

// The static list a plane takes in every cell it cuts. It decides which dynamic classes meet
// the plane there: class 3 meets bodies begun in that cell or an earlier one along x, and so on.
int PlaneClass(const CVector4& n) {
  // The comparisons are exact: (-0.8, 0.6, 0) falls through to 7, and so does (1, 0, 0).
  if (n.x == -1.0f) return 3;
  if (n.y == -1.0f) return 6;
  if (n.z == -1.0f) return 5;
  return 7;
}

float SignedDistance(const CVector4& plane, const CVector4& p) {
  return plane.x * p.x + plane.y * p.y + plane.z * p.z - plane.w;
}

bool Cuts(const CVector4& plane, const CPhysGridCell& cell) {
  if (std::fabs(SignedDistance(plane, cell.m_centre)) > cell.m_radius) return false;
  bool front = false, behind = false;
  // A corner exactly on the plane counts as behind, so a floor at y = 0 with normal +y cuts the
  // cell resting on it but not the one just below.
  for (const CVector4& corner : cell.m_corners) {
    (SignedDistance(plane, corner) > 0.0f ? front : behind) = true;
    if (front && behind) return true;
  }
  return false;
}

}  // namespace

CPhysPlane::CPhysPlane(float nx, float ny, float nz, float d, PhysBodyDesc* desc)
    : CPhysBody(desc) {
  m_plane.Set(nx, ny, nz, d);
  for (int axis = 0; axis < 3; ++axis) {
    m_bounds[2 * axis] = -FLT_MAX;
    m_bounds[2 * axis + 1] = FLT_MAX;
  }
  m_boundingRadius = FLT_MAX;
  m_static = 1;
  m_asleep = 1;
  m_type = kShapePlane;
  m_flags = PHYS_PLANE_UNREGISTERED;
  m_pIntegrator = &CPhysBody::IntegrateNone;
  m_pWorldCentre = nullptr;
  m_velocity.Zero();
  m_torque.Zero();
  m_solverLinear.Zero();
  m_solverAngular.Zero();
}

void CPhysPlane::SetPlane(float nx, float ny, float nz, float d) {
  m_plane.Set(nx, ny, nz, d);
  InsertIntoGrid();
}

void CPhysPlane::InsertIntoGrid() {
  if (!(m_flags & PHYS_PLANE_UNREGISTERED)) return;
  m_flags &= ~PHYS_PLANE_UNREGISTERED;
  const int positionClass = PlaneClass(m_plane);
  CPtrArrayEx& cells = m_pWorld->m_pCells;
  for (std::uint16_t i = 0; i + 1 < cells.m_nCount; ++i) {
    auto* cell = static_cast<CPhysGridCell*>(cells.m_ppItems[i]);
    if (!Cuts(m_plane, *cell)) continue;
    cell->m_planeCut = 1;
    cell->m_static[positionClass].Append(this);
    m_pStaticCells.Add(cell);
  }
}
