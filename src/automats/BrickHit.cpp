/*
 * Turns the hits waiting in a brick's record into sound, score, damage or destruction. BrickHit
 * builds a HitPass for one call only; what must last between frames, such as the hit clock, hit
 * points and switch state, stays in BrickData. A switch that is on has its clock run first, then
 * one of three ways follows: destruction for a brick out of play, the undestroyable rules, or the
 * delayed destroyable rules. Destruction makes its effects, debris and prize while the body still
 * exists, and only then gives the body up.
 */
#include "automats/BrickHit.h"

#include "Kernel/ZR_CameraShake.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickData.h"
#include "automats/BrickOwnTexture.h"
#include "automats/BrickSounds.h"
#include "automats/DebrisSpawners.h"
#include "automats/Exploshion_Automat.h"
#include "automats/PrizeDrop.h"
#include "automats/StartedObject.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kHitDelayMs = 100.0f;
constexpr float kShakeMs = 500.0f;
constexpr float kBombShake = 1.0f;
constexpr float kExplosiveShake = 0.5f;
constexpr std::uint16_t kManyBubbles = 30;
constexpr float kBombRadius = 13.0f;

bool IsTemplate(const CZR_GameObject* object, ResourceID known) {
  return known != kNoResource && object->Block()->templateId == known;
}

bool IsDoor(const CZR_GameObject* object) {
  return IsTemplate(object, WellKnownIds.Ob_Machine_DOOR_Left) || IsTemplate(object, WellKnownIds.Ob_Machine_DOOR_Right);
}

bool IsGate(const CZR_GameObject* object) {
  for (ResourceID gate : {WellKnownIds.Ob_Machine_Tel_GateRedEnter, WellKnownIds.Ob_Machine_Tel_GateRedExit,
                          WellKnownIds.Ob_Machine_Tel_GateGreenEnter, WellKnownIds.Ob_Machine_Tel_GateGreenExit,
                          WellKnownIds.Ob_Machine_Tel_GateBlueEnter, WellKnownIds.Ob_Machine_Tel_GateBlueExit}) {
    if (IsTemplate(object, gate)) return true;
  }
  return false;
}

// The order decides: glass wins over door and gate, but only among machinery; a brick without
// OBJF_MACHINERY gets the block sound even if its glass flag is set.
BrickSound HitSoundOf(const CZR_GameObject* brick) {
  const std::uint32_t flags = brick->Block()->flags;
  if (!(flags & OBJF_MACHINERY)) return BrickSound::kBlockHit;
  if (flags & OBJF_GLASS) return BrickSound::kGlassHit;
  if (IsDoor(brick)) return BrickSound::kDoorHit;
  if (IsGate(brick)) return BrickSound::kGateHit;
  return BrickSound::kMachineHit;
}

void AddScore(BrickScoreEntry entry) { GlobalGameScore += BrickScoreTable[entry]; }

// One pass of the hit rules over one brick.
class HitPass {
 public:
  HitPass(CFiniteAutomat* automat, CZR_GameMainFrame* frame, CZR_GameObject* brick, BrickData& data)
      : m_automat(automat), m_frame(frame), m_brick(brick), m_data(data), m_block(*brick->Block()) {}

  // A switch that is on falls back once its on-time passes its hold time; the rest of the
  // pass still runs.
  void RunSwitchClock(float ms) {
    const float hold = m_block.energyLimit;
    // With a hold time of 1000 and frames of 16 ms, the on-time is 992 after 62 frames and 1008
    // after 63, when the switch falls back. With a hold time of 0 the clock stands still, so a
    // toggling switch whose clock is 0 stays on.
    if (hold > 0.0f) m_data.SetSwitchOnTime(m_data.SwitchOnTime() + ms);
    if (!(m_data.SwitchOnTime() > hold)) return;
    if (!m_block.brickOption) m_data.impactReported = true;
    FlipLever();
    m_brick->m_frameIndex = 0;
    m_data.switchOn = false;
    // The hit rules still follow in this pass; a hit left waiting could switch an undestroyable
    // switch straight on again.
    m_data.pendingHits = 0;
    Play(BrickSound::kSwitchThrown);
    AddScore(kScoreSwitch);
  }

  void HitUndestroyable() {
    if (m_data.pendingHits == 0) {
      m_data.muteNextHit = false;
      return;
    }
    // However many hits were waiting, they count as one here. The mute lasts for a single pass,
    // whether or not a hit came.
    m_data.pendingHits = 0;
    if (!m_data.muteNextHit) Play(HitSoundOf(m_brick));
    m_data.muteNextHit = false;
    if (m_data.isSwitch) {
      ThrowSwitch();
      return;
    }
    m_data.impactReported = true;
  }

  void HitDestroyable(float ms) {
    // A brick already at 0 hit points gets past this test without a hit, so it is destroyed once
    // the delay has run.
    if (m_data.pendingHits == 0 && m_data.hitPoints > 0) return;
    m_data.hitClock += ms;
    // At 40 ms a frame the clock reads 40, 80, then 120, so the hits are applied in the third
    // frame.
    if (m_data.hitClock < kHitDelayMs) return;
    m_data.hitPoints -= m_data.pendingHits;
    m_data.hitClock = 0.0f;
    if (m_data.hitPoints > 0) {
      Damage();
    } else {
      Destroy();
    }
  }

  void Destroy() {
    CPhysBody* body = m_data.body;
    // A destroyed brick has lost its body, so later passes stop here and give no second debris,
    // prize or score.
    if (!body) {
      m_data.pendingHits = 0;
      return;
    }
    const CVector4 at = *body->m_pPosition;
    SoundAndScoreOfDestruction(at);
    LeaveDebris();
    DropPrize(m_brick, m_automat);
    // This comes before LeavePlay, which therefore finds no body and sets a zero leave direction:
    // a destroyed brick does not fly outward.
    KeepPoseWithoutBody();
    ShowShadow();
    LeavePlay(m_brick, m_data);
    m_block.flags &= ~(OBJF_BODY_MATRIX | OBJF_BRICK);
    const CVector4& translation = m_brick->m_world.Row(3);
    m_block.position[0] = translation.x;
    m_block.position[1] = translation.y;
    m_block.position[2] = translation.z;
    // An undestroyable brick that goes because it is out of play is not counted.
    if (!m_data.undestroyable && m_frame) ++m_frame->m_nLevelStat2;
    m_data.pendingHits = 0;
  }

 private:
  bool Play(BrickSound sound) { return PlayBrickSound(m_frame, sound, m_brick); }

  // The lever shows thrown or back: x, y and z of the first row of the body's matrix negated.
  void FlipLever() {
    // Negating twice restores the row, so the same call throws the lever and puts it back.
    if (!m_data.body) return;
    CVector4& row = m_data.body->m_pMatrix->Row(0);
    row.Set3(-row.x, -row.y, -row.z);
  }

  // A hold time above 0 switches on (once) with sound and score; any other toggles silently.
  void ThrowSwitch() {
    if (m_block.energyLimit > 0.0f) {
      // A further hit while the switch is on does not restart its hold time.
      if (m_data.switchOn) return;
      m_data.impactReported = true;
      FlipLever();
      m_brick->m_frameIndex = 1;
      m_data.switchOn = true;
      m_data.SetSwitchOnTime(0.0f);
      Play(BrickSound::kSwitchThrown);
      AddScore(kScoreSwitch);
      return;
    }
    m_data.impactReported = true;
    FlipLever();
    m_data.switchOn = !m_data.switchOn;
    m_brick->m_frameIndex = m_data.switchOn ? 1 : 0;
  }

  void Damage() {
    SpawnBrickSplinters(m_brick, m_automat, 0);
    // The fewer hit points are left, the later the frame: with 4 texture frames, 3 hit points left
    // show frame 1 and 1 left shows frame 3. More hit points than frames show frame 0.
    const std::int32_t look = OwnTextureFrameCount(m_brick) - m_data.hitPoints;
    m_brick->m_frameIndex = look > 0 ? look : 0;
    Play(BrickSound::kBrickHit);
    AddScore(kScoreDamage);
    m_data.pendingHits = 0;
  }

  // An object of the template at the point, started; null when none can be made.
  CZR_GameObject* StartAt(ResourceID templateId, const CVector4& at) {
    const float position[3] = {at.x, at.y, at.z};
    return CreateStarted(m_frame, templateId, position);
  }

  void SoundAndScoreOfDestruction(const CVector4& at) {
    // The first matching case alone gives sound and score, so a brick both explosive and unique
    // scores 1, not 10.
    if (m_data.explosive) {
      const bool bomb = IsTemplate(m_brick, WellKnownIds.Ob_Machine_bomb);
      CZR_GameObject* explosion = StartAt(WellKnownIds.Ob_ExploshionOfBrick, at);
      if (m_frame) ShakeCamera(m_frame, kShakeMs, bomb ? kBombShake : kExplosiveShake);
      if (bomb) EnlargeExplosion(explosion, kBombRadius);
      StartAt(WellKnownIds.Ob_ExploshionFlare, at);
      if (Play(BrickSound::kExplosiveDestroyed) && GlobalLog) GlobalLog->Write("EL\n");
      AddScore(kScoreExplosiveDestroyed);
    } else if (m_data.water) {
      if (CZR_GameObject* explosion = StartAt(WellKnownIds.Ob_ExploshionOfBrick, at)) {
        explosion->m_visible = false;
        MakeExplosionWaterOnly(explosion);
      }
      if (Play(BrickSound::kWaterDestroyed) && GlobalLog) GlobalLog->Write("EW\n");
      AddScore(kScoreWaterDestroyed);
    } else if (m_data.unique && (m_block.flags & OBJF_PLANT)) {
      Play(BrickSound::kPlantDestroyed);
      AddScore(kScorePlantDestroyed);
    } else if (m_data.unique) {
      Play(BrickSound::kUniqueDestroyed);
      AddScore(kScoreUniqueDestroyed);
    } else {
      Play(BrickSound::kBrickDestroyed);
      AddScore(kScoreBrickDestroyed);
    }
  }

  void LeaveDebris() {
    if (m_data.water) {
      const std::uint16_t bubbles = m_frame && m_frame->m_pLevel ? m_frame->m_pLevel->m_nBubbles : 0;
      // The factor is 1 to 3 when the level has more than 30 bubbles, else 5 to 7; without a frame
      // or level the count is taken as 0.
      const int factor = bubbles > kManyBubbles ? crt::rand() % 3 + 1 : crt::rand() % 3 + 5;
      SpawnBubbles(factor, m_brick, m_automat);
    } else {
      SpawnBrickSplinters(m_brick, m_automat, 2);
    }
  }

  // The brick keeps its last pose in its parameter block; the body goes.
  void KeepPoseWithoutBody() {
    // The angles must be read before the body is destroyed, as they come from its matrix. The
    // pointer is then cleared because other code takes a null body to mean that there is none.
    const CVector4 angles = MatrixToEuler(*m_data.body->m_pMatrix);
    m_block.angles[0] = angles.x;
    m_block.angles[1] = angles.y;
    m_block.angles[2] = angles.z;
    m_data.body->Destroy();
    m_data.body = nullptr;
  }

  void ShowShadow() {
    if (!m_data.shadow) return;
    m_data.shadow->m_active = true;
    if (m_frame && m_frame->ListLastObShadow) m_frame->ListLastObShadow->Add(m_data.shadow);
  }

  CFiniteAutomat* m_automat;
  CZR_GameMainFrame* m_frame;
  CZR_GameObject* m_brick;
  BrickData& m_data;
  // Refers to the brick's own block, so flags, angles and position written during the pass stay
  // with the object.
  GameObjectBlock& m_block;
};

}  // namespace

void SpawnBrickSplinters(CZR_GameObject* source, CFiniteAutomat* automat, int extra) {
  for (ResourceID splinter : {WellKnownIds.Ob_SplintBr_1, WellKnownIds.Ob_SplintBr_2, WellKnownIds.Ob_SplintBr_3,
                              WellKnownIds.Ob_SplintBr_4, WellKnownIds.Ob_SplintBr_5}) {
    // Each template rolls its own factor: Damage passes 0 for 0 or 1, LeaveDebris passes 2 for 2
    // or 3.
    SpawnSplinters(crt::rand() % 2 + extra, source, automat, splinter);
  }
}

void BrickHit(CFiniteAutomat* automat, CZR_GameObject* brick, float ms) {
  BrickData* data = BrickDataOf(brick);
  if (!data) return;
  CZR_GameMainFrame* frame = automat ? automat->Owner() : brick->m_pFrame;
  if (frame && frame->m_bLevelWon) return;
  HitPass pass(automat, frame, brick, *data);
  if (data->isSwitch && data->switchOn) pass.RunSwitchClock(ms);
  // Tested first, so neither the undestroyable mark, the hit points nor the hit delay holds up a
  // brick that is out of play.
  if (data->outOfPlay) {
    pass.Destroy();
  } else if (data->undestroyable) {
    pass.HitUndestroyable();
  } else {
    pass.HitDestroyable(ms);
  }
}
