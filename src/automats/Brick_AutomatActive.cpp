// The active state of every brick: its effect follows it, a leaving brick flies, shrinks and
// fades out of play, a brick outside the field is put out of play, barrier pieces fade in
// and out, the hits are applied, the texture animates, and the machinery takes its steps.
#include <algorithm>

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_Truncate.h"
#include "automats/BrickData.h"
#include "automats/BrickHit.h"
#include "automats/BrickMachinerySteps.h"
#include "automats/BrickOwnTexture.h"
#include "automats/Brick_Automat.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"

namespace {

constexpr float kLeaveSpeed = 0.03f;    // units per ms
constexpr float kShrinkRate = 0.002f;   // scale per ms
constexpr float kFadeRate = 0.003f;     // alpha per ms
constexpr float kShadowFadeRate = 0.008f;
constexpr float kRetireScale = 0.2f;
constexpr float kBarrierAppearRate = 0.003f;
constexpr float kBarrierFadeRate = 0.0001f;
constexpr float kBarrierFadedAlpha = 0.6f;
constexpr float kTextureRate = 15.0f;  // texture clock per ms

bool HasEffect(const CZR_GameObject* brick) {
  const GameObjectBlock& block = *brick->Block();
  return block.effectId != kNoResource || (block.flags & (OBJF_BORE | OBJF_DESTROYER)) != 0;
}

// The destroyer's smoke comes out behind it, and only while it runs.
void MoveEffect(const CZR_GameObject* brick, const BrickData& data) {
  if (!data.effect || !HasEffect(brick)) return;
  const GameObjectBlock& block = *brick->Block();
  CVector4 at = brick->m_world.Row(3);
  if (block.flags & OBJF_DESTROYER) {
    at = at - brick->m_world.Row(0) * 2.0f;
    data.effect->EnableEmission(block.switchedOn != 0);
  }
  const float* offset = block.travelOffset;
  data.effect->SetPosition(at.x + offset[0], at.y + offset[1], at.z + offset[2]);
}

bool InsidePlayBox(const CVector4& p) {
  return p.x >= -20.0f && p.x <= 180.0f && p.y >= -70.0f && p.y <= 500.0f && p.z >= -20.0f && p.z <= 180.0f;
}

// A brick whose motion group was dissolved still has its body: from here on it flies
// outward from the group's centre without one.
void LeaveBody(CZR_GameObject* brick, BrickData& data) {
  CPhysBody* body = data.body;
  const CVector4 at = *body->m_pPosition;
  // A group dissolved around a brick that is only marked leaving still stands: the brick
  // flies out of its centre. The leave step has taken the direction already otherwise.
  if (data.motionGroup) data.leaveDirection = OutwardFromGroup(data);
  data.motionGroup = nullptr;
  GameObjectBlock& block = *brick->Block();
  block.position[0] = at.x;
  block.position[1] = at.y;
  block.position[2] = at.z;
  const CVector4 angles = MatrixToEuler(*body->m_pMatrix);
  block.angles[0] = angles.x;
  block.angles[1] = angles.y;
  block.angles[2] = angles.z;
  body->Destroy();
  data.body = nullptr;
  block.flags &= ~(OBJF_BODY_MATRIX | OBJF_BRICK);
  if (brick->m_pMaterial) {
    D3DCOLORVALUE& specular = brick->m_pMaterial->material.Specular;
    specular.r = specular.g = specular.b = 0.0f;
  }
}

// Towards the gate's centre, spinning about the gate's axis from the pose it had.
void FlyIntoGate(CZR_GameObject* brick, BrickData& data, float ms) {
  CVector4& translation = brick->m_world.Row(3);
  CVector4 direction = data.aimTarget - translation;
  direction.w = 0.0f;
  direction.Normalize();
  data.leaveDirection = direction;
  translation = translation + direction * (ms * kLeaveSpeed);
  data.angle += ms * data.angularSpeed;
  CMatrix4 turn;
  AxisRotationMatrix(turn, data.axis, data.angle);
  const CMatrix4 pose = data.restMatrix.Multiply(turn);
  for (int row = 0; row < 3; ++row) brick->m_world.Row(row) = pose.Row(row);
}

void ShrinkAndFade(CZR_GameObject* brick, const BrickData& data, float ms) {
  for (float& scale : brick->m_scale) scale = std::max(0.0f, scale - ms * kShrinkRate);
  if (brick->m_pMaterial) brick->m_pMaterial->material.Diffuse.a -= ms * kFadeRate;
  if (data.shadow && data.shadow->m_pMaterial) data.shadow->m_pMaterial->material.Diffuse.a -= ms * kShadowFadeRate;
}

// The piece itself leaves the barrier list: indices given out when the barrier was made no
// longer match positions once another piece has left.
void RemoveFromBarrier(CZR_GameObject* brick) {
  CPtrArray<CZR_GameObject>* barrier = brick->m_pFrame ? brick->m_pFrame->BarierList : nullptr;
  if (!barrier) return;
  CZR_GameObject** const end = barrier->m_ppItems + barrier->m_nCount;
  CZR_GameObject** const found = std::find(barrier->m_ppItems, end, brick);
  if (found != end) barrier->RemoveAt(static_cast<std::uint16_t>(found - barrier->m_ppItems));
}

void Retire(CZR_GameObject* brick, BrickData& data) {
  if (data.effect && HasEffect(brick)) data.effect->EnableEmission(false);
  if (data.shadow) data.shadow->DeactivateTree();
  brick->DeactivateTree();
  if (data.barrierPiece) RemoveFromBarrier(brick);
}

void Leave(CZR_GameObject* brick, BrickData& data, float ms) {
  if (data.body) {
    LeaveBody(brick, data);
    return;
  }
  if (data.suckedIntoGate) {
    FlyIntoGate(brick, data, ms);
  } else {
    float* position = brick->Block()->position;
    const CVector4 step = data.leaveDirection * (ms * kLeaveSpeed);
    position[0] += step.x;
    position[1] += step.y;
    position[2] += step.z;
  }
  ShrinkAndFade(brick, data, ms);
  const float* scale = brick->m_scale;
  if (scale[0] <= kRetireScale && scale[1] <= kRetireScale && scale[2] <= kRetireScale) Retire(brick, data);
}

void FadeBarrierPiece(CZR_GameObject* brick, BrickData& data, float ms) {
  if (!brick->m_pMaterial) return;
  D3DMATERIAL8& material = brick->m_pMaterial->material;
  if (data.barrierAppearing) {
    material.Diffuse.a += ms * kBarrierAppearRate;
    if (material.Diffuse.a >= 1.0f) {
      material.Diffuse.a = 1.0f;
      data.barrierAppearing = false;
    }
  } else if (data.barrierFading) {
    material.Diffuse.a = std::max(kBarrierFadedAlpha, material.Diffuse.a - ms * kBarrierFadeRate);
  } else {
    material = data.savedMaterial;
  }
}

void AnimateTexture(CZR_GameObject* brick, BrickData& data, float ms) {
  AdvanceSpriteFrame(brick, &data.textureClock, ms);
  if (!data.animatedTexture) return;
  data.textureClock += ms * kTextureRate;
  std::int32_t frame = TruncateToInt32(data.textureClock * 0.001f);
  if (frame >= OwnTextureFrameCount(brick)) {
    data.textureClock = 0.0f;
    frame = 0;
  }
  brick->m_frameIndex = frame;
}

}  // namespace

void Brick_Automat::OnActive(CZR_GameObject* brick, float ms) {
  BrickData* data = BrickDataOf(brick);
  if (!data) return;
  MoveEffect(brick, *data);
  if (data->leaving) {
    Leave(brick, *data, ms);
    return;
  }
  if (!InsidePlayBox(brick->m_world.Row(3))) data->outOfPlay = true;
  if (data->barrierPiece) FadeBarrierPiece(brick, *data, ms);
  BrickHit(brick->m_pAutomat, brick, ms);
  // A brick the hits have just destroyed takes no machinery step: it is leaving now.
  if (data->leaving) return;
  if (brick->Block()->flags & (OBJF_PLASMA_GUN | OBJF_AIMING_GUN)) {
    RunGunStep(brick, *data, ms);
  } else if (!data->isSwitch) {
    AnimateTexture(brick, *data, ms);
  }
  RunMachinerySteps(brick, *data, ms);
}
