/*
 * Advances a motion group by one time step. UpdateLevelMotion picks the angle by the group's kind,
 * lets Advance change it in place and rebuilds the rotation from the whole angle, so no error
 * builds up in the matrix. The path step follows and does not depend on the kind. PointInPathPlane
 * keeps no state.
 */
#include "Kernel/ZR_LevelMotion.h"

#include <bit>
#include <cmath>

#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_Path.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

constexpr std::uint32_t kAboutX = 1;
constexpr std::uint32_t kAboutY = 2;
constexpr std::uint32_t kAboutZ = 4;
constexpr std::uint32_t kAboutAxis = 5;

float* AngleOfKind(MotionGroupBlock& block) {
  // Only the low 16 bits choose the axis: 0x10002 still turns about y.
  switch (block.motionKind & 0xFFFF) {
    case kAboutX: return &block.angles[0];
    case kAboutY:
    case kAboutAxis: return &block.angles[1];
    case kAboutZ: return &block.angles[2];
    default: return nullptr;
  }
}

void Advance(MotionGroupBlock& block, float& angle, float dt) {
  const bool sine = block.swingModes[0] != 0;
  const bool oscillating = block.swingModes[1] != 0;
  if (!oscillating) {
    angle += dt * block.angularSpeed;
  } else if (sine) {
    block.swingTime += dt;
    // With swingUpper 90 the angle runs between -0.785 and 0.785 radians. It is set from
    // swingTime, not added to, and swingLower plays no part.
    angle = block.swingUpper * std::sin(block.angularSpeed * block.swingTime) * kMotionLimitScale;
  } else {
    angle += dt * block.angularSpeed;
    // Testing the speed's sign turns only a group moving outward; without it, an angle still past
    // the limit would flip the speed at each step. The angle is not clamped, so it may overshoot
    // by part of a step.
    if (block.angularSpeed > 0 && angle >= block.swingUpper * kMotionLimitScale) {
      block.angularSpeed = -block.angularSpeed;
    } else if (block.angularSpeed < 0 && block.swingLower * kMotionLimitScale >= angle) {
      block.angularSpeed = -block.angularSpeed;
    }
  }
}

CMatrix4 AxisRotation(const float* axis, float angle) {
  const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (!(length > 0.0f)) return CMatrix4::Identity();  // no axis to turn about
  const float x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  // Row vectors: the transpose of the column-vector rotation.
  return CMatrix4::FromRows({t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0.0f},
                            {t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0.0f},
                            {t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
}

CMatrix4 Rotation(D3DXMATRIX* (*rotate)(D3DXMATRIX*, float), float angle) {
  D3DXMATRIX matrix;
  rotate(&matrix, angle);
  return std::bit_cast<CMatrix4>(matrix);
}

}  // namespace

void UpdateLevelMotion(CZR_MotionGroup& group, float dt) {
  MotionGroupBlock& block = group.m_block;
  if (float* angle = AngleOfKind(block)) {
    Advance(block, *angle, dt);
    switch (block.motionKind & 0xFFFF) {
      case kAboutX: block.rotation = Rotation(D3DXMatrixRotationX, *angle); break;
      case kAboutY: block.rotation = Rotation(D3DXMatrixRotationY, *angle); break;
      case kAboutZ: block.rotation = Rotation(D3DXMatrixRotationZ, *angle); break;
      default: block.rotation = AxisRotation(block.axis, *angle); break;
    }
  }
  // When the path step returns false, the group is left with a fresh PathState.
  if (group.m_pPath && !CZR_Path::FollowOriented(group.m_pPath, &group, dt)) block.progress = PathState{};
}

void PointInPathPlane(std::uint32_t plane, const float* point, float* out) {
  // For x-z the indexes are 0 and 2, so (80, 3, 163) gives (80, 163).
  const int first = plane == kPathPlaneYZ ? 1 : 0;
  const int second = plane == kPathPlaneXZ || plane == kPathPlaneYZ ? 2 : 1;
  out[0] = point[first];
  out[1] = point[second];
}
