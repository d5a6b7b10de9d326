/*
 * Runs the UFO through arrival, patrol and departure from one handler, with inPlay and patrolling
 * choosing the phase instead of the object's state. InitObject must come first, since StartObject
 * and OnFly do nothing without its record. Once StartObject has put the block position into the
 * world matrix, the matrix leads: OnFly reads the position from it, copies it back to the block
 * and leaves the move to FlyFreely or Patrol.
 */
#include "automats/Automat_ufo.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "automats/CountedTrail.h"
#include "automats/UfoFlight.h"
#include "platform/crt/crt.h"

std::uint32_t UfoSmokeCounter = 0;

namespace {

constexpr float kAnimationRate = 2.0f;
constexpr float kArrivalTurnRate = 0.0003f;
constexpr std::uint16_t kShots = 45;
constexpr float kArrivalSoundRange = 190.0f;
constexpr float kWaypointReached = 20.0f;
constexpr float kSmokeBehind = 5.0f;
constexpr std::uint16_t kUfoEvents = 80;
constexpr std::uint16_t kArrivalEvent = 6;

bool InsideFieldBox(const CVector4& p) {
  return p.x > 0.0f && p.x < 160.0f && p.y > 0.0f && p.y < 160.0f && p.z > 0.0f && p.z < 160.0f;
}

void CreateSmoke(CZR_GameObject* ufo, UfoData& data) {
  data.smoke = CreateCountedTrail(ufo->m_pFrame, "SFX_UfoSmoke.pts", "Board", UfoSmokeCounter, data.smokeName);
}

void End(CZR_GameObject* ufo, UfoData& data) {
  // Gives back the place among the helpers that InitObject took, so the two must stay paired.
  if (ufo->m_pFrame) --ufo->m_pFrame->m_nHelpers;
  ufo->DeactivateTree();
  if (data.smoke) data.smoke->EnableEmission(false);
}

void BeginPatrol(UfoData& data) {
  data.patrolling = true;
  data.shotClock = 0.0f;
  // From 100 to 1099 ms between zap attempts; the cruise speed below comes to 0.03 to 0.086 units
  // per ms.
  data.nextShot = static_cast<float>(crt::rand() % 1000 + 100);
  data.cruiseSpeed = static_cast<float>(crt::rand() % 15) * 0.004f + 0.03f;
}

}  // namespace

Automat_ufo::Automat_ufo(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) { m_Handlers[0] = &Automat_ufo::OnFly; }

void Automat_ufo::InitObject(CZR_GameObject* object) {
  // The reset clears persistent too, so a creator that wants it has to set it after this call.
  UfoData* data = PrepareData<UfoData>(object);
  *data = UfoData();
  Bind(object, data);
  data->animationSpeed = kAnimationRate;
  if (object->m_pFrame) ++object->m_pFrame->m_nHelpers;
}

void Automat_ufo::StartObject(CZR_GameObject* object) {
  UfoData* data = UfoDataOf(object);
  if (!data) return;
  object->Block()->flags |= OBJF_MATRIX_SET;
  data->modelMatrix = CMatrix4::Identity();
  data->turnRate = kArrivalTurnRate;
  const float* at = object->Block()->position;
  object->m_world.Row(3).Set(at[0], at[1], at[2], 1.0f);
  data->inPlay = true;
  data->arrivalPlayed = false;
  data->patrolling = false;
  data->shots = kShots;
  // x from 30 to 149, y from 80 to 99 and z from 30 to 109 lie inside the field box, so flying to
  // this waypoint also brings on the patrol.
  const float x = static_cast<float>(crt::rand() % 120 + 30);
  const float y = static_cast<float>(crt::rand() % 20 + 80);
  const float z = static_cast<float>(crt::rand() % 80 + 30);
  data->waypoint.Set(x, y, z, 0.0f);
  data->desired = DirectionTo(data->waypoint, object->m_world.Row(3));
  data->speedTarget = RandomSpeedTarget();
  CreateSmoke(object, *data);
}

void Automat_ufo::OnFly(CZR_GameObject* object, float ms) {
  UfoData* found = UfoDataOf(object);
  if (!found) return;
  UfoData& data = *found;
  const CVector4 position = object->m_world.Row(3);
  const CVector4 up = object->m_world.Row(1);
  if (data.smoke) {
    data.smoke->SetPosition(position.x - kSmokeBehind * up.x, position.y - kSmokeBehind * up.y,
                            position.z - kSmokeBehind * up.z);
    data.smoke->SetUpVector(-up.x, -up.y, -up.z);
  }
  float* block = object->Block()->position;
  block[0] = position.x, block[1] = position.y, block[2] = position.z;
  const float dist = CVector4{data.waypoint.x - position.x, data.waypoint.y - position.y,
                              data.waypoint.z - position.z, 0.0f}.Length();
  if (dist < kArrivalSoundRange && !data.arrivalPlayed) {
    PlayEvent(object, object->Block()->templateId, kUfoEvents, kArrivalEvent);
    data.arrivalPlayed = true;
  }
  // Tested before patrolling, so a leaving UFO flies on to its waypoint and ends within 20 units
  // of it, whatever patrolling says.
  if (!data.inPlay) {
    if (dist < kWaypointReached) {
      End(object, data);
    } else {
      FlyFreely(object, data, ms);
    }
    return;
  }
  if (!data.patrolling) {
    FlyFreely(object, data, ms);
    // Reads the row again to see where FlyFreely has brought the UFO; position is a copy from
    // before the move.
    if (InsideFieldBox(object->m_world.Row(3))) BeginPatrol(data);
    return;
  }
  Patrol(object, data, ms, dist < kWaypointReached);
}
