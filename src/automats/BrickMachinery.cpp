/*
 * Gives machines and doors their starting flags, axes, rest poses and clocks, which the per-frame
 * steps later read back. SetUpMachine branches on the machine kind and leaves smoke, gates and
 * switches to helpers, while SetDoorGeometry is called on its own for doors. The world matrix must
 * already be built from the block's angles, because poses and axes are copied from it here.
 * StartObject sets the body's material and integrator afterwards.
 */
#include "automats/BrickMachinery.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "automats/BrickData.h"
#include "automats/BrickEffect.h"
#include "automats/BrickGates.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kHingeDistance = 4.0f;
constexpr float kBoreWorkTime = 5000.0f;

// The attached child at the index, or null when the template made fewer.
CZR_GameObject* Child(const CZR_GameObject& object, std::size_t index) {
  if (index >= object.m_children.size()) return nullptr;
  const ChildSlot& slot = object.m_children[index];
  return slot.present ? slot.child : nullptr;
}

// The smoke of the bore and the destroyer: made without emission, at the offset.
void AttachSmoke(CZR_GameObject& object, BrickData& data, float dx, float dy, float dz) {
  CZR_GameMainFrame& frame = *object.m_pFrame;
  if (!frame.m_pNameServer) return;
  AttachBrickEffect(frame, data, frame.m_pNameServer->IdByName("Bore_smoke.pts"));
  if (data.effect) data.effect->EnableEmission(false);
  // MoveEffect adds this offset to the brick's position whenever it places the smoke.
  float* offset = object.Block()->travelOffset;
  offset[0] = dx;
  offset[1] = dy;
  offset[2] = dz;
}

void SetUpGate(CZR_GameObject& object, BrickData& data, std::int32_t code) {
  object.Block()->flags |= OBJF_GATE;
  if (CZR_GameObject* ring = Child(object, 1)) {
    // StepGate rewrites the ring's world matrix itself while the gate is on; this is the pose it
    // starts from.
    ring->Block()->flags |= OBJF_MATRIX_SET;
    ring->m_world = object.m_world;
  }
  // Gives -0.005 to 0.0049 alpha per ms, the sign choosing whether the glow first fades or
  // brightens. A draw of 50 gives exactly zero, which would freeze the pulse, hence the
  // replacement.
  data.pulseSpeed = static_cast<float>(crt::rand() % 100 - 50) * 0.0001f;
  if (data.pulseSpeed == 0.0f) data.pulseSpeed = 0.001f;
  const float alpha = static_cast<float>(crt::rand() % 3) * 0.1f + 0.5f;
  if (CZR_GameObject* glow = Child(object, 0); glow && glow->m_pMaterial) glow->m_pMaterial->material.Diffuse.a = alpha;
  LinkGate(&object, code);
}

}  // namespace

void SetDoorGeometry(BrickData& data, std::int32_t side, const CMatrix4& world) {
  const CVector4& position = world.Row(3);
  const CVector4& localX = world.Row(0);
  const CVector4& localY = world.Row(1);
  data.doorSide = side;
  if (side < 0) {
    data.hinge = position - localX * kHingeDistance;
    data.axis = localY;
  } else {
    data.hinge = position + localX * kHingeDistance;
    data.axis = localY.Negate();
  }
  data.restMatrix = world;
  // With an identity matrix at the origin, side -1 puts the hinge at (-4, 0, 0) and the arm
  // becomes (4, 0, 0, 1).
  const CVector4 arm = position - data.hinge;
  data.arm = {arm.Dot(world.Row(0)), arm.Dot(world.Row(1)), arm.Dot(world.Row(2)), 1.0f};
}

void SetSwitchStart(CZR_GameObject& object, BrickData& data, CMatrix4& matrix, bool on) {
  data.switchOn = on;
  object.m_frameIndex = on ? 1 : 0;
  // The reversal works on the matrix as it stands, so a second call with on set would undo it.
  if (on) matrix.Row(0) = matrix.Row(0).Negate();
}

void SetUpMachine(CZR_GameObject& object, BrickData& data, const BrickKind& kind) {
  GameObjectBlock& block = *object.Block();
  block.flags |= OBJF_BODY_MATRIX | OBJF_MACHINERY;
  switch (kind.machine) {
    case MachineKind::kDestroyer:
      // The destroyer's bob is computed around this stored height, so it cannot accumulate from
      // frame to frame.
      for (int axis = 0; axis < 3; ++axis) data.homePosition[axis] = block.position[axis];
      block.flags |= OBJF_DESTROYER;
      AttachSmoke(object, data, 0.0f, 6.0f, 0.0f);
      break;
    case MachineKind::kCrusher:
      data.axis = object.m_world.Row(1);
      // TurnCrusher applies the total angle to this pose each frame instead of turning the
      // previous result.
      data.restMatrix = object.m_world;
      block.flags |= OBJF_CRUSHER;
      break;
    case MachineKind::kBore:
      data.boreClock = 0.0f;
      // WorkBore switches the bore off once its clock passes these 5000 ms.
      data.boreWorkTime = kBoreWorkTime;
      block.flags |= OBJF_BORE;
      AttachSmoke(object, data, 0.0f, 5.0f, -5.0f);
      break;
    case MachineKind::kPlasmaGun:
      block.flags |= OBJF_PLASMA_GUN;
      break;
    case MachineKind::kAimingGun:
      data.axis = object.m_world.Row(1);
      block.flags |= OBJF_AIMING_GUN;
      if (CZR_GameObject* barrel = Child(object, 0)) {
        barrel->UpdateWorldMatrix(barrel->m_world, false);
        barrel->Block()->flags |= OBJF_MATRIX_SET;
      }
      break;
    case MachineKind::kGate:
      SetUpGate(object, data, kind.gateCode);
      break;
    case MachineKind::kSwitch:
      data.isSwitch = true;
      block.flags |= OBJF_SWITCH;
      SetSwitchStart(object, data, object.m_world, block.switchedOn != 0);
      break;
    case MachineKind::kNone:
      break;
  }
  data.machine = true;
}
