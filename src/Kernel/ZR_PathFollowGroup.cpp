// A motion group on its path: the record's progress, base speed and anchor drive the
// follower; the position and, with the orient flag, the rotation are written back.
#include <bit>

#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_Path.h"
#include "Kernel/ZR_PathFollower.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

CMatrix4 Rotation(D3DXMATRIX* (*rotate)(D3DXMATRIX*, float), float angle) {
  D3DXMATRIX matrix;
  rotate(&matrix, angle);
  return std::bit_cast<CMatrix4>(matrix);
}

}  // namespace

bool CZR_Path::FollowOriented(CZR_Path* path, CZR_MotionGroup* group, float dt) {
  if (!path || !group) return false;
  MotionGroupBlock& block = group->m_block;
  PathPlace place{};
  if (!AdvanceOnPath(path->m_nodes, kGroupFollowRule, block.baseSpeed, dt, block.anchor, block.progress, block.speed,
                     place)) {
    return false;
  }
  const bool orient = block.orient != 0;
  switch (path->m_plane) {
    case kPathPlaneXY:
      block.position[0] = place.x;
      block.position[1] = place.y;
      if (orient) block.rotation = Rotation(D3DXMatrixRotationZ, place.heading);
      break;
    case kPathPlaneXZ:
      block.position[0] = place.x;
      block.position[2] = place.y;
      if (orient) block.rotation = Rotation(D3DXMatrixRotationY, -place.heading);
      break;
    case kPathPlaneYZ:
      block.position[1] = place.x;
      block.position[2] = place.y;
      if (orient) block.rotation = Rotation(D3DXMatrixRotationX, place.heading);
      break;
    default:
      break;
  }
  return true;
}
