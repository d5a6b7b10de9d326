/*
 * Changes a ball's size, looks, looped sounds, shadow and trails, and supplies the small lookups
 * and sound calls that other ball code shares. ApplySizeRule ties most of it together:
 * BallSizeMode picks a target, m_scale moves towards it over time, and the look, the loops, the
 * shadow quad and the world matrix follow from that scale. Loops go through the object's
 * m_soundChannel, where a negative value means no sound is held. The world matrix is scaled in
 * place, so its rows must be unscaled before each ApplySizeRule call.
 */
#include <cstddef>

#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_StartUpState.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "physics/PhysBody.h"
#include "platform/crt/crt.h"

namespace {

constexpr int kSpaceBarEntry = 32;
constexpr int kFireJoystickButtons = 9;
// The scale moves by this per ms towards the size of BallSizeMode; a small ball never
// shrinks below kSmallestScale.
constexpr float kScaleRate = 0.001f;
constexpr float kSmallestScale = 0.7f;
constexpr float kBigLookScale = 1.5f;

void ScaleTowards(float (&scale)[3], float target, float step) {
  for (float& factor : scale) {
    if (factor > target) {
      factor = factor - step < target ? target : factor - step;
    } else if (factor < target) {
      factor = factor + step > target ? target : factor + step;
    }
  }
}

void Shrink(float (&scale)[3], float step) {
  for (float& factor : scale) {
    // An axis already at or below the limit is left alone rather than raised to it.
    if (factor > kSmallestScale) factor = factor - step < kSmallestScale ? kSmallestScale : factor - step;
  }
}

void DropBigLook(CZR_GameObject* ball, BallData& data) {
  if (!data.bigLook) return;
  data.bigLook = false;
  StopSoundChannel(ball);
}

void TakeBigLook(CZR_GameObject* ball, BallData& data) {
  // The look waits until the growing scale reaches 1.5: from 1.0 at 0.001 per ms that takes about
  // 500 ms. A fire or armour look keeps it from starting.
  if (ball->m_scale[0] < kBigLookScale || data.bigLook || data.fireLook || data.armourLook) return;
  data.bigLook = true;
  // The channel is released first because the new loop is about to be given the same channel
  // variable.
  if (CZR_MediaManager* media = ball->m_pFrame->m_pMediaManager) media->StopChannel(&ball->m_soundChannel);
  PlayEvent(ball, GlobalSoundKey, kGameEvents, 18, &ball->m_soundChannel);
}

// A look whose loop was cut off by a lost or caught ball starts it again on the next ball
// with that look that has no sound.
void RestoreLoops(CZR_GameObject* ball, const BallData& data) {
  std::int32_t& channel = ball->m_soundChannel;
  if (channel >= 0) return;
  if (BigLoopPending && ball->m_scale[0] >= kBigLookScale && data.bigLook && !data.armourLook && !data.fireLook) {
    BigLoopPending = PlayEvent(ball, GlobalSoundKey, kGameEvents, 18, &channel);
  }
  // The channel is tested again because the play above may have filled it; a ball holds one loop
  // at a time.
  if (channel < 0 && ArmourLoopPending && data.armourLook) {
    ArmourLoopPending = PlayEvent(ball, GlobalSoundKey, kGameEvents, 20, &channel);
  }
  if (channel < 0 && FireLoopPending && data.fireLook) {
    FireLoopPending = PlayEvent(ball, GlobalSoundKey, kGameEvents, 19, &channel);
  }
}

// A flat square in the ground plane that grows with the ball.
void ShapeShadowQuad(CZR_GameObject* ball) {
  CZR_GameObject* shadow = AttachedChild(ball, 1);
  if (!shadow) return;
  const float size = 0.1f * ball->m_scale[0];
  shadow->m_world.Row(0).Set(size, 0.0f, 0.0f, 0.0f);
  // The second axis points along -z instead of y, which lays the quad flat. Both rows are written
  // afresh, so the size does not build up from call to call.
  shadow->m_world.Row(1).Set(0.0f, 0.0f, -size, 0.0f);
}

}  // namespace

CZR_GameObject* AttachedChild(CZR_GameObject* object, std::size_t index) {
  if (index >= object->m_children.size() || !object->m_children[index].present) return nullptr;
  // A slot can be marked present and still hold a null child, so callers test the result.
  return object->m_children[index].child;
}

CZR_GameObject* BodyOwner(CPhysBody* body) {
  return body ? static_cast<CZR_GameObject*>(body->GetOwner()) : nullptr;
}

void PushAwayFromZero(float& component) {
  const float amount = static_cast<float>(crt::rand() % 100) * 0.001f;
  // The size never shrinks and the sign never flips: with a draw of 40, 0.5 becomes 0.54 and -0.5
  // becomes -0.54.
  component += component > 0.0f ? amount : -amount;
}

ResourceID NameId(const CZR_GameMainFrame* frame, const char* name) {
  return frame && frame->m_pNameServer ? frame->m_pNameServer->IdByName(name) : kNoResource;
}

bool PlayEvent(CZR_GameObject* owner, ResourceID ownerKey, std::uint16_t group, std::uint16_t event,
               std::int32_t* channel) {
  // The owner itself must not be null, but an owner without a frame or media manager simply plays
  // nothing.
  CZR_MediaManager* media = owner->m_pFrame ? owner->m_pFrame->m_pMediaManager : nullptr;
  return media && media->Play(ownerKey, MakeResourceID(group, event), owner, channel);
}

void StopSoundChannel(CZR_GameObject* object) {
  std::int32_t& channel = object->m_soundChannel;
  // A number outside the range is left as it is and never reaches the sound manager.
  if (channel < 0 || channel >= kSoundChannels) return;
  if (CZR_SoundManager* sounds = object->m_pFrame ? object->m_pFrame->m_pSoundManager : nullptr) {
    sounds->StopChannel(channel);
  }
  // The channel is given up even when there is no sound manager to stop it.
  channel = -1;
}

bool FireInputGiven(const CZR_GameMainFrame* frame) {
  if (const CZR_InputManager* input = frame->m_pInputManager) {
    // Either device is enough, and a missing input manager still lets the joystick be asked.
    if (input->GetMouseButton(0) || input->m_Keys[kSpaceBarEntry]) return true;
  }
  if (const CZR_DirectInput* direct = frame->m_pDInput) {
    for (int button = 0; button < kFireJoystickButtons; ++button) {
      if (direct->m_JoystickButtons[button]) return true;
    }
  }
  return false;
}

void PlaceBallChildren(CZR_GameObject* ball, const float position[3]) {
  if (CZR_GameObject* marker = AttachedChild(ball, 0)) marker->m_world.Row(3).Set3(position[0], position[1], position[2]);
  CZR_GameObject* shadow = AttachedChild(ball, 1);
  // The offset is read from the template, not from the attached child, so the template needs its
  // own second entry as well.
  if (!shadow || !ball->m_pTemplate || ball->m_pTemplate->m_children.size() < 2) return;
  const float* offset = ball->m_pTemplate->m_children[1].position;
  // Only the height grows with the ball: a y offset of 0.5 at scale 2 becomes 1.0, while x and z
  // keep their distance.
  shadow->m_world.Row(3).Set3(position[0] + offset[0], position[1] + offset[1] * ball->m_scale[0],
                              position[2] + offset[2]);
}

void ApplySizeRule(CZR_GameObject* ball, BallData& data, float ms, bool flying) {
  // The step depends on elapsed time, not on frames: 16 ms gives 0.016.
  const float step = ms * kScaleRate;
  // The mode is compared exactly with 0, 1 and 2. Any other positive value leaves the scale where
  // it is, and a negative one shrinks the ball further down.
  if (BallSizeMode == 0.0f) {
    ScaleTowards(ball->m_scale, 1.0f, step);
    if (flying) DropBigLook(ball, data);
  } else if (BallSizeMode == 1.0f) {
    ScaleTowards(ball->m_scale, 1.5f, step);
    if (flying) DropBigLook(ball, data);
  } else if (BallSizeMode == 2.0f) {
    ScaleTowards(ball->m_scale, 2.0f, step);
    if (flying) TakeBigLook(ball, data);
  }
  // This comes after the scale has moved and the look has been settled, since the big loop depends
  // on both. A ball that is not flying changes size without touching its look or sounds.
  if (flying) RestoreLoops(ball, data);
  if (BallSizeMode < 0.0f) Shrink(ball->m_scale, step);
  ShapeShadowQuad(ball);
  if (ball->m_scale[0] != 1.0f) {
    // The rows are multiplied in place, so a second call on the same matrix would apply the scale
    // twice.
    for (int row = 0; row < 3; ++row) ball->m_world.Row(row) *= ball->m_scale[row];
  }
}

void SwitchTrail(CZR_ParticleSystem* trail, bool on) {
  if (trail) trail->EnableEmission(on);
}

void SetTrailSize(CZR_ParticleSystem* trail, float size) {
  if (!trail) return;
  for (ParticleEmitter& emitter : trail->Emitters()) {
    // Start and end get the same base value, so neither base makes a particle grow or shrink over
    // its life.
    emitter.Track(kTrackStartSize).base = size;
    emitter.Track(kTrackEndSize).base = size;
  }
}
