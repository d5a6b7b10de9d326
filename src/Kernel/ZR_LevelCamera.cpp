/*
 * Turns a level header into the frame's view. For an intro view ForceIntroCamera first rewrites
 * the header, and only then is the header given to SetCamera and copied into the frame's camera
 * state. Both readers must see the same header, so that order has to stay.
 */
#include "Kernel/ZR_LevelCamera.h"

#include <cmath>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Level.h"

namespace {

constexpr float kNear = 1.0f;
constexpr float kFar = 500000.0f;
constexpr float kIntroEye[3] = {80.0f, 170.0f, 350.0f};
constexpr float kIntroTarget[3] = {80.0f, 26.0f, 80.0f};
constexpr float kIntroApproach = 100.0f;

// The frame's camera state and the points particles face take the header's view.
void TakeHeaderView(CZR_GameMainFrame& frame, const LevelHeader& header) {
  FrameCamera& camera = frame.m_Camera;
  for (int axis = 0; axis < 3; ++axis) {
    camera.eye[axis] = header.eye[axis];
    camera.target[axis] = header.target[axis];
    camera.up[axis] = header.up[axis];
  }
  // Copied on orthographic levels as well, although their projection is set from viewWidth.
  camera.fov = header.introFov;
  frame.m_CameraEye = D3DXVECTOR3(header.eye[0], header.eye[1], header.eye[2]);
  frame.m_CameraTarget = D3DXVECTOR3(header.target[0], header.target[1], header.target[2]);
}

}  // namespace

bool HasIntroCamera(const LevelHeader& header) { return header.intro != 0 && header.levelKind != kLevelKindMenu; }

IntroCameraState ForceIntroCamera(LevelHeader& header) {
  for (int axis = 0; axis < 3; ++axis) {
    header.up[axis] = axis == 1 ? 1.0f : 0.0f;
    header.eye[axis] = kIntroEye[axis];
    header.target[axis] = kIntroTarget[axis];
  }
  header.introFov = kIntroFov;
  // The fixed view gives the offset (0, 144, 270): distance 306, elevation acos(270 / 306), about
  // 0.49 radians, and currentDistance 406. With dx at 0, dz alone is enough for the angle.
  const float dx = header.eye[0] - header.target[0];
  const float dy = header.eye[1] - header.target[1];
  const float dz = header.eye[2] - header.target[2];
  IntroCameraState state;
  state.distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  state.elevation = std::acos(dz / state.distance);
  state.currentDistance = state.distance + kIntroApproach;
  state.finalDistance = state.distance;
  return state;
}

void SetLevelCamera(CZR_GameMainFrame& frame, const LevelHeader& header) {
  // One flag picks both the projection and the meaning of the size argument, a field of view or a
  // width, so the two cannot disagree.
  const bool perspective = HasIntroCamera(header);
  frame.SetCamera(header.eye[0], header.eye[1], header.eye[2], header.target[0], header.target[1], header.target[2],
                  header.up[0], header.up[1], header.up[2], perspective ? header.introFov : header.viewWidth,
                  perspective, kNear, kFar);
}

void ResetPlayCamera(CZR_GameMainFrame& frame) {
  if (!frame.m_pLevel) return;
  LevelHeader& header = frame.m_pLevel->Header();
  // This changes the level's own header, whatever the level's kind. SetLevelCamera is not used
  // below because it would choose orthographic for a level without the intro.
  const IntroCameraState view = ForceIntroCamera(header);
  frame.SetCamera(header.eye[0], header.eye[1], header.eye[2], header.target[0], header.target[1], header.target[2],
                  header.up[0], header.up[1], header.up[2], header.introFov, true, kNear, kFar);
  TakeHeaderView(frame, header);
  FrameCamera& camera = frame.m_Camera;
  camera.yaw = 0.0f;
  camera.pitch = view.elevation;
  camera.distance = view.distance;
  camera.minDistance = view.distance;
}

void StartLevelCamera(CZR_GameMainFrame& frame, LevelHeader& header) {
  const bool intro = HasIntroCamera(header);
  // Has to come before the two calls below, which read the header it overwrites.
  const IntroCameraState orbit = intro ? ForceIntroCamera(header) : IntroCameraState{};
  SetLevelCamera(frame, header);
  TakeHeaderView(frame, header);
  FrameCamera& camera = frame.m_Camera;
  if (intro) {
    // The orbit starts at 406 with 306 as its minimum, which leaves the 100 units of the approach.
    // On other levels the orbit fields keep their earlier values.
    camera.distance = orbit.currentDistance;
    camera.minDistance = orbit.finalDistance;
    camera.yaw = orbit.phase;
    camera.pitch = orbit.elevation;
  }
}
