// A game object on its path: its path state and path speed drive the follower, offset by
// its path anchor less its template's pivot; the position goes into its block and, with
// block flag 0x2, the direction of motion into its world matrix and one block angle.
#include <cmath>

#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_Path.h"
#include "Kernel/ZR_PathFollower.h"

namespace {

constexpr float kHalfTurn = 3.14f;

CVector4 Unit(CVector4 v) { return v.Normalize(); }

// The world matrix's rows from the move in the plane (before and after) and the plane's
// fixed axis, and the block angle that the heading turns.
void Orient(CZR_GameObject& object, std::uint32_t plane, const float before[3], const PathPlace& place) {
  GameObjectBlock& block = *object.Block();
  const float heading = place.heading + ((block.flags & kObjectPathReversed) ? kHalfTurn : 0.0f);
  CVector4 rows[3];
  switch (plane) {
    case kPathPlaneXY:
      rows[0] = Unit({place.x - before[0], place.y - before[1], 0.0f, 0.0f});
      rows[2] = {0.0f, 0.0f, 1.0f, 0.0f};
      rows[1] = Unit(rows[2].Cross(rows[0]));
      block.angles[2] = heading;
      break;
    case kPathPlaneXZ:
      rows[0] = Unit({place.x - before[0], 0.0f, place.y - before[2], 0.0f});
      rows[1] = {0.0f, 1.0f, 0.0f, 0.0f};
      rows[2] = Unit(rows[1].Negate().Cross(rows[0]));
      block.angles[1] = heading;
      break;
    case kPathPlaneYZ:
      rows[0] = {1.0f, 0.0f, 0.0f, 0.0f};
      rows[2] = Unit({0.0f, place.x - before[1], place.y - before[2], 0.0f});
      rows[1] = Unit(rows[2].Cross(rows[0]));
      block.angles[0] = heading;
      break;
    default:
      return;
  }
  for (CVector4& row : rows) row.w = 0.0f;
  object.m_world = CMatrix4::FromRows(rows[0], rows[1], rows[2], {0.0f, 0.0f, 0.0f, 1.0f});
}

void Place(GameObjectBlock& block, std::uint32_t plane, const PathPlace& place) {
  switch (plane) {
    case kPathPlaneXY:
      block.position[0] = place.x;
      block.position[1] = place.y;
      break;
    case kPathPlaneXZ:
      block.position[0] = place.x;
      block.position[2] = place.y;
      break;
    case kPathPlaneYZ:
      block.position[1] = place.x;
      block.position[2] = place.y;
      break;
    default:
      break;
  }
}

}  // namespace

bool CZR_Path::Follow(CZR_Path* path, CZR_GameObject* object, float dt) {
  if (!path || !object) return false;
  const float* pivot = object->m_pTemplate ? object->m_pTemplate->m_header.pivot : nullptr;
  const float offset[2] = {object->m_pathAnchor[0] - (pivot ? pivot[0] : 0.0f),
                           object->m_pathAnchor[1] - (pivot ? pivot[1] : 0.0f)};
  GameObjectBlock& block = *object->Block();
  PathPlace place{};
  if (!AdvanceOnPath(path->m_nodes, kObjectFollowRule, 0.0f, dt, offset, object->m_pathState, block.pathSpeed, place)) {
    return false;
  }
  const float before[3] = {block.position[0], block.position[1], block.position[2]};
  Place(block, path->m_plane, place);
  if (block.flags & kObjectPathTurns) Orient(*object, path->m_plane, before, place);
  return true;
}
