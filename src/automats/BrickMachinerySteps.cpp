// The machinery and motion steps of a brick's frame, in their order: the teleport gate's
// ring and glow, the bore's bobbing head, the crusher's and the bore's turning and the
// bore's working time, the brick's own path (the destroyer bobbing as it goes) and its
// motion group. The bodies they move are moved from outside the physics, so each step also
// tells the body's accumulators and the brick's velocities what it did.
#include "automats/BrickMachinerySteps.h"

#include <cmath>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_Path.h"
#include "automats/BrickData.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"

namespace {

constexpr float kRingRate = 0.01f;  // radians per ms
constexpr float kGlowTop = 1.0f;
constexpr float kGlowBottom = 0.2f;
constexpr float kBoreBobRate = 0.015f;
constexpr float kBoreBobHeight = 0.3f;
constexpr float kCrusherRate = 0.01f;
constexpr float kBoreSpinRate = 0.02f;
constexpr float kDestroyerBobRate = 0.01f;
constexpr float kDestroyerBobHeight = 0.2f;
constexpr float kMaxGroupSpeed = 50.0f;  // units per second
constexpr float kMaxGroupSpin = 10.0f;

CZR_GameObject* Child(const CZR_GameObject* object, std::size_t index) {
  if (index >= object->m_children.size()) return nullptr;
  const ChildSlot& slot = object->m_children[index];
  return slot.present ? slot.child : nullptr;
}

bool IsOn(const CZR_GameObject* brick) { return brick->Block()->switchedOn != 0; }

void SetRotation(CMatrix4& target, const CMatrix4& rotation) {
  for (int row = 0; row < 3; ++row) target.Row(row) = rotation.Row(row);
}

// The physics is not to move a body the behaviour places.
void ClearAccumulators(CPhysBody& body) {
  body.m_force.Zero();
  body.m_torque.Zero();
}

CVector4 Shortened(CVector4 v, float longest) {
  const float length = v.Length();
  return length > longest ? v * (longest / length) : v;
}

// The glow pulses between 0.2 and 1, turning when it passes either end.
void PulseGlow(CZR_GameObject* glow, BrickData& data, float ms) {
  if (!glow->m_pMaterial) return;
  float& alpha = glow->m_pMaterial->material.Diffuse.a;
  alpha += ms * data.pulseSpeed;
  if ((data.pulseSpeed > 0.0f && alpha >= kGlowTop) || (data.pulseSpeed < 0.0f && alpha <= kGlowBottom)) {
    data.pulseSpeed = -data.pulseSpeed;
  }
}

void StepGate(CZR_GameObject* gate, BrickData& data, float ms) {
  CZR_GameObject* glow = Child(gate, 0);
  CZR_GameObject* ring = Child(gate, 1);
  if (!IsOn(gate)) {
    for (CZR_GameObject* child : {glow, ring}) {
      if (child) child->m_visible = false;
    }
    return;
  }
  if (!data.body) return;
  for (CZR_GameObject* child : {glow, ring}) {
    if (child) child->m_visible = true;
  }
  data.ringAngle -= ms * kRingRate;
  if (ring) {
    CMatrix4 turn;
    AxisRotationMatrix(turn, data.body->m_pMatrix->Row(2), data.ringAngle);
    ring->m_world = turn.Multiply(gate->m_world);
    ring->m_world.Row(3) = gate->m_world.Row(3);
  }
  if (glow) PulseGlow(glow, data, ms);
}

void BobBoreHead(CZR_GameObject* bore, BrickData& data, float ms) {
  data.bobClock += ms;
  if (CZR_GameObject* head = Child(bore, 0))
    head->Block()->position[1] = std::sin(data.bobClock * kBoreBobRate) * kBoreBobHeight;
}

void TurnCrusher(BrickData& data, float ms) {
  if (!data.body) return;
  data.angle += ms * kCrusherRate;
  CMatrix4 turn;
  AxisRotationMatrix(turn, data.axis, data.angle);
  SetRotation(*data.body->m_pMatrix, data.restMatrix.Multiply(turn));
}

// The bore spins while it works; once its working time is over it switches itself off, its
// smoke and its sound with it.
void WorkBore(CZR_GameObject* bore, BrickData& data, float ms) {
  if (data.body) {
    data.angle -= ms * kBoreSpinRate;
    CMatrix4 spin;
    RotYMatrix(spin, data.angle);
    SetRotation(*data.body->m_pMatrix, spin);
  }
  data.boreClock += ms;
  if (data.boreClock <= data.boreWorkTime) return;
  data.boreClock = 0.0f;
  bore->Block()->switchedOn = 0;
  if (data.effect) data.effect->EnableEmission(false);
  if (CZR_MediaManager* media = bore->m_pFrame->m_pMediaManager) media->StopChannel(&bore->m_soundChannel);
}

void FollowOwnPath(CZR_GameObject* brick, BrickData& data, float ms) {
  GameObjectBlock& block = *brick->Block();
  if (!data.halted && IsOn(brick)) {
    if (!CZR_Path::Follow(brick->m_pPath, brick, ms)) brick->m_pathState = PathState{};
    if (block.flags & OBJF_DESTROYER) {
      data.bobClock += ms;
      block.position[1] = data.homePosition[1] + std::sin(data.bobClock * kDestroyerBobRate) * kDestroyerBobHeight;
    }
  }
  if (!data.body) return;
  CVector4& position = *data.body->m_pPosition;
  const CVector4 before = position;
  position.Set(block.position[0], block.position[1], block.position[2], 1.0f);
  // Units per ms; a frame without time counts as half a millisecond.
  data.linearVelocity = ms > 0.0f ? (position - before) / ms : (position - before) * 2.0f;
  data.linearVelocity.w = 0.0f;
  ClearAccumulators(*data.body);
}

// The brick keeps its place and pose in its group's frame; its velocities, in units and
// radians per second, are what the trigger actions hand its body when the group lets go.
void FollowMotionGroup(CZR_GameObject* brick, BrickData& data, float ms) {
  const CZR_MotionGroup& group = *data.motionGroup;
  const CMatrix4& g = group.m_block.rotation;
  const float* c = group.m_block.position;
  CMatrix4& world = brick->m_world;
  const CMatrix4 before = world;
  world = data.groupOrientation.Multiply(g);
  const CVector4 offset = g.TransformNormal(data.groupOffset);
  world.Row(3).Set(c[0] + offset.x, c[1] + offset.y, c[2] + offset.z, 1.0f);
  const CVector4 turned = MatrixToEuler(before.InverseRotation().Multiply(world));
  const float k = ms > 0.0f ? 1000.0f / ms : 2000.0f;
  data.linearVelocity = Shortened((world.Row(3) - before.Row(3)) * k, kMaxGroupSpeed);
  data.linearVelocity.w = 0.0f;
  data.angularVelocity = Shortened(turned * k, kMaxGroupSpin);
  data.angularVelocity.w = 0.0f;
  ClearAccumulators(*data.body);
  MatrixToQuat(data.body->m_orientation, world);
  QuatNormalize(data.body->m_orientation);
}

}  // namespace

void RunMachinerySteps(CZR_GameObject* brick, BrickData& data, float ms) {
  const std::uint32_t flags = brick->Block()->flags;
  if (flags & OBJF_GATE) StepGate(brick, data, ms);
  if (flags & OBJF_BORE) BobBoreHead(brick, data, ms);
  if (!data.halted && IsOn(brick)) {
    if (flags & OBJF_CRUSHER) TurnCrusher(data, ms);
    if (flags & OBJF_BORE) WorkBore(brick, data, ms);
  }
  if (brick->m_pPath) FollowOwnPath(brick, data, ms);
  if (data.motionGroup && data.body) FollowMotionGroup(brick, data, ms);
}
