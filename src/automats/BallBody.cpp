// The ball's physics sphere and the force callback through which the ball dictates its
// velocity at every step.
#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "automats/Automat_Ball.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "physics/PhysRotation.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

// Shared by every ball and the paddle: bodies of one group never collide.
constexpr std::int32_t kBallGroup = 5000000;
constexpr float kSpinRate = 0.005f;
constexpr float kRollFactor = 0.7f;

// Writes the matrix and the quaternion together so that the body's two forms of its orientation
// agree; row 3, the position, is left alone.
void SetOrientation(CPhysBody& body, const CMatrix4& orientation) {
  for (int row = 0; row < 3; ++row) body.m_pMatrix->Row(row) = orientation.Row(row);
  MatrixToQuat(body.m_orientation, orientation);
}

void Spin(CPhysBody& body, BallData& data, float frameMs) {
  data.spinAngle += frameMs * kSpinRate;
  // The angle alone sets the orientation here, so a leftover angular velocity would turn the body
  // further.
  body.m_angularVelocity.Zero();
  CMatrix4 orientation;
  if (data.fireLook) {
    // Needs the velocity OnBallForce has just set: the axis is square to the heading, so a fire
    // ball tumbles along its path, while an armour ball without the fire look turns about y.
    CVector4 heading = body.m_velocity;
    heading.Normalize();
    CVector4 u{0.0f, 0.0f, 0.0f, 0.0f};
    CVector4 v{0.0f, 0.0f, 0.0f, 0.0f};
    PerpendicularBasis(heading, u, v);
    u.w = 0.0f;
    AxisRotationMatrix(orientation, u, data.spinAngle);
  } else {
    RotYMatrix(orientation, data.spinAngle);
  }
  SetOrientation(body, orientation);
}

}  // namespace

void CreateBallBody(CZR_GameObject* ball, BallData& data) {
  CZR_GameMainFrame* frame = ball->m_pFrame;
  if (!frame->m_pWorld) return;
  const float* angles = ball->Block()->angles;
  EulerToMatrix(ball->m_world, angles[0], angles[1], angles[2]);
  PhysBodyDesc desc;
  const float* position = ball->Block()->position;
  desc.position.Set(position[0], position[1], position[2], 1.0f);
  // A direction, not yet the flight speed: OnBallForce puts direction times speed in x and z.
  desc.velocity = data.direction;
  desc.mass = 0.01f;
  desc.inertia = 0.01f;
  desc.pOwner = ball;
  desc.flags = PHYS_GRAVITY | PHYS_TRACKED;
  desc.sleepTime = 0.5f;
  desc.angularRest = 0.1f;
  desc.positionRest = 0.5f;
  std::strcpy(desc.name, "ball");
  desc.group = -1;
  desc.pMatrix = &ball->m_world;
  desc.material = frame->m_Materials[kMaterialBall];
  CPhysSphere* body = frame->m_pWorld->CreateSphere(2.0f * ball->m_scale[0], &desc);
  body->m_group = kBallGroup;
  body->m_pForceCallback = &OnBallForce;
  body->SetMaterial(frame->m_Materials[kMaterialBall]);
  body->m_pIntegrator = &CPhysBody::IntegrateFixedGravity;
  body->m_static = 0;
  body->m_asleep = 0;
  data.body = body;
  data.needsBody = false;
  ball->m_visible = true;
  ball->Block()->flags |= OBJF_BODY_MATRIX;
}

// Overwrites the velocity's x and z from the record, so whatever a collision did to them is lost;
// a bounce has to change the record's direction, as Rebound does. y is not set here while the
// level runs.
void OnBallForce(CPhysBody* body) {
  auto* ball = static_cast<CZR_GameObject*>(body->GetOwner());
  BallData* data = BallDataOf(ball);
  if (!data || !ball->m_pTemplate) return;
  CZR_GameMainFrame* frame = ball->m_pFrame;
  body->m_velocity.x = data->direction.x * data->speed;
  body->m_velocity.z = data->direction.z * data->speed;
  if (data->fireLook || ArmourBallActive) {
    Spin(*body, *data, frame->m_fFrameTime);
  } else {
    const float size = ball->m_pTemplate->m_header.boxSize[0];
    // A box size of 7 gives 0.1, so 73 units per second along x roll the ball at -7.3 about z; a
    // size of 0 gives no roll instead of a division by zero.
    const float factor = size > 0.0f ? kRollFactor / size : 0.0f;
    body->m_angularVelocity.Set(body->m_velocity.z * factor, 0.0f, -body->m_velocity.x * factor, 0.0f);
  }
  // Comes after Spin, which takes its heading from the velocity.
  if (frame->m_bLevelWon) {
    body->m_velocity.Zero();
    body->m_angularVelocity.Zero();
  }
  body->m_force.Zero();
  body->m_torque.Zero();
  if (body->m_type == kShapeSphere) {
    auto* sphere = static_cast<CPhysSphere*>(body);
    // Set afresh at each call so that a change of the ball's scale reaches its collisions, with
    // the square and the bound kept in step: a scale of 1.5 gives a radius of 4.5 and a square of
    // 20.25.
    sphere->m_radius = 3.0f * ball->m_scale[0];
    sphere->m_radiusSquared = sphere->m_radius * sphere->m_radius;
    sphere->m_boundingRadius = sphere->m_radius;
  }
}
