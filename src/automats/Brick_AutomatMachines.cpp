// The two states of a brick beside its active one: a door swinging open about its hinge and
// falling shut, and a machine travelling to a point (the bore sent to its work).
#include "Kernel/ZR_ParticleSystem.h"
#include "automats/BrickData.h"
#include "automats/Brick_Automat.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"

namespace {

constexpr std::int32_t kActiveState = 0;
constexpr float kDoorOpen = -1.57f;      // radians
constexpr float kDoorBraking = 0.0001f;  // radians per ms, per ms
constexpr float kTravelBraking = 0.02f;  // units per ms, per ms
constexpr float kSlowestTravel = 0.09f;  // units per ms
constexpr float kArrivedWithin = 4.0f;

}  // namespace

// The ball sets the door swinging fast; it slows down, stops open and falls back shut.
void Brick_Automat::OnDoorSwing(CZR_GameObject* door, float ms) {
  BrickData* data = BrickDataOf(door);
  if (!data || !data->body) {
    door->m_state = kActiveState;
    return;
  }
  data->angle -= ms * data->angularSpeed;
  data->angularSpeed -= ms * kDoorBraking;
  if (data->angle < kDoorOpen) data->angle = kDoorOpen;
  if (data->angle > 0.0f) {
    data->angle = 0.0f;
    door->m_state = kActiveState;
  }
  CMatrix4 turn;
  AxisRotationMatrix(turn, data->axis, data->angle);
  const CMatrix4 pose = data->restMatrix.Multiply(turn);
  CMatrix4& matrix = *data->body->m_pMatrix;
  for (int row = 0; row < 3; ++row) matrix.Row(row) = pose.Row(row);
  const CVector4 swung = pose.TransformNormal(data->arm);
  matrix.Row(3).Set(data->hinge.x + swung.x, data->hinge.y + swung.y, data->hinge.z + swung.z, data->hinge.w);
}

// A machine that lost its body on the way (put out of play meanwhile) has nothing to move:
// it goes back to the active state, which lets it leave.
void Brick_Automat::OnTravel(CZR_GameObject* machine, float ms) {
  BrickData* data = BrickDataOf(machine);
  if (!data || !data->body) {
    machine->m_state = kActiveState;
    return;
  }
  GameObjectBlock& block = *machine->Block();
  if ((block.flags & OBJF_BORE) && data->effect) {
    data->effect->EnableEmission(true);
    const CVector4& at = machine->m_world.Row(3);
    const float* offset = block.travelOffset;
    data->effect->SetPosition(at.x + offset[0], at.y + offset[1], at.z + offset[2]);
  }
  CVector4& position = *data->body->m_pPosition;
  position += data->travelDirection * (data->travelSpeed * ms);
  data->travelSpeed -= ms * kTravelBraking;
  if (data->travelSpeed < kSlowestTravel) data->travelSpeed = kSlowestTravel;
  for (int axis = 0; axis < 3; ++axis) block.position[axis] = position.Component(axis);
  const CVector4 left = data->travelTarget - position;
  if (left.Length() >= kArrivedWithin) return;
  data->body->m_pIntegrator = &CPhysBody::IntegrateLinearFall;
  block.switchedOn = 1;
  machine->m_state = kActiveState;
  data->boreClock = 0.0f;
}
